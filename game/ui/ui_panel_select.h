#pragma once
// UIPanelSelect: the brush panel (UI state Select). Each Show looks at the level's current step:
// a selector step fills the brush list with its brushes, whose buttons apply the chosen brush to
// that step; any other step (or no level yet) leaves the panel hidden, whatever the UI state.
#include "engine/core/ref.h"
#include "game/base/ui_panel.h"

namespace dabble {

class ControllerSelector;
class LevelMaster;
class UIBrushList;

class UIPanelSelect : public UIPanel {
 public:
  // Settings.
  Ref<UIBrushList> brushList;

  void Reflect(Reflector& r) override;

  bool HasLevel() const { return hasLevel; }
  // The selector step found at the last Show, or nullptr.
  ControllerSelector* Controller() const { return controller.Get(); }

  void Show(bool animate) override;
  void Hide(bool animate) override;

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void LevelLoaded(LevelMaster* level);

  bool hasLevel = false;
  Ref<LevelMaster> levelMaster;
  Ref<ControllerSelector> controller;
};

}  // namespace dabble
