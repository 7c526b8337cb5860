/*
 * Checks how clips turn time into poses and event names, and how an animator plays, fades and
 * layers states on a small character. The fixture builds two layers over an arm and a head, the
 * tests issue Play or CrossFade, and each scene tick then advances the states by 1/60 s and writes
 * the blended pose to the bones. Expected poses are worked out from the tick count, so an added or
 * removed tick shifts the numbers that follow it. The last tests cover clip events, from the time
 * interval that selects them to the authored calls they run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/authored_event.h"
#include "engine/core/callable_types.h"
#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "tests/support/vec_near.h"

namespace dabble::test {
namespace {

constexpr float kVecTolerance = 1e-4f;

// Leaves the clip's events empty; the event test that uses this helper fills them in afterwards
// through the returned pointer.
std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop,
                                    std::vector<BoneCurves> bones) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->loop = loop;
  clip->bones = std::move(bones);
  return clip;
}

// Keys the position only, at 0 and at `length`, so rotation and scale stay unanimated. Pass the
// clip's own length to make the motion span it; equal `from` and `to` give a constant pose.
BoneCurves Moves(std::string bone, Vec3 from, Vec3 to, float length) {
  BoneCurves c;
  c.bone = std::move(bone);
  c.position = {{0.0f, from}, {length, to}};
  return c;
}

TEST(AnimationClip, SamplesKeysAndWrapsTime) {
  const std::vector<Keyframe<Vec3>> keys = {
      {0.5f, Vec3(0)}, {1.0f, Vec3(2)}, {2.0f, Vec3(2, 4, 6)}};
  struct Case {
    float time;
    Vec3 value;
  };
  // Times outside the keys hold the nearest key's value: 0 s gives the key at 0.5 s and 9 s the
  // one at 2 s. Between keys the mix is linear, so 1.5 s, halfway from (2, 2, 2) to (2, 4, 6),
  // gives (2, 3, 4).
  const Case cases[] = {{0.0f, Vec3(0)},       {0.5f, Vec3(0)},       {0.75f, Vec3(1)},
                        {1.5f, Vec3(2, 3, 4)}, {2.0f, Vec3(2, 4, 6)}, {9.0f, Vec3(2, 4, 6)}};
  for (const Case& c : cases) {
    const Vec3 v = AnimationClip::Sample(keys, c.time);
    EXPECT_NEAR(glm::length(v - c.value), 0.0f, 1e-6f) << "t = " << c.time;
  }
  const std::vector<Keyframe<Quat>> turns = {{0.0f, IdentityRotation()}, {1.0f, Euler(0, 90, 0)}};
  EXPECT_NEAR(Angle(AnimationClip::Sample(turns, 0.5f), Euler(0, 45, 0)), 0.0f, 1e-3f);

  AnimationClip looped;
  looped.length = 2.0f;
  looped.loop = true;
  AnimationClip once = looped;
  once.loop = false;
  // Looping wraps, 5.5 - 2 * 2 = 1.5, while a clip that plays once clamps to 0..length.
  EXPECT_FLOAT_EQ(looped.ClipTime(5.5), 1.5f);
  EXPECT_FLOAT_EQ(once.ClipTime(5.5), 2.0f);
  EXPECT_FLOAT_EQ(once.ClipTime(-1.0), 0.0f);
}

// Layer 0: "Idle" (default, looping, Arm y 0 -> 1 over 1 s), "Pose" (Arm x 0 -> 2 over 2 s),
// "Shot" (Arm at x 10). Layer 1 "Upper": "Rest" (default, no clip), "Wave" (Arm at z 4, Head
// scaled 2), weight 0.5.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    scene.GetLog().ClearSinks();
    auto controller = std::make_shared<AnimatorController>();
    AnimatorLayer base;
    base.name = "Base";
    // The first state listed is the one a layer starts in, so the order here matters: the tests
    // expect "Idle" without asking for it.
    base.states = {
        {"Idle", Clip("idle", 1, true, {Moves("Arm", Vec3(0), Vec3(0, 1, 0), 1)})},
        {"Pose", Clip("pose", 2, false, {Moves("Arm", Vec3(0), Vec3(2, 0, 0), 2)})},
        {"Shot", Clip("shot", 1, false, {Moves("Arm", Vec3(10, 0, 0), Vec3(10, 0, 0), 1)})}};
    AnimatorLayer upper;
    upper.name = "Upper";
    upper.weight = 0.5f;
    BoneCurves head;
    head.bone = "Body/Head";
    // A single key holds at every time, so the head's scale depends on the layer weight alone.
    head.scale = {{0.0f, Vec3(2)}};
    // With no clip, "Rest" adds nothing to the pose, so tests that leave this layer alone see
    // layer 0 unmixed.
    upper.states = {
        {"Rest", nullptr},
        {"Wave", Clip("wave", 1, true, {Moves("Arm", Vec3(0, 0, 4), Vec3(0, 0, 4), 1), head})}};
    controller->layers = {base, upper};

    auto& character = scene.CreateObject("Character");
    auto& body = scene.CreateObject("Body", &character);
    arm = &scene.CreateObject("Arm", &body).GetTransform();
    headBone = &scene.CreateObject("Head", &body).GetTransform();
    // A rest position other than zero lets a test tell a bone left alone from one reset to the
    // origin.
    headBone->SetLocalPosition({0, 7, 0});
    animator = &character.AddComponent<Animator>();
    animator->controller = controller;
  }
  Vec3 Arm() const { return arm->LocalPosition(); }

  Scene scene;
  Transform* arm = nullptr;
  Transform* headBone = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, CrossFadeWeightRisesOverTheNormalisedDuration) {
  ASSERT_TRUE(animator->CrossFade("Pose", 0.5f, 0));  // 0.5 of a 2 s state: 1 s
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_EQ(animator->CurrentState(0), "Pose");
  EXPECT_EQ(animator->FadingState(0), "Idle");
  // Stops one frame short of the end, since the 60th tick brings the weight to 1 and ends the
  // fade. At frame 30 both the weight and the time are 0.5, which puts the arm at (0.25, 0.25, 0).
  for (int frame = 1; frame <= 59; ++frame) {
    scene.Tick();
    const float w = frame / 60.0f;
    ASSERT_NEAR(animator->TransitionWeight(0), w, 1e-5f) << frame;
    // Idle at y = t, Pose at x = t (both started at 0), mixed by the weight.
    const float t = frame / 60.0f;
    EXPECT_TRUE(test::VecNear(Arm(), (1 - w) * Vec3(0, t, 0) + w * Vec3(t, 0, 0), kVecTolerance));
  }
  scene.Tick();
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_NEAR(animator->StateTime(0), 1.0f, 1e-5f);
  EXPECT_NEAR(animator->NormalizedTime(0), 0.5f, 1e-5f);
  EXPECT_TRUE(test::VecNear(Arm(), Vec3(1, 0, 0), kVecTolerance));
  // Takes the state to 3 s, well past the clip's 2 s.
  scene.Tick(120);
  EXPECT_TRUE(test::VecNear(Arm(), Vec3(2, 0, 0),
                            kVecTolerance));  // a clip that does not loop holds its end
}

TEST_F(AnimatorTest, TargetStartsAtItsBeginningUnlessAlreadyPlaying) {
  struct Case {
    const char* name;
    bool crossFade;  // else Play
    const char* state;
    float expectedTime;  // state time just after the request
  };
  // Each case starts with "Pose" playing for 0.5 s.
  const Case cases[] = {
      {"cross-fade to the playing state keeps its time", true, "Pose", 0.5f},
      {"play of the playing state keeps its time", false, "Pose", 0.5f},
      {"cross-fade to another state starts it at 0", true, "Shot", 0.0f},
      {"play of another state starts it at 0", false, "Idle", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaving "Pose" first makes the next Play start it at 0. Without this, the second case would
    // find it still playing at 1.5 s and measure about 2 s instead of 0.5 s.
    animator->Play("Shot", 0);
    animator->Play("Pose", 0);
    scene.Tick(30);
    ASSERT_NEAR(animator->StateTime(0), 0.5f, 1e-5f);
    ASSERT_TRUE(c.crossFade ? animator->CrossFade(c.state, 0.1f, 0) : animator->Play(c.state, 0));
    EXPECT_EQ(animator->CurrentState(0), c.state);
    EXPECT_NEAR(animator->StateTime(0), c.expectedTime, 1e-5f);
    // An expected time of 0 marks the cases that change state; a cross-fade to the state already
    // playing starts no transition.
    EXPECT_EQ(animator->IsInTransition(0), c.crossFade && c.expectedTime == 0.0f);
    // Lets the fade end before the next case: 0.1 of the 1 s "Shot" takes 6 frames.
    scene.Tick(60);
  }
}

TEST_F(AnimatorTest, RequestsDuringAFade) {
  animator->CrossFade("Pose", 0.5f, 0);
  scene.Tick(30);
  // Asking again for the target keeps the fade running.
  animator->CrossFade("Pose", 0.5f, 0);
  EXPECT_NEAR(animator->TransitionWeight(0), 0.5f, 1e-5f);
  // A new fade starts from the previous target, which keeps its time.
  animator->CrossFade("Shot", 1.0f, 0);
  EXPECT_EQ(animator->FadingState(0), "Pose");
  EXPECT_EQ(animator->TransitionWeight(0), 0.0f);
  // "Pose" runs on from 0.5 s to 1 s and so stands at x 1, while "Shot" reaches weight 0.5, giving
  // x 5.5. "Idle", the source of the replaced fade, no longer counts.
  scene.Tick(30);
  EXPECT_TRUE(test::VecNear(Arm(), 0.5f * Vec3(1, 0, 0) + 0.5f * Vec3(10, 0, 0), kVecTolerance));
  // Play of the target of a fade switches at once and keeps its time.
  animator->Play("Shot");
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_NEAR(animator->StateTime(0), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, LayerMinusOneFindsTheLayerAndLayersBlendByWeight) {
  scene.Tick(15);                       // Idle at y 0.25
  ASSERT_TRUE(animator->Play("Wave"));  // only layer 1 holds it
  EXPECT_EQ(animator->CurrentState(0), "Idle");
  EXPECT_EQ(animator->CurrentState(1), "Wave");
  scene.Tick();
  const float y = 16 / 60.0f;
  EXPECT_TRUE(test::VecNear(Arm(), 0.5f * Vec3(0, y, 0) + 0.5f * Vec3(0, 0, 4), kVecTolerance));
  // Layer 0 has no curve for the head, so the layer blends from the rest scale: halfway from 1 to
  // 2.
  EXPECT_TRUE(test::VecNear(headBone->LocalScale(), Vec3(1.5f), kVecTolerance));
  EXPECT_TRUE(test::VecNear(headBone->LocalPosition(), Vec3(0, 7, 0),
                            kVecTolerance));  // not animated: left alone

  animator->SetLayerWeight(1, 1.0f);
  scene.Tick();
  EXPECT_TRUE(test::VecNear(Arm(), Vec3(0, 0, 4), kVecTolerance));
  // Layer 0 kept advancing while it was fully covered, so the arm shows all 18 ticks since the
  // start.
  animator->SetLayerWeight(1, 0.0f);
  scene.Tick();
  EXPECT_TRUE(test::VecNear(Arm(), Vec3(0, 18 / 60.0f, 0), kVecTolerance));
  EXPECT_TRUE(
      test::VecNear(headBone->LocalScale(), Vec3(1.0f), kVecTolerance));  // back at the rest pose
}

TEST_F(AnimatorTest, UnknownStatesAreRefusedWithAWarning) {
  EXPECT_FALSE(animator->Play("Dance"));
  EXPECT_FALSE(animator->CrossFade("Wave", 0.1f, 0));  // Wave lives on layer 1
  EXPECT_FALSE(animator->Play("Idle", 7));
  // One line for each refusal. Clearing the sinks in the fixture does not stop the log from
  // keeping its lines.
  EXPECT_EQ(scene.GetLog().Lines().size(), 3u);
  EXPECT_EQ(animator->CurrentState(0), "Idle");
}

// Reads the arm in the late handler: the pose of the frame is already applied.
class LateReader : public Component {
 public:
  // Must be set before the first tick, as the handler reads it unchecked.
  Transform* arm = nullptr;
  std::vector<float> seen;
  void OnLateFrame() override { seen.push_back(arm->LocalPosition().y); }
};

TEST_F(AnimatorTest, EvaluatesBeforeLateHandlers) {
  auto& reader = scene.CreateObject("Reader").AddComponent<LateReader>();
  reader.arm = arm;
  scene.Tick(3);
  ASSERT_EQ(reader.seen.size(), 3u);
  // The first reading is already 1/60. A handler running ahead of the animator would lag one frame
  // and read 0 first.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(reader.seen[i], (i + 1) / 60.0f, 1e-6f);
}

TEST(AnimationClip, EventsPassedOnceHeldOrEveryRoundLooping) {
  AnimationClip clip;
  clip.length = 1.0f;
  clip.events = {{0.0f, "start"}, {0.5f, "mid"}, {1.0f, "end"}};
  // The interval excludes `from` and includes `to`, so back-to-back intervals report an event on
  // their shared border once. This is why the first evaluation needs a `from` below 0 to catch an
  // event at 0.
  const auto passed = [&clip](double from, double to) {
    std::vector<const ClipEvent*> out;
    clip.EventsPassed(from, to, out);
    std::string names;
    for (const ClipEvent* e : out) names += e->name + " ";
    return names;
  };
  EXPECT_EQ(passed(-1, 0.0), "start ");  // a state's first evaluation
  EXPECT_EQ(passed(0.0, 0.5), "mid ");
  EXPECT_EQ(passed(0.5, 3.0), "end ");  // held at its end: once
  // From 0.7 to 2.6 the clip passes its border at 1.0 and 2.0, each giving start and end together,
  // and its middle at 1.5 and 2.5.
  clip.loop = true;
  // An event at the clip's end falls with the next round's start.
  EXPECT_EQ(passed(0.7, 2.6), "start end mid start end mid ");
  EXPECT_EQ(passed(0.6, 0.6), "");
}

// Heard names, as an authored call delivers them.
class EarComponent : public Component {
 public:
  std::vector<std::string> heard;
};

TEST(AnimatorClipEvents, RunTheirCallsAsThePlayingStatePassesThem) {
  Scene scene;
  scene.GetLog().ClearSinks();
  CallableTypes callables;
  // The call "Ear.Hear" below is found by this type name and operation name. The handler stores
  // its own copy of the text, since a string_view does not own what it points to.
  callables.Register<EarComponent>("Ear").Operation(
      "Hear", [](EarComponent& e, std::string_view name) { e.heard.emplace_back(name); });
  auto loop = Clip("loop", 1, true, {});
  loop->events = {{0.25f, "tick"}};
  auto once = Clip("once", 0.5f, false, {});
  once->events = {{0.0f, "go"}, {0.5f, "done"}};
  auto controller = std::make_shared<AnimatorController>();
  AnimatorLayer layer;
  layer.states = {{"Loop", loop}, {"Once", once}};
  controller->layers = {layer};

  SceneObject& object = scene.CreateObject("Animated");
  auto& ear = object.AddComponent<EarComponent>();
  auto& animator = object.AddComponent<Animator>();
  animator.controller = controller;
  // Ties each event name to a call that passes the same name as its argument, so `heard` records
  // which events ran and in what order.
  for (const char* name : {"tick", "go", "done"}) {
    AuthoredCall call;
    call.target = object;
    call.call = "Ear.Hear";
    call.operation = callables.Find(call.call);
    CallArg arg;
    arg.type.kind = ArgKind::String;
    arg.text = name;
    call.args = {arg};
    animator.clipEvents.push_back({name, AuthoredEvent{{call}}});
  }
  scene.Tick(150);  // 2.5 s of the loop: ticks at 0.25, 1.25, 2.25
  EXPECT_EQ(ear.heard, (std::vector<std::string>{"tick", "tick", "tick"}));
  // Drops the loop's ticks so that the next check sees only the events of "Once".
  ear.heard.clear();
  animator.Play("Once");
  // Runs 1 s, twice the clip's length: "go" at time 0 is not missed, and "done" at the held end
  // runs once.
  scene.Tick(60);
  EXPECT_EQ(ear.heard, (std::vector<std::string>{"go", "done"}));
}

}  // namespace
}  // namespace dabble::test
