/*
 * Turns a button into the screen rectangle where it could be pressed now, or into nothing. The
 * game-button check hands over to the toolkit-button check, which walks the parents for opacity
 * before it measures the corners.
 */
#include "game/autoplay/screen_rect.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_button.h"

namespace dabble {

float SeenOpacity(const SceneObject& object) {
  if (!object.ActiveInHierarchy()) return 0.0f;
  float alpha = 1.0f;
  bool groupsDone = false;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    // Tested before the groupsDone skip, so a disabled canvas still hides the object from above a
    // group that ignores its parents.
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && !canvas->IsEnabled()) {
      return 0.0f;
    }
    if (groupsDone) continue;
    if (const CanvasGroup* group = o->GetComponent<CanvasGroup>(); group && group->IsEnabled()) {
      // Alphas of 0.5 and, above it, 0.4 give 0.2; if the lower group ignores its parents, the
      // result stays 0.5.
      alpha *= group->alpha;
      groupsDone = group->ignoreParentGroups;
    }
  }
  return alpha;
}

bool VisibleOnScreen(const SceneObject& object) { return SeenOpacity(object) > 0.0f; }

std::optional<ScreenRect> PressableRect(const UIButton* button) {
  if (!button || !button->IsActiveAndEnabled()) return std::nullopt;
  return PressableButtonRect(button->Button());
}

std::optional<ScreenRect> PressableButtonRect(const Button* toolkit) {
  if (!toolkit || !toolkit->IsActiveAndEnabled() || !toolkit->IsInteractable()) return std::nullopt;
  const SceneObject& object = toolkit->Owner();
  const auto* rect = object.GetComponent<RectTransform>();
  if (!rect || !VisibleOnScreen(object)) return std::nullopt;
  const auto corners = rect->WorldCorners();
  // Starts from a real corner, since a zero rectangle would stretch the bounds to the screen
  // origin.
  ScreenRect r{Vec2(corners[0]), Vec2(corners[0])};
  for (const Vec3& c : corners) {
    r.min = glm::min(r.min, Vec2(c));
    r.max = glm::max(r.max, Vec2(c));
  }
  return r;
}

}  // namespace dabble
