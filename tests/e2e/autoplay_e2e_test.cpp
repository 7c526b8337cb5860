// The shipped game played by the player bot from a fresh store, headless on the null render
// device with a fixed clock step: the level loop and its persistence, how long each level lasts
// and how it ends, the log lines, where the paint falls, the win sequence's timing, the
// tutorial, the balance, skipping, and the same run for the same seed. One level is also played
// through the app itself on the GLES device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/texture_2d.h"
#include "game/frame/character.h"
#include "game/frame/gallery.h"
#include "game/painting/paint_canvas.h"
#include "tests/e2e/autoplay_run.h"

namespace dabble::e2e {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Every authored level and then this many more, picked at random; at least this many in all.
constexpr int kRandomLevels = 3;
constexpr int kLongRunLevels = 30;
// How long a level lasts as the bot plays it, in seconds of game time (a person takes longer).
constexpr float kShortestLevel = 20.0f;
constexpr float kLongestLevel = 90.0f;

std::string Line(const char* what, int number) {
  return std::string("GL Level ") + what + " " + std::to_string(number);
}

// One long run from a fresh store, and the checks made on it (one run for all of them: each
// test of this program runs in a process of its own).
struct LongRun {
  AutoplayRun run;
  int played = 0;
  std::filesystem::path store;

  const nlohmann::json& Levels() const { return run.report["levels"]; }
  void LevelsPlayInOrderThenAtRandomNeverTheOneJustPlayed() const;
  void EveryLevelLastsItsTimeAndEndsAsAuthored() const;
  void TheLogNamesEveryLevelsStartAndCompletionInOrder() const;
  void PaintFallsOnlyInsideTheStencils() const;
  void TheBubbleComesHalfASecondPlusPercentTimesSpeedAfterTheWinPanelShows() const;
  void EveryWinAwardsItsLevelsCoinsAndTheBalanceAddsUp() const;
  void TheVisibleLabelsAndUIStatesAreReported() const;
  void ANewRunResumesAtTheStoredLevelAndShowsNoTutorial() const;
};

void LongRun::LevelsPlayInOrderThenAtRandomNeverTheOneJustPlayed() const {
  const int authored = static_cast<int>(run.authoredLevels);
  ASSERT_GT(authored, 0);
  EXPECT_EQ(run.authoredLevels, AuthoredLevels());
  ASSERT_EQ(Levels().size(), static_cast<size_t>(played));
  for (int i = 0; i < played; ++i) {
    SCOPED_TRACE(i);
    const auto& level = Levels()[i];
    EXPECT_EQ(level["number"], i + 1);
    const int index = level["index"];
    EXPECT_GE(index, 0);
    EXPECT_LT(index, authored);
    if (i < authored) {
      EXPECT_EQ(index, i);
    } else if (authored > 1) {
      EXPECT_NE(index, Levels()[i - 1]["index"].get<int>());
    }
    EXPECT_TRUE(level["outcome"] == "win" || level["outcome"] == "fail") << level["outcome"];
    for (const auto& step : level["steps"]) {
      EXPECT_FALSE(step["endAt"].is_null()) << step["name"];
    }
  }
  EXPECT_EQ(run.report["store"]["CurrentLevelCount"], played);
}

// The bot completes every step, so each level's last step ends with progress and its step
// machine reports a win; the win panel then presents it won or stamped, as the level says.
void LongRun::EveryLevelLastsItsTimeAndEndsAsAuthored() const {
  ASSERT_EQ(run.authoredWins.size(), run.authoredLevels);
  for (const auto& level : Levels()) {
    SCOPED_TRACE(level["template"].get<std::string>() + " as level " +
                 std::to_string(level["number"].get<int>()));
    ASSERT_FALSE(level["endAt"].is_null());
    const float seconds = level["endAt"].get<float>() - level["startAt"].get<float>();
    EXPECT_GE(seconds, kShortestLevel);
    EXPECT_LE(seconds, kLongestLevel);
    EXPECT_EQ(level["outcome"], "win");
    EXPECT_EQ(level["presentedAsWin"].get<bool>(),
              run.authoredWins.at(level["index"].get<size_t>()));
  }
}

void LongRun::TheLogNamesEveryLevelsStartAndCompletionInOrder() const {
  const std::vector<std::string> lines = run.LevelLines();
  size_t at = 0;
  for (int n = 1; n <= played; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(at, lines.size());
    EXPECT_EQ(lines[at++], Line("Start", n));
    // A level restarted is logged as failed, and starts again.
    while (at < lines.size() && lines[at] == Line("Fail", n)) {
      ++at;
      ASSERT_LT(at, lines.size());
      EXPECT_EQ(lines[at++], Line("Start", n));
    }
    ASSERT_LT(at, lines.size());
    EXPECT_EQ(lines[at++], Line("Complete", n));
  }
  EXPECT_EQ(at, lines.size());
}

void LongRun::PaintFallsOnlyInsideTheStencils() const {
  int paintSteps = 0;
  for (const auto& level : Levels()) {
    for (const auto& step : level["steps"]) {
      if (step["painted"].is_null()) continue;
      SCOPED_TRACE(level["template"].get<std::string>() + " / " + step["name"].get<std::string>());
      ++paintSteps;
      EXPECT_EQ(step["painted"]["outside"], 0);
      if (!step["restarted"].get<bool>()) {
        EXPECT_GT(step["painted"]["inside"].get<int>(), 0);
      }
    }
  }
  EXPECT_GT(paintSteps, 0);
}

void LongRun::TheBubbleComesHalfASecondPlusPercentTimesSpeedAfterTheWinPanelShows() const {
  for (const auto& level : Levels()) {
    SCOPED_TRACE(level["number"].get<int>());
    ASSERT_FALSE(level["winShownAt"].is_null());
    ASSERT_FALSE(level["bubbleAt"].is_null());
    const float expected =
        0.5f + level["targetPercent"].get<float>() * level["barSpeed"].get<float>();
    const float measured = level["bubbleAt"].get<float>() - level["winShownAt"].get<float>();
    // Two waits in a row (to the bar, then to the bubble), each ending at the first frame that
    // starts after it: up to a frame late each.
    EXPECT_GE(measured, expected - 1e-3f);
    EXPECT_LE(measured, expected + 2 * kFrame + 1e-3f);
  }
}

void LongRun::EveryWinAwardsItsLevelsCoinsAndTheBalanceAddsUp() const {
  ASSERT_EQ(run.authoredAwards.size(), run.authoredLevels);
  uint64_t awarded = 0;
  uint64_t spent = 0;
  for (const auto& level : Levels()) {
    SCOPED_TRACE(level["template"].get<std::string>());
    const uint64_t expected = run.authoredAwards.at(level["index"].get<size_t>());
    EXPECT_GT(expected, 0u);
    EXPECT_EQ(level["coinsAwarded"].get<uint64_t>(), expected);
    awarded += level["coinsAwarded"].get<uint64_t>();
    spent += level["coinsSpent"].get<uint64_t>();
  }
  const uint64_t balance = run.startMoney + awarded - spent;
  EXPECT_EQ(run.report["balance"], balance);
  EXPECT_EQ(run.report["store"]["Money"], std::to_string(balance));
}

void LongRun::TheVisibleLabelsAndUIStatesAreReported() const {
  const auto& states = run.report["uiStates"];
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states[0]["state"], "Start");
  int wins = 0;
  for (size_t i = 1; i < states.size(); ++i) {
    EXPECT_GE(states[i]["at"].get<float>(), states[i - 1]["at"].get<float>());
    wins += states[i]["state"] == "Win";
  }
  EXPECT_EQ(wins, played);
  EXPECT_EQ(states.back()["state"], "Start");  // the bot stopped at the next start panel
  EXPECT_TRUE(run.report["labels"].is_array());
  EXPECT_FALSE(run.report["labels"].empty());
}

void LongRun::ANewRunResumesAtTheStoredLevelAndShowsNoTutorial() const {
  int tutorials = 0;
  for (const auto& level : Levels()) tutorials += level["tutorial"].get<bool>();
  EXPECT_EQ(tutorials, 1);  // the first launch shows it on its target level
  const AutoplayRun again = PlayGame(store, {1, 2, {}});
  ASSERT_EQ(again.exitCode, 0) << again.Errors();
  ASSERT_EQ(again.report["levels"].size(), 1u);
  const auto& level = again.report["levels"][0];
  EXPECT_EQ(level["number"], played + 1);
  EXPECT_FALSE(level["tutorial"].get<bool>());
  // Every level completed, a relaunch draws at random: never the manager's authored index (0
  // in the shipped scene), while the level the last run played may come again.
  if (run.authoredLevels > 1) {
    EXPECT_NE(level["index"], 0);
  }
  const auto lines = again.LevelLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), Line("Start", played + 1));
  EXPECT_EQ(again.report["store"]["CurrentLevelCount"], played + 1);
}

TEST(AutoplayE2E, EveryLevelInOrderAndMoreFromAFreshStore) {
  LongRun r;
  r.played = std::max(kLongRunLevels, static_cast<int>(AuthoredLevels()) + kRandomLevels);
  r.store = FreshFolder("long_run") / "store.db";
  r.run = PlayGame(r.store, {r.played, 1, {}});
  ASSERT_EQ(r.run.exitCode, 0) << r.run.Errors();
  ASSERT_FALSE(r.run.report.is_discarded());
  const struct {
    const char* name;
    void (LongRun::*check)() const;
  } checks[] = {
      {"LevelsPlayInOrderThenAtRandomNeverTheOneJustPlayed",
       &LongRun::LevelsPlayInOrderThenAtRandomNeverTheOneJustPlayed},
      {"EveryLevelLastsItsTimeAndEndsAsAuthored",
       &LongRun::EveryLevelLastsItsTimeAndEndsAsAuthored},
      {"TheLogNamesEveryLevelsStartAndCompletionInOrder",
       &LongRun::TheLogNamesEveryLevelsStartAndCompletionInOrder},
      {"PaintFallsOnlyInsideTheStencils", &LongRun::PaintFallsOnlyInsideTheStencils},
      {"TheBubbleComesHalfASecondPlusPercentTimesSpeedAfterTheWinPanelShows",
       &LongRun::TheBubbleComesHalfASecondPlusPercentTimesSpeedAfterTheWinPanelShows},
      {"EveryWinAwardsItsLevelsCoinsAndTheBalanceAddsUp",
       &LongRun::EveryWinAwardsItsLevelsCoinsAndTheBalanceAddsUp},
      {"TheVisibleLabelsAndUIStatesAreReported", &LongRun::TheVisibleLabelsAndUIStatesAreReported},
      {"ANewRunResumesAtTheStoredLevelAndShowsNoTutorial",
       &LongRun::ANewRunResumesAtTheStoredLevelAndShowsNoTutorial},
  };
  for (const auto& c : checks) {
    SCOPED_TRACE(c.name);
    (r.*c.check)();
  }
}

TEST(AutoplayE2E, SkipOnTheStartPanelMovesOnOneLevelPerPress) {
  const int skips = 3;
  const AutoplayRun run =
      PlayGame(FreshFolder("skip") / "store.db", {1, 1, [](PlayerBot& bot) { bot.skips = skips; }});
  ASSERT_EQ(run.exitCode, 0) << run.Errors();
  ASSERT_EQ(run.report["levels"].size(), 1u);
  const auto& level = run.report["levels"][0];
  EXPECT_EQ(level["number"], skips + 1);
  if (run.authoredLevels > static_cast<size_t>(skips)) {
    EXPECT_EQ(level["index"], skips);
  }
  std::vector<std::string> expected;
  for (int n = 1; n <= skips; ++n) expected.push_back(Line("Complete", n));
  expected.push_back(Line("Start", skips + 1));
  expected.push_back(Line("Complete", skips + 1));
  EXPECT_EQ(run.LevelLines(), expected);
  EXPECT_EQ(run.report["store"]["CurrentLevelCount"], skips + 1);
  // The skipped levels award nothing; the one played awards its own coins.
  EXPECT_EQ(run.report["balance"], run.startMoney + run.authoredAwards.at(level["index"]));
}

// Twenty levels from a fresh store, then a relaunch: every win awards its level's coins, the bot
// unlocks a bonus brush and the balance adds up; the unlock is kept; the gallery holds each
// level's painting, newest first. The null device draws nothing, so there each picture is the
// canvas as it stood at the win (the drawn picture is checked on the GLES device below).
TEST(AutoplayE2E, TwentyLevelsEarnUnlockAndFillTheGallery) {
  constexpr int kLevels = 20;
  const std::filesystem::path store = FreshFolder("twenty") / "store.db";
  std::vector<std::vector<Rgba32>> atWin;  // each win's canvas as a gallery picture
  AutoplaySettings settings{kLevels, 1, {}};
  settings.setup = [&atWin](Scene& scene) {
    LevelManager::Default()->OnLevelLoaded.Add([&atWin](LevelMaster* level) {
      if (!level) return;
      level->OnChangeState.Add(level, [&atWin, level](LevelState, LevelState next) {
        const Texture2D* canvas = level->Character()->PaintCanvas()->Canvas().get();
        if (next == LevelState::win) {
          atWin.push_back(Gallery::Scale(canvas->Pixels(), canvas->Width(), Gallery::kPictureSize));
        }
      });
    });
    (void)scene;
  };
  const AutoplayRun run = PlayGame(store, settings);
  ASSERT_EQ(run.exitCode, 0) << run.Errors();
  const auto& levels = run.report["levels"];
  ASSERT_EQ(levels.size(), static_cast<size_t>(kLevels));
  ASSERT_EQ(atWin.size(), static_cast<size_t>(kLevels));

  uint64_t awarded = 0, spent = 0, prices = 0;
  for (const auto& level : levels) {
    EXPECT_EQ(level["coinsAwarded"].get<uint64_t>(),
              run.authoredAwards.at(level["index"].get<size_t>()));
    awarded += level["coinsAwarded"].get<uint64_t>();
    spent += level["coinsSpent"].get<uint64_t>();
  }
  const auto& unlocks = run.report["unlocks"];
  ASSERT_FALSE(unlocks.empty());
  for (const auto& u : unlocks) {
    prices += u["price"].get<uint64_t>();
    EXPECT_EQ(run.report["store"][u["key"].get<std::string>()], 1);
  }
  EXPECT_EQ(spent, prices);
  EXPECT_EQ(run.report["balance"], run.startMoney + awarded - spent);

  const Gallery gallery(store.parent_path() / "gallery");
  const auto pictures = gallery.Pictures();
  ASSERT_EQ(pictures.size(), static_cast<size_t>(kLevels));
  for (int i = 0; i < kLevels; ++i) {
    SCOPED_TRACE(i);
    const std::string name = "painting-" + std::to_string(i + 1) + ".png";
    EXPECT_EQ(levels[static_cast<size_t>(i)]["picture"], name);
    const auto& file = pictures[static_cast<size_t>(kLevels - 1 - i)];
    EXPECT_EQ(file.filename(), name);
    std::vector<Rgba32> pixels;
    std::string error;
    ASSERT_TRUE(Gallery::Read(file, pixels, error)) << error;
    EXPECT_TRUE(pixels == atWin[static_cast<size_t>(i)]);
  }

  // The bot looked at the gallery on the way, with paintings in it.
  int visits = 0;
  for (const auto& line : run.report["log"]) {
    const std::string text = line["text"];
    visits +=
        text.starts_with("gallery: opened with ") && !text.starts_with("gallery: opened with 0 ");
  }
  EXPECT_GT(visits, 0);

  // The relaunch: the unlock is still there and nobody pays for it again.
  const AutoplayRun again = PlayGame(store, {1, 2, {}});
  ASSERT_EQ(again.exitCode, 0) << again.Errors();
  for (const auto& u : unlocks) {
    const std::string key = u["key"];
    EXPECT_EQ(again.report["store"][key], 1);
    for (const auto& later : again.report["unlocks"]) EXPECT_NE(later["key"], key);
  }
  EXPECT_EQ(again.report["levels"][0]["coinsSpent"], 0);
  EXPECT_EQ(Gallery(store.parent_path() / "gallery").Pictures().size(),
            static_cast<size_t>(kLevels + 1));
}

// Whether two colours are the same hue and saturation however brightly lit (each scaled by its
// largest channel), for colours bright enough to tell.
bool SameChroma(Rgba32 a, Rgba32 b) {
  const int ma = std::max({a.r, a.g, a.b}), mb = std::max({b.r, b.g, b.b});
  if (ma < 40 || mb < 40) return false;
  const auto near = [&](int x, int y) { return std::abs(x * mb - y * ma) <= ma * mb / 10; };
  return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}

// The colour painted most during a level: the commonest value among the canvas's changed texels.
Rgba32 CommonestPainted(const std::vector<Rgba32>& before, const std::vector<Rgba32>& after) {
  std::map<uint32_t, int> counts;
  for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
    const Rgba32 c = after[i];
    if (!(c == before[i])) ++counts[uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b];
  }
  uint32_t best = 0;
  int most = 0;
  for (const auto& [key, n] : counts) {
    if (n > most) best = key, most = n;
  }
  return {static_cast<uint8_t>(best >> 16), static_cast<uint8_t>(best >> 8),
          static_cast<uint8_t>(best), 255};
}

// The first level on the GLES device (a small screen, to keep the software GPU quick): the
// gallery's picture is the character drawn in 3D, not its flat canvas. The picture's edges are
// the background all round (the whole character is framed, nothing cut off), a good share of it
// is not (the character is there, at a size to see), and the colour the player painted most,
// absent from the canvas the level began with, shows on it however the light falls (the painted
// canvas was drawn, not a stale copy, a fallback texture or the unpainted character).
TEST(AutoplayE2E, TheGalleryPictureOnTheGlesDeviceIsTheCharacterAsPainted) {
  const std::filesystem::path store = FreshFolder("gles_picture") / "store.db";
  std::vector<Rgba32> atStart, atWin;
  AutoplaySettings settings{1, 4, {}};
  settings.gles = true;
  settings.width = 270;
  settings.height = 480;
  settings.setup = [&](Scene&) {
    const auto canvas = [](const LevelMaster* level) {
      return level->Character()->PaintCanvas()->Canvas()->GetPixels32();
    };
    LevelManager::Default()->OnLevelStarted.Add(
        [&, canvas](LevelMaster* level) { atStart = canvas(level); });
    LevelManager::Default()->OnLevelLoaded.Add([&, canvas](LevelMaster* level) {
      if (!level) return;
      level->OnChangeState.Add(level, [&, canvas, level](LevelState, LevelState next) {
        if (next == LevelState::win) atWin = canvas(level);
      });
    });
  };
  const AutoplayRun run = PlayGame(store, settings);
  if (run.exitCode != 0 && run.reportText.empty()) GTEST_SKIP() << "no GLES surface or device";
  ASSERT_EQ(run.exitCode, 0) << run.Errors();
  ASSERT_FALSE(atStart.empty());
  ASSERT_EQ(atWin.size(), atStart.size());

  const auto pictures = Gallery(store.parent_path() / "gallery").Pictures();
  ASSERT_EQ(pictures.size(), 1u);
  std::vector<Rgba32> picture;
  std::string error;
  ASSERT_TRUE(Gallery::Read(pictures.front(), picture, error)) << error;
  constexpr int kSize = Gallery::kPictureSize;
  const Rgba32 background = picture[0];
  const int edge = kSize / 50;
  size_t character = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const Rgba32 p = picture[static_cast<size_t>(y * kSize + x)];
      const bool onEdge = x < edge || y < edge || x >= kSize - edge || y >= kSize - edge;
      if (onEdge) {
        ASSERT_EQ(p, background) << "at " << x << ", " << y;
      } else {
        character += !(p == background);
      }
    }
  }
  EXPECT_GT(character, picture.size() / 6);

  const Rgba32 painted = CommonestPainted(atStart, atWin);
  const auto share = [painted](const std::vector<Rgba32>& pixels) {
    size_t n = 0;
    for (const Rgba32 p : pixels) n += SameChroma(p, painted);
    return static_cast<double>(n) / static_cast<double>(pixels.size());
  };
  ASSERT_LT(share(atStart), 0.001) << "the painted colour was on the canvas before";
  EXPECT_GT(share(picture), 0.01);
}

// The report's text without its "startUp" line, whose times come from the wall clock.
std::string WithoutStartUp(std::string report) {
  const size_t at = report.find("\n  \"startUp\": ");
  if (at != std::string::npos) report.erase(at, report.find('\n', at + 1) - at);
  return report;
}

TEST(AutoplayE2E, TheSameSeedGivesTheSameReport) {
  const AutoplaySettings settings{3, 7, [](PlayerBot& bot) { bot.restartChance = 0.3f; }};
  const AutoplayRun first = PlayGame(FreshFolder("seed_a") / "store.db", settings);
  const AutoplayRun second = PlayGame(FreshFolder("seed_b") / "store.db", settings);
  ASSERT_EQ(first.exitCode, 0) << first.Errors();
  ASSERT_EQ(second.exitCode, 0);
  EXPECT_EQ(first.report["levels"].size(), 3u);
  ASSERT_NE(first.reportText.find("\"startUp\""), std::string::npos);
  EXPECT_EQ(WithoutStartUp(first.reportText), WithoutStartUp(second.reportText));
}

// The app itself, as CI and scripts/autoplay run it, on the real GLES device (offscreen).
TEST(AutoplayE2E, TheAppPlaysOneLevelOnTheGlesDevice) {
  const auto dir = FreshFolder("gles");
  const auto store = dir / "store.db";
  const auto report = dir / "report.json";
  // Quoted for the shell: the paths are the build folder's.
  auto quoted = [](const std::string& path) { return "'" + path + "'"; };
  std::string command = quoted(std::string(DABBLE_BINARY_DIR) + "/dabble");
  command += " --headless --autoplay --autoplay-levels 1 --seed 4 --store ";
  command += quoted(store.string());
  command += " --report ";
  command += quoted(report.string());
  command += " >";
  command += quoted((dir / "output.txt").string());
  command += " 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "see " << (dir / "output.txt");
  std::ifstream in(report);
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(json.is_discarded());
  ASSERT_EQ(json["levels"].size(), 1u);
  EXPECT_EQ(json["levels"][0]["number"], 1);
  EXPECT_EQ(json["store"]["CurrentLevelCount"], 1);
  bool gles = false;
  for (const auto& line : json["log"]) {
    const std::string text = line["text"];
    gles = gles || (text.rfind("render: ", 0) == 0 && text.find("null") == std::string::npos);
  }
  EXPECT_TRUE(gles);
}

}  // namespace
}  // namespace dabble::e2e
