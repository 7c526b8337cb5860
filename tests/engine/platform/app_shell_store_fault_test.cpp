// The shell on a machine that cannot save: the player still gets the game, told once in the log
// that progress is not being saved, and nothing is written where the store would be.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The default store in a folder that cannot be written: a good store there is read (the player
// sees their progress), nothing is saved and the log says so once; with no store yet the game
// starts fresh in memory.
TEST(AppShellStoreFaultTest, TheDefaultStoreInAReadOnlyFolderIsReadAndNothingIsSaved) {
  const fs::path dir = fs::path(DABBLE_BINARY_DIR) / "app_shell_store_fault_test";
  const fs::path saves = dir / "xdg" / "dabble";
  struct ScopedXdg {
    std::optional<std::string> saved;
    explicit ScopedXdg(const fs::path& value) {
      if (const char* v = std::getenv("XDG_DATA_HOME")) saved = v;
      setenv("XDG_DATA_HOME", value.c_str(), 1);
    }
    ~ScopedXdg() {
      if (saved) setenv("XDG_DATA_HOME", saved->c_str(), 1);
      else unsetenv("XDG_DATA_HOME");
    }
  } xdg(dir / "xdg");
  AppOptions options;
  options.headless = true;
  options.frames = 3;
  options.reportFile = dir / "report.json";
  for (const int64_t stored : {0, 5}) {
    SCOPED_TRACE(stored);
    fs::remove_all(dir);
    fs::create_directories(saves);
    if (stored) {
      ASSERT_EQ(AppShell(options).Run([&](Scene& scene) {
        scene.GetLog().ClearSinks();
        return scene.Service<Store>().SetInt("CurrentLevelCount", stored);
      }),
                AppShell::kExitOk);
    }
    const std::string storeBefore = ReadAll(saves / "store.db");
    ReadOnlyMount readOnly(saves);
    if (!readOnly.Mounted()) {
      GTEST_SKIP() << "cannot make a folder read-only (" << readOnly.Error()
                   << "); run as root to include it";
    }
    int64_t readFirst = -1, readBack = -1;
    const int code = AppShell(options).Run([&](Scene& scene) {
      scene.GetLog().ClearSinks();
      Store& store = scene.Service<Store>();
      readFirst = store.GetInt("CurrentLevelCount", 0);
      store.SetInt("CurrentLevelCount", 7);
      readBack = store.GetInt("CurrentLevelCount", 0);
      return true;
    });
    ASSERT_EQ(code, AppShell::kExitOk);
    EXPECT_EQ(readFirst, stored) << "the stored progress was not read";
    EXPECT_EQ(readBack, 7) << "the session must read what it wrote";
    readOnly.Unmount();
    EXPECT_EQ(ReadAll(saves / "store.db"), storeBefore);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(saves)) ++files;
    EXPECT_EQ(files, stored ? 2u : 0u) << "only the store and its lock file may be there";

    const std::string report = ReadAll(dir / "report.json");
    EXPECT_EQ(Count(report, "store: cannot save progress ("), 1u) << report;
    EXPECT_EQ(Count(report, "the game goes on without saving"), 1u) << report;
    EXPECT_NE(report.find(saves.string()), std::string::npos) << report;
  }
}

}  // namespace
}  // namespace dabble
