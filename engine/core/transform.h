#pragma once
// Transform: the placement of a scene object relative to its parent (position, rotation, scale),
// and its place among its siblings. World values are derived from the parent chain on demand.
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
  void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  void SetLocalRotation(const glm::quat& r) { localRotation_ = r; }
  void SetLocalScale(const glm::vec3& s) { localScale_ = s; }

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

  SceneObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace dabble
