/*
 * Sends pose, shot and idle requests to one character's animation driver and compares the state it
 * keeps with what the animator's two layers really play. Layer 0 holds Idle and Pose, layer 1 Rest
 * and Shot, so a shot can run over a held pose. Several tests move the animator directly, which
 * separates a request that was refused from one that merely had no visible effect.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/validation_report.h"
#include "game/frame/character_animation.h"
#include "tests/game/frame/level_fixture.h"

namespace dabble::test {
namespace {

class CharacterAnimationTest : public ::testing::Test {
 protected:
  CharacterAnimationTest() {
    scene.GetLog().ClearSinks();
    // Holds back the creation handlers until the constructor ends, so they run with the controller
    // and the animator reference already set.
    Scene::CreationBatch batch(scene);
    SceneObject& o = scene.CreateObject("Character");
    animator = &o.AddComponent<Animator>();
    animator->controller = CharacterController();
    anim = &o.AddComponent<CharacterAnimation>();
    anim->animator = animator;
  }
  Scene scene;
  Animator* animator = nullptr;
  CharacterAnimation* anim = nullptr;
};

TEST_F(CharacterAnimationTest, PoseCrossFadesOnceOnTheBaseLayer) {
  anim->PlayPose();
  EXPECT_EQ(anim->State(), AnimState::inPose);
  EXPECT_TRUE(animator->IsInTransition(0));
  scene.Tick(30);  // the fade lasts a tenth of the one-second clip
  EXPECT_EQ(animator->CurrentState(0), "Pose");
  EXPECT_FALSE(animator->IsInTransition(0));
  // A second request changes nothing, even when the animator was moved elsewhere meanwhile.
  animator->Play("Idle", 0);
  // The driver goes by its own state, still inPose, not by the clip the animator shows, so Idle
  // stays.
  anim->PlayPose();
  EXPECT_EQ(animator->CurrentState(0), "Idle");
  EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(CharacterAnimationTest, ShotWithoutAPoseDoesNothing) {
  scene.Tick();
  // A shot is accepted only from inPose; a fresh driver is inIdle.
  anim->PlayIdleShot();
  EXPECT_EQ(anim->State(), AnimState::inIdle);
  EXPECT_NE(animator->CurrentState(1), "Shot");
}

TEST_F(CharacterAnimationTest, ShotSwitchesAtOnceOnItsOwnLayerThenIdleIsRefusedAndPoseAllowed) {
  anim->PlayPose();
  scene.Tick(30);
  anim->PlayIdleShot();
  EXPECT_EQ(anim->State(), AnimState::inIdle);
  EXPECT_EQ(animator->CurrentState(1), "Shot");
  EXPECT_FALSE(animator->IsInTransition(1));
  EXPECT_EQ(animator->CurrentState(0), "Pose");

  // The shot already left the state at inIdle, so this request is refused and layer 0 keeps Pose.
  anim->PlayIdle();
  EXPECT_EQ(animator->CurrentState(0), "Pose");
  EXPECT_FALSE(animator->IsInTransition(0));

  animator->Play("Idle", 0);
  anim->PlayPose();
  EXPECT_EQ(anim->State(), AnimState::inPose);
  EXPECT_TRUE(animator->IsInTransition(0));
  anim->PlayIdle();
  EXPECT_EQ(anim->State(), AnimState::inIdle);
}

TEST_F(CharacterAnimationTest, PlayAnimationLeavesTheStateAlone) {
  anim->PlayAnimation("Pose", 0.0f, 0);
  EXPECT_EQ(animator->CurrentState(0), "Pose");
  EXPECT_EQ(anim->State(), AnimState::inIdle);
}

TEST_F(CharacterAnimationTest, MissingAnimatorIsACheckedContentError) {
  // The state still advances without an animator; the empty reference surfaces in validation.
  anim->animator.Reset();
  anim->PlayPose();
  EXPECT_EQ(anim->State(), AnimState::inPose);
  const ValidationReport report = ValidateScene(scene);
  EXPECT_NE(report.Text().find("Character: CharacterAnimation.animator is not set"),
            std::string::npos);
}

}  // namespace
}  // namespace dabble::test
