#pragma once
// UITextLevel: shows the number of the level being played (levels completed + 1, so a fresh
// installation shows 1) on its first frame, whenever `panel` is shown and whenever a level has
// loaded: moving on while the panel stays shown (Skip on the start panel) shows the new number.
// A level that is meant to end grumpy (its IsWin false) takes `failAfterText` instead of the
// after-text when that is set, so a win panel never says "complete" over a "Try again" stamp.
#include <string>

#include "engine/core/ref.h"
#include "game/ui/ui_text.h"

namespace dabble {

class LevelMaster;
class UIPanel;

class UITextLevel : public UIText {
 public:
  // Settings.
  Ref<UIPanel> panel;
  std::string failAfterText;

  void Reflect(Reflector& r) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void Refresh();
  void LevelLoaded(LevelMaster* level);
};

}  // namespace dabble
