#pragma once
// Small UI scene pieces shared by the UI tests: panels with their canvas and group, and a
// panel that counts the calls its overrides receive.
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/base/ui_panel.h"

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

// A panel on its own object with a canvas and a canvas group; the panel starts shown.
inline CountingPanel& MakePanel(Scene& scene, const std::string& name, bool hideOnStart = true) {
  SceneObject& object = scene.CreateObject(name);
  Canvas& canvas = object.AddComponent<Canvas>();
  CanvasGroup& group = object.AddComponent<CanvasGroup>();
  CountingPanel& panel = object.AddComponent<CountingPanel>();
  panel.canvas = &canvas;
  panel.group = &group;
  panel.hideOnStart = hideOnStart;
  return panel;
}

}  // namespace dabble::testing
