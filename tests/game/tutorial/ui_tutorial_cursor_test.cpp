/*
 * Plays the cursor's press, release, click and fade animations frame by frame and compares the
 * scale and alpha they leave with values worked out by hand. The fixture gives the cursor a rest
 * scale of (2, 3, 4), and the expected scales are fractions of it. Scale animations replace one
 * another, which the tween count of the scene's TweenManager shows, while a fade runs on beside
 * them.
 */
#include "game/tutorial/ui_tutorial_cursor.h"

#include <gtest/gtest.h>

#include "engine/core/validation_report.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "tests/game/tutorial/hint_rig.h"

namespace dabble {
namespace {

using testing::kHintFrame;
using testing::MakeCursor;

class UITutorialCursorTest : public ::testing::Test {
 protected:
  UITutorialCursorTest() { scene.GetLog().ClearSinks(); }
  float ScaleX() const { return cursor.Transform().LocalScale().x; }

  Scene scene;
  // A rest scale other than 1, so the formulas are seen to scale from it.
  UITutorialCursor& cursor = MakeCursor(scene, nullptr, Vec3(2.0f, 3.0f, 4.0f));
};

TEST_F(UITutorialCursorTest, TakesItsRestScaleAndGroupAtCreation) {
  EXPECT_EQ(cursor.Scale(), Vec3(2.0f, 3.0f, 4.0f));
  EXPECT_EQ(cursor.CursorImage(), cursor.Owner().GetComponent<CanvasGroup>());
  cursor.Hide();
  EXPECT_EQ(cursor.CursorImage()->alpha, 0.0f);
}

TEST_F(UITutorialCursorTest, PressStoppedEarlyAndReleaseStartsFromItsOwnStart) {
  cursor.PlayDown(0.1f);
  scene.Tick(3);  // 0.05 s: half way down
  // 0.1 s is 6 frames, so 3 frames cover half of the 35 % drop: 1 - 0.35 * 0.5 = 0.825.
  EXPECT_NEAR(ScaleX() / 2.0f, 0.825f, 1e-4f);
  EXPECT_NEAR(cursor.Transform().LocalScale().z / 4.0f, 0.825f, 1e-4f);

  cursor.PlayUp(0.1f);
  scene.Tick(1);
  // One frame into the release: 65 % plus one frame's share, not 82.5 % plus it.
  const float v = kHintFrame / 0.1f;
  // One of 6 frames gives v = 1/6, so the expected fraction is 0.65 + 0.35 / 6, about 0.708.
  EXPECT_NEAR(ScaleX() / 2.0f, 0.65f + 0.35f * v, 1e-4f);
  scene.Tick(6);
  EXPECT_EQ(cursor.Transform().LocalScale(), cursor.Scale());
  EXPECT_EQ(scene.Service<TweenManager>().ActiveCount(), 0u);
}

TEST_F(UITutorialCursorTest, PressRunsLinearlyDownToSixtyFivePercent) {
  cursor.PlayDown(0.1f);
  scene.Tick(6);
  EXPECT_EQ(cursor.Transform().LocalScale(), cursor.Scale() * 0.65f);
}

TEST_F(UITutorialCursorTest, ClickOvershootsElasticallyAndEndsExactlyAtRest) {
  cursor.Transform().SetLocalScale(Vec3(1.0f));  // whatever the scale, the click starts at 65 %
  cursor.PlayClick(0.5f);
  scene.Tick(1);
  EXPECT_GT(ScaleX(), 0.65f * 2.0f);
  float highest = 0.0f;
  // With the tick above this makes 30 frames, the whole 0.5 s; the extra tick after the loop
  // leaves room for rounding in the summed frame times.
  for (int i = 0; i < 29; ++i) {
    scene.Tick(1);
    highest = std::max(highest, ScaleX());
  }
  EXPECT_GT(highest, 2.0f);  // out-elastic swings past the rest size
  scene.Tick(1);
  EXPECT_EQ(cursor.Transform().LocalScale(), cursor.Scale());
  EXPECT_EQ(scene.Service<TweenManager>().ActiveCount(), 0u);
}

TEST_F(UITutorialCursorTest, ANewAnimationStopsTheRunningOne) {
  cursor.PlayClick(0.5f);
  scene.Tick(2);
  cursor.PlayDown(0.1f);
  EXPECT_EQ(scene.Service<TweenManager>().ActiveCount(), 1u);
  // 10 frames outlast the 6-frame press but not the 30-frame click, so a click still running would
  // show in the scale.
  scene.Tick(10);
  EXPECT_EQ(cursor.Transform().LocalScale(),
            cursor.Scale() * 0.65f);  // the click never wrote again
}

TEST_F(UITutorialCursorTest, FadeIsTheCallersAndNotStopped) {
  TweenHandle fade = cursor.PlayFade(0.5f, 0.2f);
  cursor.PlayDown(0.1f);
  EXPECT_TRUE(fade.IsActive());
  // 12 frames are the fade's full 0.2 s, twice the length of the press.
  scene.Tick(12);
  EXPECT_FLOAT_EQ(cursor.CursorImage()->alpha, 0.5f);
}

TEST(UITutorialCursorValidation, ReportsAMissingCanvasGroup) {
  Scene scene;
  scene.CreateObject("Bare").AddComponent<UITutorialCursor>();
  const ValidationReport report = ValidateScene(scene);
  ASSERT_EQ(report.Issues().size(), 1u);
  EXPECT_EQ(report.Issues()[0].where, "Bare: UITutorialCursor");
}

}  // namespace
}  // namespace dabble
