/*
 * Runs tweens through a Scene instead of calling Update directly: the TweenManager is a service of
 * the scene, and TickWith advances it. The tests cover the time scale, what happens to tweens when
 * their object is destroyed, and the shortcuts that animate a Transform.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_shortcuts.h"

namespace dabble {
namespace {

class TweenSceneTest : public ::testing::Test {
 protected:
  Scene scene;
  // Members are initialised in the order they are declared, so scene must stay first: the
  // references below are all taken from it.
  TweenManager& tweens = scene.Service<TweenManager>();
  SceneObject& object = scene.CreateObject("object");
  Transform& transform = object.GetTransform();
};

TEST_F(TweenSceneTest, AdvancesInTheScenesTweenPhase) {
  int done = 0;
  TweenLocalScale(tweens, transform, Vec3(2, 2, 2), 0.5f).OnComplete([&] { ++done; });
  // 29 frames come to about 0.483 s; the 30th reaches 0.5 s and must finish the tween.
  for (int i = 0; i < 29; ++i) scene.TickWith(1.0 / 60.0);
  EXPECT_EQ(done, 0);
  EXPECT_LT(transform.LocalScale().x, 2.0f);
  scene.TickWith(1.0 / 60.0);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(transform.LocalScale(), Vec3(2, 2, 2));
  EXPECT_EQ(&tweens, &scene.Service<TweenManager>());
}

TEST_F(TweenSceneTest, FollowsTimeScaleUnlessUnscaled) {
  float scaled = 0, unscaled = 0;
  tweens.To([&](float v) { scaled = v; }, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
  tweens.To([&](float v) { unscaled = v; }, 0.0f, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUnscaledTime();
  scene.SetTimeScale(0.5f);
  scene.TickWith(0.25);
  EXPECT_FLOAT_EQ(scaled, 0.125f);
  EXPECT_FLOAT_EQ(unscaled, 0.25f);
}

TEST_F(TweenSceneTest, DestroyedTargetKillsItsTweensSilently) {
  int callbacks = 0;
  TweenHandle move =
      TweenLocalMoveX(tweens, transform, 5.0f, 1.0f).OnUpdate([&] { ++callbacks; }).OnComplete([&] {
        ++callbacks;
      });
  SceneObject& other = scene.CreateObject("other");
  TweenHandle seq = tweens.Sequence();
  // The sequence has no target of its own. Destroying other must still end it, through the tween
  // inside it, or the callback after that tween would run.
  seq.Append(TweenLocalPosition(tweens, other.GetTransform(), Vec3(1, 1, 1), 0.5f))
      .AppendCallback([&] { ++callbacks; });
  scene.TickWith(0.1);
  EXPECT_EQ(callbacks, 1);
  scene.DestroyNow(&object);
  scene.DestroyNow(&other);
  scene.TickWith(0.1);
  // Even capped at 1/3 s, this tick passes 0.5 s in total, when the sequence's callback would have
  // been due.
  scene.TickWith(1.0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenSceneTest, TransformShortcutsStartFromTheCurrentValue) {
  transform.SetLocalPosition(Vec3(1, 2, 3));
  TweenLocalMoveX(tweens, transform, 3.0f, 1.0f).SetEase(Ease::Linear);
  scene.TickWith(0.25);
  transform.SetLocalPosition(Vec3(transform.LocalPosition().x, 7, 8));  // y and z are left alone
  scene.TickWith(0.25);
  // x is halfway from 1 to 3, while the y and z set from outside survive because the tween writes
  // x alone.
  EXPECT_EQ(transform.LocalPosition(), Vec3(2, 7, 8));
  EXPECT_EQ(tweens.KillTarget(transform), 1);

  SceneObject& parent = scene.CreateObject("parent");
  parent.GetTransform().SetLocalPosition(Vec3(10, 0, 0));
  SceneObject& child = scene.CreateObject("child", &parent);
  TweenPosition(tweens, child.GetTransform(), Vec3(12, 4, 0), 1.0f).SetEase(Ease::Linear);
  scene.TickWith(0.25);  // frame times are capped at 1/3 s
  scene.TickWith(0.25);
  // The tween works in world space: halfway from 10 to 12 is 11, which is 1 relative to the parent
  // at 10.
  EXPECT_FLOAT_EQ(child.GetTransform().Position().x, 11.0f);
  EXPECT_FLOAT_EQ(child.GetTransform().LocalPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(child.GetTransform().Position().y, 2.0f);
}

}  // namespace
}  // namespace dabble
