// What the bot sees of a button: its screen rectangle while a player could press it, and
// nothing while anything on the way hides it or keeps it from taking a press.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/autoplay/screen_rect.h"
#include "game/ui/ui_button.h"
#include "tests/support/placed_rect.h"

namespace dabble {
namespace {

// A canvas panel, a holder inside it and a button inside that, with one group on the panel and one
// on the holder, so a test can hide or block the button from either level. The pointers refer to
// components of `scene` and are good for as long as it lives.
struct ButtonScene {
  ButtonScene() {
    scene.GetScreen() = {1080, 1920};
    Build();
    scene.Tick();  // a layout pass places the canvas on the screen
  }

  // Created together, as content is: the buttons know each other before their creation.
  void Build() {
    // Open until Build returns, so the link from the game button to the toolkit button, set on the
    // last line, is in place before the batch closes.
    Scene::CreationBatch batch(scene);
    SceneObject& root = scene.CreateObject("Panel");
    auto& rootRect = root.AddComponent<RectTransform>();
    rootRect.anchorMin = Vec2(0.0f);
    rootRect.anchorMax = Vec2(1.0f);
    rootRect.sizeDelta = Vec2(0.0f);
    canvas = &root.AddComponent<Canvas>();
    outer = &root.AddComponent<CanvasGroup>();
    SceneObject& holder = scene.CreateObject("Holder", &root);
    auto& holderRect = holder.AddComponent<RectTransform>();
    // Anchors at the parent's corners with no extra size make the holder cover the panel, so the
    // button's position reads as screen pixels.
    holderRect.anchorMin = Vec2(0.0f);
    holderRect.anchorMax = Vec2(1.0f);
    holderRect.sizeDelta = Vec2(0.0f);
    inner = &holder.AddComponent<CanvasGroup>();
    SceneObject& o = scene.CreateObject("Button", &holder);
    // Centre and size: 300 ± 100 gives x from 200 to 400, and 400 ± 50 gives y from 350 to 450,
    // the edges the first test expects.
    test::PlaceRect(o, {300, 400}, {200, 100});
    o.AddComponent<Image>();
    toolkit = &o.AddComponent<Button>();
    button = &o.AddComponent<UIButton>();
    button->button = *toolkit;
  }

  Scene scene;
  Canvas* canvas = nullptr;
  CanvasGroup* outer = nullptr;
  CanvasGroup* inner = nullptr;
  Button* toolkit = nullptr;
  UIButton* button = nullptr;
};

TEST(ScreenRectTest, APressableButtonGivesItsScreenRectangle) {
  ButtonScene s;
  const auto rect = PressableRect(s.button);
  ASSERT_TRUE(rect.has_value());
  EXPECT_NEAR(rect->min.x, 200.0f, 0.01f);
  EXPECT_NEAR(rect->max.x, 400.0f, 0.01f);
  EXPECT_NEAR(rect->min.y, 350.0f, 0.01f);
  EXPECT_NEAR(rect->max.y, 450.0f, 0.01f);
  EXPECT_TRUE(rect->Contains(rect->Centre()));
  EXPECT_FALSE(PressableRect(nullptr).has_value());
}

TEST(ScreenRectTest, NothingWhileTheButtonCannotBePressed) {
  const struct {
    const char* what;
    std::function<void(ButtonScene&)> change;
  } cases[] = {
      {"object inactive", [](ButtonScene& s) { s.button->Owner().SetActive(false); }},
      {"holder inactive", [](ButtonScene& s) { s.inner->Owner().SetActive(false); }},
      {"game button disabled", [](ButtonScene& s) { s.button->SetEnabled(false); }},
      {"toolkit button disabled", [](ButtonScene& s) { s.toolkit->SetEnabled(false); }},
      {"not interactable", [](ButtonScene& s) { s.toolkit->SetInteractable(false); }},
      {"group not interactable", [](ButtonScene& s) { s.inner->interactable = false; }},
      {"canvas not drawn", [](ButtonScene& s) { s.canvas->SetEnabled(false); }},
      {"outer group transparent", [](ButtonScene& s) { s.outer->alpha = 0.0f; }},
      {"inner group transparent", [](ButtonScene& s) { s.inner->alpha = 0.0f; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case, so a lost rectangle comes from that one change. No tick follows
    // the change: the answer has to reflect it at once, without another layout pass.
    ButtonScene s;
    c.change(s);
    EXPECT_FALSE(PressableRect(s.button).has_value());
  }
}

TEST(ScreenRectTest, AGroupThatIgnoresItsParentsHidesNoLongerBehindThem) {
  ButtonScene s;
  // A clear outer group would hide the button, as the cases above show; with the flag set, the
  // inner group's 0.5 decides. The second half swaps the values: the inner group's own zero still
  // hides it.
  s.outer->alpha = 0.0f;
  s.inner->ignoreParentGroups = true;
  s.inner->alpha = 0.5f;
  EXPECT_TRUE(VisibleOnScreen(s.button->Owner()));
  s.outer->alpha = 1.0f;
  s.inner->alpha = 0.0f;
  EXPECT_FALSE(VisibleOnScreen(s.button->Owner()));
}

}  // namespace
}  // namespace dabble
