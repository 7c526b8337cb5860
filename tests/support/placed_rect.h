#pragma once
// The rectangle most UI tests lay out by hand: anchored at its parent's bottom-left corner, so
// that its place reads in reference pixels from there.
#include "engine/core/scene_object.h"
#include "engine/math/vec.h"
#include "engine/ui/rect_transform.h"

namespace dabble::test {

// Gives `object` a rectangle of `size` centred at `centre`.
inline RectTransform& PlaceRect(SceneObject& object, Vec2 centre, Vec2 size) {
  auto& rt = object.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = Vec2(0.0f);
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(centre);
  return rt;
}

}  // namespace dabble::test
