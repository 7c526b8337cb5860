/*
 * Lays out a row in two passes: the first collects the children and adds up their widths, the
 * second walks them from the left with a running x.
 */
#include "engine/ui/horizontal_layout_group.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace dabble {

void UIPadding::Reflect(Reflector& r) {
  r.Field("left", left);
  r.Field("right", right);
  r.Field("top", top);
  r.Field("bottom", bottom);
}

void HorizontalLayoutGroup::Reflect(Reflector& r) {
  r.Field("padding", padding);
  r.Field("spacing", spacing);
  r.Field("childAlignment", childAlignment);
}

void HorizontalLayoutGroup::ApplyLayout() {
  const RectTransform* self = Owner().GetComponent<RectTransform>();
  if (!self) return;
  const UIRect rect = self->Rect();
  std::vector<RectTransform*> children;
  for (size_t i = 0; i < Owner().ChildCount(); ++i) {
    SceneObject& child = Owner().Child(i);
    if (!child.ActiveSelf()) continue;
    if (RectTransform* rt = child.GetComponent<RectTransform>()) children.push_back(rt);
  }
  if (children.empty()) return;
  float total = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    if (i) total += spacing;
    total += children[i]->Size().x;
  }
  const Vec2 align = AnchorFraction(childAlignment);
  const float innerWidth = rect.size.x - padding.left - padding.right;
  const float innerHeight = rect.size.y - padding.top - padding.bottom;
  // The free width is shared out by align.x: widths 100 and 50 with spacing 10 total 160, so an
  // inner width of 200 and align.x 0.5 start the row 20 in.
  float x = rect.min.x + padding.left + (innerWidth - total) * align.x;
  for (RectTransform* child : children) {
    // Must come before the placement: it records the current parent rectangle, so a later sync
    // against the same rectangle leaves the new position alone.
    child->SyncToParent();
    const Vec2 size = child->Size();
    const float y = rect.min.y + padding.bottom + (innerHeight - size.y) * align.y;
    Transform& t = child->GetTransform();
    // The local position is where the pivot goes, so the pivot's share of the size is added to the
    // bottom-left corner.
    t.SetLocalPosition(
        {x + child->pivot.x * size.x, y + child->pivot.y * size.y, t.LocalPosition().z});
    x += size.x + spacing;
  }
}

}  // namespace dabble
