#pragma once
// ScreenRect: an axis-aligned rectangle in screen pixels (origin bottom-left, y up), and what
// the player bot can see of the interface: where a button could be pressed right now.
#include <optional>

#include "engine/math/vec.h"

namespace dabble {

class Button;
class SceneObject;
class UIButton;

struct ScreenRect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};

  Vec2 Centre() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

// The opacity a player sees of `object`: 0 when it is inactive in the hierarchy or a canvas
// above it is not drawn, else the product of the enabled canvas groups above it (a group that
// ignores its parents ends the product).
float SeenOpacity(const SceneObject& object);
// Whether a player sees `object` at all: SeenOpacity above 0.
bool VisibleOnScreen(const SceneObject& object);

// The screen rectangle of `button` while a player could press it: its object active in the
// hierarchy, the game button and the toolkit button enabled, the toolkit button interactable
// (its own flag and every canvas group above), every canvas above enabled and the opacity of
// the canvas groups above it greater than 0. Nothing otherwise (also for a button that is gone).
std::optional<ScreenRect> PressableRect(const UIButton* button);
// The same for a toolkit button alone (one with no game button on it).
std::optional<ScreenRect> PressableButtonRect(const Button* button);

}  // namespace dabble
