/*
 * Turns the frame's raw pointer events into handler calls on scene objects. Route feeds each event
 * to Press, Move or Release, which hit-test through TargetAt and climb the parents to find the
 * object that handles it. pointers_ holds one entry per pressed pointer, from Press until Release,
 * with the objects chosen for press, drag and hover. Handlers may change the scene, so stale_ is
 * set after each call and the next hit test refreshes the registry first.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace dabble {

namespace {

// The first active and enabled component of `object` implementing H.
template <class H>
H* HandlerOn(UIComponentKinds& kinds, SceneObject* object) {
  // Null, dead and inactive objects yield no handler, so callers can pass the result of a Ref's
  // Get() unchecked.
  if (!object || !object->IsAlive() || !object->ActiveInHierarchy()) return nullptr;
  for (size_t i = 0; i < object->ComponentCount(); ++i) {
    Component& c = object->ComponentAt(i);
    if (!c.IsActiveAndEnabled()) continue;
    if (auto* h = kinds.Handler<H>(c)) return h;
  }
  return nullptr;
}

// The nearest object, from `object` up, with a handler H.
template <class H>
SceneObject* HandlerObject(UIComponentKinds& kinds, SceneObject* object) {
  for (SceneObject* o = object; o; o = o->Parent()) {
    if (HandlerOn<H>(kinds, o)) return o;
  }
  return nullptr;
}

// An object with either handler counts, so one that only wants exits is still tracked as hovered.
SceneObject* HoverObject(UIComponentKinds& kinds, SceneObject* object) {
  for (SceneObject* o = object; o; o = o->Parent()) {
    if (HandlerOn<IPointerEnterHandler>(kinds, o) || HandlerOn<IPointerExitHandler>(kinds, o))
      return o;
  }
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(Scene& scene)
    : scene_(scene), registry_(scene.Service<CanvasRegistry>()), kinds_(registry_.Kinds()) {
  scene.AddFrameHook(FramePhase::PointerRouting, [this] { Route(); });
}

bool EventSystem::IsPointerPressed(int pointerId) const {
  return std::any_of(pointers_.begin(), pointers_.end(),
                     [pointerId](const PointerState& p) { return p.id == pointerId; });
}

float EventSystem::DragThresholdPixels() const {
  // The threshold is in reference pixels: 10 at a scale of 2 means 20 screen pixels.
  return dragThreshold *
         Canvas::ScaleFactorFor(scene_.GetScreen(), referenceResolution, matchWidthOrHeight);
}

void EventSystem::SetSelectedObject(SceneObject* object) {
  SceneObject* old = selected_.Get();
  if (old == object) return;
  // Stored before the callbacks, so a handler that selects the same object again returns at the
  // check above instead of recursing.
  selected_ = Ref<SceneObject>(object);
  if (auto* h = HandlerOn<IDeselectHandler>(kinds_, old)) h->OnDeselect();
  if (auto* h = HandlerOn<ISelectHandler>(kinds_, object)) h->OnSelect();
  stale_ = true;
}

void EventSystem::Route() {
  primary_.pressedThisFrame = false;
  primary_.releasedThisFrame = false;
  // Anything may have moved since the last frame's routing, so the first hit test must refresh.
  stale_ = true;
  for (const PointerEvent& e : scene_.GetInput().FramePointerEvents()) {
    switch (e.action) {
      case PointerAction::Down:
        if (!OnScreen(e.position)) break;
        if (IsPointerPressed(e.pointerId)) {
          const PointerState* p = Find(e.pointerId);
          // A second Down without an Up ends the old press first, at its last position. Its
          // handlers get their up and exit calls, and the id keeps a single entry.
          Release(static_cast<size_t>(p - pointers_.data()), p->position);
        }
        Press(e.pointerId, e.position);
        break;
      case PointerAction::Move:
        // Moves off the screen are dropped, so the stored position stays the last one on it.
        if (PointerState* p = Find(e.pointerId); p && OnScreen(e.position)) Move(*p, e.position);
        break;
      case PointerAction::Up:
        if (PointerState* p = Find(e.pointerId)) {
          // An Up is honoured even off the screen, using the last position on it; otherwise the
          // pointer would stay pressed.
          Release(static_cast<size_t>(p - pointers_.data()),
                  OnScreen(e.position) ? e.position : p->position);
        }
        break;
    }
  }
}

bool EventSystem::OnScreen(Vec2 p) const {
  const Screen& s = scene_.GetScreen();
  return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(s.width) &&
         p.y <= static_cast<float>(s.height);
}

EventSystem::PointerState* EventSystem::Find(int id) {
  for (PointerState& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

SceneObject* EventSystem::TargetAt(Vec2 position) {
  // Hit tests share one layout pass until a handler runs, which keeps a burst of moves over
  // nothing cheap.
  if (stale_) {
    registry_.Refresh();
    stale_ = false;
  }
  Graphic* g = registry_.PointerTargetAt(position);
  return g ? &g->Owner() : nullptr;
}

void EventSystem::UpdateHover(PointerState& pointer, SceneObject* target) {
  SceneObject* now = target ? HoverObject(kinds_, target) : nullptr;
  SceneObject* old = pointer.hover.Get();
  if (now == old) return;
  // Updated before the exit and enter calls, so the pointer already records its new hover object
  // while they run.
  pointer.hover = Ref<SceneObject>(now);
  PointerEventData data{pointer.id, pointer.position, pointer.pressPosition,
                        Vec2(0.0f), pointer.dragging, pointer.press.Get(),
                        target};
  if (auto* h = HandlerOn<IPointerExitHandler>(kinds_, old)) {
    h->OnPointerExit(data);
    stale_ = true;
  }
  if (auto* h = HandlerOn<IPointerEnterHandler>(kinds_, now)) {
    h->OnPointerEnter(data);
    stale_ = true;
  }
}

void EventSystem::Press(int id, Vec2 position) {
  DABBLE_ASSERT(pointers_.size() < Input::kMaxPointersDown, "Input bounds the pointers down");
  PointerState p;
  p.id = id;
  p.position = p.pressPosition = position;
  // The first pointer down is the primary one until it is released. A second finger does not take
  // over, even when the first lifts; the next press after that does.
  if (!primary_.isPressed) {
    primaryId_ = id;
    primary_.isPressed = true;
    primary_.pressedThisFrame = true;
    primary_.position = position;
  }
  SceneObject* target = TargetAt(position);
  SceneObject* press = HandlerObject<IPointerDownHandler>(kinds_, target);
  const bool hasDown = press != nullptr;
  // Without a down handler the press belongs to the nearest click handler, so Release can still
  // match a click on an object that handles only clicks.
  if (!press) press = HandlerObject<IPointerClickHandler>(kinds_, target);
  p.press = Ref<SceneObject>(press);
  // Looked up separately from the press, so a button inside a draggable parent takes the press
  // while the parent takes the drag.
  p.drag = Ref<SceneObject>(HandlerObject<IDragHandler>(kinds_, target));
  // Added before any handler runs, so IsPointerPressed already reports this pointer to them.
  pointers_.push_back(p);
  // Pressing elsewhere than the selected object deselects it; a button selects itself.
  if (HandlerObject<ISelectHandler>(kinds_, target) != selected_.Get()) SetSelectedObject(nullptr);
  if (hasDown) {
    if (auto* h = HandlerOn<IPointerDownHandler>(kinds_, press)) {
      h->OnPointerDown({id, position, position, Vec2(0.0f), false, press, target});
      stale_ = true;
    }
  }
  // Entered after the press, so a button goes straight to its pressed state.
  if (PointerState* q = Find(id)) UpdateHover(*q, target);
}

void EventSystem::Move(PointerState& pointer, Vec2 position) {
  const int id = pointer.id;
  // Taken before the stored position is overwritten; it covers this event only, not the way since
  // the press.
  const Vec2 delta = position - pointer.position;
  pointer.position = position;
  if (id == primaryId_ && primary_.isPressed) primary_.position = position;
  SceneObject* target = TargetAt(position);
  UpdateHover(pointer, target);
  PointerState* p = Find(id);  // handlers never add pointers, but stay safe
  if (!p) return;
  if (!p->dragging && p->drag) {
    const Vec2 moved = position - p->pressPosition;
    const float threshold = DragThresholdPixels();
    // Measured from the press position, so small moves add up: with a threshold of 10, three moves
    // of 4 pixels in one direction start the drag on the third.
    if (SqrMagnitude(moved) >= threshold * threshold) {
      p->dragging = true;
      if (auto* h = HandlerOn<IBeginDragHandler>(kinds_, p->drag.Get())) {
        h->OnBeginDrag({p->id, p->position, p->pressPosition, delta, true, p->press.Get(), target});
        stale_ = true;
      }
    }
  }
  // Looked up again because OnBeginDrag may have run. The event that starts a drag also delivers
  // its first OnDrag.
  p = Find(id);
  if (p && p->dragging) {
    if (auto* h = HandlerOn<IDragHandler>(kinds_, p->drag.Get())) {
      h->OnDrag({p->id, p->position, p->pressPosition, delta, true, p->press.Get(), target});
      stale_ = true;
    }
  }
}

void EventSystem::Release(size_t index, Vec2 position) {
  // Copied and erased before any handler runs, so handlers see the pointer as up and the rest does
  // not depend on an index into pointers_.
  PointerState p = pointers_[index];
  pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(index));
  const Vec2 delta = position - p.position;
  p.position = position;
  if (p.id == primaryId_ && primary_.isPressed) {
    primary_.isPressed = false;
    primary_.releasedThisFrame = true;
    primary_.position = position;
  }
  SceneObject* target = TargetAt(position);
  const PointerEventData data{p.id,       position,      p.pressPosition, delta,
                              p.dragging, p.press.Get(), target};
  if (auto* h = HandlerOn<IPointerUpHandler>(kinds_, p.press.Get())) {
    h->OnPointerUp(data);
    stale_ = true;
  }
  // Hit-tested again because OnPointerUp may have changed the scene. A click needs the nearest
  // click handler here to be the object that took the press, so sliding off a button before
  // letting go cancels it.
  SceneObject* click = HandlerObject<IPointerClickHandler>(kinds_, TargetAt(position));
  if (click && click == p.press.Get()) {
    if (auto* h = HandlerOn<IPointerClickHandler>(kinds_, click)) {
      h->OnPointerClick(data);
      stale_ = true;
    }
  }
  if (p.dragging) {
    if (auto* h = HandlerOn<IEndDragHandler>(kinds_, p.drag.Get())) {
      h->OnEndDrag(data);
      stale_ = true;
    }
  }
  // Hover lasts only while a pointer is pressed, so a release ends it with an exit call, after the
  // up, click and end-drag calls.
  if (SceneObject* old = p.hover.Get()) {
    if (auto* h = HandlerOn<IPointerExitHandler>(kinds_, old)) {
      h->OnPointerExit(data);
      stale_ = true;
    }
  }
}

}  // namespace dabble
