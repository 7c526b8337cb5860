/*
 * Forwards the finger to whichever step the receiver names, asking it anew on every call, so press
 * and release may reach different steps. Attach subscribes the relay itself, while Bind only sets
 * the surface for an owner that forwards the events.
 */
#include "game/ui/step_touch_relay.h"

#include "game/base/ui_drag.h"
#include "game/steps/controller_base.h"

namespace dabble {

void StepTouchRelay::Bind(UIDrag* surface) { surface_ = Ref<UIDrag>(surface); }

void StepTouchRelay::Attach(const Object& owner, UIDrag& surface) {
  Detach();
  owner_ = &owner;
  surface_ = Ref<UIDrag>(&surface);
  // The owner is the key under which Detach finds these handlers; the lambda itself points at this
  // relay.
  surface.PointerDown.Add(&owner, [this](Vec3) { Press(); });
  surface.PointerUp.Add(&owner, [this](Vec3) { Release(); });
}

void StepTouchRelay::Detach() {
  UIDrag* surface = surface_.Get();
  // After Bind alone owner_ is null, so nothing is unsubscribed and only the surface is forgotten.
  if (surface && owner_) {
    surface->PointerDown.RemoveAll(owner_);
    surface->PointerUp.RemoveAll(owner_);
  }
  surface_ = Ref<UIDrag>();
  owner_ = nullptr;
}

void StepTouchRelay::Press() const {
  const UIDrag* surface = surface_.Get();
  ControllerBase* step = receiver_ ? receiver_() : nullptr;
  if (surface && step) step->InputDown(*surface);
}

void StepTouchRelay::Held() const {
  const UIDrag* surface = surface_.Get();
  if (!surface || !surface->Has()) return;
  if (ControllerBase* step = receiver_ ? receiver_() : nullptr) step->InputDown(*surface);
}

void StepTouchRelay::Release() const {
  const UIDrag* surface = surface_.Get();
  ControllerBase* step = receiver_ ? receiver_() : nullptr;
  if (surface && step) step->InputUp(*surface);
}

}  // namespace dabble
