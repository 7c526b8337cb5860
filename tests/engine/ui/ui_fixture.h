/*
 * Gives UI tests a quiet scene with a canvas, and the means to feed it pointers and read back the
 * outcome. Tests hang images below the canvas, queue pointer events in the scene's input and let a
 * tick deliver them. Recorders attached to objects write what arrives into one log, so the order
 * of callbacks across objects can be compared as a list of strings. Draw builds a render frame on
 * request and hands out its overlay batch.
 */
#pragma once
// A scene with one overlay canvas at the reference resolution, and helpers to build UI.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/placed_rect.h"

namespace dabble {

// Writes every pointer callback it receives to a shared log as "<name>:<event>".
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  // Not owned, and null until AddRecorder sets it. A recorder added directly to an object still
  // fills events.
  std::vector<std::string>* log = nullptr;
  std::vector<PointerEventData> events;

  void OnPointerDown(const PointerEventData& d) override { Note("down", d); }
  void OnPointerUp(const PointerEventData& d) override { Note("up", d); }
  void OnPointerClick(const PointerEventData& d) override { Note("click", d); }
  void OnBeginDrag(const PointerEventData& d) override { Note("begin", d); }
  void OnDrag(const PointerEventData& d) override { Note("drag", d); }
  void OnEndDrag(const PointerEventData& d) override { Note("end", d); }

 private:
  // Keeps a copy of the event data, then adds the text: a press on an object named "ok" becomes
  // "ok:down".
  void Note(const char* what, const PointerEventData& d) {
    events.push_back(d);
    if (log) log->push_back(Owner().Name() + ":" + what);
  }
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    scene.GetLog().ClearSinks();
    canvasObject = &scene.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
  }

  // An image of `size` reference pixels centred at `centre` (canvas-local, origin bottom-left).
  Image& AddImage(const std::string& name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
    // Without a parent the image goes directly below the canvas object.
    SceneObject& o = scene.CreateObject(name, parent ? parent : canvasObject);
    test::PlaceRect(o, centre, size);
    return o.AddComponent<Image>();
  }
  PointerRecorder& AddRecorder(SceneObject& o) {
    auto& r = o.AddComponent<PointerRecorder>();
    r.log = &log;
    return r;
  }
  // Just queues the event; the test must tick the scene itself, unlike with Frame. The id comes
  // last here but second in PointerEvent.
  void Push(PointerAction action, Vec2 position, int id = 0) {
    scene.GetInput().PushPointer({action, id, position});
  }
  // One frame with these pointer events.
  void Frame(std::initializer_list<PointerEvent> events) {
    // The events are queued before the single tick, so they belong to the same frame.
    for (const PointerEvent& e : events) scene.GetInput().PushPointer(e);
    scene.Tick();
  }
  // The reference points into the fixture's frame, which the next call builds again. Copy the
  // batch to keep it.
  const QuadBatch2D& Draw() {
    scene.Service<RenderWorld>().BuildFrame(frame);
    return frame.overlay;
  }

  Scene scene;
  SceneObject* canvasObject;
  Canvas* canvas;
  std::vector<std::string> log;
  RenderFrame frame;
};

inline PointerEvent Down(Vec2 p, int id = 0) { return {PointerAction::Down, id, p}; }
inline PointerEvent Move(Vec2 p, int id = 0) { return {PointerAction::Move, id, p}; }
inline PointerEvent Up(Vec2 p, int id = 0) { return {PointerAction::Up, id, p}; }

}  // namespace dabble
