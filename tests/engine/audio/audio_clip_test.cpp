/*
 * Checks how clips are made from raw samples, from a generated tone and from a WAV file written
 * here byte by byte. Samples are interleaved floats, and length is frames divided by rate. Bad
 * input yields a null clip, with the path in the error text when a file cannot be loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"

namespace dabble::test {
namespace {

TEST(AudioClip, FromSamplesChecksItsShape) {
  struct Case {
    size_t samples;
    int rate, channels;
    bool valid;
  };
  // Refused are 101 samples that do not split into two channels, a zero rate, three channels and
  // an empty clip.
  const Case cases[] = {{100, 100, 1, true}, {100, 50, 2, true},   {101, 100, 2, false},
                        {100, 0, 1, false},  {100, 100, 3, false}, {0, 100, 1, true}};
  for (const Case& c : cases) {
    auto clip = AudioClip::FromSamples("c", std::vector<float>(c.samples), c.rate, c.channels);
    EXPECT_EQ(clip != nullptr, c.valid) << c.samples << " " << c.rate << " " << c.channels;
    if (clip) {
      // Channels divide first: 100 samples in stereo are 50 frames, 1 s at 50 Hz.
      EXPECT_EQ(clip->Length(), c.samples / c.channels / static_cast<float>(c.rate));
    }
  }
}

TEST(AudioClip, ToneHasItsFrequencyAmplitudeAndQuietEnds) {
  auto clip = AudioClip::Tone(1000.0f, 0.25f, 0.5f, 8000);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->FrameCount(), 2000u);
  EXPECT_EQ(clip->Length(), 0.25f);
  float peak = 0;
  for (float s : clip->Samples()) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 0.5f, 1e-3f);
  EXPECT_EQ(clip->Samples().front(), 0.0f);
  // Without the fade the last sample, 1999, would be seventh in its period of 8, at about -0.35.
  EXPECT_LT(std::fabs(clip->Samples().back()), 1e-3f);
  // 8 samples a period: two samples past the fade, sample 42 is a crest (1000 Hz at 8 kHz).
  EXPECT_NEAR(clip->Samples()[42], 0.5f, 1e-4f);
}

// WAV fields are little-endian and these helpers write the host's byte order, so the test relies
// on a little-endian machine.
void Put32(std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); }

TEST(AudioClip, LoadsAWavFileAndReportsUnreadableOnes) {
  const auto path = std::filesystem::temp_directory_path() / "dabble_clip_load.wav";
  {
    const int16_t frames[][2] = {{0, 16384}, {-32768, 32767}, {8192, -8192}};
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 36 bytes of headers plus 12 of samples.
    Put32(out, 36 + sizeof(frames));
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 2);  // stereo
    Put32(out, 22050);
    // Bytes per second: a frame is two channels of 2 bytes, the 4 written next as block size.
    Put32(out, 22050 * 4);
    Put16(out, 4);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, sizeof(frames));
    out.write(reinterpret_cast<const char*>(frames), sizeof(frames));
  }
  std::string error;
  auto clip = AudioClip::Load(path.string(), &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 22050);
  ASSERT_EQ(clip->FrameCount(), 3u);
  // 16-bit values are divided by 32768: index 1 is the first frame's right channel, 16384 / 32768
  // = 0.5, and index 5 the last frame's, -8192 / 32768 = -0.25.
  EXPECT_EQ(clip->Samples()[1], 0.5f);
  EXPECT_EQ(clip->Samples()[2], -1.0f);
  EXPECT_EQ(clip->Samples()[5], -0.25f);
  std::filesystem::remove(path);

  EXPECT_EQ(AudioClip::Load("/nonexistent/sound.wav", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/sound.wav"), std::string::npos);
}

}  // namespace
}  // namespace dabble::test
