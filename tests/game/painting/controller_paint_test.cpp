#include "game/painting/controller_paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/pointer_event_data.h"
#include "game/base/game_data.h"

#include "game/painting/paint_action_circle.h"
#include "tests/game/casting/tool_mover_fixture.h"

namespace dabble {
namespace {

// Makes OnRayHit public, so a test can choose the exact canvas pixel of a hit without casting a
// ray.
class TestPaint final : public ControllerPaint {
 public:
  using ControllerPaint::OnRayHit;
};

class ControllerPaintTest : public test::ToolStepFixture<TestPaint> {
 protected:
  void ConfigureStep(TestPaint& s) override {
    brush = &s.Owner().AddComponent<PaintActionCircle>();
    s.action = *brush;
    // 8 pixels on the 256 canvas: the spacing limit is 0.5 x 64 = 32 squared pixels.
    s.radius = 8.0f / kCanvasSize;
  }
  // A hit on canvas pixel (x, y).
  void HitPixel(int x, int y) {
    RayHit hit;
    // The half-pixel offset aims at the pixel's centre: x = 100 gives 100.5 / 256, which scales
    // back to 100.5 and truncates to 100.
    hit.textureCoord = {(x + 0.5f) / kCanvasSize, (y + 0.5f) / kCanvasSize};
    hit.normal = {0, 0, -1};
    step->OnRayHit(Ray({0, 0, -1}, {0, 0, 1}), hit);
  }
  Rgba32 Pixel(int x, int y) const { return canvas->Canvas()->GetPixel(x, y); }
  // Compares red, green and blue but not alpha. The loop runs over the working copy, so after a
  // Clear, when that is empty, the result is 0 whatever was painted.
  size_t ChangedPixels() const {
    const auto now = canvas->Pixels().Pixels();
    const auto backup = canvas->Pixels().Backup();
    size_t n = 0;
    for (size_t i = 0; i < now.size(); ++i) {
      n += now[i].r != backup[i].r || now[i].g != backup[i].g || now[i].b != backup[i].b;
    }
    return n;
  }

  PaintActionCircle* brush = nullptr;
};

TEST_F(ControllerPaintTest, AppearStartsTheCanvasAndColoursTheTool) {
  Build();
  StartStep();
  EXPECT_TRUE(canvas->HasCanvas());
  EXPECT_EQ(canvas->Pixels().Backup().size(), size_t{kCanvasSize * kCanvasSize});
  const auto toolMaterial = tool->Color()->targets[0].material;
  ASSERT_NE(toolMaterial, nullptr);
  EXPECT_EQ(toolMaterial->GetColor("_MainTex"), canvas->GetColor());
  EXPECT_EQ(step->Canvas(), canvas);
  EXPECT_EQ(brush->GetCanvas(), canvas);
}

TEST_F(ControllerPaintTest, StampsAreSpacedFromTheLastAttemptStrictly) {
  Build();
  StartStep();
  struct Case {
    int x, y;
    bool stamps;
  };
  // The last attempt starts at (0, 0): a first hit within the limit of it makes no stamp.
  const Case cases[] = {
      {3, 4, false},                        // 25 < 32
      {4, 4, true},                         // 32: equal is far enough
      {7, 7, false},                        // 18 from (4, 4)
      {100, 100, true}, {100, 100, false},  // a finger held still
      {105, 103, true},                     // 25 + 9 = 34
  };
  int expected = 0;
  for (const Case& c : cases) {
    // A hit that is too near must leave the last position alone. Had (3, 4) moved it, (4, 4) would
    // be at squared distance 1 and make no stamp.
    const Vec2i before = step->LastPixelPosition();
    HitPixel(c.x, c.y);
    expected += c.stamps;
    EXPECT_EQ(actions, expected) << c.x << "," << c.y;
    EXPECT_EQ(step->LastPixelPosition(), c.stamps ? Vec2i(c.x, c.y) : before);
  }
}

TEST_F(ControllerPaintTest, ZeroSpacingStampsEveryHit) {
  Build();
  // The limit becomes 0, and a squared distance of 0 is not below it, so even a hit on the
  // starting position (0, 0) stamps.
  step->distacneScale = 0;
  StartStep();
  HitPixel(0, 0);
  HitPixel(0, 0);
  EXPECT_EQ(actions, 2);
}

TEST_F(ControllerPaintTest, ARefusedStampStillMovesTheLastAttempt) {
  Build();
  StartStep();
  auto closed = std::make_shared<Texture2D>(kCanvasSize, kCanvasSize);
  // Red 0 everywhere closes the whole canvas to paint. The hit passes the spacing check but the
  // brush refuses it, so no tool action fires although the position moves on.
  closed->Fill({0, 0, 0, 255});
  canvas->SetStencil(closed);
  HitPixel(120, 120);
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(step->LastPixelPosition(), Vec2i(120, 120));
  EXPECT_EQ(ChangedPixels(), 0u);
}

TEST_F(ControllerPaintTest, RestartRestoresTheCanvasAndKeepsTheLastAttempt) {
  Build();
  StartStep();
  HitPixel(128, 128);
  scene.Tick();
  EXPECT_GT(ChangedPixels(), 0u);
  ASSERT_TRUE(step->Restart());
  EXPECT_EQ(ChangedPixels(), 0u);
  scene.Tick();
  EXPECT_EQ(Pixel(128, 128), (Rgba32{255, 255, 255, 255}));
  // Because the position is kept, the next hit is still measured from (128, 128), even though the
  // stamp there is gone.
  EXPECT_EQ(step->LastPixelPosition(), Vec2i(128, 128));
  EXPECT_EQ(step->Progress(), 0.0f);
}

// A quick stroke in the free modes: the finger lands near the left edge of the quad and, one
// frame later, is 240 canvas pixels to the right. The stamps between fill the whole line; a
// lifted finger starts a new stroke that is not joined to the last.
struct FlickCase {
  const char* name;
  bool touchMove;
  bool liftBetween;
};

class ControllerPaintFlickTest : public ControllerPaintTest,
                                 public ::testing::WithParamInterface<FlickCase> {
 protected:
  static constexpr int kFrom = 8, kTo = 248, kRow = 128;
  // World x on the quad of canvas column `px` (texture coordinate (x + 1) / 2).
  static float WorldX(int px) { return (px + 0.5f) / kCanvasSize * 2.0f - 1.0f; }
  // Where the finger is for a ray through world (x, 0) in touch mode.
  Vec2 TouchAt(float x) const {
    const Vec3 s = camera->WorldToScreenPoint({x, 0.0f, -5.0f + step->nearTouch});
    return {s.x, s.y};
  }
  bool Painted(int x, int y) const {
    const size_t i = static_cast<size_t>(x + y * kCanvasSize);
    return !(canvas->Pixels().Pixels()[i] == canvas->Pixels().Backup()[i]);
  }
};

TEST_P(ControllerPaintFlickTest, AFlickPaintsAConnectedBand) {
  const FlickCase& c = GetParam();
  Build();
  step->touchMove = c.touchMove;
  step->lazySpeed = 1e6f;  // the ray follows the finger at once
  // Drag mode: the cast point starts in front of the first column and the finger's movement,
  // as a fraction of the screen times the tuned scale, shifts it.
  step->rayCastPosition = {WorldX(kFrom), 0.0f, 0.0f};
  StartStep();
  const float dragScale = GameData::Default()->inputScale * step->inputScale;
  const float screenWidth = static_cast<float>(scene.GetScreen().width);
  const Vec2 from = c.touchMove ? TouchAt(WorldX(kFrom)) : Vec2(10.0f, 10.0f);
  const Vec2 to = c.touchMove
                      ? TouchAt(WorldX(kTo))
                      : from + Vec2((WorldX(kTo) - WorldX(kFrom)) / dragScale * screenWidth, 0.0f);
  Press(from);
  HeldFrame();
  HeldFrame();
  const int actionsAfterPress = actions;
  if (c.liftBetween) {
    Release();
    HeldFrame();
    Press(to);
  } else {
    PointerEventData drag;
    drag.position = to;
    drag.pressPosition = from;
    touch->OnDrag(drag);
  }
  HeldFrame();
  HeldFrame();
  Release();
  EXPECT_EQ(actionsAfterPress, 1);
  EXPECT_EQ(actions, 2) << "one tool action for the frame of the flick";
  ASSERT_TRUE(Painted(kFrom, kRow));
  ASSERT_TRUE(Painted(kTo, kRow));
  int unpainted = 0;
  for (int x = kFrom; x <= kTo; ++x) unpainted += !Painted(x, kRow);
  if (c.liftBetween) {
    EXPECT_GT(unpainted, 100);
  } else {
    EXPECT_EQ(unpainted, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ControllerPaintFlickTest,
                         ::testing::Values(FlickCase{"Touch", true, false},
                                           FlickCase{"Drag", false, false},
                                           FlickCase{"TouchLifted", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class ControllerPaintEndTest : public ControllerPaintTest,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(ControllerPaintEndTest, FreeModeEndFillsOnlyWhenAutoFinishingAndClears) {
  const bool autoFinish = GetParam();
  Build();
  step->autoFinish = autoFinish;
  StartStep();
  HitPixel(60, 60);
  step->Finish();
  scene.Tick();
  EXPECT_EQ(step->State(), ControllerState::inHide);
  EXPECT_TRUE(canvas->Pixels().Pixels().empty());  // cleared
  EXPECT_FALSE(collider->IsEnabled());
  const Rgba32 brushColor = canvas->color;
  // The working copy is empty by now, so the texture is read. (200, 10) lies 140 columns from the
  // stamp of radius 8, so a fill of the whole canvas is what can colour it.
  EXPECT_EQ(Pixel(200, 10) == brushColor, autoFinish);
  EXPECT_EQ(Pixel(60, 60), brushColor);
  // Free mode never reads a progress of its own.
  EXPECT_EQ(step->Progress(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(AutoFinish, ControllerPaintEndTest, ::testing::Bool());

TEST_F(ControllerPaintTest, FreeModeProgressStaysWhereItWasWritten) {
  Build();
  StartStep();
  Press({540, 960});
  HeldFrame();
  EXPECT_EQ(step->Progress(), 0.0f);
  step->SetProgress(0.5f);
  HeldFrame();
  EXPECT_EQ(step->Progress(), 0.5f);
  step->SetProgress(3.0f);
  EXPECT_EQ(step->Progress(), 1.0f);
}

class ControllerPaintPathTest : public ControllerPaintTest {
 protected:
  void BuildPath() { Build({{-0.5f, 0, -1}, {0, 0.1f, -1}, {0.5f, 0, -1}}); }
};

// On a path the progress is the follower's percent, unclamped, unlike SetProgress, which cuts 3
// down to 1. While the press is held, passing 1 does not end the step.
TEST_F(ControllerPaintPathTest, ProgressFollowsTheFollowerPastTheEnd) {
  BuildPath();
  follower->speed = 3;
  StartStep();
  Press({10, 10});
  float last = 0;
  for (int i = 0; i < 40; ++i) {
    HeldFrame();
    const float p = step->Progress();
    EXPECT_EQ(p, follower->Percent());
    EXPECT_GE(p, last);
    last = p;
  }
  EXPECT_GT(last, 1.0f);
  EXPECT_EQ(step->State(), ControllerState::inProcess);
  EXPECT_GT(actions, 3);
}

TEST_F(ControllerPaintPathTest, APathEndLeavesTheCanvasActiveWithItsOverlayAndCollider) {
  BuildPath();
  StartStep();
  // An arbitrary marker value: clearing the canvas would bring the overlay alpha to 0, disable the
  // collider and empty the working copy. The 30 ticks below last as long as an overlay fade, so a
  // late change would show too.
  canvas->GetMaterial()->SetFloat("_OverAlpha", 0.7f);
  Press({10, 10});
  for (int i = 0; i < 600 && follower->Percent() <= 0.9f; ++i) HeldFrame();
  Release();  // within the last 15 %: the follower completes the path by itself
  TickWhile(ControllerState::inProcess);
  ASSERT_EQ(step->State(), ControllerState::inHide);
  scene.Tick(30);
  EXPECT_EQ(canvas->GetMaterial()->GetFloat("_OverAlpha"), 0.7f);
  EXPECT_TRUE(collider->IsEnabled());
  EXPECT_EQ(canvas->Pixels().Pixels().size(), size_t{kCanvasSize * kCanvasSize});
  EXPECT_GT(ChangedPixels(), 0u);
}

}  // namespace
}  // namespace dabble
