#pragma once
// RectTransform: the rectangle of a UI object, placed relative to its parent's rectangle.
//
// The object's Transform stays the truth for its position: the anchored position is read from
// the local position (it is the offset of the pivot from the anchor reference point in the
// parent's rectangle), so code that moves the Transform directly and code that sets anchored
// positions agree. Size = parent size x (anchorMax - anchorMin) + sizeDelta. The rectangle in
// local space has its pivot at the origin. On an overlay canvas world positions are screen
// pixels and local units are reference pixels.
//
// When the parent's rectangle changes (a screen resize), the next layout pass keeps each
// child's anchored position, so anchored children follow their anchors. The rectangle they
// follow from is the parent's at creation (a root canvas starts at its reference resolution),
// so a canvas first laid out at another screen size, or after a resize while it was hidden,
// still places its children by their anchors.
#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_rect.h"

namespace dabble {

class RectTransform : public Component {
 public:
  // Settings; change them through the setters below to keep the anchored position.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};

  void Reflect(Reflector& r) override;

  // The parent's rectangle in the parent's local space (empty at the origin without one).
  UIRect ParentRect() const;
  // This object's rectangle in its local space.
  UIRect Rect() const;
  // This object's rectangle if its parent's were `parent` (Rect() is RectIn(ParentRect())).
  UIRect RectIn(const UIRect& parent) const;
  Vec2 Size() const { return Rect().size; }

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  void SetAnchors(Vec2 min, Vec2 max);  // keeps the anchored position
  void SetPivot(Vec2 value);            // keeps the anchored position
  void SetSizeDelta(Vec2 value) { sizeDelta = value; }
  // Sets sizeDelta so that the rectangle has this size under the current anchors.
  void SetSize(Vec2 size);

  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> WorldCorners() const;
  // Whether a world point (z ignored; on an overlay canvas a screen position) lies inside.
  bool ContainsWorldPoint(Vec2 point) const;
  // The same test for the rectangle `rect` placed by the local-to-world matrix `toWorld`.
  static bool ContainsPlacedPoint(const glm::mat4& toWorld, const UIRect& rect, Vec2 point);

  // Layout pass: if the parent's rectangle changed since the last pass, move so that the
  // anchored position is kept. Called by the canvas registry before routing and drawing.
  void SyncToParent() { SyncToParent(ParentRect()); }
  // The same when the parent's rectangle is already known.
  void SyncToParent(const UIRect& parent);

 private:
  friend class CanvasRegistry;
  // What the last layout pass multiplied to get this object's world matrix, and the result:
  // the pass reuses it while the parent's matrix and the local placement are the same to the
  // bit, which gives the same bits as multiplying again.
  struct WorldMemo {
    glm::mat4 parent{0.0f};
    glm::vec3 position{0.0f};
    glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{0.0f};
    glm::mat4 world{0.0f};
    bool valid = false;
  };

  Vec2 AnchorReference(const UIRect& parent) const;

 protected:
  void OnCreate() override;

 private:
  UIRect lastParent_;
  bool synced_ = false;
  WorldMemo worldMemo_;
};

}  // namespace dabble
