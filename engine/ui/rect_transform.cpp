/*
 * Derives rectangles from the parent chain and converts between local and anchored positions.
 * AnchorReference links the two: anchored position is local position minus that point. lastParent_
 * remembers the parent rectangle the local position was set against, so SyncToParent can recover
 * the anchored position after the parent changes.
 */
#include "engine/ui/rect_transform.h"

#include <glm/matrix.hpp>

#include "engine/core/scene_object.h"

namespace dabble {

void RectTransform::Reflect(Reflector& r) {
  r.Field("anchorMin", anchorMin);
  r.Field("anchorMax", anchorMax);
  r.Field("pivot", pivot);
  r.Field("sizeDelta", sizeDelta);
}

void RectTransform::OnCreate() {
  // Unless an anchored position was set already, the local position was set against the
  // parent's rectangle as it is now.
  if (synced_) return;
  lastParent_ = ParentRect();
  synced_ = true;
}

UIRect RectTransform::ParentRect() const {
  const SceneObject* parent = Owner().Parent();
  if (!parent) return {};
  const RectTransform* rt = parent->GetComponent<RectTransform>();
  // Rect() asks for its own parent's rectangle in turn, so this climbs until an ancestor has no
  // parent or no rect transform.
  return rt ? rt->Rect() : UIRect{};
}

UIRect RectTransform::Rect() const { return RectIn(ParentRect()); }

UIRect RectTransform::RectIn(const UIRect& parent) const {
  // With a parent 800 wide, anchors 0 to 1 and sizeDelta -20, the width is 780; pivot 0.5 then
  // puts the left edge at -390.
  const Vec2 size = parent.size * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot * size, size};
}

Vec2 RectTransform::AnchorReference(const UIRect& parent) const {
  // The pivot picks the point between the anchors: parent min -400, width 800, anchors 0.25 to
  // 0.75 and pivot 0 give -200.
  return parent.min + parent.size * (anchorMin + (anchorMax - anchorMin) * pivot);
}

Vec2 RectTransform::AnchoredPosition() const {
  const Vec3& local = Owner().GetTransform().LocalPosition();
  return Vec2(local.x, local.y) - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Transform& t = Owner().GetTransform();
  const UIRect parent = ParentRect();
  const Vec2 p = AnchorReference(parent) + position;
  t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
  lastParent_ = parent;
  synced_ = true;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Read before the anchors change, because the result depends on them; setting it again
  // afterwards moves the local position to match.
  const Vec2 anchored = AnchoredPosition();
  anchorMin = min;
  anchorMax = max;
  SetAnchoredPosition(anchored);
}

void RectTransform::SetPivot(Vec2 value) {
  const Vec2 anchored = AnchoredPosition();
  pivot = value;
  SetAnchoredPosition(anchored);
}

void RectTransform::SetSize(Vec2 size) {
  // Inverts the size formula in RectIn: width 300 under an 800 wide parent with anchors 0 to 1
  // needs sizeDelta -500.
  sizeDelta = size - ParentRect().size * (anchorMax - anchorMin);
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  const UIRect r = Rect();
  const Transform& t = Owner().GetTransform();
  const Vec2 mx = r.Max();
  return {t.TransformPoint({r.min.x, r.min.y, 0.0f}), t.TransformPoint({r.min.x, mx.y, 0.0f}),
          t.TransformPoint({mx.x, mx.y, 0.0f}), t.TransformPoint({mx.x, r.min.y, 0.0f})};
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
  const Transform& t = Owner().GetTransform();
  const Vec3 world = t.Position();
  // Uses the object's own world depth, as the 2D point carries none.
  const Vec3 local = t.InverseTransformPoint({point.x, point.y, world.z});
  return Rect().Contains({local.x, local.y});
}

bool RectTransform::ContainsPlacedPoint(const glm::mat4& toWorld, const UIRect& rect, Vec2 point) {
  // The world position is the matrix's translation column; the point is taken at its depth.
  const glm::vec4 local = glm::inverse(toWorld) * glm::vec4(point.x, point.y, toWorld[3].z, 1.0f);
  return rect.Contains({local.x, local.y});
}

void RectTransform::SyncToParent(const UIRect& parent) {
  // The first sync of an object not yet synced only records the rectangle, having no earlier one
  // to measure from.
  if (synced_ && !(parent == lastParent_)) {
    Transform& t = Owner().GetTransform();
    const Vec3& local = t.LocalPosition();
    // Measured against the old rectangle: if a right anchor's reference moves from 400 to 500, a
    // child at 380 keeps its offset of -20 and lands at 480.
    const Vec2 anchored = Vec2(local.x, local.y) - AnchorReference(lastParent_);
    const Vec2 p = AnchorReference(parent) + anchored;
    t.SetLocalPosition({p.x, p.y, local.z});
  }
  lastParent_ = parent;
  synced_ = true;
}

}  // namespace dabble
