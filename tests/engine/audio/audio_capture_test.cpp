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
  const double w = 2.0 * std::numbers::pi * frequency / rate;
  double s1 = 0, s2 = 0;
  for (size_t i = begin; i < end; ++i) {
    const double s = clip.Samples()[i * clip.Channels()] + 2.0 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
  return 2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(end - begin);
}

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
    if (frame == 30) source.Play();
    trace.emplace_back(source.IsPlaying(), source.PlaybackTime());
  }
  return trace;
}

TEST(AudioCapture, ToneIsInTheWavAtItsGameTime) {
  const std::string path = TempPath("tone_capture.wav");
  std::filesystem::remove(path);
  std::string error;
  auto device = OpenAlDevice::OpenCapture(path, 44100, &error);
  if (!device) GTEST_SKIP() << "OpenAL loopback rendering unavailable here: " << error;
  RunToneScene(std::move(device));

  auto wav = AudioClip::Load(path, &error);
  ASSERT_NE(wav, nullptr) << error;
  EXPECT_EQ(wav->SampleRate(), 44100);
  EXPECT_EQ(wav->Channels(), 2);
  EXPECT_NEAR(wav->Length(), 1.5, 1.0 / 44100);  // exactly the game time run

  EXPECT_LT(Peak(*wav, 0.0, 0.5), 1e-3);  // silent before the start
  const double tone = ToneAmplitude(*wav, 440.0, 0.55, 0.95);
  EXPECT_GT(tone, 0.1);
  EXPECT_LT(ToneAmplitude(*wav, 660.0, 0.55, 0.95), tone * 0.05);
  EXPECT_LT(ToneAmplitude(*wav, 220.0, 0.55, 0.95), tone * 0.05);
  EXPECT_LT(Peak(*wav, 1.02, 1.5), 1e-3);  // and after its end
  std::filesystem::remove(path);
}

TEST(AudioCapture, ClocksMatchTheNullDevice) {
  const std::string path = TempPath("clock_capture.wav");
  auto device = OpenAlDevice::OpenCapture(path, 22050);
  if (!device) GTEST_SKIP() << "OpenAL loopback rendering unavailable here";
  const auto withSound = RunToneScene(std::move(device));
  const auto silent = RunToneScene(std::make_unique<NullAudioDevice>());
  EXPECT_EQ(withSound, silent);
  EXPECT_TRUE(silent[30].first);
  EXPECT_FALSE(silent[60].first);  // ended after its 0.5 s
  std::filesystem::remove(path);
}

TEST(AudioCapture, UnopenableCaptureFallsBackToNullWithOneLine) {
  Log log;
  log.ClearSinks();
  auto device = OpenAudioDevice(log, {.capturePath = "/nonexistent-dir/x/capture.wav"});
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Name(), "null");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("capture.wav"), std::string::npos);
}

}  // namespace
}  // namespace dabble::test
