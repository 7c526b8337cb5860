#pragma once
// One run of the shipped game as the app runs it (the shell, the content folder, the content
// checks), played by the player bot on the null render device with a fixed clock step, on a
// store of the caller's. The run's report comes back parsed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/frame/canvas_report.h"
#include "tests/support/game_services.h"
#include "game/registry/component_types.h"
#include "engine/platform/app_options.h"
#include "engine/platform/app_shell.h"
#include "engine/scene/scene_loader.h"
#include "game/autoplay/autoplay_setup.h"
#include "game/audio/sound_holder.h"
#include "game/autoplay/player_bot.h"
#include "game/base/camera_brain.h"
#include "game/base/game_data.h"
#include "game/base/ui_manager.h"
#include "game/economy/money_service.h"
#include "game/frame/content_validation.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/pooling/pool_manager.h"
#include "game/steps/camera_system.h"

namespace dabble::e2e {

inline const std::filesystem::path kGameContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "game";

// A folder of its own for `name` under the build folder, emptied. The process id keeps apart the
// test processes that ctest runs side by side, each of which sets up the same suite.
inline std::filesystem::path FreshFolder(const std::string& name) {
  const auto dir = std::filesystem::path(DABBLE_BINARY_DIR) / "autoplay_e2e" /
                   (name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

struct AutoplayRun {
  int exitCode = -1;
  std::string reportText;
  nlohmann::json report;
  size_t authoredLevels = 0;  // level templates of the content
  uint64_t startMoney = 0;    // the tuning data's
  // Per level template, the coins its win awards: what its authored onLevelWon calls bank.
  std::vector<uint64_t> authoredAwards;
  // Per level template, whether it is authored to end won (false: with the fail stamp).
  std::vector<bool> authoredWins;

  // The error lines of the log (why a bot gave up), one a line.
  std::string Errors() const {
    std::string out;
    if (report.is_discarded()) return "no report";
    for (const auto& line : report["log"]) {
      if (line["level"] == "error") out += line["text"].get<std::string>() + "\n";
    }
    return out;
  }

  // The "GL Level ..." log lines, in order.
  std::vector<std::string> LevelLines() const {
    std::vector<std::string> lines;
    for (const auto& line : report["log"]) {
      const std::string text = line["text"].get<std::string>();
      if (text.rfind("GL Level ", 0) == 0) lines.push_back(text);
    }
    return lines;
  }
};

// The level templates the level manager of the content's scene file lists.
inline size_t AuthoredLevels() {
  std::ifstream in(kGameContent / "scene.json");
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  size_t count = 0;
  std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& node) {
    if (node.is_object()) {
      if (node.value("component", "") == "LevelManager" && node.contains("levels")) {
        count = node["levels"].size();
      }
      for (const auto& [key, value] : node.items()) visit(value);
    } else if (node.is_array()) {
      for (const auto& value : node) visit(value);
    }
  };
  visit(scene);
  return count;
}

struct AutoplaySettings {
  int levels = 1;
  uint64_t seed = 1;
  std::function<void(PlayerBot&)> tune;  // changes to the bot's settings, if any
  int64_t monkeyFrames = 0;              // random input before the bot plays
  int width = 540, height = 960;         // the screen
  bool gles = false;                     // draw on the GLES device (offscreen) instead of null
  std::function<void(Scene&)> setup{};   // more for the scene once it is loaded, if any
  std::filesystem::path content = kGameContent;  // the content folder played
};

// Plays on `store` (created if missing) and writes the report next to it.
inline AutoplayRun PlayGame(const std::filesystem::path& store, const AutoplaySettings& settings) {
  AutoplayRun run;
  ResetGameServices();
  AppOptions options;
  options.headless = true;
  options.nullRender = !settings.gles;
  options.fixedDt = 1.0 / 60.0;
  options.autoplay = true;
  options.autoplayLevels = settings.levels;
  options.seed = settings.seed;
  if (settings.monkeyFrames > 0) options.monkeyFrames = settings.monkeyFrames;
  options.width = settings.width;
  options.height = settings.height;
  options.storePath = store;
  options.reportFile = store.parent_path() / (store.stem().string() + "_report.json");
  options.contentDir = settings.content;
  // Long enough for every level asked for; a stuck bot ends the run itself.
  options.frames = settings.monkeyFrames + static_cast<int64_t>(settings.levels + 2) * 60 * 120;

  const SceneTypes types = ContentSceneTypes();
  SceneLoader loader(types, settings.content);
  loader.LoadAssetFiles();
  run.exitCode = AppShell(options).Run([&](Scene& scene) {
    loader.LoadScene(scene, "scene.json");
    if (!loader.Problems().Empty()) return false;
    RegisterCanvasReport(scene);
    AddAutoplay(scene, options);
    if (SceneObject* root = scene.FindRoot("Autoplay"); root && settings.tune) {
      if (PlayerBot* bot = root->GetComponent<PlayerBot>()) settings.tune(*bot);
    }
    if (settings.setup) settings.setup(scene);
    if (const LevelManager* levels = LevelManager::Default()) {
      run.authoredLevels = levels->levels.size();
      for (const auto& level : levels->levels) {
        uint64_t award = 0;
        for (const AuthoredCall& call :
             level ? level->onLevelWon.calls : std::vector<AuthoredCall>{}) {
          if (call.call == "MoneyService.AddBank") award += call.args.at(0).unsignedInteger;
        }
        run.authoredAwards.push_back(award);
        run.authoredWins.push_back(!level || level->IsWin());
      }
    }
    if (const GameData* data = GameData::Default()) run.startMoney = data->startMoney;
    return !ValidateContent(scene);
  });
  ResetGameServices();
  std::ifstream in(options.reportFile);
  std::stringstream text;
  text << in.rdbuf();
  run.reportText = text.str();
  run.report = nlohmann::json::parse(run.reportText, nullptr, false);
  return run;
}

}  // namespace dabble::e2e
