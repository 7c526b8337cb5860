/*
 * Runs the application shell for real, mostly headless, and checks what it leaves behind: exit
 * codes, messages on stderr, the JSON report, screenshots, captured sound and the store. A test
 * fills in AppOptions, passes Run a callback that builds the scene, and places small components
 * there that record, quit, raise signals or draw in a chosen frame. Refusal tests also check that
 * the callback was not reached and that existing files kept their bytes. The tests work in a
 * folder named after each of them, and several change process-wide state such as environment
 * variables and stderr, so they must not run side by side in one process.
 */
#include "engine/platform/app_shell.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/app_control.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/store/store.h"
#include "tests/support/test_mount.h"

namespace dabble {
namespace {

namespace fs = std::filesystem;

// Records what the shell hands the scene each frame.
class FrameRecorder : public Component {
 public:
  // Holds copies, so a test can still read the values once Run has returned and the scene is gone.
  struct Frame {
    int64_t frameCount;
    float deltaTime;
    Screen screen;
    std::vector<PointerEvent> pointers;
  };
  // Not owned. It has to be set while the scene is built, since OnFrame uses it unchecked, and the
  // vector must outlive the run.
  std::vector<Frame>* frames = nullptr;

 protected:
  void OnFrame() override {
    Scene& scene = GetScene();
    frames->push_back({scene.GetTime().frameCount, scene.GetTime().deltaTime, scene.GetScreen(),
                       scene.GetInput().FramePointerEvents()});
  }
};

// A file that cannot be opened gives an empty string, the same as an empty file; callers that need
// to tell the two apart check for existence separately.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Unsets an environment variable for the scope of a test.
class ScopedUnsetEnv {
 public:
  explicit ScopedUnsetEnv(const char* name) : name_(name) {
    // The value is copied because the pointer from getenv need not survive the unsetenv that
    // follows.
    if (const char* v = std::getenv(name)) saved_ = v;
    unsetenv(name);
  }
  // Does nothing if the variable was unset to begin with, so a test that sets it in the meantime
  // has to unset it itself.
  ~ScopedUnsetEnv() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
  }

 private:
  // Just the pointer is kept, so the name has to outlive the guard; string literals do.
  const char* name_;
  std::optional<std::string> saved_;
};

class AppShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(DABBLE_BINARY_DIR) / "app_shell_test" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The folder is emptied before the test, not after it, so leftovers of an earlier run cannot
    // affect the result.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  fs::path Write(const char* name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the contents are on file
    // before the path is returned.
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  // A headless run of `frames` frames (no limit when unset) on a store in the test's folder.
  AppOptions Headless(std::optional<int64_t> frames = std::nullopt) const {
    AppOptions options;
    options.headless = true;
    options.frames = frames;
    options.storePath = dir / "store.db";
    return options;
  }
  AppOptions Reported(std::optional<int64_t> frames) const {
    AppOptions options = Headless(frames);
    options.reportFile = dir / "report.json";
    return options;
  }
  std::string Report() const { return ReadFile(dir / "report.json"); }

  // What a run said on stderr, and whether it got as far as building the scene.
  struct StartUp {
    int code;
    bool built;
    std::string err;
  };
  static StartUp RunCapturingStderr(const AppOptions& options) {
    bool built = false;
    // The capture is process-wide and has to be ended by the matching call below, which also
    // returns the text.
    testing::internal::CaptureStderr();
    const int code = AppShell(options).Run([&](Scene& scene) {
      scene.GetLog().ClearSinks();
      // Assigns and returns true at once: it records that building was reached and tells the shell
      // to go on.
      return built = true;
    });
    return {code, built, testing::internal::GetCapturedStderr()};
  }
  fs::path dir;
};

TEST_F(AppShellTest, MalformedScriptIsRefusedBeforeAnythingStarts) {
  AppOptions options = Headless();
  // The first line is valid and the second is not, so the script has to be checked to its end
  // before the run starts, not as its frames come up.
  options.inputFile = Write("bad.txt", "0 down 1 2\n3 wiggle 1 2\n");
  const StartUp run = RunCapturingStderr(options);
  EXPECT_EQ(run.code, AppShell::kExitUsage);
  EXPECT_FALSE(run.built);
  EXPECT_FALSE(fs::exists(dir / "store.db"));
}

TEST_F(AppShellTest, WithoutADisplayAWindowedRunStopsAtOnce) {
  // Both variables are cleared, because either of them could lead to a display on the machine
  // running the test.
  ScopedUnsetEnv display("DISPLAY");
  ScopedUnsetEnv wayland("WAYLAND_DISPLAY");
  AppOptions options;
  options.storePath = dir / "store.db";
  const StartUp run = RunCapturingStderr(options);
  EXPECT_EQ(run.code, AppShell::kExitFailure);
  EXPECT_FALSE(run.built);
  EXPECT_NE(run.err.find("scripts/play"), std::string::npos) << run.err;
  // Exactly one newline means a single message, with no further output from libraries.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// A display that cannot be reached must not turn into a run that draws nowhere for ever.
TEST_F(AppShellTest, AnUnreachableDisplayIsRefusedWithTheHeadlessHint) {
  ScopedUnsetEnv wayland("WAYLAND_DISPLAY");
  // Used here to remember and restore the caller's DISPLAY around the value set on the next line.
  ScopedUnsetEnv display("DISPLAY");
  setenv("DISPLAY", ":987", 1);  // no X server answers there
  AppOptions options;
  // A limit of two frames makes the run end soon even if it wrongly gets past the display check.
  options.frames = 2;
  options.storePath = dir / "store.db";
  const StartUp run = RunCapturingStderr(options);
  // The guard puts back a value that existed before but does not clear one that did not, so the
  // made-up display is removed here first.
  unsetenv("DISPLAY");
  EXPECT_EQ(run.code, AppShell::kExitFailure);
  EXPECT_FALSE(run.built);
  EXPECT_NE(run.err.find("cannot open a window on DISPLAY=:987"), std::string::npos) << run.err;
  // Ours is the one line: no library complains first about a display nobody asked for.
  EXPECT_TRUE(run.err.starts_with("dabble: ")) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("scripts/play --headless"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("scripts/play"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir / "store.db")) << "the store was opened for a run that never ran";
}

// What a path is, as a refused run must leave it: its type, and its bytes or where it links.
std::string Fingerprint(const fs::path& path) {
  struct stat st {};
  // lstat describes a link itself and does not follow it, so a link that was replaced by a file
  // would be noticed. A path that cannot be looked up at all also ends up as missing.
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(path).string();
  if (S_ISDIR(st.st_mode)) return "folder";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISSOCK(st.st_mode)) return "socket";
  if (S_ISCHR(st.st_mode)) return "character device";
  // Reached after the special kinds have returned, so a FIFO, whose reading could block, is never
  // opened here. The prefix keeps an empty file distinct from a missing one.
  return "file " + ReadFile(path);
}

// Binding creates the socket's entry in the file system, and closing the descriptor does not
// remove it, so the caller has to delete the path.
void MakeSocket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a small fixed array. snprintf always ends it with a zero but would cut a longer
  // path short, and the socket would then appear under another name.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  ::close(fd);
}

// Outputs that would land on what the run reads or keeps, on another output, or on something
// that is not a file are refused before anything starts, and what they name is left byte for
// byte as it was (the player's store above all).
TEST_F(AppShellTest, BadOutputsAreRefusedBeforeTheFirstFrameAndLeftAsTheyWere) {
  const fs::path store = dir / "store.db";
  {
    // A real run creates the store, so the cases below endanger a genuine file holding progress.
    ASSERT_EQ(AppShell(Headless(1)).Run([](Scene& scene) {
      scene.GetLog().ClearSinks();
      return scene.Service<Store>().SetInt("CurrentLevelCount", 4);
    }),
              AppShell::kExitOk);
  }
  const std::string storeBytes = ReadFile(store);
  const fs::path script = Write("script.txt", "0 down 1 1\n1 up 1 1\n");
  fs::create_symlink(store, dir / "link.json");
  fs::create_directories(dir / "frames");
  fs::create_directories(dir / "content" / "levels");
  std::ofstream(dir / "content" / "levels" / "cat.json") << "{}";
  // Content whose levels sit in a linked folder, beside an entry that cannot be looked at.
  fs::create_directories(dir / "shared_levels");
  std::ofstream(dir / "shared_levels" / "dog.json") << "{\"dog\": 1}";
  fs::create_directories(dir / "linked" / "a");
  // The link points at itself, so any attempt to follow it fails.
  fs::create_symlink("loop", dir / "linked" / "a" / "loop");
  fs::create_symlink(dir / "shared_levels", dir / "linked" / "levels");
  std::ofstream(dir / "linked" / "scene.json") << "{}";
  ASSERT_EQ(::mkfifo((dir / "sound.fifo").c_str(), 0644), 0);
  // A socket's path must be short.
  const fs::path socket = "/tmp/dabble-shell-test-" + std::to_string(::getpid()) + ".sock";
  // bind fails if the path already exists, and a process with the same number may have left one
  // behind.
  fs::remove(socket);
  MakeSocket(socket);
  const bool root = ::geteuid() == 0;

  struct Case {
    const char* name;
    // May also create files the case needs. It runs after the common options are set, so it can
    // replace them.
    std::function<void(AppOptions&)> set;
    int code;
    const char* says;
    fs::path watch;  // left exactly as it was
  };
  // The codes follow the kind of refusal. A clash with something the run reads, keeps or also
  // writes is a usage error, while a target of the wrong kind or one that cannot be written is a
  // failure. Where the watched path does not exist yet, as for the shared out.bin, the check is
  // that it is still missing afterwards.
  const Case cases[] = {
      {"report on the store", [&](AppOptions& o) { o.reportFile = store; }, AppShell::kExitUsage,
       "would overwrite", store},
      {"report through a link", [&](AppOptions& o) { o.reportFile = dir / "link.json"; },
       AppShell::kExitUsage, "would overwrite", dir / "link.json"},
      {"report on the store's log", [&](AppOptions& o) { o.reportFile = dir / "store.db-wal"; },
       AppShell::kExitUsage, "would overwrite", dir / "store.db-wal"},
      {"report on the script", [&](AppOptions& o) { o.reportFile = script; }, AppShell::kExitUsage,
       "would overwrite", script},
      {"capture on the store", [&](AppOptions& o) { o.audioCapture = store; }, AppShell::kExitUsage,
       "--audio-capture", store},
      {"report on a content file",
       [&](AppOptions& o) {
         o.contentDir = dir / "content";
         o.reportFile = dir / "content" / "levels" / "cat.json";
       },
       AppShell::kExitUsage, "would overwrite", dir / "content" / "levels" / "cat.json"},
      {"capture on the lock", [&](AppOptions& o) { o.audioCapture = dir / "store.db.lock"; },
       AppShell::kExitUsage, "--audio-capture", dir / "store.db.lock"},
      {"a frame over the script",
       [&](AppOptions& o) {
         o.inputFile = dir / "frames" / "frame_000002.png";
         // The contents are a valid script, so the refusal has to come from the clash: with a
         // picture on each frame, frame 2 would be written over the script being replayed.
         std::ofstream(o.inputFile) << "0 down 1 1\n1 up 1 1\n";
         o.screenshotDir = dir / "frames";
         o.screenshotEvery = 1;
       },
       AppShell::kExitUsage, "would overwrite", dir / "frames" / "frame_000002.png"},
      {"frames into the store",
       [&](AppOptions& o) {
         o.screenshotDir = store;
         o.screenshotEvery = 1;
       },
       AppShell::kExitUsage, "--screenshot-dir", store},
      {"report on a folder", [&](AppOptions& o) { o.reportFile = dir / "frames"; },
       AppShell::kExitFailure, "it is a folder", dir / "frames"},
      {"report on a socket", [&](AppOptions& o) { o.reportFile = socket; }, AppShell::kExitFailure,
       "it is a socket", socket},
      {"capture on a FIFO", [&](AppOptions& o) { o.audioCapture = dir / "sound.fifo"; },
       AppShell::kExitFailure, "it is a FIFO", dir / "sound.fifo"},
      {"capture on a device", [&](AppOptions& o) { o.audioCapture = "/dev/null"; },
       AppShell::kExitFailure, "it is a character device", "/dev/null"},
      {"report and capture on one file",
       [&](AppOptions& o) { o.reportFile = o.audioCapture = dir / "out.bin"; },
       AppShell::kExitUsage, "another output", dir / "out.bin"},
      {"report and capture on one file, one through a link",
       [&](AppOptions& o) {
         Write("out.json", "{\"earlier\": true}");
         // The two names differ and become one file when the link is followed, so comparing the
         // paths as text would not find the clash.
         fs::create_symlink(dir / "out.json", dir / "out-link.wav");
         o.reportFile = dir / "out.json";
         o.audioCapture = dir / "out-link.wav";
       },
       AppShell::kExitUsage, "another output", dir / "out.json"},
      {"a link named like a frame",
       [&](AppOptions& o) {
         fs::create_directories(dir / "planted");
         fs::create_symlink(store, dir / "planted" / "frame_000010.png");
         o.screenshotDir = dir / "planted";
         // The run has 3 frames and would never reach frame 10, yet it is refused: a link with a
         // frame's name in the folder is enough, whatever the length of the run.
         o.screenshotEvery = 10;
       },
       AppShell::kExitUsage, "not a regular file", store},
      {"frames into a read-only folder",
       [&](AppOptions& o) {
         fs::create_directories(dir / "sealed");
         // Without the write permission an ordinary user cannot create files here; root can, and
         // is handled in the loop below.
         fs::permissions(dir / "sealed", fs::perms::owner_read | fs::perms::owner_exec);
         o.screenshotDir = dir / "sealed";
         o.screenshotEvery = 1;
       },
       AppShell::kExitFailure, "cannot write screenshots into", dir / "sealed"},
      {"frames into the content folder",
       [&](AppOptions& o) {
         o.contentDir = dir / "content";
         o.screenshotDir = dir / "content";
         o.screenshotEvery = 1;
       },
       AppShell::kExitUsage, "would overwrite", dir / "content" / "levels" / "cat.json"},
      {"frames into a folder inside the content",
       [&](AppOptions& o) {
         o.contentDir = dir / "content";
         // This folder does not exist yet. The watch on it shows that a refused run does not
         // create it either.
         o.screenshotDir = dir / "content" / "levels" / "shots";
         o.screenshotEvery = 1;
       },
       AppShell::kExitUsage, "would overwrite", dir / "content" / "levels" / "shots"},
      {"report on a level in a linked folder",
       [&](AppOptions& o) {
         // By its path this file is outside the content folder; it belongs to the content through
         // the linked levels folder, so links have to be followed to find it.
         o.contentDir = dir / "linked";
         o.reportFile = dir / "shared_levels" / "dog.json";
       },
       AppShell::kExitUsage, "would overwrite", dir / "shared_levels" / "dog.json"},
      {"report beneath a content entry that cannot be looked at",
       [&](AppOptions& o) {
         o.contentDir = dir / "linked";
         // The loop cannot be resolved, so what lies beneath it is unknown, and the expected
         // answer is to refuse.
         o.reportFile = dir / "linked" / "a" / "loop" / "r.json";
       },
       AppShell::kExitUsage, "would overwrite", dir / "linked" / "a" / "loop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppOptions options = Headless(3);
    options.inputFile = script;
    // Has to come before the fingerprint is taken, because some cases create the very path that is
    // watched.
    c.set(options);
    if (std::string(c.name) == "frames into a read-only folder" && root) {
      // Root writes into any folder; a read-only mount stops it.
      ReadOnlyMount sealed(dir / "sealed");
      // If the mount cannot be made there is nothing to stop root from writing, so the case is
      // left out.
      if (!sealed.Mounted()) continue;
      const StartUp run = RunCapturingStderr(options);
      EXPECT_EQ(run.code, c.code);
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
      continue;
    }
    const std::string before = Fingerprint(c.watch);
    const StartUp run = RunCapturingStderr(options);
    EXPECT_EQ(run.code, c.code);
    EXPECT_FALSE(run.built);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(Fingerprint(c.watch), before);
    // The comparison sits inside EXPECT_TRUE so that a failure does not print the whole database.
    EXPECT_TRUE(ReadFile(store) == storeBytes) << "the store was changed";
  }
  // An output may be prepared under a temporary name before another one is refused; none of these
  // may remain. The iterator does not follow linked folders, so the loop link is no obstacle.
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
  // The socket is in /tmp, which SetUp does not clear.
  fs::remove(socket);
}

// What cannot be looked at as root: a content folder that may not be listed protects everything
// beneath it.
TEST_F(AppShellTest, AContentFolderThatCannotBeListedIsProtectedWhole) {
  if (::geteuid() == 0) GTEST_SKIP() << "root lists every folder";
  fs::create_directories(dir / "content" / "hidden");
  std::ofstream(dir / "content" / "hidden" / "level.json") << "{}";
  // Write permission alone allows neither listing the folder nor entering it, so the run cannot
  // find out that level.json is there.
  fs::permissions(dir / "content" / "hidden", fs::perms::owner_write);
  AppOptions options = Headless(3);
  options.contentDir = dir / "content";
  options.reportFile = dir / "content" / "hidden" / "level.json";
  const StartUp run = RunCapturingStderr(options);
  // Restored right after the run, before any check: the file has to be readable below, and the
  // folder removable the next time the test starts.
  fs::permissions(dir / "content" / "hidden", fs::perms::owner_all);
  EXPECT_EQ(run.code, AppShell::kExitUsage);
  EXPECT_NE(run.err.find("would overwrite"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(dir / "content" / "hidden" / "level.json"), "{}");
}

// A store the user named must take the run's progress: one that cannot be written is refused
// with the reason, and nothing is made for it.
TEST_F(AppShellTest, ANamedStoreThatCannotBeWrittenIsRefused) {
  {
    AppOptions first = Headless(1);
    // The store gets a folder of its own so that its full contents can be listed and compared at
    // the end.
    first.storePath = dir / "saves" / "store.db";
    ASSERT_EQ(AppShell(first).Run([](Scene& scene) {
      scene.GetLog().ClearSinks();
      return scene.Service<Store>().SetInt("CurrentLevelCount", 4);
    }),
              AppShell::kExitOk);
  }
  fs::create_symlink("loop.db", dir / "loop.db");
  struct Case {
    const char* name;
    fs::path store;
    // Left empty for cases whose path is unusable without any help.
    fs::path readOnly;  // made read-only for the run (needs root)
    const char* says;
  } cases[] = {
      {"a read-only store file", dir / "saves" / "store.db", dir / "saves" / "store.db",
       "cannot be written"},
      {"a store in a read-only folder", dir / "saves" / "store.db", dir / "saves", "store.db"},
      {"a store where no file can be", "/proc/dabble-store.db", {}, "/proc/dabble-store.db"},
      {"a link loop", dir / "loop.db", {}, "loop.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read-only for root by a mount, for anyone else by its permissions.
    std::optional<ReadOnlyMount> sealed;
    std::optional<fs::perms> unsealed;
    if (!c.readOnly.empty()) {
      sealed.emplace(c.readOnly);
      if (!sealed->Mounted()) {
        // Permissions do not hold root back, so without a mount the case would prove nothing.
        if (::geteuid() == 0) continue;
        // The old permissions are kept so that they can be put back exactly as they were.
        unsealed = fs::status(c.readOnly).permissions();
        fs::permissions(c.readOnly,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
      }
    }
    // Taken after sealing and compared after unsealing, so it covers just what the run itself did.
    const std::string before = Fingerprint(dir / "saves" / "store.db");
    AppOptions options = Headless(3);
    options.storePath = c.store;
    const StartUp run = RunCapturingStderr(options);
    EXPECT_EQ(run.code, AppShell::kExitFailure);
    EXPECT_FALSE(run.built);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The seal is lifted before the checks and before the next case, which may use the same
    // folder.
    sealed.reset();
    if (unsealed) fs::permissions(c.readOnly, *unsealed);
    EXPECT_EQ(Fingerprint(dir / "saves" / "store.db"), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "saves")) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted to make the comparison stable.
    std::sort(names.begin(), names.end());
    // The exact list rules out any extra file, such as a journal or a temporary, left by the
    // refused run.
    EXPECT_EQ(names, (std::vector<std::string>{"store.db", "store.db.lock"}));
  }
}

// An unwritable report fails at start-up with the reason, not after the whole run.
TEST_F(AppShellTest, AReportThatCannotBeWrittenFailsAtOnceWithTheReason) {
  // A folder with the report's name cannot be opened as a file, not even by root, so the case
  // works for any user.
  fs::create_directories(dir / "taken.json");
  AppOptions options = Headless(3);
  options.reportFile = dir / "taken.json";
  const StartUp run = RunCapturingStderr(options);
  EXPECT_EQ(run.code, AppShell::kExitFailure);
  EXPECT_FALSE(run.built);
  EXPECT_NE(run.err.find("cannot write the run report"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("it is a folder"), std::string::npos) << run.err;
}

// Does `action` in frame `frame` of the run.
class AtFrame : public Component {
 public:
  int64_t frame = 0;
  std::function<void(Scene&)> action;

 protected:
  void OnFrame() override {
    // Frames in a run are numbered from 1, so with the default of 0 the empty action is never
    // called. The number is met once, and so the action runs once.
    if (GetScene().GetTime().frameCount == frame) action(GetScene());
  }
};

// Content may end the run (a bot that has played its levels); the null renderer needs no surface.
TEST_F(AppShellTest, ContentMayEndTheRunAndTheNullRendererDrawsNothing) {
  // A non-zero code has to come through unchanged as well, so that content can report its own
  // failure.
  for (const int code : {0, 3}) {
    AppOptions options = Reported(100);
    options.nullRender = true;
    const int result = AppShell(options).Run([&](Scene& scene) {
      scene.GetLog().ClearSinks();
      // Keeping a reference is fine because the component belongs to the scene, which lasts for
      // the whole run.
      auto& quit = scene.CreateObject("quit").AddComponent<AtFrame>();
      quit.frame = 5;
      quit.action = [code](Scene& s) { s.Service<AppControl>().RequestQuit(code); };
      return true;
    });
    EXPECT_EQ(result, code);
    const std::string report = Report();
    // The run was allowed 100 frames. Five are reported, so the frame that asked to quit still
    // counts as finished.
    EXPECT_NE(report.find("\"frames\": 5"), std::string::npos) << report;
    EXPECT_NE(report.find("render: null"), std::string::npos) << report;
  }
}

// Shows a picture on a canvas of its own from frame `from` until frame `until`.
class PictureWhile : public Component {
 public:
  int64_t from = 0;
  int64_t until = 0;

 protected:
  void OnFrame() override {
    Scene& scene = GetScene();
    const int64_t frame = scene.GetTime().frameCount;
    // Tested by equality, so the picture is created once and not again on each later frame.
    if (frame == from) {
      SceneObject& canvas = scene.CreateObject("Picture");
      canvas.AddComponent<Canvas>();
      SceneObject& image = scene.CreateObject("Image", &canvas);
      image.AddComponent<RectTransform>();
      // The texture is made here and not kept by the component, so nothing in this class holds on
      // to it after the canvas has been destroyed.
      image.AddComponent<Image>().SetSprite(Sprite::Create(std::make_shared<Texture2D>(8, 8)));
      shown = &canvas;
    } else if (frame == until && shown) {
      scene.DestroyNow(shown);
      // Cleared so that no pointer to the destroyed canvas remains.
      shown = nullptr;
    }
  }

 private:
  SceneObject* shown = nullptr;
};

// The report's "render" section follows what the device keeps: a sample every 600 frames and
// the counts at the end.
TEST_F(AppShellTest, TheReportSamplesTheRenderDevicesTexturesAndBuffers) {
  // 1900 frames reach the sample at 1800 and stop before the one at 2400, which gives exactly
  // three samples.
  AppOptions options = Reported(1900);
  options.nullRender = true;
  ASSERT_EQ(AppShell(options).Run([&](Scene& scene) {
    scene.GetLog().ClearSinks();
    auto& picture = scene.CreateObject("picture").AddComponent<PictureWhile>();
    // The picture exists from frame 700 to 1300, so the samples fall before it (600), during it
    // (1200) and after it (1800).
    picture.from = 700;
    picture.until = 1300;
    return true;
  }),
            AppShell::kExitOk);
  const std::string report = Report();
  // Each sample is the frame, the textures and the buffers. One texture at 1200 and none at 1800
  // shows that the device let go of the picture's texture, and the totals at the end agree.
  EXPECT_NE(report.find("\"render\": {\"textures\":0,\"buffers\":0,"
                        "\"samples\":[[600,0,0],[1200,1,0],[1800,0,0]]}"),
            std::string::npos)
      << report;
}

// How long the start-up test sleeps while building and in the first frame, so that each comes
// measurably after the one before.
constexpr std::chrono::milliseconds kSlow{30};

// The value after `key` in the report's start-up section, or -1 when it is null or missing.
double StartUpMs(const std::string& report, const std::string& key) {
  const size_t section = report.find("\"startUp\": {");
  // -2 stands for a section or key that is not in the report, which stays distinct from the -1
  // given for a null value.
  if (section == std::string::npos) return -2;
  const size_t at = report.find("\"" + key + "\":", section);
  if (at == std::string::npos) return -2;
  // The 3 skips the two quotes around the key and the colon. Sixteen characters may run past the
  // number, but stod stops at the first one that does not belong to it.
  const std::string value = report.substr(at + key.size() + 3, 16);
  return value.rfind("null", 0) == 0 ? -1 : std::stod(value);
}

// The start-up section counts from the process start: the scene's building and the first frame
// are inside it; a run stopped before any frame has no first-frame time.
TEST_F(AppShellTest, TheReportTimesTheStartUpToTheFirstFrame) {
  for (const int frames : {0, 3}) {
    SCOPED_TRACE(frames);
    AppOptions options = Reported(frames);
    options.nullRender = true;
    ASSERT_EQ(AppShell(options).Run([&](Scene& scene) {
      scene.GetLog().ClearSinks();
      // This sleep is inside the callback and therefore falls before the scene counts as built.
      std::this_thread::sleep_for(kSlow);
      auto& slow = scene.CreateObject("slow").AddComponent<AtFrame>();
      // Frame 1 is the first, so the second sleep is part of the first-frame time.
      slow.frame = 1;
      slow.action = [](Scene&) { std::this_thread::sleep_for(kSlow); };
      return true;
    }),
              AppShell::kExitOk);
    const std::string report = Report();
    const double built = StartUpMs(report, "sceneBuiltMs");
    const double first = StartUpMs(report, "firstFrameMs");
    const double slowMs = kSlow.count();
    // The process started before the scene was built, so the building's sleep is inside.
    EXPECT_GE(built, slowMs) << report;
    if (frames == 0) {
      // With no frames the component never runs, and the report has to hold null instead of a
      // time.
      EXPECT_EQ(first, -1) << report;
    } else {
      // The checks set lower bounds only. sleep_for waits at least as long as asked, so a slow
      // machine cannot make them fail.
      EXPECT_GE(first, built + slowMs) << report;
    }
  }
}

// Asked to stop by a signal, a run ends between frames, marks its report and says so in its
// exit code, so a script can tell a cut-short run from a finished one; a closed terminal (SIGHUP)
// ends it the same way.
TEST_F(AppShellTest, AStopSignalEndsTheRunMarkedInterruptedWithANonZeroCode) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    // A limit of 50 lets the test end even if the signal is ignored, and the frame count below
    // then shows it.
    const AppOptions options = Reported(50);
    const int code = AppShell(options).Run([&](Scene& scene) {
      scene.GetLog().ClearSinks();
      auto& raiser = scene.CreateObject("raiser").AddComponent<AtFrame>();
      raiser.frame = 3;
      // The signal arrives in the middle of frame 3. That frame is still completed, which is why
      // the report counts three.
      raiser.action = [signal](Scene&) { ::raise(signal); };
      return true;
    });
    // This is the shell convention for a process ended by a signal: SIGTERM is 15 and gives 143,
    // SIGINT gives 130 and SIGHUP 129.
    EXPECT_EQ(code, 128 + signal);
    const std::string report = Report();
    EXPECT_NE(report.find("\"frames\": 3"), std::string::npos) << report;
    const std::string name = signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
    EXPECT_NE(report.find("\"interrupted\": \"" + name + "\""), std::string::npos) << report;
    for (const auto& entry : fs::directory_iterator(dir)) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
  }
}

// A start-up that waits on something nobody answers (here a report FIFO nobody reads) still
// ends within a second of a stop signal, with the signal's exit code and no temporary left.
TEST_F(AppShellTest, AStopSignalEndsAStartUpThatWaitsWithinASecond) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    const fs::path fifo = dir / "report.fifo";
    fs::remove(fifo);
    // Opening a FIFO for writing normally blocks until someone opens it for reading, and nobody
    // does here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    AppOptions options = Headless(5);
    options.nullRender = true;
    options.reportFile = fifo;
    options.audioCapture = dir / "run.wav";  // its temporary exists while the FIFO waits
    // The run gets a process of its own, because it is meant to hang and may have to be killed
    // without taking the test with it.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, so it never returns into the test framework and does not
    // flush output buffers it inherited from the parent.
    if (pid == 0) {
      ::_exit(AppShell(options).Run([](Scene&) { return true; }));
    }
    // Until the capture's temporary appears the child has not reached the wait.
    const auto waitingBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Counts names containing the marker of a temporary; used both to see that the child has got
    // going and to check that it cleaned up.
    auto temporaries = [&] {
      int n = 0;
      for (const auto& entry : fs::directory_iterator(dir)) {
        n += entry.path().filename().string().find(".tmp-") != std::string::npos;
      }
      return n;
    };
    while (temporaries() == 0 && std::chrono::steady_clock::now() < waitingBy) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The temporary shows up shortly before the child reaches the FIFO, so it gets a little time
    // to arrive there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(::kill(pid, signal), 0);
    const auto sent = std::chrono::steady_clock::now();
    int status = 0;
    pid_t done = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running and its pid once it has
    // ended, so the loop polls for up to a second.
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - sent < std::chrono::seconds(1)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Still running after the second: the child is killed and collected before the test fails, so
    // no process is left behind.
    if (done == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      FAIL() << "the run did not end within a second of the signal";
    }
    // The child must have handled the signal and left with a code. Being ended by the signal's
    // default action would fail here.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_EQ(temporaries(), 0) << "a temporary was left behind";
    EXPECT_FALSE(fs::exists(dir / "run.wav"));
    EXPECT_FALSE(fs::exists(dir / "store.db")) << "the store was opened for a run that never ran";
  }
}

TEST_F(AppShellTest, UnopenableStoreIsAnError) {
  AppOptions options = Headless(1);
  // An ordinary file stands where the store's folder would have to be, so the store cannot be
  // created by anyone, root included.
  Write("not-a-folder", "x");
  options.storePath = dir / "not-a-folder" / "store.db";
  const StartUp run = RunCapturingStderr(options);
  EXPECT_EQ(run.code, AppShell::kExitFailure);
  EXPECT_FALSE(run.built);
  EXPECT_NE(run.err.find("not-a-folder"), std::string::npos) << run.err;
}

TEST_F(AppShellTest, HeadlessRunReplaysTheScriptCapturesFramesAndReports) {
  AppOptions options = Reported(4);
  // Differs from the headless default of 1/60, so the recorded deltaTime shows that the option was
  // used.
  options.fixedDt = 0.05;
  options.seed = 1234;
  options.screenshotDir = dir / "shots";
  options.screenshotEvery = 2;
  options.inputFile = Write("script.txt",
                            "# drag on frame 1, lift on frame 3\n"
                            "1 down 10 20\n1 move 11 21\n3 up 12 22\n");

  std::vector<FrameRecorder::Frame> frames;
  uint64_t firstRandom = 0;
  const int code = AppShell(options).Run([&](Scene& scene) {
    scene.GetLog().ClearSinks();
    scene.CreateObject("recorder").AddComponent<FrameRecorder>().frames = &frames;
    // Drawn while the scene is built and compared below with a new generator on the same seed, so
    // nothing may draw from the scene's generator earlier.
    firstRandom = scene.GetRandom().NextU64();
    scene.Service<Store>().SetInt("Runs", 7);
    scene.GetLog().Info("built");
    return true;
  });
  ASSERT_EQ(code, AppShell::kExitOk);

  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(firstRandom, Random(1234).NextU64());
  for (size_t i = 0; i < frames.size(); ++i) {
    // The recorder's first entry is frame 1, so entry i holds frame i + 1.
    EXPECT_EQ(frames[i].frameCount, static_cast<int64_t>(i + 1));
    EXPECT_FLOAT_EQ(frames[i].deltaTime, 0.05f);
    EXPECT_EQ(frames[i].screen.width, 540);
    EXPECT_EQ(frames[i].screen.height, 960);
  }
  // The script counts frames from 0 and the scene from 1: events written for script frame 1 arrive
  // in scene frame 2, which is entry 1, and the lift at 3 arrives in entry 3.
  EXPECT_TRUE(frames[0].pointers.empty());
  // Two events of one frame are both delivered, in the order of the script.
  ASSERT_EQ(frames[1].pointers.size(), 2u);
  EXPECT_EQ(frames[1].pointers[0].action, PointerAction::Down);
  EXPECT_EQ(frames[1].pointers[0].position, glm::vec2(10, 20));
  EXPECT_EQ(frames[1].pointers[1].action, PointerAction::Move);
  EXPECT_TRUE(frames[2].pointers.empty());
  ASSERT_EQ(frames[3].pointers.size(), 1u);
  EXPECT_EQ(frames[3].pointers[0].action, PointerAction::Up);

  // With a picture every 2 frames, a run of 4 writes frames 2 and 4, named by the scene's count.
  EXPECT_TRUE(fs::exists(dir / "shots" / "frame_000002.png"));
  EXPECT_TRUE(fs::exists(dir / "shots" / "frame_000004.png"));
  EXPECT_FALSE(fs::exists(dir / "shots" / "frame_000001.png"));

  const std::string report = Report();
  EXPECT_NE(report.find("\"frames\": 4"), std::string::npos) << report;
  EXPECT_NE(report.find("\"store\": {\"Runs\": 7}"), std::string::npos) << report;
  EXPECT_NE(report.find("{\"level\": \"info\", \"text\": \"built\"}"), std::string::npos) << report;
  EXPECT_NE(report.find("wrote 2 PNG frame(s)"), std::string::npos) << report;
}

TEST_F(AppShellTest, ContentThatCannotRunEndsBeforeTheFirstFrame) {
  const AppOptions options = Headless(5);
  std::vector<FrameRecorder::Frame> frames;
  const int code = AppShell(options).Run([&](Scene& scene) {
    scene.GetLog().ClearSinks();
    scene.CreateObject("recorder").AddComponent<FrameRecorder>().frames = &frames;
    // Returning false is how content says that it cannot run; the recorder is in place to show
    // that no frame followed.
    return false;
  });
  EXPECT_EQ(code, AppShell::kExitFailure);
  EXPECT_TRUE(frames.empty());
}

TEST_F(AppShellTest, AudioCaptureWritesTheRunsSoundOrRefusesToStart) {
  for (const bool writable : {true, false}) {
    AppOptions options = Headless(30);
    // Each round has its own store, so the second does not depend on what the first one left.
    options.storePath = dir / (writable ? "a.db" : "b.db");
    Write("not-a-folder", "x");
    // In the refused round the parent of the target is an ordinary file, so the capture cannot be
    // created.
    options.audioCapture = writable ? dir / "run.wav" : dir / "not-a-folder" / "run.wav";
    const StartUp run = RunCapturingStderr(options);
    EXPECT_EQ(run.code, writable ? AppShell::kExitOk : AppShell::kExitFailure);
    EXPECT_EQ(run.built, writable);
    if (!writable) {  // one message, with the reason
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_NE(run.err.find("cannot capture the sound to"), std::string::npos) << run.err;
    }
    // Half a second of 16-bit stereo at 44.1 kHz after the 44-byte header.
    if (writable) {
      // 30 frames at the headless step of 1/60 make 0.5 seconds, or 22050 samples of 4 bytes:
      // 88200 bytes, and 88244 with the header. The length follows the simulated clock, not how
      // long the run took.
      EXPECT_EQ(fs::file_size(dir / "run.wav"), 44u + 22050u * 4u);
    }
  }
}

}  // namespace
}  // namespace dabble
