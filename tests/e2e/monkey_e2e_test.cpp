// The shipped game under random input: 10,000 frames of taps, drags, several fingers, presses
// outside the screen, every key and window resizes (`--monkey-frames`), through the app shell on
// the null render device; then the player bot plays on from wherever the game was left and must
// finish the level it is in. scripts/monkey runs 100,000 frames the same way.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/e2e/autoplay_run.h"

namespace dabble::e2e {
namespace {

constexpr int64_t kMonkeyFrames = 10000;

AutoplayRun PlayAfterMonkey(const std::filesystem::path& store, uint64_t seed) {
  AutoplaySettings settings;
  settings.seed = seed;
  settings.monkeyFrames = kMonkeyFrames;
  return PlayGame(store, settings);
}

// The figure before `what` in the monkey's summary line ("... 12 drag(s) ..."), or -1.
int64_t Count(const std::string& line, const std::string& what) {
  std::smatch m;
  if (!std::regex_search(line, m, std::regex("(\\d+) " + what))) return -1;
  return std::stoll(m[1]);
}

TEST(MonkeyE2E, AfterTenThousandFramesOfRandomInputTheBotFinishesTheLevel) {
  const AutoplayRun run = PlayAfterMonkey(FreshFolder("monkey") / "store.db", 7);
  ASSERT_FALSE(run.report.is_discarded()) << "no report";
  EXPECT_EQ(run.exitCode, 0) << run.Errors();
  EXPECT_EQ(run.Errors(), "");

  std::string summary, botEnd;
  for (const auto& line : run.report["log"]) {
    const std::string text = line["text"];
    if (text.rfind("monkey: ", 0) == 0) summary = text;
    if (text.rfind("autoplay: played ", 0) == 0) botEnd = text;
  }
  ASSERT_NE(summary, "") << "the monkey never finished";
  EXPECT_EQ(Count(summary, "frame\\(s\\)"), kMonkeyFrames) << summary;
  // Every kind of input came, every key among them.
  for (const char* what : {"tap\\(s\\)", "on buttons", "drag\\(s\\)", "multi-finger",
                           "off-screen event\\(s\\)", "resize\\(s\\)"}) {
    EXPECT_GT(Count(summary, what), 0) << what << " in " << summary;
  }
  EXPECT_GE(Count(summary, "key\\(s\\)"), 128) << summary;

  // The bot, not the frame limit, ended the run: it finished the level it found.
  EXPECT_EQ(botEnd.rfind("autoplay: played 1 level(s)", 0), 0u) << botEnd;
  EXPECT_LT(run.report["frames"].get<int64_t>(), kMonkeyFrames + 2 * 60 * 120);
  const float monkeyEnd = static_cast<float>(kMonkeyFrames) / 60.0f;
  bool finished = false;
  for (const auto& level : run.report["levels"]) {
    if (level["endAt"].is_number() && level["endAt"].get<float>() >= monkeyEnd &&
        (level["outcome"] == "win" || level["outcome"] == "fail")) {
      finished = true;
    }
  }
  EXPECT_TRUE(finished) << run.report["levels"].dump();
}

}  // namespace
}  // namespace dabble::e2e
