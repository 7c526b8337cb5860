/*
 * Runs whole AppShell sessions from a set of options and checks them from outside, by exit code,
 * stderr, the JSON report and the files left behind. The fixture gives each test an emptied folder
 * and builds the options for headless runs. The callback handed to Run gets the scene before the
 * first frame, and there the tests plant components that record frames, act in a chosen frame or
 * show a picture. Where a run is refused at start-up, that callback is never called, which is what
 * StartUp::built tells.
 */
#include "engine/platform/app_shell.h"

#include <gtest/gtest.h>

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

namespace dabble {
namespace {

namespace fs = std::filesystem;

// Records what the shell hands the scene each frame.
class FrameRecorder : public Component {
 public:
  struct Frame {
    int64_t frameCount;
    float deltaTime;
    Screen screen;
    std::vector<PointerEvent> pointers;
  };
  // Not owned. It must be set before the first frame, since OnFrame uses it unchecked, and the
  // vector must outlive the run so the test can read it afterwards.
  std::vector<Frame>* frames = nullptr;

 protected:
  void OnFrame() override {
    Scene& scene = GetScene();
    // The entry holds its own list of the frame's pointer events, so it stays readable once the
    // next frame begins and after the scene is gone.
    frames->push_back({scene.GetTime().frameCount, scene.GetTime().deltaTime, scene.GetScreen(),
                       scene.GetInput().FramePointerEvents()});
  }
};

// Reads in binary so that two results can be compared byte for byte. A file that is missing gives
// an empty string, which makes a later search in a report fail instead of stopping the test here.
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
    // The value is copied before unsetenv, because the pointer getenv returns need not stay valid
    // once the environment changes.
    if (const char* v = std::getenv(name)) saved_ = v;
    unsetenv(name);
  }
  ~ScopedUnsetEnv() {
    // A variable that was absent at the start is left as it is now, so a test that sets it
    // meanwhile has to unset it itself.
    if (saved_) setenv(name_, saved_->c_str(), 1);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  // Empty when the variable did not exist, which is different from a variable set to an empty
  // string.
  std::optional<std::string> saved_;
};

class AppShellTest : public ::testing::Test {
 protected:
  // The folder is named after the running test and emptied at the start, not at the end. Files of
  // an earlier run cannot affect this one, and what a test wrote stays there after it.
  void SetUp() override {
    dir = fs::path(DABBLE_BINARY_DIR) / "app_shell_test" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  fs::path Write(const char* name, const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before a run opens the path. The folder part of `name` must exist already.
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
  // The path is the same for each run of a test, so a test that loops must read Report() before
  // starting the next run, as the loops below do.
  AppOptions Reported(std::optional<int64_t> frames) const {
    AppOptions options = Headless(frames);
    options.reportFile = dir / "report.json";
    return options;
  }
  std::string Report() const { return ReadFile(dir / "report.json"); }

  // What a run said on stderr, and whether it got as far as building the scene.
  struct StartUp {
    int code;
    // Set as the callback's last step, so false means the run stopped before the scene was handed
    // over.
    bool built;
    std::string err;
  };
  // Suits runs that are refused as well as runs that go through. Only one stderr capture can be
  // active at a time in googletest, so each call starts its own and ends it before returning.
  static StartUp RunCapturingStderr(const AppOptions& options) {
    bool built = false;
    testing::internal::CaptureStderr();
    const int code = AppShell(options).Run([&](Scene& scene) {
      scene.GetLog().ClearSinks();
      // The assignment's value is also the callback's result, so true both records the call and
      // tells the shell to go on.
      return built = true;
    });
    return {code, built, testing::internal::GetCapturedStderr()};
  }
  fs::path dir;
};

TEST_F(AppShellTest, MalformedScriptIsRefusedBeforeAnythingStarts) {
  AppOptions options = Headless();
  // The first line is valid and only the second has an unknown action, so the whole script must be
  // read before the run is accepted. The missing store file shows that this happens before the
  // store is opened.
  options.inputFile = Write("bad.txt", "0 down 1 2\n3 wiggle 1 2\n");
  const StartUp run = RunCapturingStderr(options);
  EXPECT_EQ(run.code, AppShell::kExitUsage);
  EXPECT_FALSE(run.built);
  EXPECT_FALSE(fs::exists(dir / "store.db"));
}

TEST_F(AppShellTest, WithoutADisplayAWindowedRunStopsAtOnce) {
  // Both variables have to go, since either one could lead to a display on the machine running the
  // test.
  ScopedUnsetEnv display("DISPLAY");
  ScopedUnsetEnv wayland("WAYLAND_DISPLAY");
  AppOptions options;
  options.storePath = dir / "store.db";
  const StartUp run = RunCapturingStderr(options);
  EXPECT_EQ(run.code, AppShell::kExitFailure);
  EXPECT_FALSE(run.built);
  EXPECT_NE(run.err.find("scripts/play"), std::string::npos) << run.err;
  // One newline means the whole refusal is a single line.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// A display that cannot be reached must not turn into a run that draws nowhere for ever.
TEST_F(AppShellTest, AnUnreachableDisplayIsRefusedWithTheHeadlessHint) {
  // Without this a Wayland session could still provide a window and the bad X display would not
  // matter.
  ScopedUnsetEnv wayland("WAYLAND_DISPLAY");
  ScopedUnsetEnv display("DISPLAY");
  setenv("DISPLAY", ":987", 1);  // no X server answers there
  AppOptions options;
  options.frames = 2;
  options.storePath = dir / "store.db";
  const StartUp run = RunCapturingStderr(options);
  // Needed when DISPLAY was not set at the start: the guard then restores nothing, and the bad
  // value would stay for later tests.
  unsetenv("DISPLAY");
  EXPECT_EQ(run.code, AppShell::kExitFailure);
  EXPECT_FALSE(run.built);
  EXPECT_NE(run.err.find("cannot open a window"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("scripts/play"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir / "store.db")) << "the store was opened for a run that never ran";
}

// Outputs that would land on what the run reads or keeps are refused before anything starts,
// and the player's store is left byte for byte as it was.
TEST_F(AppShellTest, OutputsOverThePlayersFilesAreRefusedBeforeTheFirstFrame) {
  const fs::path store = dir / "store.db";
  {
    // A first run creates a store with something to lose. The callback returns SetInt's result, so
    // a failed write ends the run with a failure code and stops the test here.
    ASSERT_EQ(AppShell(Headless(1)).Run([](Scene& scene) {
      scene.GetLog().ClearSinks();
      return scene.Service<Store>().SetInt("CurrentLevelCount", 4);
    }),
              AppShell::kExitOk);
  }
  // Read once the first run is over, as the state that each refused run must leave behind.
  const std::string storeBytes = ReadFile(store);
  const fs::path script = Write("script.txt", "0 down 1 1\n1 up 1 1\n");
  // The link has another name but leads to the same file, so comparing the paths as text would not
  // notice the clash.
  fs::create_symlink(store, dir / "link.json");
  fs::create_directories(dir / "frames");
  fs::create_directories(dir / "content" / "levels");
  std::ofstream(dir / "content" / "levels" / "cat.json") << "{}";
  struct Case {
    const char* name;
    // Changes the prepared options so that one output lands on a file the run needs.
    std::function<void(AppOptions&)> set;
    // The option the message must name, so the user can tell which of the outputs is at fault.
    const char* says;
  };
  const Case cases[] = {
      {"report on the store", [&](AppOptions& o) { o.reportFile = store; }, "--report"},
      {"report through a link", [&](AppOptions& o) { o.reportFile = dir / "link.json"; },
       "--report"},
      {"report on the store's log", [&](AppOptions& o) { o.reportFile = dir / "store.db-wal"; },
       "--report"},
      {"report on the script", [&](AppOptions& o) { o.reportFile = script; }, "--report"},
      {"capture on the store", [&](AppOptions& o) { o.audioCapture = store; }, "--audio-capture"},
      {"report on a content file",
       [&](AppOptions& o) {
         o.contentDir = dir / "content";
         o.reportFile = dir / "content" / "levels" / "cat.json";
       },
       "--report"},
      {"capture on the lock", [&](AppOptions& o) { o.audioCapture = dir / "store.db.lock"; },
       "--audio-capture"},
      {"a frame over the script",
       [&](AppOptions& o) {
         // With a screenshot on every frame, frame 2 of the three would be written under exactly
         // this name. The path has to be worked out from the numbering, as no option names the
         // file itself.
         o.inputFile = dir / "frames" / "frame_000002.png";
         // The script is valid, so the clash is the reason for the refusal and not a parse error.
         std::ofstream(o.inputFile) << "0 down 1 1\n1 up 1 1\n";
         o.screenshotDir = dir / "frames";
         o.screenshotEvery = 1;
       },
       "--screenshot-dir"},
      {"frames into the store",
       [&](AppOptions& o) {
         // Here the screenshot folder is itself an existing file.
         o.screenshotDir = store;
         o.screenshotEvery = 1;
       },
       "--screenshot-dir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppOptions options = Headless(3);
    options.inputFile = script;
    // Applied after the common script is set, so a case can put its own input file in place of it.
    c.set(options);
    const StartUp run = RunCapturingStderr(options);
    EXPECT_EQ(run.code, AppShell::kExitUsage);
    EXPECT_FALSE(run.built);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("would overwrite"), std::string::npos) << run.err;
    // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not two binary
    // files.
    EXPECT_TRUE(ReadFile(store) == storeBytes) << "the store was changed";
  }
}

// An unwritable report fails at start-up with the reason, not after the whole run.
TEST_F(AppShellTest, AReportThatCannotBeWrittenFailsAtOnceWithTheReason) {
  // A folder at the report's own path blocks the write for root too, which permission bits would
  // not.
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
  // Frame counts start at 1, so the default of 0 never matches and the action does not run until a
  // frame is chosen.
  int64_t frame = 0;
  // Called without a check for an empty function, so it must be set whenever `frame` can be
  // reached.
  std::function<void(Scene&)> action;

 protected:
  void OnFrame() override {
    if (GetScene().GetTime().frameCount == frame) action(GetScene());
  }
};

// Content may end the run (a bot that has played its levels); the null renderer needs no surface.
TEST_F(AppShellTest, ContentMayEndTheRunAndTheNullRendererDrawsNothing) {
  // Zero shows that an early end can still be a success, and 3 that the requested code comes back
  // from Run unchanged.
  for (const int code : {0, 3}) {
    AppOptions options = Reported(100);
    options.nullRender = true;
    const int result = AppShell(options).Run([&](Scene& scene) {
      scene.GetLog().ClearSinks();
      auto& quit = scene.CreateObject("quit").AddComponent<AtFrame>();
      quit.frame = 5;
      // The action runs during the frames, after this callback has returned, so `code` is captured
      // by value.
      quit.action = [code](Scene& s) { s.Service<AppControl>().RequestQuit(code); };
      return true;
    });
    EXPECT_EQ(result, code);
    const std::string report = Report();
    // The frame that asks to quit is finished and counted, and the other 95 of the 100 allowed are
    // not run.
    EXPECT_NE(report.find("\"frames\": 5"), std::string::npos) << report;
    EXPECT_NE(report.find("render: null"), std::string::npos) << report;
  }
}

// Shows a picture on a canvas of its own from frame `from` until frame `until`.
class PictureWhile : public Component {
 public:
  // The picture is there from frame `from` up to but not including `until`. With equal values the
  // first branch in OnFrame wins and the picture is never taken down.
  int64_t from = 0;
  int64_t until = 0;

 protected:
  void OnFrame() override {
    Scene& scene = GetScene();
    const int64_t frame = scene.GetTime().frameCount;
    if (frame == from) {
      SceneObject& canvas = scene.CreateObject("Picture");
      canvas.AddComponent<Canvas>();
      SceneObject& image = scene.CreateObject("Image", &canvas);
      image.AddComponent<RectTransform>();
      // No reference to the texture is kept here, so this component does not hold it alive once
      // the picture is destroyed.
      image.AddComponent<Image>().SetSprite(Sprite::Create(std::make_shared<Texture2D>(8, 8)));
      shown = &canvas;
    } else if (frame == until && shown) {
      scene.DestroyNow(shown);
      // Cleared so that no pointer to the destroyed canvas is left.
      shown = nullptr;
    }
  }

 private:
  // Not owned; the scene holds the canvas. Null before the picture is made and after it is
  // destroyed.
  SceneObject* shown = nullptr;
};

// The report's "render" section follows what the device keeps: a sample every 600 frames and
// the counts at the end.
TEST_F(AppShellTest, TheReportSamplesTheRenderDevicesTexturesAndBuffers) {
  // Samples fall on frames 600, 1200 and 1800. The picture lives from 700 to 1299, so only the
  // middle one sees its texture, and by frame 1900 the final counts are back to zero.
  AppOptions options = Reported(1900);
  options.nullRender = true;
  ASSERT_EQ(AppShell(options).Run([&](Scene& scene) {
    scene.GetLog().ClearSinks();
    auto& picture = scene.CreateObject("picture").AddComponent<PictureWhile>();
    picture.from = 700;
    picture.until = 1300;
    return true;
  }),
            AppShell::kExitOk);
  const std::string report = Report();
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
  // A missing section or key gives -2, apart from the -1 for null, so a report that lacks the
  // field cannot pass the check for a null time.
  if (section == std::string::npos) return -2;
  // Starts at the section, so the same key earlier in the report is not picked up.
  const size_t at = report.find("\"" + key + "\":", section);
  if (at == std::string::npos) return -2;
  // Skips the key, its two quotes and the colon: 12 + 3 = 15 characters for "firstFrameMs". The 16
  // characters taken may run into the next field, but std::stod stops at the first one that is not
  // part of the number.
  const std::string value = report.substr(at + key.size() + 3, 16);
  return value.rfind("null", 0) == 0 ? -1 : std::stod(value);
}

// The start-up section counts from the process start: the scene's building and the first frame
// are inside it; a run stopped before any frame has no first-frame time.
TEST_F(AppShellTest, TheReportTimesTheStartUpToTheFirstFrame) {
  // A limit of 0 still builds the scene and writes a report, which gives the case without any
  // first frame.
  for (const int frames : {0, 3}) {
    SCOPED_TRACE(frames);
    AppOptions options = Reported(frames);
    options.nullRender = true;
    ASSERT_EQ(AppShell(options).Run([&](Scene& scene) {
      scene.GetLog().ClearSinks();
      std::this_thread::sleep_for(kSlow);
      auto& slow = scene.CreateObject("slow").AddComponent<AtFrame>();
      // Frame 1 is the first one, so with a limit of 0 this sleep never happens.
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
      EXPECT_EQ(first, -1) << report;
    } else {
      // Both times count from the same start, so the first frame's sleep comes on top: a scene
      // built at 35 ms means a first frame at 65 ms or later.
      EXPECT_GE(first, built + slowMs) << report;
    }
  }
}

// Asked to stop by a signal, a run ends between frames, marks its report and says so in its
// exit code, so a script can tell a cut-short run from a finished one.
TEST_F(AppShellTest, AStopSignalEndsTheRunMarkedInterruptedWithANonZeroCode) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const AppOptions options = Reported(50);
    const int code = AppShell(options).Run([&](Scene& scene) {
      scene.GetLog().ClearSinks();
      auto& raiser = scene.CreateObject("raiser").AddComponent<AtFrame>();
      raiser.frame = 3;
      // Raised from inside a frame, so the signal arrives at a known point of the run and needs no
      // timing.
      raiser.action = [signal](Scene&) { ::raise(signal); };
      return true;
    });
    // The shell convention for a run ended by a signal: 128 + 15 = 143 for SIGTERM and 128 + 2 =
    // 130 for SIGINT.
    EXPECT_EQ(code, 128 + signal);
    const std::string report = Report();
    // Frame 3, in which the signal came, is completed and counted, and frame 4 does not start.
    EXPECT_NE(report.find("\"frames\": 3"), std::string::npos) << report;
    EXPECT_NE(report.find(signal == SIGTERM ? "\"interrupted\": \"SIGTERM\""
                                            : "\"interrupted\": \"SIGINT\""),
              std::string::npos)
        << report;
  }
}

TEST_F(AppShellTest, UnopenableStoreIsAnError) {
  AppOptions options = Headless(1);
  // A plain file stands where the store's folder should be, so the folder can be neither used nor
  // created, even by root. Unlike a folder that is only read-only, this ends the run.
  Write("not-a-folder", "x");
  options.storePath = dir / "not-a-folder" / "store.db";
  const StartUp run = RunCapturingStderr(options);
  EXPECT_EQ(run.code, AppShell::kExitFailure);
  EXPECT_FALSE(run.built);
  EXPECT_NE(run.err.find("not-a-folder"), std::string::npos) << run.err;
}

TEST_F(AppShellTest, HeadlessRunReplaysTheScriptCapturesFramesAndReports) {
  AppOptions options = Reported(4);
  options.fixedDt = 0.05;
  options.seed = 1234;
  options.screenshotDir = dir / "shots";
  options.screenshotEvery = 2;
  // Script frames count from 0 while frameCount starts at 1, so script frame 1 shows up in
  // frames[1], whose frameCount is 2, and the lift of script frame 3 in frames[3].
  options.inputFile = Write("script.txt",
                            "# drag on frame 1, lift on frame 3\n"
                            "1 down 10 20\n1 move 11 21\n3 up 12 22\n");

  std::vector<FrameRecorder::Frame> frames;
  uint64_t firstRandom = 0;
  const int code = AppShell(options).Run([&](Scene& scene) {
    scene.GetLog().ClearSinks();
    scene.CreateObject("recorder").AddComponent<FrameRecorder>().frames = &frames;
    // Drawn before anything else in the callback; the check against a fresh Random(1234) holds
    // only if the shell took no number from the generator first.
    firstRandom = scene.GetRandom().NextU64();
    scene.Service<Store>().SetInt("Runs", 7);
    scene.GetLog().Info("built");
    return true;
  });
  ASSERT_EQ(code, AppShell::kExitOk);

  // Must stop the test on a mismatch, because the checks below index into the vector.
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(firstRandom, Random(1234).NextU64());
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].frameCount, static_cast<int64_t>(i + 1));
    EXPECT_FLOAT_EQ(frames[i].deltaTime, 0.05f);
    EXPECT_EQ(frames[i].screen.width, 540);
    EXPECT_EQ(frames[i].screen.height, 960);
  }
  EXPECT_TRUE(frames[0].pointers.empty());
  ASSERT_EQ(frames[1].pointers.size(), 2u);
  EXPECT_EQ(frames[1].pointers[0].action, PointerAction::Down);
  // Script positions reach the input unchanged, with no scaling and no flip of y.
  EXPECT_EQ(frames[1].pointers[0].position, glm::vec2(10, 20));
  EXPECT_EQ(frames[1].pointers[1].action, PointerAction::Move);
  EXPECT_TRUE(frames[2].pointers.empty());
  ASSERT_EQ(frames[3].pointers.size(), 1u);
  EXPECT_EQ(frames[3].pointers[0].action, PointerAction::Up);

  // With every second frame captured, a run of 4 writes frames 2 and 4, which is also the count of
  // 2 in the log line checked below.
  EXPECT_TRUE(fs::exists(dir / "shots" / "frame_000002.png"));
  EXPECT_TRUE(fs::exists(dir / "shots" / "frame_000004.png"));
  EXPECT_FALSE(fs::exists(dir / "shots" / "frame_000001.png"));

  const std::string report = Report();
  EXPECT_NE(report.find("\"frames\": 4"), std::string::npos) << report;
  EXPECT_NE(report.find("\"store\": {\"Runs\": 7}"), std::string::npos) << report;
  // The sinks were cleared before this was logged, so the report takes its lines from the log
  // itself and not from a sink.
  EXPECT_NE(report.find("{\"level\": \"info\", \"text\": \"built\"}"), std::string::npos) << report;
  EXPECT_NE(report.find("wrote 2 PNG frame(s)"), std::string::npos) << report;
}

TEST_F(AppShellTest, ContentThatCannotRunEndsBeforeTheFirstFrame) {
  const AppOptions options = Headless(5);
  std::vector<FrameRecorder::Frame> frames;
  const int code = AppShell(options).Run([&](Scene& scene) {
    scene.GetLog().ClearSinks();
    scene.CreateObject("recorder").AddComponent<FrameRecorder>().frames = &frames;
    // A false result ends the run as a failure, even though the scene was built and the recorder
    // was ready.
    return false;
  });
  EXPECT_EQ(code, AppShell::kExitFailure);
  EXPECT_TRUE(frames.empty());
}

TEST_F(AppShellTest, AudioCaptureWritesTheRunsSoundOrRefusesToStart) {
  for (const bool writable : {true, false}) {
    AppOptions options = Headless(30);
    // Each pass has its own store file, so the refused run does not meet the one left by the
    // first.
    options.storePath = dir / (writable ? "a.db" : "b.db");
    // The folder "missing" is not created for the capture, so the file cannot be opened and the
    // run must stop before the scene is built.
    options.audioCapture = writable ? dir / "run.wav" : dir / "missing" / "run.wav";
    const StartUp run = RunCapturingStderr(options);
    EXPECT_EQ(run.code, writable ? AppShell::kExitOk : AppShell::kExitFailure);
    EXPECT_EQ(run.built, writable);
    if (!writable) {  // one message, with the reason
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_NE(run.err.find("cannot capture the sound to"), std::string::npos) << run.err;
    }
    // Half a second of 16-bit stereo at 44.1 kHz after the 44-byte header.
    if (writable) {
      // The 30 frames come to half a second of game time: 44 + 22050 * 4 = 88244 bytes. An exact
      // size holds only if the sound follows the frames and not the clock.
      EXPECT_EQ(fs::file_size(dir / "run.wav"), 44u + 22050u * 4u);
    }
  }
}

}  // namespace
}  // namespace dabble
