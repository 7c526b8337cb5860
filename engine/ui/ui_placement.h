#pragma once
// UIPlacement: where a UI object sits, as the layout pass works it out top-down: its
// local-to-world matrix (the same value as Transform::LocalToWorld) and its rectangle in local
// space (empty, with hasRect false, when the object has no rect transform).
#include <glm/mat4x4.hpp>

#include "engine/ui/ui_rect.h"

namespace dabble {

struct UIPlacement {
  glm::mat4 toWorld{1.0f};
  UIRect rect;
  bool hasRect = false;
};

}  // namespace dabble
