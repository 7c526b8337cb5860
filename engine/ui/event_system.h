#pragma once
// EventSystem: routes the frame's pointer events to UI objects (scene service; runs in
// FramePhase::PointerRouting, before OnFrame).
//
// - A press goes to the topmost pointer target under it (see CanvasRegistry for the order),
//   which consumes it: nothing below sees it. The press is delivered to the nearest object,
//   from the target up, with a down handler (failing that, a click handler).
// - A drag begins once the pressed pointer has moved at least `dragThreshold` reference
//   pixels from the press point; the nearest drag handler above the press target then gets
//   begin-drag, a drag on that move and on every later move, and end-drag after the release.
// - The release goes to the object that received the press; a click follows when the release
//   lands on the same click handler. Enter and exit follow a pressed pointer onto and off
//   objects (a press enters, a release exits).
// - Several touches are separate pointers, each with its own press.
// - Ignored: a move or release of a pointer that is not pressed, and a press or move outside
//   the screen. A release outside the screen still ends the press, at the last position seen
//   on the screen, so a finger lifted past the edge never leaves a press stuck down.
//   A second press of a pointer that is already down first releases it.
// - At most Input::kMaxPointersDown pointers are down at once (Input drops the rest), so each
//   lookup of a pointer here searches at most that many, whatever the ids in a frame.
//
// The primary pointer (the first pointer pressed while none was down) is readable by anyone.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/math/vec.h"

namespace dabble {

class CanvasRegistry;
class UIComponentKinds;

struct PrimaryPointer {
  Vec2 position{0.0f};  // latest position; kept after the release
  bool isPressed = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
};

class EventSystem : public SceneService {
 public:
  explicit EventSystem(Scene& scene);

  float dragThreshold = 10.0f;  // reference pixels
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;

  const PrimaryPointer& Primary() const { return primary_; }
  bool IsPointerPressed(int pointerId) const;
  // The drag threshold in screen pixels.
  float DragThresholdPixels() const;

  // The selected object (a press selects the nearest select handler above its target).
  SceneObject* SelectedObject() const { return selected_.Get(); }
  void SetSelectedObject(SceneObject* object);

  // Routes this frame's pointer events now; the frame hook calls it.
  void Route();

 private:
  struct PointerState {
    int id = 0;
    Vec2 position{0.0f};
    Vec2 pressPosition{0.0f};
    Ref<SceneObject> press;  // received the press
    Ref<SceneObject> drag;   // the drag handler
    Ref<SceneObject> hover;  // the enter/exit handler under the pointer
    bool dragging = false;
  };

  void Press(int id, Vec2 position);
  void Move(PointerState& pointer, Vec2 position);
  void Release(size_t index, Vec2 position);
  void UpdateHover(PointerState& pointer, SceneObject* target);
  SceneObject* TargetAt(Vec2 position);
  bool OnScreen(Vec2 position) const;
  PointerState* Find(int id);

  Scene& scene_;
  CanvasRegistry& registry_;
  UIComponentKinds& kinds_;
  std::vector<PointerState> pointers_;
  Ref<SceneObject> selected_;
  PrimaryPointer primary_;
  int primaryId_ = 0;
  bool stale_ = true;  // a handler ran since the registry was refreshed
};

}  // namespace dabble
