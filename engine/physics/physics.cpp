/*
 * Keeps a Bullet collision world in step with the registered colliders and answers ray casts in
 * two stages. Refresh puts a collider's body into the world or takes it out, depending on whether
 * it has a shape, and Place caches its inverse matrix and writes its broadphase bounds. A cast
 * syncs moved colliders, gathers those whose bounds the ray crosses, then runs the exact test in
 * each one's local space and carries the nearest hit back to world space. The stages share state
 * kept on the collider itself, such as `inWorld_` and `castable_`.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/core/assert.h"
#include "engine/physics/collider.h"

namespace dabble {
namespace {

// Stands in for an infinite reach where Bullet needs an end point; broadphase candidates are
// only a superset, and the exact tests use the true limit.
constexpr float kFarReach = 1e30f;

btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Collects every collider whose broadphase bounds the ray crosses.
struct CandidateCollector final : btBroadphaseRayCallback {
  explicit CandidateCollector(std::vector<Collider*>& out) : out_(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The user pointer is the Collider that Refresh stored when it created the body.
    out_.push_back(static_cast<Collider*>(object->getUserPointer()));
    return true;
  }
  std::vector<Collider*>& out_;
};

}  // namespace

// Declaration order matters: the dispatcher takes the configuration's address and the world takes
// all three, so each is built after what it points to and destroyed before it.
struct Physics::World {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

Physics::Physics(Scene&) : world_(std::make_unique<World>()) {}

Physics::~Physics() { DABBLE_ASSERT(colliders_.empty(), "colliders outlive the physics service"); }

void Physics::Register(Collider& collider) {
  if (collider.registered_) return;
  collider.registered_ = true;
  colliders_.push_back(&collider);
  Refresh(collider);
}

// Takes the body out of Bullet's world, which holds only a raw pointer to it, but leaves it on the
// collider, so a later Register reuses it.
void Physics::Unregister(Collider& collider) {
  if (!collider.registered_) return;
  if (collider.inWorld_) world_->world.removeCollisionObject(collider.body_.get());
  collider.inWorld_ = false;
  collider.registered_ = false;
  colliders_.erase(std::find(colliders_.begin(), colliders_.end(), &collider));
}

void Physics::Refresh(Collider& collider) {
  btCollisionShape* shape = collider.Shape();
  // A collider without a shape stays registered but out of the world; a later Refresh that finds a
  // shape adds it.
  if (!shape) {
    if (collider.inWorld_) world_->world.removeCollisionObject(collider.body_.get());
    collider.inWorld_ = false;
    return;
  }
  if (!collider.body_) {
    collider.body_ = std::make_unique<btCollisionObject>();
    collider.body_->setUserPointer(&collider);
    collider.body_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  }
  // Set before the body is added, because Bullet computes a first box from the shape when adding
  // it.
  collider.body_->setCollisionShape(shape);
  if (!collider.inWorld_) {
    // A filter mask of 0: nothing here asks for overlapping pairs, so the broadphase keeps none.
    world_->world.addCollisionObject(collider.body_.get(), btBroadphaseProxy::StaticFilter, 0);
    collider.inWorld_ = true;
  }
  // Placed even if the matrix is unchanged, since the shape's bounds may differ and Sync would not
  // notice. It comes after the add because Place needs the broadphase handle.
  Place(collider, collider.GetTransform().LocalToWorld());
}

void Physics::Place(Collider& collider, const glm::mat4& localToWorld) {
  collider.syncedLocalToWorld_ = localToWorld;
  const glm::mat3 linear(localToWorld);
  const Vec3 origin(localToWorld[3]);
  const float det = glm::determinant(linear);
  // A matrix that flattens space, such as a scale of 0 on one axis, has no inverse to take rays
  // into local space. The collider then stays in the world, but casts pass over it until a later
  // Place finds a usable matrix.
  collider.castable_ = std::isfinite(det) && det != 0.0f && IsFinite(origin);
  if (collider.castable_) {
    collider.worldToLocalLinear_ = glm::inverse(linear);
    collider.worldOrigin_ = origin;
  }

  // btTransform carries no scale, so the broadphase bounds come from the full matrix here: the
  // local box's centre goes through the matrix and its half size through the matrix's absolute
  // values, padded a little against rounding.
  Vec3 worldMin = collider.castable_ ? origin : Vec3(0.0f);
  Vec3 worldMax = worldMin;
  Vec3 localMin, localMax;
  if (collider.castable_ && collider.LocalBounds(localMin, localMax)) {
    const Vec3 centre = (localMin + localMax) * 0.5f;
    const Vec3 half = (localMax - localMin) * 0.5f;
    const Vec3 worldCentre = linear * centre + origin;
    Vec3 worldHalf;
    // With a quarter turn about z, a half size of (1, 2, 3) becomes (2, 1, 3): world x takes its
    // extent from local y, and the absolute values keep the turn's minus sign from shrinking the
    // box.
    for (int i = 0; i < 3; ++i) {
      worldHalf[i] = std::abs(linear[0][i]) * half.x + std::abs(linear[1][i]) * half.y +
                     std::abs(linear[2][i]) * half.z;
    }
    // The padding grows with the distance from the world origin, as float rounding does: a centre
    // at 1000 with half size 1 gets about 0.01 on that axis.
    const Vec3 magnitude = glm::abs(worldCentre) + worldHalf;
    const Vec3 pad = magnitude * 1e-5f + Vec3(1e-5f);
    worldMin = worldCentre - worldHalf - pad;
    worldMax = worldCentre + worldHalf + pad;
    // Finite inputs can still overflow here, and the tree must not receive infinite or NaN bounds.
    if (!IsFinite(worldMin) || !IsFinite(worldMax)) {
      collider.castable_ = false;
      worldMin = worldMax = Vec3(0.0f);
    }
  }
  world_->broadphase.setAabb(collider.body_->getBroadphaseHandle(), ToBt(worldMin), ToBt(worldMax),
                             &world_->dispatcher);

  // The rigid part, for anything that reads Bullet's own placement.
  const glm::quat rotation = collider.GetTransform().Rotation();
  btTransform placement;
  placement.setOrigin(ToBt(collider.castable_ ? origin : Vec3(0.0f)));
  placement.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
  collider.body_->setWorldTransform(placement);
}

void Physics::Sync() {
  for (Collider* collider : colliders_) {
    // Colliders out of the world may have no body, which Place would dereference.
    if (!collider->inWorld_) continue;
    const glm::mat4 localToWorld = collider->GetTransform().LocalToWorld();
    if (localToWorld != collider->syncedLocalToWorld_) Place(*collider, localToWorld);
  }
}

std::optional<RayHit> Physics::CastRay(const Ray& ray, float maxDistance, uint32_t layerMask) {
  // Written as a negated comparison so that NaN is refused too.
  if (layerMask == 0 || !(maxDistance > 0.0f) || !IsFinite(ray.origin)) return std::nullopt;
  const float length = glm::length(ray.direction);
  if (!(length > 0.0f) || !std::isfinite(length)) return std::nullopt;
  const Vec3 direction = ray.direction / length;
  if (!IsFinite(direction)) return std::nullopt;

  Sync();

  const float reach = std::isfinite(maxDistance) ? maxDistance : kFarReach;
  const Vec3 end = ray.origin + direction * reach;
  candidates_.clear();
  CandidateCollector collector(candidates_);
  for (int i = 0; i < 3; ++i) {
    collector.m_rayDirectionInverse[i] =
        direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0f / direction[i]);
    collector.m_signs[i] = collector.m_rayDirectionInverse[i] < 0.0f;
  }
  collector.m_lambda_max = reach;
  world_->broadphase.rayTest(ToBt(ray.origin), ToBt(end), collector);

  Collider* best = nullptr;
  LocalRayHit bestLocal;
  for (Collider* collider : candidates_) {
    if (!collider->castable_ || !collider->IsActiveAndEnabled()) continue;
    if (((layerMask >> collider->Owner().Layer()) & 1u) == 0) continue;
    const Vec3 localOrigin = collider->worldToLocalLinear_ * (ray.origin - collider->worldOrigin_);
    // Not normalised again: at a uniform scale of 2, a surface 10 units away is 5 local units
    // away, but the local direction has length 0.5, so the distance still comes out as 10.
    const Vec3 localDirection = collider->worldToLocalLinear_ * direction;
    // Affine maps keep the ray parameter, so local distances are world distances.
    const std::optional<LocalRayHit> local =
        collider->CastLocal(localOrigin, localDirection, maxDistance);
    if (!local) continue;
    // Candidates arrive in the tree's order, so the id tie-break keeps the result independent of
    // how the tree is laid out.
    if (!best || local->distance < bestLocal.distance ||
        (local->distance == bestLocal.distance && collider->InstanceId() < best->InstanceId())) {
      best = collider;
      bestLocal = *local;
    }
  }
  if (!best) return std::nullopt;

  RayHit hit;
  hit.distance = bestLocal.distance;
  hit.point = ray.origin + direction * bestLocal.distance;
  // Normals go through the inverse transpose to stay perpendicular under uneven scale. With x
  // stretched by 2, the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the
  // stretched tangent (2, -1, 0).
  Vec3 normal = glm::transpose(best->worldToLocalLinear_) * bestLocal.normal;
  const float normalLength = glm::length(normal);
  // A normal that cannot be normalised is replaced by one pointing straight back along the ray.
  normal = normalLength > 0.0f && std::isfinite(normalLength) ? normal / normalLength : -direction;
  hit.normal = glm::dot(normal, direction) > 0.0f ? -normal : normal;
  hit.textureCoord = bestLocal.textureCoord;
  hit.collider = Ref<Collider>(best);
  hit.triangleIndex = bestLocal.triangleIndex;
  return hit;
}

}  // namespace dabble
