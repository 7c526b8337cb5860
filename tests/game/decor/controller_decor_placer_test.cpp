#include "game/decor/controller_decor_placer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/validation_report.h"
#include "game/frame/character.h"
#include "tests/game/casting/tool_mover_fixture.h"

namespace dabble {
namespace {

using test::ToolStepFixture;

// The fixture's character is a 2 x 2 quad at z = 0 seen from (0, 0, -5): in the free (drag)
// mode a held finger that does not move casts from the view along +Z and hits (0, 0, 0) with
// the normal (0, 0, -1).
class ControllerDecorPlacerTest : public ToolStepFixture<ControllerDecorPlacer> {
 protected:
  // Spots of the holder, as world positions; set before Build.
  std::vector<Vec3> spots{{0.1f, 0, 0}, {0, 0.05f, 0}, {0.9f, 0.9f, 0}};

  void ConfigureStep(ControllerDecorPlacer& s) override {
    SceneObject& figure = level->Character()->Owner();
    head = &scene.CreateObject("Head", &figure);
    head->GetTransform().SetPosition({0, 0.5f, 0});
    level->Character()->headBone = head->GetTransform();

    SceneObject& holderObject = scene.CreateObject("Decor", &level->Owner());
    holder = &holderObject.AddComponent<HolderDecor>();
    SceneObject& hint = scene.CreateTemplate("Hint");
    holder->hintTemplate = hint;
    for (const Vec3& p : spots) {
      SceneObject& spot = scene.CreateObject("Spot", &holderObject);
      spot.GetTransform().SetPosition(p);
      holder->points.emplace_back(spot.GetTransform());
    }
    s.decor = *holder;
    s.decorTemplate = scene.CreateTemplate("Flower");
    s.moveToolToHit = true;
  }

  int Filled() const {
    int n = 0;
    for (const auto& r : holder->Records()) n += r.HasDecor();
    return n;
  }
  bool HintShown(size_t i) const { return holder->Records()[i].Hint()->ActiveSelf(); }

  SceneObject* head = nullptr;
  HolderDecor* holder = nullptr;
};

TEST_F(ControllerDecorPlacerTest, HeldFingerFillsSpotsThroughTheRayCast) {
  Build();
  StartStep();
  for (const Ref<Transform>& spot : holder->points) {
    EXPECT_EQ(spot->Parent(), &head->GetTransform());
  }
  ASSERT_EQ(holder->Records().size(), 3u);
  EXPECT_TRUE(collider->IsEnabled());

  Press({540, 960});
  HeldFrame();
  // Spot 0 first: it comes first in order although spot 1 lies nearer the hit.
  const auto& first = holder->Records()[0];
  ASSERT_TRUE(first.HasDecor());
  EXPECT_EQ(first.Decor()->Parent(), &first.Point()->Owner());
  const Vec3 forward = first.Decor()->GetTransform().Forward();
  EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
  EXPECT_FALSE(HintShown(0));
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(step->Progress(), 0.0f);

  HeldFrame();
  EXPECT_TRUE(holder->Records()[1].HasDecor());
  EXPECT_EQ(actions, 2);
  EXPECT_EQ(Filled(), 2);
  EXPECT_EQ(step->Progress(), 0.0f);  // spot 2 is out of reach

  // Nothing left within reach: no placement, no action, but the tool keeps following the hit.
  const Vec3 toolBefore = tool->GetTransform().Position();
  HeldFrame();
  EXPECT_EQ(Filled(), 2);
  EXPECT_EQ(actions, 2);
  const Vec3 toolAfter = tool->GetTransform().Position();
  const Vec3 target(0, 0, -0.1f);
  EXPECT_LT(SqrMagnitude(toolAfter - target), SqrMagnitude(toolBefore - target));
  EXPECT_TRUE(HintShown(2));

  // A written progress is kept but not read.
  step->SetProgress(0.5f);
  EXPECT_EQ(step->Progress(), 0.0f);
}

TEST_F(ControllerDecorPlacerTest, FillingEverySpotMakesProgressOne) {
  spots = {{0, 0, 0}, {0.1f, 0.1f, 0}};
  Build();
  StartStep();
  Press({540, 960});
  HeldFrame();
  EXPECT_EQ(step->Progress(), 0.0f);
  HeldFrame();
  EXPECT_EQ(step->Progress(), 1.0f);
  // Progress alone never ends a cast step: the finish button does.
  scene.Tick(5);
  EXPECT_EQ(step->State(), ControllerState::inProcess);
}

TEST_F(ControllerDecorPlacerTest, RestartClearsTheSpotsAndLetsThePlayerDecorateAgain) {
  Build();
  StartStep();
  Press({540, 960});
  HeldFrame();
  HeldFrame();
  ASSERT_EQ(Filled(), 2);
  const Ref<SceneObject> oldDecor(holder->Records()[0].Decor());
  const Ref<SceneObject> oldHint(holder->Records()[2].Hint());
  Release();

  ASSERT_TRUE(step->Restart());
  EXPECT_FALSE(oldDecor);
  EXPECT_FALSE(oldHint);
  EXPECT_EQ(holder->DecorCount(), 0);
  EXPECT_EQ(step->Progress(), 0.0f);
  EXPECT_TRUE(collider->IsEnabled());
  ASSERT_EQ(holder->Records().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(HintShown(i));
    EXPECT_EQ(holder->points[i]->ChildCount(), 1u);  // the new hint alone
    EXPECT_EQ(holder->points[i]->Parent(), &head->GetTransform());
  }

  TickUntil(ControllerState::inProcess);
  ASSERT_EQ(step->State(), ControllerState::inProcess);
  const int actionsBefore = actions;
  Press({540, 960});
  HeldFrame();
  EXPECT_TRUE(holder->Records()[0].HasDecor());
  EXPECT_EQ(actions, actionsBefore + 1);
}

// The end of processing: the finish button in the free mode hides every hint still showing;
// a completed path leaves them.
class ControllerDecorPlacerEndTest : public ControllerDecorPlacerTest,
                                     public ::testing::WithParamInterface<bool> {};

TEST_P(ControllerDecorPlacerEndTest, FreeModeHidesTheRemainingHintsPathModeLeavesThem) {
  const bool pathMode = GetParam();
  if (pathMode) {
    Build({{-0.5f, 0, -1}, {0, 0.1f, -1}, {0.5f, 0, -1}});
  } else {
    Build();
  }
  StartStep();
  Press({10, 10});
  if (pathMode) {
    for (int i = 0; i < 600 && follower->Percent() <= 0.9f; ++i) HeldFrame();
    Release();  // near the end: the follower completes the path by itself
    TickWhile(ControllerState::inProcess);
  } else {
    HeldFrame();
    Release();
    step->Finish();
    scene.Tick();
  }
  ASSERT_EQ(step->State(), ControllerState::inHide);
  EXPECT_GE(Filled(), 1);
  ASSERT_FALSE(holder->Records()[2].HasDecor());
  EXPECT_EQ(HintShown(2), pathMode);
}

INSTANTIATE_TEST_SUITE_P(PathMode, ControllerDecorPlacerEndTest, ::testing::Bool());

TEST(ControllerDecorPlacerValidationTest, NamesTheDecorationTheHolderAndTheHint) {
  Scene scene;
  scene.GetLog().ClearSinks();
  SceneObject& object = scene.CreateObject("Decor Step");
  object.AddComponent<ControllerDecorPlacer>();
  object.AddComponent<HolderDecor>();
  const std::string text = ValidateScene(scene).Text();
  for (const char* field : {"ControllerDecorPlacer.decor", "ControllerDecorPlacer.decorTemplate",
                            "HolderDecor.hintTemplate"}) {
    EXPECT_NE(text.find(field), std::string::npos) << field << "\n" << text;
  }
}

}  // namespace
}  // namespace dabble
