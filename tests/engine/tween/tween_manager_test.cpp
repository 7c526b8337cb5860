/*
 * Drives a TweenManager by hand and watches what its setters and callbacks do. Tweens come from To
 * or Sequence, are set up by chained calls on the returned handle, and move only when Update is
 * called with a scaled and an unscaled time step. The first tests deal with single tweens: timing,
 * order, loops, targets, and stopping or completing them, also from inside callbacks. The later
 * ones deal with sequences, which take over the tweens appended to them and run them as one
 * timeline.
 */
#include "engine/tween/tween_manager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dabble {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public ::testing::Test {
 protected:
  // Passes dt as both scaled and unscaled time; tests that need them to differ call Update
  // directly.
  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) tweens.Update(dt, dt);
  }
  // Every tween made here writes the same value field, so when several run at once the one
  // advanced last decides what a test reads.
  TweenHandle Value(float from, float to, float duration) {
    return tweens.To(
        [this](float v) {
          value = v;
          ++sets;
        },
        from, to, duration);
  }

  TweenManager tweens;
  // Lies outside the ranges tweened below, so a setter that never ran is easy to tell.
  float value = -100.0f;
  int sets = 0;
  std::vector<std::string> log;
};

TEST_F(TweenTest, EndsExactlyOnTheFrameItsDurationIsReached) {
  // Frame times as double sums, as single-precision deltas, and 0.02 s steps.
  const struct {
    // The steps need not add up to 0.5 exactly. 0.02f is slightly below 0.02, so 25 of them come
    // to about 0.49999999, and the tween must still end on that frame rather than one later.
    double dt;
    int frames;
  } cases[] = {{1.0 / 60.0, 30}, {static_cast<float>(1.0 / 60.0), 30}, {0.02f, 25}, {0.1, 5}};
  for (const auto& c : cases) {
    int completed = 0;
    Value(0.3f, 0.7f, 0.5f).SetEase(Ease::InOutBounce).OnComplete([&] { ++completed; });
    Frames(c.frames - 1, c.dt);
    EXPECT_EQ(completed, 0) << c.dt;
    EXPECT_NE(value, 0.7f);
    Frames(1, c.dt);
    EXPECT_EQ(completed, 1) << c.dt;
    EXPECT_EQ(value, 0.7f) << c.dt;  // the end value exactly
    EXPECT_EQ(tweens.ActiveCount(), 0u);
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Value(2.0f, 6.0f, 1.0f);
  Frames(1, 0.5);
  // Out-quad is 0.75 at half time, so the value is 5 rather than the linear 4.
  EXPECT_FLOAT_EQ(value, 2.0f + 4.0f * 0.75f);
  // The first tween is still running and writes value too. This one was created later, so its
  // write comes last and is the one checked.
  Value(0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
  Frames(1, 0.25);
  EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, TweensAdvanceInCreationOrder) {
  Value(0.0f, 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { log.push_back("a"); });
  Value(5.0f, 6.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { log.push_back("b"); });
  Frames(1, 0.5);
  // Both tweens wrote value in this frame: 0.5 from the first, then 5.5 from the second.
  EXPECT_FLOAT_EQ(value, 5.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(TweenTest, KillLeavesTheValueWhereItWas) {
  bool completed = false;
  TweenHandle h =
      Value(0.0f, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Frames(1, 0.4);
  EXPECT_TRUE(h.IsActive());
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  EXPECT_FLOAT_EQ(value, 4.0f);
  // Counting writes also catches a setter that is still called with an unchanged value.
  const int setsAtKill = sets;
  Frames(10, 0.1);
  EXPECT_FLOAT_EQ(value, 4.0f);
  EXPECT_EQ(sets, setsAtKill);
  EXPECT_FALSE(completed);
  // Ended handles stay safe to use, also on a reused slot.
  h.Kill();
  h.Complete();
  TweenHandle other = Value(0.0f, 1.0f, 1.0f);
  h.Kill();
  EXPECT_TRUE(other.IsActive());
  EXPECT_FALSE(TweenHandle().IsActive());
  TweenHandle().Kill();
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsCallbacksOnce) {
  int completed = 0, updates = 0;
  TweenHandle h =
      Value(0.0f, 10.0f, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completed; });
  Frames(1, 0.2);
  h.Complete();
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
  // One update comes from the 0.2 s frame and one from Complete itself.
  EXPECT_EQ(updates, 2);
  h.Complete();
  Frames(3);
  EXPECT_EQ(completed, 1);
  // Not yet started: completing still lands on the end; a yoyo with two loops ends at its start.
  Value(1.0f, 2.0f, 1.0f).Complete();
  EXPECT_EQ(value, 2.0f);
  Value(1.0f, 2.0f, 1.0f).SetLoops(2, LoopType::Yoyo).Complete();
  EXPECT_EQ(value, 1.0f);
  // An endless yoyo has no last loop to land on; completed before it starts, it stops at its
  // forward end, 2.
  Value(1.0f, 2.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).Complete();
  EXPECT_EQ(value, 2.0f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  const struct {
    LoopType type;
    int loops;
    // value after 0.25, 1.25, 2.25, 2.75 s of a linear 0 -> 1 tween of 1 s
    float at[4];
    bool activeAfter;
    float final;
  } cases[] = {
      {LoopType::Restart, 3, {0.25f, 0.25f, 0.25f, 0.75f}, false, 1.0f},
      {LoopType::Yoyo, 3, {0.25f, 0.75f, 0.25f, 0.75f}, false, 1.0f},
      {LoopType::Yoyo, 4, {0.25f, 0.75f, 0.25f, 0.75f}, true, 0.0f},
      {LoopType::Yoyo, -1, {0.25f, 0.75f, 0.25f, 0.75f}, true, 0.25f},
  };
  for (const auto& c : cases) {
    int completed = 0;
    TweenHandle h =
        Value(0.0f, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
          ++completed;
        });
    // The second yoyo loop runs backward, so 1.25 s reads 0.75 where Restart reads 0.25. The third
    // runs forward again, and at 2.75 s both read 0.75.
    const double steps[] = {0.25, 1.0, 1.0, 0.5};
    for (int i = 0; i < 4; ++i) {
      Frames(1, steps[i]);
      EXPECT_NEAR(value, c.at[i], 1e-6f) << c.loops << " step " << i;
    }
    Frames(1, 0.25);  // 3 s: the end of a third loop
    EXPECT_EQ(h.IsActive(), c.loops == 4 || c.loops == -1);
    Frames(1, 1.0);  // 4 s
    EXPECT_EQ(h.IsActive(), c.loops == -1);
    EXPECT_EQ(completed, c.loops == -1 ? 0 : 1);
    if (c.loops == -1) {
      // 4.25 s is a quarter into the fifth loop, which runs forward, so the kill leaves the value
      // at 0.25.
      Frames(1, 0.25);
      h.Kill();
    }
    EXPECT_NEAR(value, c.final, 1e-6f) << c.loops;
  }
}

TEST_F(TweenTest, YoyoRunsTheEaseInReverse) {
  Value(0.0f, 1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(-1, LoopType::Yoyo);
  Frames(1, 1.25);
  // A quarter of the way back is position 0.75 on the same curve, hence 0.75^2 = 0.5625. Easing
  // the way back as a fresh in-quad from 1 to 0 would give 1 - 0.25^2 = 0.9375 instead.
  EXPECT_FLOAT_EQ(value, 0.75f * 0.75f);
}

TEST_F(TweenTest, UnscaledTimeAndGetterStart) {
  float a = 0, b = 0;
  tweens.To([&](float v) { a = v; }, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
  tweens.To([&](float v) { b = v; }, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaledTime();
  tweens.Update(0.0, 0.5);  // paused game time
  EXPECT_EQ(a, 0.0f);
  EXPECT_FLOAT_EQ(b, 0.5f);

  // The getter is read when the tween starts, not when it is made.
  Vec3 pos(1, 2, 3);
  TweenHandle h = tweens.To([&] { return pos; }, [&](Vec3 v) { pos = v; }, Vec3(5, 2, 3), 1.0f)
                      .SetEase(Ease::Linear);
  pos = Vec3(3, 2, 3);
  tweens.Update(0.5, 0.5);
  // Halfway from 3 to 5. A start value read when the tween was made, 1, would have given 3.
  EXPECT_FLOAT_EQ(pos.x, 4.0f);
  EXPECT_TRUE(h.IsActive());
}

TEST_F(TweenTest, CallbacksMayStartKillAndCompleteTweens) {
  TweenHandle second;
  // This callback adds a tween while Update is still advancing the existing ones, so the manager
  // must cope with its set of tweens growing at that point.
  TweenHandle first = Value(0.0f, 1.0f, 0.1f).OnComplete([&] {
    log.push_back("first done");
    second = Value(5.0f, 6.0f, 1.0f).SetEase(Ease::Linear);
  });
  Frames(1, 0.1);
  EXPECT_EQ(value, 1.0f);  // the new tween waits for the next update
  EXPECT_TRUE(second.IsActive());
  Frames(1, 0.5);
  EXPECT_FLOAT_EQ(value, 5.5f);

  // Killing itself from its own update callback: stops, no completion.
  TweenHandle self;
  // self is declared on its own line so that the lambda can capture it by reference; it holds the
  // real handle by the time the first Update runs the callback.
  self = Value(0.0f, 1.0f, 0.2f).OnUpdate([&] { self.Kill(); }).OnComplete([&] {
    log.push_back("never");
  });
  second.Kill();
  // 0.5 s is well past the 0.2 s duration, so a kill that failed to take hold would show up as
  // "never" in the log.
  Frames(5, 0.1);
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(log, std::vector<std::string>{"first done"});
}

TEST_F(TweenTest, KillTargetStopsOnlyThatTargetsTopLevelTweens) {
  Scene scene;
  SceneObject& a = scene.CreateObject("a");
  SceneObject& b = scene.CreateObject("b");
  float va = 0, vb = 0;
  int aDone = 0;
  tweens.To([&](float v) { va = v; }, 0.0f, 1.0f, 1.0f).SetTarget(a).OnComplete([&] { ++aDone; });
  tweens.To([&](float v) { va = v; }, 0.0f, 2.0f, 1.0f).SetTarget(a).OnComplete([&] { ++aDone; });
  tweens.To([&](float v) { vb = v; }, 0.0f, 1.0f, 1.0f).SetTarget(b);
  Frames(1, 0.5);
  // The result is the number of tweens stopped, here the two aimed at a; a repeated call below
  // finds none and returns 0.
  EXPECT_EQ(tweens.KillTarget(a), 2);
  const float vaKilled = va;
  Frames(1, 0.2);
  EXPECT_EQ(va, vaKilled);
  // b's tween went on: out-quad gave 0.75 at 0.5 s and gives 0.91 at 0.7 s.
  EXPECT_GT(vb, 0.75f);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(tweens.KillTarget(a), 0);

  tweens.To([&](float v) { va = v; }, 0.0f, 3.0f, 1.0f).SetTarget(a).OnComplete([&] { ++aDone; });
  // With complete set, the tween jumps to its end and runs OnComplete, even though it has not had
  // an update yet.
  EXPECT_EQ(tweens.KillTarget(a.InstanceId(), /*complete=*/true), 1);
  EXPECT_EQ(va, 3.0f);
  EXPECT_EQ(aDone, 1);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenTest, HandlesOutliveTheirManager) {
  TweenHandle h;
  {
    TweenManager local;
    h = local.To([](float) {}, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(h.IsActive());
  }
  EXPECT_FALSE(h.IsActive());
  h.Kill();
  h.Complete();
  // Setters on a dead handle do nothing but still return a handle, so chained calls keep working.
  h.SetEase(Ease::InBack).SetLoops(2);
}

// ---- sequences ----------------------------------------------------------------------------------

TEST_F(TweenTest, SequenceRunsPartsInOrderIncludingZeroDurationSteps) {
  float x = -1;
  TweenHandle seq = tweens.Sequence();
  seq.Append(Value(1.0f, 1.0f, 0.0f).OnComplete([&] {
       log.push_back("zero step at " + std::to_string(value));
     }))
      .AppendCallback([&] { log.push_back("callback"); })
      .Append(tweens.To([&](float v) { x = v; }, 0.0f, 1.0f, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .AppendCallback([&] { log.push_back("end callback"); })
      .OnComplete([&] { log.push_back("sequence done"); });
  // Callbacks and the zero-length step take no time: 0.5 + 0.25.
  EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
  EXPECT_EQ(tweens.ActiveCount(), 1u);  // appended tweens belong to the sequence

  // A step of zero time still runs everything due at position 0: the zero-length tween, its
  // completion and the callback. It also starts the next tween, which moves x from -1 to 0.
  Frames(1, 0.0);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"zero step at 1.000000", "callback"}));
  EXPECT_EQ(x, 0.0f);
  Frames(1, 0.25);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Frames(1, 0.35);  // 0.6 s: inside the interval
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(log.size(), 2u);
  Frames(9, kFrame);  // 0.75 s
  EXPECT_EQ(log.back(), "sequence done");
  // The two new entries are the callback at the very end and then the sequence's own completion.
  EXPECT_EQ(log.size(), 4u);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, LoopingSequenceRestartsFromItsFirstPart) {
  // A demonstration loop: snap, fade in, move, nested click sequence, fade out, pause.
  float alpha = -1;
  Vec2 pos(9, 9);
  int clicks = 0;
  TweenHandle click = tweens.Sequence();
  click.Append(Value(0.65f, 1.0f, 0.5f).SetEase(Ease::OutElastic)).AppendCallback([&] {
    ++clicks;
  });
  TweenHandle seq = tweens.Sequence();
  seq.Append(tweens.To([&](Vec2 v) { pos = v; }, Vec2(0, 0), Vec2(0, 0), 0.0f))
      .Append(tweens.To([&](float a) { alpha = a; }, 0.0f, 1.0f, 0.2f))
      .Append(tweens.To([&] { return pos; }, [&](Vec2 v) { pos = v; }, Vec2(4, 2), 0.5f)
                  .SetEase(Ease::Linear))
      .Append(click)
      .Append(tweens.To([&](float a) { alpha = a; }, 1.0f, 0.0f, 0.2f))
      .AppendInterval(0.5f)
      .SetLoops(-1);
  // 0 + 0.2 + 0.5 + 0.5 for the nested clicks + 0.2 + 0.5 for the pause.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.9f);
  EXPECT_TRUE(click.IsActive());
  Frames(1, 0.2 + 0.25);  // halfway through the move, which started from (0, 0)
  EXPECT_FLOAT_EQ(pos.x, 2.0f);
  EXPECT_EQ(alpha, 1.0f);
  Frames(1, 1.9 - 0.45 + 0.1);  // 0.1 s into the second loop
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(pos, Vec2(0, 0));     // the snap ran again
  EXPECT_FLOAT_EQ(alpha, 0.75f);  // out-quad at 0.5
  // One update spans three whole loops, and the nested callback must run in each of them: 1 + 3 =
  // 4 clicks.
  Frames(1, 1.9 * 3);
  EXPECT_EQ(clicks, 4);
  EXPECT_TRUE(seq.IsActive());
  // Parts cannot be stopped on their own; the sequence can.
  click.Kill();
  EXPECT_TRUE(seq.IsActive());
  seq.Kill();
  // Stopping the sequence also ends the handles of the parts it owns.
  EXPECT_FALSE(click.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, CompletingASequenceRunsWhatIsLeft) {
  TweenHandle seq = tweens.Sequence();
  seq.Append(Value(0.0f, 1.0f, 1.0f))
      .AppendCallback([&] { log.push_back("a"); })
      .Append(Value(1.0f, 3.0f, 1.0f))
      .OnComplete([&] { log.push_back("done"); });
  Frames(1, 0.5);
  // Halfway through the first part, the rest runs at once and in order: callback "a", the second
  // tween up to 3, then the completion.
  seq.Complete();
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "done"}));
  // A sequence completing itself from a callback inside it finishes after that step.
  TweenHandle self = tweens.Sequence();
  self.AppendCallback([&] { self.Complete(); }).Append(Value(7.0f, 8.0f, 1.0f)).OnComplete([&] {
    log.push_back("self");
  });
  // 0.1 s alone would cover only a tenth of the 1 s tween, so reaching 8 shows that the Complete
  // call inside the callback took effect.
  Frames(1, 0.1);
  EXPECT_EQ(value, 8.0f);
  EXPECT_EQ(log.back(), "self");
  EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, LoopingTweenInsideSequenceAndLoopedSequenceCount) {
  int done = 0;
  TweenHandle seq = tweens.Sequence();
  seq.Append(Value(0.0f, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo))
      .SetLoops(2)
      .OnComplete([&] { ++done; });
  // The length includes the inner tween's loops, 2 * 0.5, but not the sequence's own, so the whole
  // run takes 2 s.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  Frames(1, 0.75);
  EXPECT_FLOAT_EQ(value, 0.5f);
  Frames(1, 1.0);  // 1.75 s: second loop, going back
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_EQ(done, 0);
  // At 2 s the inner yoyo has just come back to its start, so the final value is 0 and not 1.
  Frames(1, 0.25);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(value, 0.0f);
}

}  // namespace
}  // namespace dabble
