#include "game/casting/tool_active.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/math/rotation.h"
#include "engine/render/particle_system.h"
#include "game/casting/tool_effect_active.h"
#include "game/casting/tool_part_rotator.h"
#include "game/casting/tool_part_shake.h"
#include "game/casting/tool_sound_active.h"
#include "tests/game/casting/tool_parts_fixture.h"

namespace dabble {
namespace {

class ToolActiveTest : public test::ToolPartsFixture {
 protected:
  // A looping sound part on its own source, past its first frame (silent and stopped).
  ToolSoundActive& Loop() {
    auto& part = Part<ToolSoundActive>(
        "Loop", [&](ToolSoundActive& p) { p.source = p.Owner().AddComponent<AudioSource>(); });
    FrameTime(k60);
    return part;
  }
  // Frames at 60 per second until the part switches itself off (at most `limit`).
  int FramesUntilOff(const Component& part, int limit = 600) {
    int n = 0;
    while (part.IsEnabled() && n < limit) {
      FrameTime(k60);
      ++n;
    }
    return n;
  }
};

TEST_F(ToolActiveTest, TheParticlePartEmitsWhileTheToolIsHeld) {
  auto& part = Part<ToolEffectActive>("Sparks", [&](ToolEffectActive& p) {
    p.effect = p.Owner().AddComponent<ParticleSystem>();
    p.effect->playOnAwake = false;
    p.effect->startLifetimeMin = p.effect->startLifetimeMax = 0.5f;
    scene.CreateObject("Child", &p.Owner()).AddComponent<ParticleSystem>().playOnAwake = false;
  });
  ParticleSystem& child = *part.Owner().Child(0).GetComponent<ParticleSystem>();
  FrameTime(k60);
  tool->Select();
  EXPECT_TRUE(part.IsActive());
  EXPECT_TRUE(part.effect->IsEmitting());
  EXPECT_TRUE(child.IsEmitting());
  for (int i = 0; i < 10; ++i) FrameTime(k60);
  const size_t live = part.effect->ParticleCount();
  EXPECT_GT(live, 0u);
  tool->Deselect();
  EXPECT_FALSE(part.IsActive());
  EXPECT_FALSE(part.effect->IsEmitting());
  EXPECT_FALSE(child.IsEmitting());
  EXPECT_EQ(part.effect->ParticleCount(), live);  // emitted particles live out their time
  for (int i = 0; i < 40; ++i) FrameTime(k60);
  EXPECT_EQ(part.effect->ParticleCount(), 0u);
}

TEST_F(ToolActiveTest, TheLoopingSoundStartsSilentAndStopsInItsFirstLateFrame) {
  ToolSoundActive& part = Loop();
  AudioSource& source = *part.source;
  EXPECT_EQ(part.soundPackName, "Wash");
  EXPECT_TRUE(source.loop);
  ASSERT_NE(source.clip, nullptr);
  EXPECT_EQ(source.clip->Name(), "wash");
  EXPECT_FLOAT_EQ(part.MaxVolume(), 0.8f);
  EXPECT_EQ(source.volume, 0.0f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FALSE(part.IsEnabled());
}

TEST_F(ToolActiveTest, TheLoopingSoundRisesToItsVariantsVolumeThenFadesAndStops) {
  ToolSoundActive& part = Loop();
  AudioSource& source = *part.source;
  tool->Select();
  EXPECT_TRUE(part.IsEnabled());
  EXPECT_TRUE(source.IsPlaying());
  // riseSpeed 4 at 60 frames per second: 1/15 per frame, 0.8 after 12 frames.
  for (int i = 0; i < 11; ++i) FrameTime(k60);
  EXPECT_LT(source.volume, 0.8f);
  EXPECT_TRUE(part.IsEnabled());
  FrameTime(k60);
  EXPECT_FLOAT_EQ(source.volume, 0.8f);
  EXPECT_FALSE(part.IsEnabled());

  // fadeSpeed 2: 0.4 s.
  tool->Deselect();
  EXPECT_TRUE(part.IsEnabled());
  EXPECT_EQ(FramesUntilOff(part), 24);
  EXPECT_EQ(source.volume, 0.0f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(ToolActiveTest, ReselectingDuringTheFadeRisesFromWhereItWasWithoutRestarting) {
  ToolSoundActive& part = Loop();
  AudioSource& source = *part.source;
  tool->Select();
  FramesUntilOff(part);
  tool->Deselect();
  for (int i = 0; i < 12; ++i) FrameTime(k60);
  const float halfway = source.volume;
  EXPECT_NEAR(halfway, 0.4f, 1e-5f);
  ASSERT_TRUE(source.IsPlaying());
  const uint32_t cue = source.Cue();
  const float position = source.PlaybackTime();

  tool->Select();
  FrameTime(k60);
  EXPECT_NEAR(source.volume, halfway + 4.0f / 60.0f, 1e-5f);
  EXPECT_EQ(source.Cue(), cue);  // the same playback, not started again
  EXPECT_GT(source.PlaybackTime(), position);
  // 0.4 more at 1/15 a frame: six frames in all, or one more for the sliver that float steps
  // of 1/15 leave.
  const int rest = FramesUntilOff(part);
  EXPECT_GE(rest, 5);
  EXPECT_LE(rest, 6);
  EXPECT_FLOAT_EQ(source.volume, 0.8f);
}

TEST_F(ToolActiveTest, TheLoopingSoundPicksOneVariantAtRandom) {
  sounds->soundPacks[1].sounds.push_back({test::SilentClip("wash2", 10), 0.3f});
  int second = 0;
  for (int i = 0; i < 40; ++i) {
    ToolSoundActive& part = Loop();
    const bool isSecond = part.source->clip->Name() == "wash2";
    EXPECT_FLOAT_EQ(part.MaxVolume(), isSecond ? 0.3f : 0.8f);
    second += isSecond;
    scene.DestroyNow(&part.Owner());
  }
  EXPECT_GT(second, 0);
  EXPECT_LT(second, 40);
}

// 64 frames per second: every step of the default speeds is exact in binary.
constexpr double k64 = 1.0 / 64.0;

TEST_F(ToolActiveTest, TheRotatorSpinsUpAndDownAtItsRates) {
  SceneObject& blade = scene.CreateObject("Blade", &tool->Owner());
  tool->GetTransform().SetRotation(AngleAxis(90, {1, 0, 0}));
  auto& part = Part<ToolPartRotator>("Rotator",
                                     [&](ToolPartRotator& p) { p.target = blade.GetTransform(); });
  FrameTime(k64);
  EXPECT_FALSE(part.IsEnabled());  // fresh: at rest, so it switches itself off at once
  float turned = 0;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      FrameTime(k64);
      turned += part.Momentum() * static_cast<float>(k64);
    }
  };
  tool->Select();
  frames(32);
  EXPECT_EQ(part.Momentum(), 180.0f);  // half a second
  frames(32);
  EXPECT_EQ(part.Momentum(), 360.0f);  // full speed after one second
  frames(10);
  EXPECT_EQ(part.Momentum(), 360.0f);
  tool->Deselect();
  frames(64);
  EXPECT_EQ(part.Momentum(), 180.0f);  // a second after letting go
  EXPECT_TRUE(part.IsEnabled());
  frames(63);
  EXPECT_TRUE(part.IsEnabled());
  frames(1);
  EXPECT_EQ(part.Momentum(), 0.0f);  // at rest two seconds after letting go
  EXPECT_FALSE(part.IsEnabled());
  // It turned about its own z axis, under the tool's rotation.
  const Quat expected =
      tool->GetTransform().Rotation() * AngleAxis(std::fmod(turned, 360.0f), {0, 0, 1});
  EXPECT_NEAR(Angle(blade.GetTransform().Rotation(), expected), 0.0f, 0.05f);
  const Quat rest = blade.GetTransform().Rotation();
  frames(10);
  EXPECT_EQ(blade.GetTransform().Rotation(), rest);
}

TEST_F(ToolActiveTest, ANegativeSpinStopsInTheFirstLateFrameAfterLettingGo) {
  SceneObject& blade = scene.CreateObject("Blade", &tool->Owner());
  auto& part = Part<ToolPartRotator>("Rotator", [&](ToolPartRotator& p) {
    p.target = blade.GetTransform();
    p.angular = -360;
  });
  tool->Select();
  for (int i = 0; i < 32; ++i) FrameTime(k64);
  EXPECT_EQ(part.Momentum(), -180.0f);
  tool->Deselect();
  FrameTime(k64);
  EXPECT_FALSE(part.IsEnabled());
  EXPECT_EQ(part.Momentum(), -180.0f + 180.0f / 64.0f);
  const Quat rest = blade.GetTransform().Rotation();
  FrameTime(k64);
  EXPECT_EQ(blade.GetTransform().Rotation(), rest);
}

TEST_F(ToolActiveTest, TheShakeJittersAroundItsRestPositionAndKeepsItsOffsetWhenLetGo) {
  SceneObject& head = scene.CreateObject("Head", &tool->Owner());
  const Vec3 rest(0, 0.5f, 0);
  head.GetTransform().SetLocalPosition(rest);
  auto& part =
      Part<ToolPartShake>("Shake", [&](ToolPartShake& p) { p.target = head.GetTransform(); });
  head.GetTransform().SetLocalPosition({0, 0.5f, 0.3f});  // moved after creation
  EXPECT_EQ(part.StartPos(), rest);
  auto offset = [&] { return std::sqrt(SqrMagnitude(head.GetTransform().LocalPosition() - rest)); };
  FrameTime(k60);
  EXPECT_EQ(head.GetTransform().LocalPosition(), Vec3(0, 0.5f, 0.3f));  // still until held

  tool->Select();
  // Each frame moves 25/60 of the way to a new goal within 0.1 of the rest position; from 0.3
  // away the part closes in and then stays within reach.
  float last = offset();
  for (int i = 0; i < 20; ++i) {
    FrameTime(k60);
    EXPECT_NE(offset(), last);
    last = offset();
  }
  for (int i = 0; i < 50; ++i) {
    FrameTime(k60);
    EXPECT_LE(offset(), part.distance + 1e-4f);
  }
  tool->Deselect();
  const Vec3 held = head.GetTransform().LocalPosition();
  EXPECT_NE(held, rest);
  for (int i = 0; i < 10; ++i) FrameTime(k60);
  EXPECT_EQ(head.GetTransform().LocalPosition(), held);

  tool->Select();
  for (int i = 0; i < 30; ++i) {
    FrameTime(k60);
    EXPECT_LE(offset(), part.distance + 1e-4f);
  }
}

}  // namespace
}  // namespace dabble
