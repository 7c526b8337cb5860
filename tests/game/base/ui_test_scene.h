#pragma once
// Small UI scene pieces shared by the UI tests: panels with their canvas and group, and a
// panel that counts the calls its overrides receive.
#include <array>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/base/ui_manager.h"
#include "game/base/ui_panel.h"
#include "game/base/ui_state.h"

namespace dabble::testing {

// Counts Show and Hide calls, including the ignored ones: the overrides always run.
class CountingPanel : public UIPanel {
 public:
  int showCalls = 0;
  int hideCalls = 0;
  void Show(bool animate) override {
    ++showCalls;
    UIPanel::Show(animate);
  }
  void Hide(bool animate) override {
    ++hideCalls;
    UIPanel::Hide(animate);
  }
};

// A UI element of kind T on its own object with a canvas and a canvas group.
template <class T>
T& MakeElement(Scene& scene, const std::string& name) {
  SceneObject& object = scene.CreateObject(name);
  Canvas& canvas = object.AddComponent<Canvas>();
  CanvasGroup& group = object.AddComponent<CanvasGroup>();
  T& element = object.AddComponent<T>();
  element.canvas = &canvas;
  element.group = &group;
  return element;
}

// A counting panel on its own object with a canvas and a canvas group.
inline CountingPanel& MakePanel(Scene& scene, const std::string& name, bool hideOnStart = true) {
  CountingPanel& panel = MakeElement<CountingPanel>(scene, name);
  panel.hideOnStart = hideOnStart;
  return panel;
}

// A UI manager on its own object over five counting panels, `panels` in the order of UIState
// (start, select, process, win, fail); the panels not in `shown` hide on start. The input and
// the transition are left to the caller.
inline UIManager& MakePanelledUI(Scene& scene, std::array<CountingPanel*, 5>& panels,
                                 const std::vector<UIState>& shown = {UIState::Start}) {
  const char* names[] = {"start", "select", "process", "win", "fail"};
  for (int i = 0; i < 5; ++i) {
    bool hide = true;
    for (UIState s : shown) hide = hide && static_cast<int>(s) != i;
    panels[i] = &MakePanel(scene, names[i], hide);
  }
  UIManager& ui = scene.CreateObject("ui").AddComponent<UIManager>();
  ui.start = panels[0];
  ui.select = panels[1];
  ui.process = panels[2];
  ui.win = panels[3];
  ui.fail = panels[4];
  return ui;
}

}  // namespace dabble::testing
