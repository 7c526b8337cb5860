// A canvas's children keep to their anchors whatever the screen was when the canvas was first
// laid out: authored positions are in the reference resolution's rectangle, also when the
// screen already had another size at the first layout pass, or changed while the canvas was
// hidden and again while it was shown.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/rect_transform.h"

namespace dabble {
namespace {

// A full-screen panel under a root canvas, with a button anchored to the bottom edge whose
// centre sits 170 reference pixels above it, created as a scene file creates it: every field
// set before the creation handlers run.
struct Panel {
  Scene scene;
  Canvas* canvas = nullptr;
  SceneObject* button = nullptr;

  Panel() {
    scene.GetLog().ClearSinks();
    Scene::CreationBatch batch(scene);
    SceneObject& root = scene.CreateObject("Win");
    canvas = &root.AddComponent<Canvas>();
    SceneObject& next = scene.CreateObject("Next", &root);
    auto& rt = next.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = Vec2(0.5f, 0.0f);
    rt.sizeDelta = {460.0f, 190.0f};
    next.GetTransform().SetLocalPosition({0.0f, 170.0f - 960.0f, 0.0f});
    button = &next;
  }

  void Layout() { scene.Service<CanvasRegistry>().Refresh(); }
  // Where the button's centre is on the screen, and where its anchor says it must be.
  Vec2 Centre() const { return Vec2(button->GetTransform().Position()); }
  Vec2 Expected() const {
    const Screen& s = const_cast<Scene&>(scene).GetScreen();
    const float scale = Canvas::ScaleFactorFor(s, canvas->referenceResolution, 0.0f);
    return {static_cast<float>(s.width) * 0.5f, 170.0f * scale};
  }
};

void ExpectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-2f);
  EXPECT_NEAR(got.y, want.y, 1e-2f);
}

TEST(FirstLayoutTest, ChildrenFollowTheirAnchorsFromTheFirstPassAtAnyScreen) {
  const Screen screens[] = {{540, 960}, {1080, 1920}, {1874, 1605}, {300, 1200}, {7, 3}};
  for (const Screen& screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.width << " x " << screen.height);
    Panel panel;
    panel.scene.GetScreen() = screen;
    panel.Layout();
    ExpectNear(panel.Centre(), panel.Expected());
    panel.scene.GetScreen() = {540, 960};  // and back to the start size
    panel.Layout();
    ExpectNear(panel.Centre(), Vec2(270.0f, 85.0f));
  }
}

TEST(FirstLayoutTest, APanelShownAfterResizesStillFollowsItsAnchors) {
  struct Case {
    const char* name;
    std::vector<Screen> whileHidden;  // sizes the screen takes while the canvas is hidden
    std::vector<Screen> whileShown;   // and then while it is shown, a pass after each
  };
  const Case cases[] = {
      {"shown on a landscape screen, then back", {{1874, 1605}}, {{1874, 1605}, {540, 960}}},
      {"several sizes while hidden", {{200, 200}, {1, 1}, {900, 700}}, {{540, 960}}},
      {"shown at a tiny size, then large", {{16, 9}}, {{16, 9}, {2400, 1300}, {540, 960}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Hidden from the start, as a panel of a later UI state is.
    Panel panel;
    panel.canvas->SetEnabled(false);
    panel.scene.GetScreen() = {540, 960};
    panel.Layout();
    for (const Screen& s : c.whileHidden) {
      panel.scene.GetScreen() = s;
      panel.Layout();
    }
    panel.canvas->SetEnabled(true);
    for (const Screen& s : c.whileShown) {
      panel.scene.GetScreen() = s;
      panel.Layout();
      ExpectNear(panel.Centre(), panel.Expected());
    }
  }
}

}  // namespace
}  // namespace dabble
