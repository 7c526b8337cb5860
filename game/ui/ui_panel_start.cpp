#include "game/ui/ui_panel_start.h"

#include "game/frame/level_manager.h"
#include "game/ui/level_move_on.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_target_image.h"

namespace dabble {

void UIPanelStart::Reflect(Reflector& r) {
  UIPanel::Reflect(r);
  r.Field("button", button, FieldFlags::Required);
  r.Field("skip", skip, FieldFlags::Required);
  r.Field("target", target, FieldFlags::Required);
}

void UIPanelStart::OnCreate() {
  if (UIButton* b = button.Get()) b->AddListener(this, &UIPanelStart::StartClick);
  if (UIButton* b = skip.Get()) b->AddListener(this, &UIPanelStart::SkipClick);
}

void UIPanelStart::Show(bool animate) {
  UIPanel::Show(animate);
  if (UITargetImage* t = target.Get()) t->Show();
}

void UIPanelStart::Hide(bool animate) {
  UIPanel::Hide(animate);
  if (UITargetImage* t = target.Get()) t->Hide();
}

void UIPanelStart::StartClick() {
  // While a skip closes the view this level is on its way out: starting it would hide the
  // panel just before the next level's Start state asks for it again, and leave no button.
  if (skipping_) return;
  LevelManager* levels = LevelManager::Default();
  // A stored level still on its way is loaded when it is here: the button waits for it.
  if (levels && levels->AwaitingStoredLevel()) return;
  Hide(true);
  if (levels) levels->StartLevel();
}

void UIPanelStart::SkipClick() {
  // Only one move-on at a time: a second press while the view closes would skip two levels.
  if (skipping_) return;
  Ref<UIPanelStart> self(this);
  skipping_ = ExecuteMoveOn([self] {
    if (UIPanelStart* panel = self.Get()) panel->skipping_ = false;
  });
}

}  // namespace dabble
