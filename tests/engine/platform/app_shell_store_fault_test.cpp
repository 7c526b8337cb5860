// The shell on a machine that cannot save: the player still gets the game, told once in the log
// that progress is not being saved, and nothing is written where the store would be.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/scene.h"
#include "engine/platform/app_shell.h"
#include "engine/store/store.h"
#include "tests/support/test_mount.h"

namespace dabble {
namespace {

namespace fs = std::filesystem;

// Each search resumes one character past the start of the last match, so overlapping matches count
// too: "aa" is found twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(AppShellStoreFaultTest, AReadOnlyStoreFolderPlaysOnWithoutSavingAndSaysSoOnce) {
  const fs::path dir = fs::path(DABBLE_BINARY_DIR) / "app_shell_store_fault_test";
  fs::remove_all(dir);
  fs::create_directories(dir / "saves");
  ReadOnlyMount readOnly(dir / "saves");
  if (!readOnly.Mounted()) {
    GTEST_SKIP() << "cannot make a folder read-only (" << readOnly.Error()
                 << "); run as root to include it";
  }
  AppOptions options;
  options.headless = true;
  options.frames = 3;
  options.storePath = dir / "saves" / "store.db";
  // The report goes beside the read-only folder, not inside it, so it can still be written when
  // the store cannot.
  options.reportFile = dir / "report.json";
  // Neither the value written (3) nor the default (0) is -1, so a run that never reached the
  // callback fails the check as well.
  int64_t readBack = -1;
  const int code = AppShell(options).Run([&](Scene& scene) {
    scene.GetLog().ClearSinks();
    Store& store = scene.Service<Store>();
    store.SetInt("CurrentLevelCount", 3);
    // The default differs from the 3 just written, so a store that dropped the write would give 0
    // here.
    readBack = store.GetInt("CurrentLevelCount", 0);
    return true;
  });
  ASSERT_EQ(code, AppShell::kExitOk);
  EXPECT_EQ(readBack, 3) << "the session must read what it wrote";
  EXPECT_TRUE(fs::is_empty(dir / "saves")) << "nothing may be written where it cannot save";

  std::ifstream in(dir / "report.json");
  const std::string report((std::istreambuf_iterator<char>(in)), {});
  // Counting, where a plain find would do for presence, also catches a message repeated for each
  // write or frame.
  EXPECT_EQ(Count(report, "store: cannot save progress ("), 1u) << report;
  EXPECT_EQ(Count(report, "the game goes on without saving"), 1u) << report;
  EXPECT_NE(report.find((dir / "saves").string()), std::string::npos) << report;
}

}  // namespace
}  // namespace dabble
