/*
 * Keeps the level label current by recomputing it whole. The panel's OnShow, the level manager's
 * OnLevelLoaded and the first frame all lead to Refresh, which reads the manager afresh and stores
 * nothing, so repeated or reordered calls do no harm.
 */
#include "game/ui/ui_text_level.h"

#include <string>

#include "engine/core/assert.h"
#include "game/base/ui_panel.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"

namespace dabble {

void UITextLevel::Reflect(Reflector& r) {
  UIText::Reflect(r);
  r.Field("panel", panel, FieldFlags::Required);
  r.Field("failAfterText", failAfterText);
}

void UITextLevel::OnCreate() {
  UIPanel* p = panel.Get();
  DABBLE_ASSERT(p, "UITextLevel needs its panel");
  if (p) p->OnShow.Add(this, &UITextLevel::Refresh);
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Add(this, &UITextLevel::LevelLoaded);
  }
}

void UITextLevel::OnFirstFrame() { Refresh(); }

// Mirrors OnCreate, so that neither event calls into a destroyed object.
void UITextLevel::OnDestroyed() {
  if (UIPanel* p = panel.Get()) p->OnShow.Remove(this, &UITextLevel::Refresh);
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Remove(this, &UITextLevel::LevelLoaded);
  }
}

void UITextLevel::LevelLoaded(LevelMaster*) { Refresh(); }

void UITextLevel::Refresh() {
  const LevelManager* levels = LevelManager::Default();
  DABBLE_ASSERT(levels, "UITextLevel needs the level manager");
  if (!levels) return;
  const LevelMaster* level = levels->CurrentLevel();
  // With no current level, or an empty failAfterText, the normal after-text is used.
  const bool grumpy = level && !level->IsWin() && !failAfterText.empty();
  // With 4 levels completed the label shows 5.
  SetComposedText(info.Get(), preText, std::to_string(levels->CurrentLevelCount() + 1),
                  grumpy ? failAfterText : afterText);
}

}  // namespace dabble
