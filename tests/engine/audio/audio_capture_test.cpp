/*
 * Renders short scenes through the OpenAL capture device into a temporary WAV, loads that file
 * back as a clip and measures it by tone strength and peak level. A tick advances game time by
 * 1/60 s, so a tick count fixes where a sound must lie in the file. The WAV is read only after the
 * scene that took over the device has been destroyed. Playback clocks are also compared with those
 * of the null device, and the last tests cover the choice between the two. Capture tests skip
 * where loopback rendering cannot be opened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/open_al_device.h"
#include "engine/core/scene.h"

namespace dabble::test {
namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("dabble_" + name)).string();
}

// Amplitude of the `frequency` component of channel 0 over [from, to) seconds (Goertzel).
double ToneAmplitude(const AudioClip& clip, double frequency, double from, double to) {
  const int rate = clip.SampleRate();
  const auto begin = static_cast<size_t>(from * rate);
  const auto end = std::min(clip.FrameCount(), static_cast<size_t>(to * rate));
  // Phase step per frame in radians, about 0.0627 for 440 Hz at 44,100 Hz.
  const double w = 2.0 * std::numbers::pi * frequency / rate;
  double s1 = 0, s2 = 0;
  for (size_t i = begin; i < end; ++i) {
    // Samples are interleaved, so stepping by the channel count stays on channel 0.
    const double s = clip.Samples()[i * clip.Channels()] + 2.0 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
  // A sine of amplitude A over N frames has magnitude A * N / 2, so 2 / N gives A back. The clamp
  // keeps a rounding error below zero out of the root. The window must hold at least one frame, as
  // its length is the divisor.
  return 2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(end - begin);
}

// Largest absolute sample over all channels. Seconds become whole frames before the channel count
// is applied, so the scan starts on a frame boundary; an empty window gives 0.
double Peak(const AudioClip& clip, double from, double to) {
  double peak = 0;
  const size_t end = std::min(clip.Samples().size(),
                              static_cast<size_t>(to * clip.SampleRate()) * clip.Channels());
  for (size_t i = static_cast<size_t>(from * clip.SampleRate()) * clip.Channels(); i < end; ++i) {
    peak = std::max(peak, static_cast<double>(std::fabs(clip.Samples()[i])));
  }
  return peak;
}

// Plays a 440 Hz tone of 0.5 s from game time 0.5 s and runs to 1.5 s; returns, per frame,
// the source's playing flag and position.
std::vector<std::pair<bool, float>> RunToneScene(std::unique_ptr<AudioDevice> device) {
  Scene scene;
  scene.GetLog().ClearSinks();
  scene.SetService<AudioDevice>(std::move(device));
  scene.CreateObject("Camera").AddComponent<AudioListener>();
  auto& source = scene.CreateObject("Tone").AddComponent<AudioSource>();
  source.clip = AudioClip::Tone(440.0f, 0.5f, 0.5f);
  std::vector<std::pair<bool, float>> trace;
  for (int frame = 1; frame <= 90; ++frame) {
    scene.Tick();
    // Play comes after the 30th tick, so the sound starts at 30 / 60 = 0.5 s and first advances in
    // frame 31. The trace entry for a frame has index frame - 1.
    if (frame == 30) source.Play();
    trace.emplace_back(source.IsPlaying(), source.PlaybackTime());
  }
  return trace;
}

TEST(AudioCapture, ToneIsInTheWavAtItsGameTime) {
  const std::string path = TempPath("tone_capture.wav");
  // A file left by an earlier run must not stand in for this capture.
  std::filesystem::remove(path);
  std::string error;
  auto device = OpenAlDevice::OpenCapture(path, 44100, &error);
  if (!device) GTEST_SKIP() << "OpenAL loopback rendering unavailable here: " << error;
  RunToneScene(std::move(device));

  auto wav = AudioClip::Load(path, &error);
  ASSERT_NE(wav, nullptr) << error;
  EXPECT_EQ(wav->SampleRate(), 44100);
  EXPECT_EQ(wav->Channels(), 2);
  // 90 ticks make 1.5 s, or 66,150 frames; one frame of difference is tolerated.
  EXPECT_NEAR(wav->Length(), 1.5, 1.0 / 44100);  // exactly the game time run

  EXPECT_LT(Peak(*wav, 0.0, 0.5), 1e-3);  // silent before the start
  // The tone lasts from 0.5 to 1.0 s; measuring 0.05 s inside both ends keeps its edges out. The
  // 0.4 s window holds whole cycles of 440, 660 and 220 Hz, so one hardly leaks into another.
  const double tone = ToneAmplitude(*wav, 440.0, 0.55, 0.95);
  EXPECT_GT(tone, 0.1);
  EXPECT_LT(ToneAmplitude(*wav, 660.0, 0.55, 0.95), tone * 0.05);
  EXPECT_LT(ToneAmplitude(*wav, 220.0, 0.55, 0.95), tone * 0.05);
  EXPECT_LT(Peak(*wav, 1.02, 1.5), 1e-3);  // and after its end
  std::filesystem::remove(path);
}

TEST(AudioCapture, PlaybackStartsAtTheSourcePosition) {
  const std::string path = TempPath("seek_capture.wav");
  std::string error;
  auto device = OpenAlDevice::OpenCapture(path, 44100, &error);
  if (!device) GTEST_SKIP() << "OpenAL loopback rendering unavailable here: " << error;
  {
    // The inner block ends the scene, and the device with it, before the WAV is loaded.
    Scene scene;
    scene.GetLog().ClearSinks();
    scene.SetService<AudioDevice>(std::move(device));
    // 0.5 s at 440 Hz, then 0.5 s at 880 Hz.
    auto low = AudioClip::Tone(440.0f, 0.5f);
    auto high = AudioClip::Tone(880.0f, 0.5f);
    std::vector<float> samples = low->Samples();
    samples.insert(samples.end(), high->Samples().begin(), high->Samples().end());
    auto& source = scene.CreateObject("Two tones").AddComponent<AudioSource>();
    source.clip = AudioClip::FromSamples("two tones", std::move(samples), 44100, 1);
    // The position is set before Play, which must keep it: a rewind to 0 would put 440 Hz in the
    // file.
    source.SetPlaybackTime(0.5f);
    source.Play();
    // 30 ticks are 0.5 s, just the 880 Hz half.
    scene.Tick(30);
  }
  auto wav = AudioClip::Load(path, &error);
  ASSERT_NE(wav, nullptr) << error;
  const double high = ToneAmplitude(*wav, 880.0, 0.05, 0.45);
  EXPECT_GT(high, 0.1);
  EXPECT_LT(ToneAmplitude(*wav, 440.0, 0.05, 0.45), high * 0.05);
  std::filesystem::remove(path);
}

TEST(AudioCapture, ClocksMatchTheNullDevice) {
  const std::string path = TempPath("clock_capture.wav");
  auto device = OpenAlDevice::OpenCapture(path, 22050);
  if (!device) GTEST_SKIP() << "OpenAL loopback rendering unavailable here";
  const auto withSound = RunToneScene(std::move(device));
  const auto silent = RunToneScene(std::make_unique<NullAudioDevice>());
  // The floats are compared exactly: neither the device nor its 22,050 Hz output rate may
  // influence the clock.
  EXPECT_EQ(withSound, silent);
  // Index 30 is frame 31, the first tick after Play. Index 60 is frame 61, 31 / 60 = 0.517 s into
  // the 0.5 s clip.
  EXPECT_TRUE(silent[30].first);
  EXPECT_FALSE(silent[60].first);  // ended after its 0.5 s
  std::filesystem::remove(path);
}

TEST(AudioCapture, MoreSourcesThanOpenAlHoldStillRunTheirClocks) {
  const std::string path = TempPath("crowd_capture.wav");
  auto device = OpenAlDevice::OpenCapture(path, 8000);
  if (!device) GTEST_SKIP() << "OpenAL loopback rendering unavailable here";
  {
    Scene scene;
    scene.GetLog().ClearSinks();
    scene.SetService<AudioDevice>(std::move(device));
    // At amplitude 0.001, even 600 sources in step add up to only 0.6, below full scale.
    auto clip = AudioClip::Tone(440.0f, 0.2f, 0.001f, 8000);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 600; ++i) {
      auto& source = scene.CreateObject("Crowd").AddComponent<AudioSource>();
      source.clip = clip;
      source.Play();
      sources.push_back(&source);
    }
    scene.Tick(6);
    for (AudioSource* s : sources) EXPECT_NEAR(s->PlaybackTime(), 0.1f, 1e-5f);
    // 18 ticks in all are 0.3 s, past the 0.2 s clip, so sources without a voice must end too.
    scene.Tick(12);
    for (AudioSource* s : sources) EXPECT_FALSE(s->IsPlaying());
  }
  auto wav = AudioClip::Load(path);
  ASSERT_NE(wav, nullptr);
  // At 0.001 each, 0.01 takes more than one source to reach: a good part of the crowd was heard.
  EXPECT_GT(ToneAmplitude(*wav, 440.0, 0.02, 0.18), 0.01);
  std::filesystem::remove(path);
}

TEST(AudioCapture, UnopenableCaptureFallsBackToNullWithOneLine) {
  Scene scene;
  scene.GetLog().ClearSinks();
  AudioDevice& device =
      InstallAudioDevice(scene, {.capturePath = "/nonexistent-dir/x/capture.wav"});
  EXPECT_EQ(device.Name(), "null");
  // The returned reference is the device registered as the scene's service.
  EXPECT_EQ(scene.FindService<AudioDevice>(), &device);
  ASSERT_EQ(scene.GetLog().Lines().size(), 1u);
  EXPECT_NE(scene.GetLog().Lines()[0].text.find("capture.wav"), std::string::npos);
  // Clocks run on the null device as on any other.
  auto& source = scene.CreateObject("Tone").AddComponent<AudioSource>();
  source.clip = AudioClip::Tone(440.0f, 0.1f);
  source.Play();
  scene.Tick(6);
  EXPECT_TRUE(source.IsPlaying());  // 6 / 60 s falls a hair short of the clip's 0.1 s
  scene.Tick();
  EXPECT_FALSE(source.IsPlaying());
  // Playing on the fallback adds no further log lines.
  EXPECT_EQ(scene.GetLog().Lines().size(), 1u);
}

TEST(AudioCapture, OutputDeviceOpensOrFallsBackToNull) {
  Scene scene;
  scene.GetLog().ClearSinks();
  AudioDevice& device = InstallAudioDevice(scene);
  // Which one depends on the machine; either way at most one line, and only for the fallback.
  if (device.Name() == "null") {
    EXPECT_EQ(scene.GetLog().Lines().size(), 1u);
  } else {
    // rfind from position 0 tests for a prefix; the rest of the name varies by machine.
    EXPECT_EQ(device.Name().rfind("OpenAL: ", 0), 0u);
    EXPECT_TRUE(scene.GetLog().Lines().empty());
  }
}

}  // namespace
}  // namespace dabble::test
