// The paint step together with its neighbours over many frames: rays on a closed body, the
// spilling brush around the step's end and restart, and the level outcome when a paint step is
// the last one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/painting/controller_paint.h"
#include "game/painting/paint_action_circle_spilling.h"
#include "game/steps/controller_state_machine.h"
#include "tests/game/casting/closed_box_mesh.h"
#include "tests/game/casting/tool_mover_fixture.h"

namespace dabble {
namespace {

class PaintInteractionTest : public test::ToolStepFixture<ControllerPaint> {
 protected:
  void ConfigureStep(ControllerPaint& s) override {
    brush = &s.Owner().AddComponent<PaintActionCircleSpilling>();
    s.action = *brush;
    s.radius = 8.0f / kCanvasSize;
  }
  // A path across the middle of the body at depth z.
  void BuildPath(float z) { Build({{-0.5f, 0, z}, {0, 0.1f, z}, {0.5f, 0, z}}); }

  // Holds the finger until the follower passes 90 % and lifts it: the follower completes the
  // path by itself and the step starts hiding.
  void StrokeToTheEnd() {
    Press({10, 10});
    for (int i = 0; i < 600 && follower->Percent() <= 0.9f; ++i) HeldFrame();
    Release();
    TickWhile(ControllerState::inProcess);
    ASSERT_EQ(step->State(), ControllerState::inHide);
  }

  // Pixels that differ from the undo copy, in the lower (v < 0.5) and upper halves.
  std::pair<int, int> ChangedHalves() const {
    const auto now = canvas->Pixels().Pixels();
    const auto backup = canvas->Pixels().Backup();
    std::pair<int, int> out{0, 0};
    for (size_t i = 0; i < now.size(); ++i) {
      if (now[i].r == backup[i].r && now[i].g == backup[i].g && now[i].b == backup[i].b) continue;
      (i / kCanvasSize < kCanvasSize / 2 ? out.first : out.second) += 1;
    }
    return out;
  }

  PaintActionCircleSpilling* brush = nullptr;
};

// A path authored a little under the surface of a closed body starts its rays inside it: they
// pass out through the back wall, which must stay unpainted.
struct DepthCase {
  const char* what;
  float pathDepth;
  bool paintsFront;
};

class PaintPathDepthTest : public PaintInteractionTest,
                           public ::testing::WithParamInterface<DepthCase> {};

TEST_P(PaintPathDepthTest, PathUnderTheSurfaceOfAClosedBodyPaintsNothingBehind) {
  const DepthCase& c = GetParam();
  BuildPath(c.pathDepth);
  collider->SetSharedMesh(test::MakeClosedBox());
  StartStep();
  StrokeToTheEnd();
  const auto [front, back] = ChangedHalves();
  EXPECT_EQ(back, 0) << "paint went through the body";
  EXPECT_EQ(front > 0, c.paintsFront);
  EXPECT_EQ(actions > 0, c.paintsFront);
}

INSTANTIATE_TEST_SUITE_P(Depths, PaintPathDepthTest,
                         ::testing::Values(DepthCase{"before", -0.02f, true},
                                           DepthCase{"under", 0.02f, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// The spilling brush's rings grow on after a path-mode step has ended (the path end stops no
// action), and stop when the step restarts or a free-mode step ends.
enum class RingEnd { PathEnd, Restart, FreeEnd };

std::string RingEndName(RingEnd end) {
  switch (end) {
    case RingEnd::PathEnd: return "PathEnd";
    case RingEnd::Restart: return "Restart";
    case RingEnd::FreeEnd: return "FreeEnd";
  }
  return {};
}

class PaintRingsTest : public PaintInteractionTest,
                       public ::testing::WithParamInterface<RingEnd> {};

TEST_P(PaintRingsTest, RingsGrowOnOnlyAfterAPathEnd) {
  const RingEnd end = GetParam();
  if (end == RingEnd::PathEnd) {
    BuildPath(-1);
  } else {
    Build();
  }
  StartStep();
  if (end == RingEnd::PathEnd) {
    StrokeToTheEnd();
  } else {
    Press({10, 10});  // drag mode: the ray from the view meets the body's centre
    HeldFrame();
    ASSERT_GT(actions, 0);
    ASSERT_FALSE(brush->Spillings().empty());
    if (end == RingEnd::Restart) {
      ASSERT_TRUE(step->Restart());
    } else {
      step->Finish();
      scene.Tick();
      ASSERT_EQ(step->State(), ControllerState::inHide);
    }
  }
  const bool growing = end == RingEnd::PathEnd;
  ASSERT_EQ(!brush->Spillings().empty(), growing);
  EXPECT_EQ(brush->IsEnabled(), growing);
  if (!growing) return;
  const int radius = brush->Spillings().back().Radius();
  const std::vector<Rgba32> atTheEnd(canvas->Pixels().Pixels().begin(),
                                     canvas->Pixels().Pixels().end());
  scene.Tick(20);
  ASSERT_FALSE(brush->Spillings().empty());
  EXPECT_GT(brush->Spillings().back().Radius(), radius);
  const std::vector<Rgba32> later(canvas->Pixels().Pixels().begin(),
                                  canvas->Pixels().Pixels().end());
  EXPECT_NE(later, atTheEnd) << "the rings still paint";
}

INSTANTIATE_TEST_SUITE_P(Ends, PaintRingsTest,
                         ::testing::Values(RingEnd::PathEnd, RingEnd::Restart, RingEnd::FreeEnd),
                         [](const auto& info) { return RingEndName(info.param); });

// A level whose last step paints: the step machine reads the step's progress once it has
// finished. A completed path is a win; a free-mode step, which has no progress of its own, ends
// the level as a fail. Nothing but the machine reads the progress here.
class PaintOutcomeTest : public PaintInteractionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PaintOutcomeTest, LastPaintStepDecidesTheOutcome) {
  const bool pathMode = GetParam();
  if (pathMode) {
    BuildPath(-1);
  } else {
    Build();
  }
  // The machine drives the step instead of the fixture's executor.
  level->Owner().GetComponent<test::StepDriver>()->step = Ref<ControllerBase>();
  SceneObject& machineObject = scene.CreateObject("Machine", &level->Owner());
  auto& machine = machineObject.AddComponent<ControllerStateMachine>();
  machine.controllers.emplace_back(step);
  std::vector<std::string> outcome;
  machine.OnWin.Add([&outcome] { outcome.emplace_back("win"); });
  machine.OnFail.Add([&outcome] { outcome.emplace_back("fail"); });
  scene.Tick();
  machine.Init(*level);
  machine.Execute();
  TickUntil(ControllerState::inProcess);
  ASSERT_EQ(step->State(), ControllerState::inProcess);
  if (pathMode) {
    StrokeToTheEnd();
  } else {
    Press({10, 10});
    HeldFrame();
    Release();
    step->Finish();
  }
  for (int i = 0; i < 600 && outcome.empty(); ++i) scene.Tick();
  const std::vector<std::string> expected{pathMode ? "win" : "fail"};
  EXPECT_EQ(outcome, expected);
  EXPECT_EQ(step->State(), ControllerState::finished);
}

INSTANTIATE_TEST_SUITE_P(Modes, PaintOutcomeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Path" : "Free"; });

}  // namespace
}  // namespace dabble
