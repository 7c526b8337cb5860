#pragma once
#include <array>
#include <utility>
#include <vector>

#include "game/base/ui_drag.h"
#include "game/base/ui_manager.h"
#include "game/base/ui_state.h"
#include "tests/game/base/ui_test_scene.h"
#include "tests/game/base/ui_transition_rig.h"

namespace dabble::testing {

// The transition rig with the UI manager, its five panels (start, select, process, win, fail)
// and a touch surface; `shown` lists the panels authored with hideOnStart false.
struct UIRig : TransitionRig {
  explicit UIRig(const std::vector<UIState>& shown = {UIState::Start}) {
    UIManager::ResetDefault();
    Scene::CreationBatch batch(scene);
    ui = &MakePanelledUI(scene, panels, shown);
    ui->input = &scene.CreateObject("touch").AddComponent<UIDrag>();
    ui->transition = transition;
    ui->OnStateChanged.Add([this](UIState from, UIState to) { changes.emplace_back(from, to); });
  }
  ~UIRig() { UIManager::ResetDefault(); }
  CountingPanel& Panel(UIState s) { return *panels[static_cast<int>(s)]; }
  bool Shown(UIState s) { return Panel(s).IsShown(); }

  std::array<CountingPanel*, 5> panels{};
  UIManager* ui = nullptr;
  std::vector<std::pair<UIState, UIState>> changes;
};

}  // namespace dabble::testing
