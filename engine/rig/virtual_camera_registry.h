#pragma once
// VirtualCameraRegistry: the scene's virtual cameras and the counter that orders their raises
// and enablings (one counter for the scene, so every brain sees the same order).
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/rig/virtual_camera.h"

namespace dabble {

class VirtualCameraRegistry : public SceneService {
 public:
  explicit VirtualCameraRegistry(Scene&) {}

  void Register(VirtualCamera& camera) { cameras_.emplace_back(camera); }
  uint64_t NextStamp() { return ++lastStamp_; }

  // The active, enabled camera of highest priority, newest stamp on ties; nullptr if none.
  VirtualCamera* Best();

 private:
  std::vector<Ref<VirtualCamera>> cameras_;
  uint64_t lastStamp_ = 0;
};

}  // namespace dabble
