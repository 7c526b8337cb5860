#include "game/base/ui_element.h"

#include <gtest/gtest.h>

#include "tests/game/base/ui_test_scene.h"

namespace dabble {
namespace {

using testing::CountingPanel;
using testing::MakePanel;

// duration 0.25 s = 15 frames of 1/60 s.
constexpr int kFadeFrames = 15;

class UIElementTest : public ::testing::Test {
 protected:
  UIElementTest() {
    scene.GetLog().ClearSinks();
    panel.OnShow.Add([this] { ++shows; });
    panel.OnHide.Add([this] { ++hides; });
  }
  float Alpha() const { return panel.group->alpha; }
  bool CanvasOn() const { return panel.canvas->IsEnabled(); }
  // Fully hidden: the canvas off and nothing left of the fade.
  ::testing::AssertionResult Gone() const {
    if (!CanvasOn() && Alpha() == 0.0f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "canvas on: " << CanvasOn() << ", alpha " << Alpha();
  }
  // Runs a fade-out that starts now: it is still under way on its next-to-last frame and gone
  // on its last.
  void RunFadeOutToItsEnd() {
    scene.Tick(kFadeFrames - 1);
    EXPECT_TRUE(CanvasOn()) << "the fade-out ended early";
    EXPECT_GT(Alpha(), 0.0f) << "the fade-out ended early";
    scene.Tick(1);
    EXPECT_TRUE(Gone());
  }

  Scene scene;
  CountingPanel& panel = MakePanel(scene, "panel");
  int shows = 0;
  int hides = 0;
};

TEST_F(UIElementTest, NonAnimatedShowAndHideSwitchAtOnce) {
  panel.Hide(false);
  EXPECT_FALSE(CanvasOn());
  EXPECT_FALSE(panel.IsEnabled());
  EXPECT_FALSE(panel.group->interactable);
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_EQ(hides, 1);

  panel.Show(false);
  EXPECT_TRUE(CanvasOn());
  EXPECT_TRUE(panel.IsEnabled());
  EXPECT_TRUE(panel.group->interactable);
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(shows, 1);
}

TEST_F(UIElementTest, RepeatedCallsAreIgnoredWithoutEvents) {
  panel.Show(true);  // already shown
  EXPECT_EQ(shows, 0);
  EXPECT_EQ(Alpha(), 1.0f);
  panel.Hide(false);
  panel.Hide(true);  // already hidden
  EXPECT_EQ(hides, 1);
  scene.Tick(kFadeFrames + 1);
  EXPECT_TRUE(Gone());
}

TEST_F(UIElementTest, AnimatedShowFadesInOverTheDuration) {
  panel.Hide(false);
  panel.Show(true);
  EXPECT_EQ(shows, 1);  // raised at the call, not at the end of the fade
  EXPECT_TRUE(CanvasOn());
  EXPECT_EQ(Alpha(), 0.0f);
  scene.Tick(kFadeFrames - 5);
  EXPECT_GT(Alpha(), 0.0f);
  EXPECT_LT(Alpha(), 1.0f);
  scene.Tick(5);
  EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(UIElementTest, AnimatedHideDisablesTheComponentAtOnceAndTheCanvasAtTheEnd) {
  panel.Hide(true);
  EXPECT_EQ(hides, 1);
  EXPECT_FALSE(panel.IsEnabled());
  EXPECT_FALSE(panel.group->interactable);
  EXPECT_TRUE(CanvasOn());
  EXPECT_EQ(Alpha(), 1.0f);
  RunFadeOutToItsEnd();
}

TEST_F(UIElementTest, ShowWhileFadingOutIsIgnoredAndTheElementFinishesHiding) {
  panel.Hide(true);
  scene.Tick(5);
  const float alpha = Alpha();
  panel.Show(true);
  EXPECT_EQ(shows, 0);
  EXPECT_FALSE(panel.IsEnabled());
  EXPECT_FALSE(panel.group->interactable);
  EXPECT_EQ(Alpha(), alpha);
  scene.Tick(kFadeFrames - 5);
  EXPECT_TRUE(Gone());
}

TEST_F(UIElementTest, HideWhileFadingInJumpsToOpaqueAndFadesOutFromThere) {
  panel.Hide(false);
  panel.Show(true);
  scene.Tick(5);
  ASSERT_LT(Alpha(), 1.0f);
  panel.Hide(true);
  EXPECT_EQ(Alpha(), 1.0f);
  // The stopped fade-in must not write over the fade-out, nor complete it early.
  RunFadeOutToItsEnd();
}

TEST_F(UIElementTest, HideAtOnceStopsAFadeInForGood) {
  panel.Hide(false);
  panel.Show(true);
  scene.Tick(3);
  panel.Hide(false);
  scene.Tick(kFadeFrames + 1);
  EXPECT_TRUE(Gone());
}

}  // namespace
}  // namespace dabble
