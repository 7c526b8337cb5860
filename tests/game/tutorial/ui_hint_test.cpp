#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/validation_report.h"
#include "engine/tween/tween_manager.h"
#include "game/tutorial/ui_hint_draw.h"
#include "game/tutorial/ui_hint_hold.h"
#include "tests/game/tutorial/hint_rig.h"

namespace dabble {
namespace {

using testing::Line;
using testing::MakeCursor;
using testing::MakeElement;
using testing::MakeRect;

// A path hint over a 400 x 200 rectangle whose pass of 2 s runs x from 0 to 1 (half the width)
// at y = 0.
class UIHintDrawTest : public ::testing::Test {
 protected:
  UIHintDrawTest() {
    scene.GetLog().ClearSinks();
    {
      // The hint takes the rectangle's size at creation.
      Scene::CreationBatch batch(scene);
      hint = &MakeElement<UIHintDraw>(scene, "Draw");
      cursor = &MakeCursor(scene, &hint->Owner());
      hint->rect = &MakeRect(scene, hint->Owner(), Vec2(400.0f, 200.0f));
      hint->cursor = cursor;
      hint->xCurve = Line(0.0f, 1.0f);
      hint->yCurve = Line(0.0f, 0.0f);
      hint->timeScale = 2.0f;
    }
    hint->Hide(false);
  }
  Vec3 At() const { return cursor->Transform().LocalPosition(); }

  Scene scene;
  UIHintDraw* hint = nullptr;
  UITutorialCursor* cursor = nullptr;
};

TEST_F(UIHintDrawTest, OnePassOfTimeScaleSecondsThenBackToTheStart) {
  hint->Show(false);
  scene.Tick(1);
  EXPECT_NEAR(At().x, 200.0f * (1.0f / 120.0f), 1e-3f);
  EXPECT_EQ(At().y, 0.0f);
  scene.Tick(59);  // 1 s: half the pass
  EXPECT_NEAR(At().x, 100.0f, 1e-3f);
  scene.Tick(59);  // one frame before the end of the pass
  EXPECT_NEAR(At().x, 200.0f * (119.0f / 120.0f), 1e-3f);
  scene.Tick(1);  // 2 s: the next pass starts at the beginning
  EXPECT_NEAR(At().x, 0.0f, 1e-3f);
  scene.Tick(60);
  EXPECT_NEAR(At().x, 100.0f, 1e-3f);
}

TEST_F(UIHintDrawTest, ScalesBothAxesByHalfTheRectangleAndPositionScale) {
  hint->xCurve = Line(-1.0f, -1.0f);
  hint->yCurve = Line(1.0f, 1.0f);
  hint->positionScale = Vec2(0.5f, 3.0f);
  hint->Show(false);
  scene.Tick(1);
  EXPECT_EQ(At(), Vec3(-100.0f, 300.0f, 0.0f));
}

TEST_F(UIHintDrawTest, HideStopsInPlaceAndShowRestartsFromTheBeginning) {
  hint->Show(true);
  scene.Tick(60);
  hint->Hide(true);
  const Vec3 stopped = At();
  scene.Tick(30);
  EXPECT_EQ(At(), stopped);
  EXPECT_FALSE(hint->IsShown());

  hint->Show(true);
  scene.Tick(1);
  EXPECT_NEAR(At().x, 200.0f * (1.0f / 120.0f), 1e-3f);
  // A second show while shown restarts the path too, with a single path tween running.
  scene.Tick(30);
  hint->Show(true);
  scene.Tick(1);
  EXPECT_NEAR(At().x, 200.0f * (1.0f / 120.0f), 1e-3f);
}

TEST_F(UIHintDrawTest, ATimeScaleBelowTheMinimumIsReportedAndNeverDividesByZero) {
  hint->timeScale = 0.0f;
  const ValidationReport report = ValidateScene(scene);
  ASSERT_EQ(report.Issues().size(), 1u);
  EXPECT_EQ(report.Issues()[0].where, "Draw: UIHintDraw.timeScale");
  hint->Show(false);
  scene.Tick(1);
  EXPECT_TRUE(std::isfinite(At().x));
}

TEST(UIHintValidation, NamesEveryMissingReference) {
  Scene scene;
  scene.GetLog().ClearSinks();
  scene.CreateObject("Draw").AddComponent<UIHintDraw>();
  scene.CreateObject("Hold").AddComponent<UIHintHold>();
  const ValidationReport report = ValidateScene(scene);
  std::vector<std::string> where;
  for (const auto& issue : report.Issues()) where.push_back(issue.where);
  EXPECT_EQ(where,
            (std::vector<std::string>{
                "Draw: UIHintDraw.canvas", "Draw: UIHintDraw.group", "Draw: UIHintDraw.rect",
                "Draw: UIHintDraw.cursor", "Draw: UIHintDraw.xCurve", "Draw: UIHintDraw.yCurve",
                "Hold: UIHintHold.canvas", "Hold: UIHintHold.group", "Hold: UIHintHold.target"}));
}

// A hold hint pulsing a target at rest scale 1 towards 1.2 with swings of 1 s, linear so the
// values are easy to follow.
class UIHintHoldTest : public ::testing::Test {
 protected:
  UIHintHoldTest() {
    scene.GetLog().ClearSinks();
    hint.target = &MakeRect(scene, hint.Owner(), Vec2(100.0f, 100.0f));
    hint.idleEase = Ease::Linear;
    hint.Hide(false);
  }
  float Scale() const { return hint.target->GetTransform().LocalScale().x; }

  Scene scene;
  UIHintHold& hint = MakeElement<UIHintHold>(scene, "Hold");
};

TEST_F(UIHintHoldTest, PulsesBackAndForthWithoutEnd) {
  hint.Show(true);
  scene.Tick(30);
  EXPECT_NEAR(Scale(), 1.1f, 1e-4f);
  scene.Tick(30);
  EXPECT_NEAR(Scale(), 1.2f, 1e-4f);
  scene.Tick(30);  // the second swing runs the first in reverse
  EXPECT_NEAR(Scale(), 1.1f, 1e-4f);
  scene.Tick(60);  // 2.5 s: half way up again
  EXPECT_NEAR(Scale(), 1.1f, 1e-4f);
  EXPECT_EQ(hint.target->GetTransform().LocalScale().y, Scale());
}

TEST_F(UIHintHoldTest, HideStopsThePulseInPlace) {
  hint.Show(true);
  scene.Tick(30);
  hint.Hide(true);
  const float stopped = Scale();
  scene.Tick(60);
  EXPECT_EQ(Scale(), stopped);
}

// A hide half way through a swing leaves the ring enlarged; the next showing still pulses over
// the whole range, from the rest scale up and back down to it, each time it is shown.
TEST_F(UIHintHoldTest, EveryShowingPulsesFromTheRestScaleAfterAHideHalfWay) {
  for (int showing = 0; showing < 3; ++showing) {
    SCOPED_TRACE(showing);
    hint.Show(false);
    EXPECT_EQ(Scale(), 1.0f);
    float low = Scale(), high = Scale();
    for (int frame = 0; frame < 120; ++frame) {
      scene.Tick();
      low = std::min(low, Scale());
      high = std::max(high, Scale());
    }
    EXPECT_NEAR(low, 1.0f, 1e-4f);
    EXPECT_NEAR(high, 1.2f, 1e-4f);
    scene.Tick(30);  // half way up again
    hint.Hide(false);
    EXPECT_NEAR(Scale(), 1.1f, 1e-4f);
    scene.Tick(20);
  }
}

TEST_F(UIHintHoldTest, ShowingAgainStopsTheRunningPulseSoHideStopsEverything) {
  hint.Show(true);
  scene.Tick(30);
  hint.Show(true);  // shown already: the element stays, the pulse is replaced
  scene.Tick(10);
  EXPECT_EQ(scene.Service<TweenManager>().ActiveCount(), 1u);  // the old pulse is gone
  hint.Hide(false);
  const float stopped = Scale();
  scene.Tick(60);
  EXPECT_EQ(Scale(), stopped);  // no forgotten pulse keeps writing the scale
}

}  // namespace
}  // namespace dabble
