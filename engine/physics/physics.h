#pragma once
// Physics: the scene's collision world (a scene service: scene.Service<Physics>()). It holds the
// colliders that are enabled on active objects in Bullet's collision world (a dynamic AABB tree
// broadphase; no dynamics) and answers ray casts against them, and it keeps the 2D gravity
// setting that simple 2D motion reads.
//
// Colliders' placements are synced lazily: each cast first re-reads the local-to-world matrix of
// every registered collider and moves the bounds of those that changed.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/vec.h"
#include "engine/math/ray.h"
#include "engine/physics/ray_hit.h"

namespace dabble {

class Collider;

class Physics : public SceneService {
 public:
  // Bit i stands for layer i.
  static constexpr uint32_t kAllLayers = ~0u;

  explicit Physics(Scene& scene);
  ~Physics() override;

  // The nearest hit within maxDistance (inclusive) on a collider whose layer is in layerMask.
  // A zero or non-finite direction, a non-finite origin, or a maxDistance that is not positive
  // (or not a number) hits nothing. The direction need not be normalised; distances are in world
  // units. An infinite maxDistance reaches everything. Of two hits at the same distance, the
  // collider with the lower instance id wins.
  std::optional<RayHit> CastRay(const Ray& ray,
                                float maxDistance = std::numeric_limits<float>::infinity(),
                                uint32_t layerMask = kAllLayers);

  Vec2 Gravity2D() const { return gravity2D_; }
  void SetGravity2D(Vec2 gravity) { gravity2D_ = gravity; }

 private:
  friend class Collider;
  struct World;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  // Re-reads the collider's shape and bounds and places it again.
  void Refresh(Collider& collider);
  void Place(Collider& collider, const glm::mat4& localToWorld);
  void Sync();

  std::unique_ptr<World> world_;
  // Registered colliders; each one unregisters in its disable handler, which runs before it dies.
  std::vector<Collider*> colliders_;
  std::vector<Collider*> candidates_;  // reused by every cast
  Vec2 gravity2D_{0.0f, -9.81f};
};

}  // namespace dabble
