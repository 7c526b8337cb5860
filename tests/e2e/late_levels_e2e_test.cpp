// The game on a content folder split as the browser gets it (web/tools/split_content.py): the
// first levels' files at start-up, the later levels' files arriving while it plays. The bot
// plays the first levels, waits behind the level-load cover for the next one until its files
// are here, and then plays it as it does with every file there from the start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "game/base/ui_manager.h"
#include "game/base/ui_transition.h"
#include "tests/e2e/autoplay_run.h"

namespace dabble::e2e {
namespace {

// Brings the late files once the view has stayed covered for longer than a level load takes.
class Courier final : public Component {
 public:
  std::function<void()> deliver;
  int coveredFrames = 0;
  bool delivered = false;

 protected:
  void OnFrame() override {
    const UIManager* ui = UIManager::Default();
    const UITransition* transition = ui ? ui->Transition() : nullptr;
    coveredFrames = transition && transition->IsRunning() ? coveredFrames + 1 : 0;
    if (!delivered && coveredFrames == 150) {
      deliver();
      delivered = true;
    }
  }
};

TEST(LateLevelsE2E, ALevelWhoseFilesComeLateLoadsBehindTheCoverWhenTheyArrive) {
  const auto dir = FreshFolder("late");
  const auto content = dir / "content";
  const auto late = dir / "late";
  const auto split =
      kGameContent.parent_path().parent_path() / "web" / "tools" / "split_content.py";
  const std::string command = "python3 '" + split.string() + "' '" + kGameContent.string() + "' '" +
                              content.string() + "' '" + late.string() + "' 2 >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(std::filesystem::exists(late / "characters" / "fish.glb"));

  bool delivered = false;
  AutoplaySettings settings{3, 5, {}};
  settings.content = content;
  settings.setup = [&](Scene& scene) {
    Courier& courier = scene.CreateObject("Courier").AddComponent<Courier>();
    courier.deliver = [&] {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(late)) {
        if (!entry.is_regular_file()) continue;
        const auto to = content / std::filesystem::relative(entry.path(), late);
        std::filesystem::rename(entry.path(), to);
      }
      delivered = true;
    };
  };
  const AutoplayRun split3 = PlayGame(dir / "store.db", settings);
  ASSERT_EQ(split3.exitCode, 0) << split3.Errors();
  EXPECT_TRUE(delivered);

  const AutoplayRun whole = PlayGame(FreshFolder("late_whole") / "store.db", {3, 5, {}});
  ASSERT_EQ(whole.exitCode, 0) << whole.Errors();
  ASSERT_EQ(split3.report["levels"].size(), 3u);
  ASSERT_EQ(whole.report["levels"].size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& a = split3.report["levels"][i];
    const auto& b = whole.report["levels"][i];
    for (const char* key : {"number", "index", "template", "outcome", "coinsAwarded"})
      EXPECT_EQ(a[key], b[key]) << key;
  }
  EXPECT_EQ(split3.report["canvases"], whole.report["canvases"]);
}

}  // namespace
}  // namespace dabble::e2e
