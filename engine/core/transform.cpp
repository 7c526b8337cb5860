/*
 * Derives world placement from local values by recursing up the parent chain, storing each result
 * with a bit in kept_ so later reads return at once. World setters convert their argument into the
 * parent's space and go through the local setters, which clear those bits down the subtree. Parent
 * and sibling links live in the owning SceneObjects and the scene, so this code reads them from
 * there. The functions in transform_reference repeat the same arithmetic without storing anything.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/assert.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace dabble {

Transform* Transform::Parent() const {
  return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

size_t Transform::ChildCount() const { return owner_->children_.size(); }

Transform& Transform::GetChild(size_t index) const { return owner_->children_[index]->transform_; }

size_t Transform::SiblingIndex() const {
  // An object without a parent has its siblings in one of the scene's two top-level lists, chosen
  // by whether it is a template.
  const auto& siblings = owner_->parent_       ? owner_->parent_->children_
                         : owner_->isTemplate_ ? owner_->scene_->templates_
                                               : owner_->scene_->roots_;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == owner_) return i;
  }
  return 0;
}

void Transform::SetSiblingIndex(size_t index) {
  auto& siblings = owner_->parent_       ? owner_->parent_->children_
                   : owner_->isTemplate_ ? owner_->scene_->templates_
                                         : owner_->scene_->roots_;
  const size_t from = SiblingIndex();
  // The index is the final position, counted after the object has been taken out. In A B C D,
  // moving A to 2 first leaves B C D, then gives B C A D. Larger values are clamped and mean last
  // place.
  if (index >= siblings.size()) index = siblings.size() - 1;
  auto moving = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(moving));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  SceneObject* newParent = parent ? &parent->Owner() : nullptr;
  if (newParent == owner_->parent_) return;
  // The walk starts at the new parent itself, so parenting an object to itself is refused as well
  // as parenting it to a descendant.
  for (SceneObject* p = newParent; p; p = p->parent_) {
    DABBLE_ASSERT(p != owner_, "SetParent would make an object its own ancestor");
    if (p == owner_) return;
  }
  if (newParent && newParent->isTemplate_ != owner_->isTemplate_) {
    DABBLE_ASSERT(false, "SetParent cannot move objects between a template and the scene");
    return;
  }
  // The world values are read before Reparent, because afterwards they would be derived from the
  // new chain.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();
  owner_->scene_->Reparent(*owner_, newParent);  // drops the kept world values
  if (worldPositionStays) {
    SetPositionAndRotation(worldPos, worldRot);
    const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
    // Division is per axis: a world scale of 6 under a parent scale of 2 becomes a local 3.
    SetLocalScale(worldScale / parentScale);
  }
}

void Transform::DropKeptTree() {
  // Each child checks its own bits, so branches that keep nothing are not walked.
  kept_ = 0;
  for (const auto& child : owner_->children_) child->transform_.DropWorldValues();
}

const glm::mat4& Transform::KeptLocalToWorld() const {
  if (!(kept_ & kLocalToWorld)) {
    const Transform* p = Parent();
    // The recursion fills the parent's matrix before this one's bit is set, which upholds the rule
    // that a kept value implies a kept parent value. The parent's matrix stands on the left so
    // that a point passes through the local matrix first.
    localToWorld_ = p ? p->KeptLocalToWorld() * LocalMatrix() : LocalMatrix();
    kept_ |= kLocalToWorld;
  }
  return localToWorld_;
}

const glm::quat& Transform::KeptRotation() const {
  if (!(kept_ & kRotation)) {
    const Transform* p = Parent();
    // Rotation is composed from quaternions rather than extracted from the matrix, so scale in the
    // chain does not disturb it.
    rotation_ = p ? p->KeptRotation() * localRotation_ : localRotation_;
    kept_ |= kRotation;
  }
  return rotation_;
}

const glm::quat& Transform::InverseRotation() const {
  if (!(kept_ & kInverseRotation)) {
    inverseRotation_ = glm::inverse(KeptRotation());
    kept_ |= kInverseRotation;
  }
  return inverseRotation_;
}

glm::vec3 Transform::Position() const {
  const Transform* p = Parent();
  // The local position is a point in the parent's space, so the parent's matrix is enough and this
  // transform's own need not be built. With an unrotated parent at x = 10 and scale 2, local x = 1
  // gives 12.
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::Rotation() const { return KeptRotation(); }

glm::vec3 Transform::LossyScale() const {
  if (!(kept_ & kLossyScale)) {
    const Transform* p = Parent();
    // This is a per-axis product that ignores rotation, so a rotated child of an unevenly scaled
    // parent gets only an approximate world scale.
    lossyScale_ = p ? p->LossyScale() * localScale_ : localScale_;
    kept_ |= kLossyScale;
  }
  return lossyScale_;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* p = Parent();
  // The reverse of Position: under an unrotated parent at x = 10 with scale 2, world x = 12 is
  // stored as local 1.
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* p = Parent();
  // World rotation is parent times local, so multiplying by the parent's inverse on the left
  // leaves the local part.
  SetLocalRotation(p ? p->InverseRotation() * world : world);
}

void Transform::SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation) {
  SetPosition(world);
  SetRotation(rotation);
}

glm::mat4 Transform::LocalMatrix() const {
  // The rightmost factor acts first: a point is scaled, then rotated, then moved. Another order
  // would let scale or rotation affect the translation.
  return glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
         glm::scale(glm::mat4(1.0f), localScale_);
}

glm::mat4 Transform::LocalToWorld() const { return KeptLocalToWorld(); }

glm::mat4 Transform::WorldToLocal() const {
  if (!(kept_ & kWorldToLocal)) {
    worldToLocal_ = glm::inverse(KeptLocalToWorld());
    kept_ |= kWorldToLocal;
  }
  return worldToLocal_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(KeptLocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  // The call is made for its side effect of filling worldToLocal_; reading the member directly
  // avoids copying the matrix on each conversion.
  if (!(kept_ & kWorldToLocal)) WorldToLocal();
  return glm::vec3(worldToLocal_ * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
  return KeptRotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return InverseRotation() * world;
}

glm::vec3 Transform::Forward() const { return KeptRotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return KeptRotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return KeptRotation() * glm::vec3(1, 0, 0); }

// ---- plain versions -------------------------------------------------------------------------

namespace transform_reference {

glm::vec3 Position(const Transform& t) {
  const Transform* p = t.Parent();
  // The multiplication order must stay the same as in the Transform methods, since regrouping
  // floating-point products can change the last bits.
  return p ? glm::vec3(LocalToWorld(*p) * glm::vec4(t.LocalPosition(), 1.0f)) : t.LocalPosition();
}

glm::quat Rotation(const Transform& t) {
  const Transform* p = t.Parent();
  return p ? Rotation(*p) * t.LocalRotation() : t.LocalRotation();
}

glm::vec3 LossyScale(const Transform& t) {
  const Transform* p = t.Parent();
  return p ? LossyScale(*p) * t.LocalScale() : t.LocalScale();
}

glm::mat4 LocalToWorld(const Transform& t) {
  const Transform* p = t.Parent();
  return p ? LocalToWorld(*p) * t.LocalMatrix() : t.LocalMatrix();
}

glm::mat4 WorldToLocal(const Transform& t) { return glm::inverse(LocalToWorld(t)); }

glm::vec3 InverseTransformPoint(const Transform& t, const glm::vec3& world) {
  return glm::vec3(WorldToLocal(t) * glm::vec4(world, 1.0f));
}

glm::vec3 LocalPositionFor(const Transform& t, const glm::vec3& world) {
  const Transform* p = t.Parent();
  return p ? InverseTransformPoint(*p, world) : world;
}

glm::quat LocalRotationFor(const Transform& t, const glm::quat& world) {
  const Transform* p = t.Parent();
  // Inverts the parent's rotation before multiplying, the same two steps as InverseRotation
  // followed by SetRotation.
  return p ? glm::inverse(Rotation(*p)) * world : world;
}

}  // namespace transform_reference

}  // namespace dabble
