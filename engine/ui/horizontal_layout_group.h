#pragma once
// HorizontalLayoutGroup: places the active children that have a rect transform in a row, left
// to right in hierarchy order, each at its own size, `spacing` apart, inside this object's
// rectangle less the padding. The row as a whole, and each child within the row's height, sit
// where `childAlignment` says. Applied by every layout pass; children's scales are ignored.
#include "engine/core/component.h"
#include "engine/ui/text_anchor.h"

namespace dabble {

struct UIPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
  void Reflect(Reflector& r);
};

class HorizontalLayoutGroup : public Component {
 public:
  UIPadding padding;
  float spacing = 0.0f;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void Reflect(Reflector& r) override;

  // Places the children now.
  void ApplyLayout();
};

}  // namespace dabble
