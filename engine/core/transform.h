#pragma once
// Transform: the placement of a scene object relative to its parent (position, rotation, scale),
// and its place among its siblings. World values are derived from the parent chain and kept
// once computed: every write to a local value, and every change of parent, drops the kept world
// values of the transform and of all its descendants, so the next read computes them afresh
// from the chain, with the same operations in the same order as the plain versions in
// `transform_reference` below.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object.h"

namespace dabble {

class SceneObject;

class Transform : public Object {
 public:
  SceneObject& Owner() const { return *owner_; }
  Transform* Parent() const;
  size_t ChildCount() const;
  Transform& GetChild(size_t index) const;
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);

  // Moves this object under `parent` (nullptr: scene root). With worldPositionStays the world
  // placement is kept and the local values change; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    DropWorldValues();
  }
  void SetLocalRotation(const glm::quat& r) {
    localRotation_ = r;
    DropWorldValues();
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    DropWorldValues();
  }

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;  // product of the scales up the chain
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  void SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation);

  // Translation x rotation x scale of the local values (this object's space to its parent's).
  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;  // rotation only
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
  glm::vec3 Forward() const;  // +Z of this transform in world space
  glm::vec3 Up() const;
  glm::vec3 Right() const;

 private:
  friend class SceneObject;
  friend class Scene;
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  // Which world values are kept. A transform keeps a value only while its parent keeps the
  // value it was derived from, so a transform that keeps nothing has descendants that keep
  // nothing: dropping stops there.
  enum Kept : uint8_t {
    kLocalToWorld = 1,
    kWorldToLocal = 2,
    kRotation = 4,
    kInverseRotation = 8,
    kLossyScale = 16,
  };
  // Forgets the kept world values of this transform and its descendants.
  void DropWorldValues() {
    if (kept_ != 0) DropKeptTree();
  }
  void DropKeptTree();
  // The inverse of the world rotation, as glm::inverse(Rotation()).
  const glm::quat& InverseRotation() const;
  const glm::mat4& KeptLocalToWorld() const;
  const glm::quat& KeptRotation() const;

  SceneObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable uint8_t kept_ = 0;
  mutable glm::vec3 lossyScale_{1.0f};
  mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::quat inverseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::mat4 localToWorld_{1.0f};
  mutable glm::mat4 worldToLocal_{1.0f};
};

// The world values computed afresh up the parent chain on every call, keeping nothing: the
// plain versions the kept values of Transform must match bit for bit.
namespace transform_reference {
glm::vec3 Position(const Transform& t);
glm::quat Rotation(const Transform& t);
glm::vec3 LossyScale(const Transform& t);
glm::mat4 LocalToWorld(const Transform& t);
glm::mat4 WorldToLocal(const Transform& t);
glm::vec3 InverseTransformPoint(const Transform& t, const glm::vec3& world);
// The local values SetPosition and SetRotation would write.
glm::vec3 LocalPositionFor(const Transform& t, const glm::vec3& world);
glm::quat LocalRotationFor(const Transform& t, const glm::quat& world);
}  // namespace transform_reference

}  // namespace dabble
