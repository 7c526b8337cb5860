#pragma once
// HeldTouchDelivery: carries a touch surface's finger to one step through the game's relay, the
// one the in-level panel uses: InputDown at the press, again late in every frame while the
// finger is down, and InputUp at the release (with the last drag position).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "game/base/ui_drag.h"
#include "game/steps/controller_base.h"
#include "game/ui/step_touch_relay.h"

namespace dabble::test {

class HeldTouchDelivery final : public Component {
 public:
  Ref<ControllerBase> step;

  void Attach(UIDrag& surface) { relay.Attach(*this, surface); }

 protected:
  void OnLateFrame() override { relay.Held(); }
  void OnDestroyed() override { relay.Detach(); }

 private:
  StepTouchRelay relay{[this] { return step.Get(); }};
};

// A "Touch" object: a touch surface whose finger reaches `step` through a delivery.
struct HeldTouch {
  UIDrag* surface = nullptr;
  HeldTouchDelivery* delivery = nullptr;
};
inline HeldTouch AddHeldTouch(Scene& scene, ControllerBase& step) {
  SceneObject& object = scene.CreateObject("Touch");
  HeldTouch out;
  out.surface = &object.AddComponent<UIDrag>();
  out.delivery = &object.AddComponent<HeldTouchDelivery>();
  out.delivery->step = step;
  out.delivery->Attach(*out.surface);
  return out;
}

}  // namespace dabble::test
