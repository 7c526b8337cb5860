// The synthesised sounds: levels (peaks at most -1 dBFS, loudness near its target), clean
// starts and ends, seamless loops, lengths, and the same bytes on every run. With
// DABBLE_PREVIEW_DIR set, every clip is also written there as a 16-bit WAV to listen to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/audio/game_sounds.h"
#include "game/audio/synth.h"

namespace dabble {
namespace {

// Makes every listed clip and measures it, with one table row per clip giving the allowed length,
// the target loudness and whether it loops. The parameterised tests take a row, call its maker and
// examine the raw samples: one checks level, length and edges, the other compares two separate
// makes. A last test looks at the finished sound packs instead of the single makers. The WAV
// writer serves only the optional preview and has no part in passing or failing.
struct ClipCase {
  const char* name;
  std::function<std::shared_ptr<AudioClip>()> make;
  float minSeconds, maxSeconds;
  float rmsDb;  // target loudness
  bool loop;
};

// The list is built on the first call and then kept, so it is ready whenever the suite's
// registration below asks for it.
const std::vector<ClipCase>& ClipCases() {
  static const std::vector<ClipCase> cases{
      {"Music0", [] { return MakeMusicTrack(0); }, 30.0f, 60.0f, kMusicRmsDb, true},
      {"Music1", [] { return MakeMusicTrack(1); }, 30.0f, 60.0f, kMusicRmsDb, true},
      {"CoinDing0", [] { return MakeCoinDing(0); }, 0.3f, 0.45f, -18.0f, false},
      {"CoinDing1", [] { return MakeCoinDing(1); }, 0.3f, 0.45f, -18.0f, false},
      {"Win0", [] { return MakeWin(0); }, 0.55f, 0.65f, -18.0f, false},
      {"Win1", [] { return MakeWin(1); }, 1.1f, 1.3f, -18.0f, false},
      {"Fail0", [] { return MakeFail(0); }, 0.55f, 0.65f, -18.0f, false},
      {"Fail1", [] { return MakeFail(1); }, 0.35f, 0.45f, -18.0f, false},
      {"Clean", [] { return MakeClean(); }, 0.14f, 0.16f, -18.0f, false},
      {"Wash", [] { return MakeWash(); }, 1.99f, 2.01f, -18.0f, true},
      {"UIClick", [] { return MakeUIClick(); }, 0.019f, 0.021f, kTapRmsDb, false},
      {"Whoosh0", [] { return MakeWhoosh(0); }, 0.3f, 0.6f, -18.0f, false},
      {"Whoosh1", [] { return MakeWhoosh(1); }, 0.3f, 0.6f, -18.0f, false},
      {"Pop0", [] { return MakePop(0); }, 0.05f, 0.2f, -18.0f, false},
      {"Pop1", [] { return MakePop(1); }, 0.05f, 0.2f, -18.0f, false},
  };
  return cases;
}

// Writes the header by hand and copies integers in the machine's own byte order, so it relies on a
// little-endian host, the order WAV uses.
void WriteWav(const std::string& path, const AudioClip& clip) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto& s = clip.Samples();
  const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header make 36, plus the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(clip.Channels()));
  u32(static_cast<uint32_t>(clip.SampleRate()));
  // Bytes per second, then bytes per frame; both follow from two bytes for each channel's sample.
  u32(static_cast<uint32_t>(clip.SampleRate() * clip.Channels() * 2));
  u16(static_cast<uint16_t>(clip.Channels() * 2));
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // Clamping comes before scaling because a value past full scale would not fit 16 bits: 1.2
  // becomes 32767, while 0.5 becomes 16384.
  for (const float v : s)
    u16(static_cast<uint16_t>(
        static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 32767.0f))));
}

class GameSoundsTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(GameSoundsTest, MeetsItsLevelsAndLengthAndStartsAndEndsCleanly) {
  const ClipCase& c = GetParam();
  const auto clip = c.make();
  ASSERT_TRUE(clip);
  const std::vector<float>& s = clip->Samples();
  const float peakDb = synth::Decibels(synth::Peak(s));
  const float rmsDb = synth::Decibels(synth::Rms(s));
  std::printf("%-10s %6.3f s  peak %6.2f dBFS  rms %6.2f dBFS\n", c.name, clip->Length(), peakDb,
              rmsDb);
  EXPECT_LE(peakDb, -1.0f);
  // A target of -18 accepts roughly -19.5 to -16.5 dB.
  EXPECT_NEAR(rmsDb, c.rmsDb, 1.5f);
  EXPECT_GE(clip->Length(), c.minSeconds);
  EXPECT_LE(clip->Length(), c.maxSeconds);
  // The largest step between neighbouring samples inside the clip.
  float step = 0.0f;
  for (size_t i = 1; i < s.size(); ++i) step = std::fmax(step, std::fabs(s[i] - s[i - 1]));
  if (c.loop) {
    // Joining end to start is no bigger a step than the clip makes anywhere itself.
    EXPECT_LE(std::fabs(s.front() - s.back()), step);
  } else {
    // A one-shot sound that began or stopped away from zero would click.
    EXPECT_LT(std::fabs(s.front()), 1e-3f);
    EXPECT_LT(std::fabs(s.back()), 1e-3f);
  }
  // The checks above don't end the test, so a clip that misses its level is still written and can
  // be heard. The folder must exist already, since opening a file does not create it.
  if (const char* dir = std::getenv("DABBLE_PREVIEW_DIR")) {
    WriteWav(std::string(dir) + "/sound_" + c.name + ".wav", *clip);
  }
}

// Samples are compared exactly, with no tolerance, so any noise in a sound has to come from a
// repeatable sequence.
TEST_P(GameSoundsTest, GivesTheSameSamplesEachTime) {
  const auto a = GetParam().make();
  const auto b = GetParam().make();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Samples(), b->Samples());
}

INSTANTIATE_TEST_SUITE_P(Clips, GameSoundsTest, ::testing::ValuesIn(ClipCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Extra packs are allowed; each key listed needs at least one sound, and each of its options a
// clip.
TEST(GameSoundPacksTest, HoldsEveryKeyTheGamePlays) {
  const auto packs = MakeGameSoundPacks();
  for (const char* key :
       {"Music", "CoinDing", "Win", "Fail", "Clean", "Wash", "UIClick", "Whoosh", "Pop"}) {
    SCOPED_TRACE(key);
    const auto it =
        std::find_if(packs.begin(), packs.end(), [&](const SoundPack& p) { return p.key == key; });
    ASSERT_NE(it, packs.end());
    ASSERT_FALSE(it->sounds.empty());
    for (const SoundOption& option : it->sounds) EXPECT_TRUE(option.clip);
  }
}

}  // namespace
}  // namespace dabble
