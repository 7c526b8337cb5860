/*
 * Checks pooled effects through their whole life: a template is popped from the pool manager, the
 * copy runs its actions, and its own late update returns it to the pool once its lifetime is over.
 * Time moves in fixed frames of 0.125 s, so a deadline such as 0.5 s falls exactly on a frame.
 * Effect builds the template and Pop hands out a copy; the assertions look at the copy, which has
 * its own components and counters. Other tests run single animations, movers and actions straight
 * on scene objects, and the last two cover references left empty.
 */
#include "game/pooling/effect_dynamic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/validation_report.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "game/pooling/effect_dynamic_animated.h"
#include "game/pooling/effect_dynamic_look_at_camera_action.h"
#include "game/pooling/effect_dynamic_particle_action.h"
#include "game/pooling/effect_dynamic_scale_animation.h"
#include "game/pooling/effect_dynamic_simple_move_action.h"
#include "game/pooling/effect_dynamic_text_fade_action.h"
#include "game/pooling/effect_info_dynamic.h"
#include "game/pooling/simple_physics.h"
#include "tests/game/pooling/pool_fixture.h"

namespace dabble {
namespace {

using test::As;

// Counts its starts and stops.
class CountingAction final : public EffectDynamicAction {
 public:
  // The tallies belong to the component and survive a return to the pool, so a reused copy shows 2
  // starts after its second pop.
  int executed = 0, stopped = 0;
  void Execute() override { ++executed; }
  void Stop() override { ++stopped; }
};

class EffectDynamicTest : public test::PoolFixture {
 protected:
  // A template "Burst" whose root carries an effect of kind T and a counting action.
  template <class T = EffectDynamic>
  T& Effect(float timeToPush) {
    // The action sits on the root, where Counter looks for it, and is also listed in actions,
    // which is what makes the effect start and stop it.
    T& effect = Template<T>("Burst");
    effect.timeToPush = timeToPush;
    // The template keyword is required because the type of effect depends on T; without it the
    // compiler would read the angle bracket as a comparison.
    CountingAction& action = effect.Owner().template AddComponent<CountingAction>();
    effect.actions.emplace_back(&action);
    return effect;
  }
  template <class T>
  T* Pop(T& effectTemplate, Vec3 at = Vec3(0.0f)) {
    // Passing true lets the first pop of a kind create its pool, so a test needs no setup. The
    // cast gives null when nothing was handed out or the object is of another class.
    return As<T>(manager->Pop(&effectTemplate, at, IdentityRotation(), true));
  }
  static CountingAction& Counter(const EffectDynamic& e) {
    // The root must carry a CountingAction, as the templates built by Effect do, because the
    // result is dereferenced unchecked.
    return *e.Owner().GetComponent<CountingAction>();
  }
};

// With a lifetime of 0 the deadline is the moment of the pop itself. The pop must still leave the
// effect out and its actions started; the return waits for the next frame's late update.
TEST_F(EffectDynamicTest, AZeroLifetimeReturnsInTheFirstLateUpdateAfterItWasHandedOut) {
  EffectDynamic& burst = Effect(0);
  Frame();
  EffectDynamic* e = Pop(burst);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Counter(*e).executed, 1);
  EXPECT_FALSE(e->InPool());
  Frame();
  EXPECT_TRUE(e->InPool());
  EXPECT_FALSE(e->Owner().ActiveSelf());
  EXPECT_EQ(Counter(*e).stopped, 1);
}

TEST_F(EffectDynamicTest, AHandedOutEffectReturnsOnceItsLifetimeHasPassed) {
  EffectDynamic& burst = Effect(0.5f);
  Frame();
  EffectDynamic* e = Pop(burst);
  // The deadline is an absolute scene time, fixed at the pop. Three frames reach 0.375 s and leave
  // the effect out; the fourth lands on 0.5 s exactly, so this also pins that reaching the
  // deadline is enough.
  EXPECT_FLOAT_EQ(e->NextPush(), Now() + 0.5f);
  Frame(3);  // 0.375 s later
  EXPECT_FALSE(e->InPool());
  Frame();  // 0.5 s: the deadline is reached
  EXPECT_TRUE(e->InPool());
}

TEST_F(EffectDynamicTest, HandingOutAParkedEffectRestartsItsActionsAndLifetime) {
  EffectDynamic& burst = Effect(0.25f);
  // The text fade is an action of the template too.
  SceneObject& labelObject = scene.CreateObject("Label", &burst.Owner());
  auto& label = labelObject.AddComponent<WorldLabel>();
  auto& fade = labelObject.AddComponent<EffectDynamicTextFadeAction>();
  fade.text = label;
  // Alpha falls from 0.5 at 0 s to 0 at 1 s. Starting at 0.5 keeps the curve's first value apart
  // from the opaque 1 that a stopped fade leaves behind.
  fade.fadeCurve = std::make_shared<Curve>(Curve::Linear(0, 0.5f, 1, 0));
  burst.actions.emplace_back(&fade);

  Frame();
  EffectDynamic* e = Pop(burst);
  // The fade sits on a child of the root, so the search has to go through the children.
  auto* copyFade = e->Owner().GetComponentInChildren<EffectDynamicTextFadeAction>();
  ASSERT_NE(copyFade, nullptr);
  WorldLabel& copyLabel = *copyFade->text.Get();
  EXPECT_NE(&copyLabel, &label);  // remapped into the copy
  EXPECT_FLOAT_EQ(copyLabel.GetAlpha(), 0.5f);
  Frame();  // 0.125 s after the start
  EXPECT_FLOAT_EQ(copyLabel.GetAlpha(), 0.5f - 0.5f * 0.125f);
  // The second frame reaches the 0.25 s lifetime, so the effect is parked and its actions are
  // stopped in the course of it.
  Frame();
  ASSERT_TRUE(e->InPool());
  EXPECT_FLOAT_EQ(copyLabel.GetAlpha(), 1.0f);  // stopped: opaque

  // Five parked frames move the clock to 0.875 s after the first start. Had the fade kept its old
  // start time, the label would come back at 0.5 - 0.5 x 0.875 = 0.0625 instead of 0.5.
  Frame(5);
  const float popped = Now();
  EXPECT_EQ(Pop(burst), e);
  EXPECT_EQ(Counter(*e).executed, 2);
  EXPECT_FLOAT_EQ(copyFade->StartTime(), popped);
  EXPECT_FLOAT_EQ(copyLabel.GetAlpha(), 0.5f);  // the fade starts over at the curve's 0
  EXPECT_FLOAT_EQ(e->NextPush(), popped + 0.25f);
  // The second life lasts 0.25 s again, so one frame after the pop the effect must still be out.
  Frame();
  EXPECT_FALSE(e->InPool());
  EXPECT_FLOAT_EQ(copyLabel.GetAlpha(), 0.5f - 0.5f * 0.125f);
}

TEST_F(EffectDynamicTest, ActionsStartOnlyWhenSetToStartOnPop) {
  EffectDynamic& burst = Effect(1);
  // With this off, a pop hands the effect out but leaves its actions idle until the caller runs
  // Execute.
  burst.actionOnPool = false;
  EffectDynamic* e = Pop(burst);
  EXPECT_EQ(Counter(*e).executed, 0);
  e->Execute();
  EXPECT_EQ(Counter(*e).executed, 1);
}

TEST_F(EffectDynamicTest, WithoutAutoPushItSwitchesOffAndStaysOutUntilHiddenOrALevelLoad) {
  EffectDynamic& burst = Effect(0);
  // The lifetime is 0, so with the automatic return left on, the effect would be parked after one
  // frame. Running four shows that it stays out, with its component disabled but its object still
  // active and visible to the scene.
  burst.SetAutoPush(false);
  EffectDynamic* e = Pop(burst);
  Frame(4);
  EXPECT_FALSE(e->IsEnabled());
  EXPECT_FALSE(e->InPool());
  EXPECT_TRUE(e->Owner().ActiveSelf());
  // The level load reaches effects that are out even when their own component is switched off.
  manager->LevelPreLoad(true);
  EXPECT_TRUE(e->InPool());

  // The copy parked by the level load is reused, which gives Hide an effect that is out to return.
  ASSERT_EQ(Pop(burst), e);
  e->Hide();
  EXPECT_TRUE(e->InPool());
}

TEST_F(EffectDynamicTest, AnEffectOutWithoutHavingBeenHandedOutReturnsInItsFirstLateUpdate) {
  SceneObject& loose = scene.CreateObject("Loose");
  auto& effect = loose.AddComponent<EffectDynamic>();
  Frame();
  EXPECT_TRUE(effect.InPool());
  // The key is the class name followed by the specifier, here the default base. The return found
  // no pool for it and created one, with the returned object as its template.
  PoolManager::Pool* pool = PoolOf("EffectDynamicbase");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Template(), &loose);
}

TEST_F(EffectDynamicTest, AnimatedEffectsShowOnPopAndHideOnlyAnimates) {
  auto& burst = Effect<EffectDynamicAnimated>(3);
  auto& scale = burst.Owner().AddComponent<EffectDynamicScaleAnimation>();
  // Equal lower and upper limits take the randomness out: the show ends at scale 2 after 1 s.
  scale.scaleLimit = {2, 2};
  scale.durationLimit = {1, 1};
  burst.anim = scale;

  Frame();
  auto* e = Pop(burst);
  ASSERT_NE(e, nullptr);
  auto* anim = dynamic_cast<EffectDynamicScaleAnimation*>(e->anim.Get());
  ASSERT_NE(anim, nullptr);
  // The reference must lead to the animation on the copy. If it still led to the template, the pop
  // would scale the template and leave the copy untouched.
  EXPECT_NE(anim, &scale);
  int finished = 0;
  anim->SetFinishAction([&finished] { ++finished; });
  EXPECT_EQ(e->GetTransform().LocalScale(), Vec3(0.1f));
  Frame(8);  // 1 s: shown
  EXPECT_EQ(e->GetTransform().LocalScale(), Vec3(2.0f));

  e->Hide();
  EXPECT_FALSE(e->InPool());  // hiding only animates
  // The clock now stands at 2.5 s after the pop, still short of the 3 s lifetime, so the shrunken
  // effect is out although nothing of it shows.
  Frame(12);                  // 1.5 s, the longest hide
  EXPECT_EQ(e->GetTransform().LocalScale(), Vec3(0.0f));
  // The show has completed as well by now, yet the count is 1: the finish action runs once over
  // the show and the hide together.
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(e->InPool());
  Frame(4);  // 3 s after the pop: the automatic return
  EXPECT_TRUE(e->InPool());
  // Hiding left the scale at 0. The return to the pool resets it to 1, or the next user would
  // receive an invisible object.
  EXPECT_EQ(e->GetTransform().LocalScale(), Vec3(1.0f));
}

TEST_F(EffectDynamicTest, ScaleShowGrowsFromATenthToTheChosenScaleInExactlyTheChosenTime) {
  SceneObject& object = scene.CreateObject("Pop");
  auto& scale = object.AddComponent<EffectDynamicScaleAnimation>();
  EXPECT_EQ(scale.showEase, Ease::OutBounce);
  EXPECT_EQ(scale.hideEase, Ease::InBounce);
  scale.scaleLimit = {1, 1};
  scale.durationLimit = {2, 2};
  scale.PlayShow();
  EXPECT_EQ(object.GetTransform().LocalScale(), Vec3(0.1f));
  // At 15 of 16 frames the scale must be close to its target but not there yet, which catches a
  // show that ends early.
  Frame(15);  // 1.875 s
  EXPECT_LT(object.GetTransform().LocalScale().x, 1.0f);
  EXPECT_GT(object.GetTransform().LocalScale().x, 0.9f);
  Frame();  // 2 s
  EXPECT_EQ(object.GetTransform().LocalScale(), Vec3(1.0f));
  // A finished tween has to leave the manager, otherwise each show would add to its load.
  EXPECT_EQ(scene.Service<TweenManager>().ActiveCount(), 0u);
}

TEST_F(EffectDynamicTest, ScaleShowPicksItsScaleAndDurationWithinTheLimits) {
  SceneObject& object = scene.CreateObject("Pop");
  auto& scale = object.AddComponent<EffectDynamicScaleAnimation>();
  // The limits keep their defaults here and the picks are random, so the show is repeated to
  // sample the range.
  for (int i = 0; i < 20; ++i) {
    scale.PlayShow();  // restarting stops the previous show
    EXPECT_EQ(scene.Service<TweenManager>().ActiveCount(), 1u);
    Frame(12);  // 1.5 s, the longest show
    const float s = object.GetTransform().LocalScale().x;
    EXPECT_GE(s, 0.9f);
    EXPECT_LE(s, 1.1f);
    EXPECT_EQ(scene.Service<TweenManager>().ActiveCount(), 0u);
  }
}

TEST_F(EffectDynamicTest, SimplePhysicsRisesSlowsAndFallsBackUnderTheSceneGravity) {
  EXPECT_EQ(scene.Service<Physics>().Gravity2D(), Vec2(0.0f, -9.81f));
  SceneObject& object = scene.CreateObject("Text");
  auto& body = object.AddComponent<SimplePhysics>();
  EXPECT_EQ(body.Momentum(), Vec2(0.0f));
  // The first argument becomes the momentum and the second the gravity scale, so the body starts
  // at 5 units per second upwards under full gravity.
  body.SetForce({0, 5}, 1);
  std::vector<float> heights;
  for (int i = 0; i < 12; ++i) {
    Frame();
    // The test runs the step itself, once after each frame, so that it moves by that frame's 0.125
    // s.
    body.Execute();
    heights.push_back(object.GetTransform().Position().y);
  }
  // Each frame moves by the momentum, then gravity takes 9.81 x 0.125 off it.
  EXPECT_FLOAT_EQ(heights[0], 5 * 0.125f);
  EXPECT_FLOAT_EQ(body.Momentum().y, 5 - 12 * 9.81f * 0.125f);
  EXPECT_GT(heights[1], heights[0]);
  EXPECT_LT(heights[1] - heights[0], heights[0]);  // slowing
  // Gravity takes 1.22625 off the momentum per frame. The fifth step still rises, with 5 - 4 x
  // 1.22625 = 0.095, so the peak is at index 4; the height first drops below 0 on the tenth frame.
  const size_t peak =
      static_cast<size_t>(std::max_element(heights.begin(), heights.end()) - heights.begin());
  EXPECT_GT(peak, 0u);
  EXPECT_LT(heights.back(), 0.0f);  // back below where it started

  const Vec3 stopped = object.GetTransform().Position();
  // A step moves the body before it applies gravity, so a leftover gravity scale would not show in
  // the position after one step. That is why the scale is checked on its own.
  body.Clear();
  EXPECT_EQ(body.Momentum(), Vec2(0.0f));
  EXPECT_EQ(body.GravityScale(), 0.0f);
  Frame();
  body.Execute();
  EXPECT_EQ(object.GetTransform().Position(), stopped);
}

TEST_F(EffectDynamicTest, SimplePhysicsMovesAlongTheObjectsOwnAxes) {
  SceneObject& object = scene.CreateObject("Text");
  object.GetTransform().SetRotation(AngleAxis(90, {0, 0, 1}));  // local up is world -x
  auto& body = object.AddComponent<SimplePhysics>();
  // Without gravity one step covers 8 x 0.125 = 1 unit along local up, which the rotation turns to
  // world x = -1.
  body.SetForce({0, 8}, 0);
  Frame();
  body.Execute();
  const Vec3 p = object.GetTransform().Position();
  EXPECT_NEAR(p.x, -1.0f, 1e-5f);
  EXPECT_NEAR(p.y, 0.0f, 1e-5f);
}

TEST_F(EffectDynamicTest, TheSimpleMoveRisesAlongItsUpAxisOnlyWhileStarted) {
  SceneObject& object = scene.CreateObject("Rise");
  object.GetTransform().SetRotation(AngleAxis(-90, {0, 0, 1}));  // local up is world +x
  auto& move = object.AddComponent<EffectDynamicSimpleMoveAction>();
  move.speed = 2;
  move.Execute();
  Frame(2);
  // Two frames at speed 2 give 2 x 0.25 = 0.5 units. The same value after two more frames proves
  // that Stop ended the movement.
  EXPECT_NEAR(object.GetTransform().Position().x, 0.5f, 1e-5f);
  move.Stop();
  EXPECT_FALSE(move.IsEnabled());
  Frame(2);
  EXPECT_NEAR(object.GetTransform().Position().x, 0.5f, 1e-5f);
}

TEST_F(EffectDynamicTest, TheParticleActionPlaysAndStopsEmittingLettingParticlesFinish) {
  SceneObject& object = scene.CreateObject("Sparks");
  auto& particles = object.AddComponent<ParticleSystem>();
  // Nothing may play before the action does, or the particles counted below could come from the
  // system's own start.
  particles.playOnAwake = false;
  particles.startLifetimeMin = particles.startLifetimeMax = 1;
  auto& action = object.AddComponent<EffectDynamicParticleAction>();
  action.particle = particles;
  Frame();
  action.Execute();
  Frame(2);
  ASSERT_TRUE(particles.IsEmitting());
  const size_t live = particles.ParticleCount();
  EXPECT_GT(live, 0u);
  action.Stop();
  EXPECT_FALSE(particles.IsEmitting());
  // Stopping ends the emission but keeps the system playing, so the particles already out live on.
  EXPECT_TRUE(particles.IsPlaying());
  EXPECT_EQ(particles.ParticleCount(), live);
  // Ten frames are 1.25 s, longer than the 1 s lifetime, so the last particle has expired.
  Frame(10);
  EXPECT_EQ(particles.ParticleCount(), 0u);
}

TEST_F(EffectDynamicTest, TheLookAtCameraActionTurnsOnceToFaceTheView) {
  SceneObject& view = scene.CreateObject("Main Camera");
  view.GetTransform().SetPosition({0, 0, -5});
  view.GetTransform().SetRotation(AngleAxis(20, {0, 0, 1}));  // a tilted view's up counts
  auto& brain = view.AddComponent<CameraBrain>();
  brain.cam = view.AddComponent<Camera>();
  SceneObject& object = scene.CreateObject("Label");
  object.GetTransform().SetPosition({3, 0, 0});
  auto& look = object.AddComponent<EffectDynamicLookAtCameraAction>();
  look.Execute();
  // The forward direction runs from the view to the label, (3, 0, 0) - (0, 0, -5) = (3, 0, 5), so
  // the label faces the same way as the view and not back at it.
  const Quat expected = LookRotation(Vec3(3, 0, 5), view.GetTransform().Up());
  EXPECT_NEAR(Angle(object.GetTransform().Rotation(), expected), 0.0f, 1e-3f);
  // Moving the view to the other side would turn a label that kept tracking it.
  view.GetTransform().SetPosition({0, 0, 5});
  Frame();
  EXPECT_NEAR(Angle(object.GetTransform().Rotation(), expected), 0.0f, 1e-3f);  // once only
}

TEST_F(EffectDynamicTest, InfoEffectsSetTheirLabelsText) {
  auto& info = Template<EffectInfoDynamic>("Info");
  auto& label = scene.CreateObject("Text", &info.Owner()).AddComponent<WorldLabel>();
  info.info = label;
  auto* e = As<EffectInfoDynamic>(manager->Pop(&info, {}, IdentityRotation(), true));
  ASSERT_NE(e, nullptr);
  e->SetText("+5");
  EXPECT_EQ(e->info->GetText(), "+5");
  // The text goes to the copy's label. The template's label stays empty, so later copies do not
  // inherit it.
  EXPECT_EQ(label.GetText(), "");
}

TEST_F(EffectDynamicTest, ValidationNamesEveryMissingReferenceOfEffectsAndActions) {
  auto& effect = Template<EffectDynamic>("Plain");
  // Two empty entries show that the report gives the index of each one.
  effect.actions = {Ref<EffectDynamicAction>(), Ref<EffectDynamicAction>()};
  Template<EffectDynamicAnimated>("Animated");
  Template<EffectInfoDynamic>("Info");
  SceneObject& actions = scene.CreateTemplate("Actions");
  actions.AddComponent<EffectDynamicParticleAction>();
  actions.AddComponent<EffectDynamicTextFadeAction>();
  const ValidationReport report = ValidateScene(scene);
  std::vector<std::string> where;
  for (const ValidationIssue& issue : report.Issues()) {
    EXPECT_EQ(issue.severity, Severity::Error);
    where.push_back(issue.where);
  }
  // The whole list is compared, so an extra issue or a changed order fails too. Empty action
  // lists, as on Animated and Info, are not reported.
  EXPECT_EQ(where, (std::vector<std::string>{
                       "Plain: EffectDynamic.actions[0]",
                       "Plain: EffectDynamic.actions[1]",
                       "Animated: EffectDynamicAnimated.anim",
                       "Info: EffectInfoDynamic.info",
                       "Actions: EffectDynamicParticleAction.particle",
                       "Actions: EffectDynamicTextFadeAction.text",
                       "Actions: EffectDynamicTextFadeAction.fadeCurve",
                   }));
}

TEST_F(EffectDynamicTest, EffectsWithMissingReferencesRunWithoutThem) {
  auto& animated = Template<EffectDynamicAnimated>("Animated");
  animated.timeToPush = 0;
  // The list mixes an empty entry with actions that lack their own references, so the pop and the
  // return both have to pass over all of them.
  animated.actions = {Ref<EffectDynamicAction>()};
  auto& fade = animated.Owner().AddComponent<EffectDynamicTextFadeAction>();
  animated.actions.emplace_back(&fade);
  auto& particle = animated.Owner().AddComponent<EffectDynamicParticleAction>();
  animated.actions.emplace_back(&particle);
  auto* e = As<EffectDynamicAnimated>(manager->Pop(&animated, {}, IdentityRotation(), true));
  ASSERT_NE(e, nullptr);
  // There is no animation to play here, and the effect must still end up parked.
  e->Hide();
  Frame(2);
  EXPECT_TRUE(e->InPool());
  As<EffectInfoDynamic>(
      manager->Pop(&Template<EffectInfoDynamic>("Info"), {}, IdentityRotation(), true))
      ->SetText("x");
}

}  // namespace
}  // namespace dabble
