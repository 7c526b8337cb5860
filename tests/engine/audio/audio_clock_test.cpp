/*
 * Steps a scene frame by frame and checks that a source's playback position follows game time
 * multiplied by its pitch, and that the device is handed matching voice state. The fixture swaps
 * in a recording device before any source exists, so a test can set up a source, tick the scene,
 * then read either the source or the last recorded mix. Ticks use the scene's default step of 1/60
 * s, which is what the frame counts below are worked out from. The final test leaves the default
 * device in place instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/scene.h"

namespace dabble::test {
namespace {

// Records the voices of the last mix.
class RecordingDevice final : public AudioDevice {
 public:
  std::vector<AudioVoice> last;
  // Replaces the earlier copy rather than appending, so after several ticks a test sees the newest
  // mix alone.
  void Update(const AudioMix& mix) override { last.assign(mix.voices.begin(), mix.voices.end()); }
  std::string Name() const override { return "recording"; }
};

class AudioClockTest : public ::testing::Test {
 protected:
  AudioClockTest() {
    scene.GetLog().ClearSinks();
    auto recording = std::make_unique<RecordingDevice>();
    // The raw pointer is taken before the move, because the scene owns the device afterwards. It
    // stays usable while the scene holds that service.
    device = recording.get();
    scene.SetService<AudioDevice>(std::move(recording));
  }
  AudioSource& MakeSource(float length, float pitch, bool loop) {
    auto& source = scene.CreateObject("AudioPlayer").AddComponent<AudioSource>();
    // Builds a silent mono clip at 600 samples a second, so a length of 0.5 gives 300 samples.
    source.clip = AudioClip::FromSamples(
        "clip", std::vector<float>(static_cast<size_t>(length * 600)), 600, 1);
    source.pitch = pitch;
    source.loop = loop;
    return source;
  }
  // Frames until the source stops, at most `limit`.
  int FramesUntilStopped(AudioSource& source, int limit) {
    // Counting starts at 1, so the result is the number of ticks that ran, including the one that
    // stopped the source. A source still playing after the limit gives -1, far from any expected
    // count.
    for (int frame = 1; frame <= limit; ++frame) {
      scene.Tick();
      if (!source.IsPlaying()) return frame;
    }
    return -1;
  }

  Scene scene;
  RecordingDevice* device = nullptr;
};

TEST_F(AudioClockTest, OneShotStopsAfterLengthOverPitch) {
  struct Case {
    float length, pitch;
    int frames;  // at 60 frames a second
  };
  // Frames are length / pitch * 60. For 2.0 at pitch 0.9 that is 133.3, so the end is passed
  // during frame 134; 0.5 at pitch 1.25 gives exactly 24.
  const Case cases[] = {
      {1.0f, 1.0f, 60}, {1.0f, 2.0f, 30}, {1.0f, 0.5f, 120}, {0.5f, 1.25f, 24}, {2.0f, 0.9f, 134}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch);
    AudioSource& source = MakeSource(c.length, c.pitch, false);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The tolerance of one frame absorbs float rounding when the end falls right on a frame
    // boundary.
    EXPECT_NEAR(FramesUntilStopped(source, 400), c.frames, 1);
    EXPECT_EQ(source.PlaybackTime(), 0.0f);  // rewound at the end
  }
}

TEST_F(AudioClockTest, PositionIsGameTimeTimesPitchAndLoopsWrap) {
  AudioSource& once = MakeSource(1.0f, 1.5f, false);
  AudioSource& looping = MakeSource(1.0f, 1.5f, true);
  once.Play();
  looping.Play();
  scene.Tick(20);  // 1/3 s
  EXPECT_NEAR(once.PlaybackTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(looping.PlaybackTime(), 0.5f, 1e-4f);
  // Both positions would now be 1.5. The one-shot has passed its end at 1.0 and stops, while the
  // looping source wraps to 1.5 - 1.0 = 0.5.
  scene.Tick(40);  // 1 s in total: 1.5 s of clip
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_TRUE(looping.IsPlaying());
  EXPECT_NEAR(looping.PlaybackTime(), 0.5f, 1e-4f);
  // Ten more seconds add 15 clip lengths. Rounding could land on either side of a wrap point, so
  // the checks ask for the range from 0 up to but not including the length.
  scene.Tick(600);
  EXPECT_TRUE(looping.IsPlaying());
  EXPECT_GE(looping.PlaybackTime(), 0.0f);
  EXPECT_LT(looping.PlaybackTime(), 1.0f);
}

TEST_F(AudioClockTest, TimeScaleSlowsTheClock) {
  AudioSource& source = MakeSource(10.0f, 1.0f, false);
  source.Play();
  // Sixty frames are one real second, so half speed moves the position by 0.5. At scale zero the
  // next sixty frames leave it there.
  scene.SetTimeScale(0.5f);
  scene.Tick(60);
  EXPECT_NEAR(source.PlaybackTime(), 0.5f, 1e-4f);
  scene.SetTimeScale(0.0f);
  scene.Tick(60);
  EXPECT_NEAR(source.PlaybackTime(), 0.5f, 1e-4f);
}

// A component that starts its source from its frame handler.
class Starter : public Component {
 public:
  Ref<AudioSource> source;
  int startAt = 0;
  void OnFrame() override {
    // The equality makes this fire in a single frame, so later frames do not call Play again.
    if (GetScene().GetTime().frameCount == startAt) source->Play();
  }
};

TEST_F(AudioClockTest, SourceStartedDuringAFrameAdvancesFromTheNext) {
  AudioSource& source = MakeSource(10.0f, 1.0f, false);
  auto& starter = source.Owner().AddComponent<Starter>();
  starter.source = &source;
  starter.startAt = 3;
  // Play is called inside the third frame and the position is still exactly 0 when that frame
  // ends. The six frames after it give 6 / 60 = 0.1.
  scene.Tick(3);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.PlaybackTime(), 0.0f);
  scene.Tick(6);
  EXPECT_NEAR(source.PlaybackTime(), 0.1f, 1e-5f);
}

TEST_F(AudioClockTest, StopPauseSeekAndClipChange) {
  AudioSource& source = MakeSource(2.0f, 1.0f, false);
  source.Play();
  scene.Tick(30);
  source.Pause();
  scene.Tick(30);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 0.5f, 1e-4f);
  // Play changes the cue value even when it resumes from a pause, so a cue read earlier no longer
  // matches.
  const uint32_t cue = source.Cue();
  source.Play();  // resumes
  EXPECT_NE(source.Cue(), cue);
  scene.Tick(30);
  EXPECT_NEAR(source.PlaybackTime(), 1.0f, 1e-4f);

  source.SetPlaybackTime(5.0f);  // clamped to the clip
  EXPECT_EQ(source.PlaybackTime(), 2.0f);
  source.SetPlaybackTime(1.5f);
  // Stop rewinds to zero, unlike Pause above, which kept the position at 0.5.
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.PlaybackTime(), 0.0f);

  source.Play();
  scene.Tick(6);
  // The clip is a plain field, so assigning it does nothing by itself. The source picks up the
  // change during the next tick.
  source.clip = AudioClip::FromSamples("other", std::vector<float>(600), 600, 1);
  scene.Tick();
  EXPECT_FALSE(source.IsPlaying());  // another clip stops and rewinds
  EXPECT_EQ(source.PlaybackTime(), 0.0f);

  source.clip = nullptr;
  source.Play();
  EXPECT_FALSE(source.IsPlaying());  // nothing to play
}

TEST_F(AudioClockTest, DisablingOrDeactivatingStops) {
  AudioSource& a = MakeSource(5.0f, 1.0f, false);
  AudioSource& b = MakeSource(5.0f, 1.0f, false);
  a.Play();
  b.Play();
  scene.Tick(10);
  // Both checks come before another tick, so stopping must happen within these calls and not in
  // the next frame.
  a.SetEnabled(false);
  b.Owner().SetActive(false);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_FALSE(b.IsPlaying());
}

TEST_F(AudioClockTest, MixCarriesStateAndListenerRelativePositions) {
  auto& ear = scene.CreateObject("Camera");
  ear.GetTransform().SetPosition({1, 2, 3});
  ear.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  ear.AddComponent<AudioListener>();
  AudioSource& source = MakeSource(5.0f, 3.0f, true);
  // The volume is above the range on purpose: the voice must carry it limited to 1.0.
  source.volume = 1.5f;
  source.GetTransform().SetPosition({2, 2, 3});  // one unit to the listener's right... in world +X
  source.Play();
  // This source is never played, yet it still gets a voice in the mix, with playing false.
  AudioSource& gone = MakeSource(5.0f, 1.0f, false);
  // Two frames at pitch 3 give 2 / 60 * 3 = 0.1 for the voice time.
  scene.Tick(2);
  ASSERT_EQ(device->last.size(), 2u);
  const AudioVoice& v = device->last[0];
  EXPECT_EQ(v.id, source.InstanceId());
  EXPECT_TRUE(v.playing);
  EXPECT_TRUE(v.loop);
  EXPECT_EQ(v.volume, 1.0f);
  EXPECT_EQ(v.pitch, 3.0f);
  EXPECT_NEAR(v.time, 0.1f, 1e-5f);
  // The listener faces world +X (turned 90 degrees about +Y), so world +X is straight ahead.
  EXPECT_NEAR(v.position.x, 0.0f, 1e-5f);
  // The offset from listener to source is (1, 0, 0) in the world. Undoing the quarter turn about
  // +Y maps it to (0, 0, 1).
  EXPECT_NEAR(v.position.z, 1.0f, 1e-5f);
  EXPECT_FALSE(device->last[1].playing);

  // A destroyed source must be missing from the very next mix, not reported as stopped.
  scene.DestroyNow(&gone.Owner());
  scene.Tick();
  ASSERT_EQ(device->last.size(), 1u);
  EXPECT_EQ(device->last[0].id, source.InstanceId());
}

TEST(AudioDeviceDefault, NullDeviceReceivesAMixEveryFrame) {
  Scene scene;
  scene.GetLog().ClearSinks();
  auto& source = scene.CreateObject("s").AddComponent<AudioSource>();
  source.clip = AudioClip::Tone(440, 1);
  source.Play();
  scene.Tick(5);
  // The cast gives null for a missing service as well as for another device type, so the assertion
  // covers both.
  auto* device = dynamic_cast<NullAudioDevice*>(scene.FindService<AudioDevice>());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->MixCount(), 5);
  EXPECT_NEAR(source.PlaybackTime(), 5.0f / 60.0f, 1e-5f);
}

}  // namespace
}  // namespace dabble::test
