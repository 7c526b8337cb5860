#pragma once
// AudioListener: the ears of the scene, at its object's transform. The platform puts one on the
// main camera. With several enabled listeners the most recently enabled one hears.
#include <cstdint>

#include "engine/core/component.h"

namespace dabble {

class AudioListener : public Component {
 public:
  // Order of enabling, for choosing among several listeners.
  uint64_t EnabledStamp() const { return enabledStamp_; }

 protected:
  void OnCreate() override;
  void OnEnabled() override;

 private:
  uint64_t enabledStamp_ = 0;
};

}  // namespace dabble
