#pragma once
// VirtualCamera: a view the real camera can take: its own transform (position and rotation)
// and a lens (vertical field of view). The brain on the real camera shows the enabled virtual
// camera of highest priority; among equal priorities, the one most recently raised (priority
// set) or enabled.
#include <cstdint>

#include "engine/core/component.h"

namespace dabble {

class VirtualCamera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees

  void Reflect(Reflector& r) override;

  int Priority() const { return priority_; }
  // Sets the priority and counts as the newest raise, even when the value does not change.
  void SetPriority(int priority);
  // Order of the last raise or enabling among all virtual cameras of the scene.
  uint64_t ActivationStamp() const { return stamp_; }

 protected:
  void OnCreate() override;
  void OnEnabled() override;

 private:
  int priority_ = 0;
  uint64_t stamp_ = 0;
};

}  // namespace dabble
