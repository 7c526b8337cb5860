/*
 * Reaches the scene through the owning object and turns changes of the enabled flag into handler
 * calls.
 */
#include "engine/core/component.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace dabble {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

Scene& Component::GetScene() const { return owner_->GetScene(); }

bool Component::IsActiveAndEnabled() const { return Runnable(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  SetFlags(enabled, ownerActive_, destroying_);
  // The flag is already stored, so a handler sees the new state, and a component that is inactive
  // or not yet created changes without a call.
  if (!created_ || destroying_ || owner_->IsTemplate() || !owner_->ActiveInHierarchy()) return;
  if (enabled) {
    OnEnabled();
  } else {
    OnDisabled();
  }
}

void Component::StartRoutine(Routine routine) {
  GetScene().StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() { GetScene().StopRoutines(*this); }

}  // namespace dabble
