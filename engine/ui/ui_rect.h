#pragma once
// UIRect: an axis-aligned rectangle in a UI object's local space (min corner and size).
#include "engine/math/vec.h"

namespace dabble {

struct UIRect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};

  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  // Edges included.
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  friend bool operator==(const UIRect&, const UIRect&) = default;
};

}  // namespace dabble
