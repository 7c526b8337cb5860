/*
 * Picks the live virtual camera by a linear scan over weak references.
 */
#include "engine/rig/virtual_camera_registry.h"

namespace dabble {

VirtualCamera* VirtualCameraRegistry::Best() {
  // Destroyed cameras go first, because the loop uses each pointer unchecked.
  std::erase_if(cameras_, [](const Ref<VirtualCamera>& r) { return !r; });
  VirtualCamera* best = nullptr;
  for (const auto& ref : cameras_) {
    VirtualCamera* c = ref.Get();
    if (!c->IsActiveAndEnabled()) continue;
    // At equal priority 10, stamp 5 beats stamp 3.
    if (!best || c->Priority() > best->Priority() ||
        (c->Priority() == best->Priority() && c->ActivationStamp() > best->ActivationStamp())) {
      best = c;
    }
  }
  return best;
}

}  // namespace dabble
