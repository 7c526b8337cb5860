/*
 * Adds the start-hidden flag to the fields UIElement reflects.
 */
#include "game/base/ui_panel.h"

namespace dabble {

void UIPanel::Reflect(Reflector& r) {
  UIElement::Reflect(r);
  r.Field("hideOnStart", hideOnStart);
}

}  // namespace dabble
