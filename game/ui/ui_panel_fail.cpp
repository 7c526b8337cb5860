/*
 * Connects the fail panel's button to a handler that starts the panel's animated hide and then
 * requests the move to the next level.
 */
#include "game/ui/ui_panel_fail.h"

#include "game/ui/level_move_on.h"
#include "game/ui/ui_button.h"

namespace dabble {

void UIPanelFail::Reflect(Reflector& r) {
  UIPanel::Reflect(r);
  r.Field("button", button, FieldFlags::Required);
}

void UIPanelFail::OnCreate() {
  if (UIButton* b = button.Get()) b->AddListener(this, &UIPanelFail::Click);
}

void UIPanelFail::Click() {
  Hide(true);
  ExecuteMoveOn();
}

}  // namespace dabble
