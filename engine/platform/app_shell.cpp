#include "engine/platform/app_shell.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/reflect.h"
#include "engine/audio/open_al_device.h"
#include "engine/platform/app_control.h"
#include "engine/platform/output_file.h"
#include "engine/platform/output_guard.h"
#include "engine/platform/pointer_mapper.h"
#include "engine/platform/pointer_script.h"
#include "engine/platform/render_samples.h"
#include "engine/platform/run_report.h"
#include "engine/platform/shell_report_sections.h"
#include "engine/platform/stop_signals.h"
#include "engine/render/gl_surface.h"
#include "engine/render/gles_render_device.h"
#include "engine/render/render_device.h"
#include "engine/render/render_world.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_path.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace dabble {
namespace {

// Frame time kept by hand when the driver ignores the vsync request.
constexpr Uint32 kFallbackFrameMs = 16;
// The run report samples what the render device keeps once every this many frames at first, and
// keeps at most this many samples (about three hours of frames before they thin out).
constexpr int64_t kRenderSampleFrames = 600;
constexpr size_t kRenderSamplesKept = 1024;

// Taken while the program's statics are made, before main runs: the start of the process as
// near as the shell sees it (the dynamic loader's work before it is not counted).
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

double MsSinceProcessStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart)
      .count();
}

#ifdef __EMSCRIPTEN__
// The running shell's report and the pointer events its frames received, as a pointer script,
// for the page's hooks below (one run per page): a native run of that script must paint the
// same canvas bytes as the browser did.
RunReport* webReport = nullptr;
std::string webPointerLog;

// A few hours of play; past it the log ends with a comment saying so.
constexpr size_t kMaxWebPointerLog = size_t{8} << 20;

void LogWebPointers(int64_t frame, const std::vector<PointerEvent>& events) {
  static constexpr const char* kActions[] = {"down", "move", "up"};
  if (webPointerLog.size() >= kMaxWebPointerLog) return;
  for (const PointerEvent& e : events) {
    char line[96];
    std::snprintf(line, sizeof line, "%lld %s %.9g %.9g %d\n", static_cast<long long>(frame),
                  kActions[static_cast<int>(e.action)], e.position.x, e.position.y, e.pointerId);
    webPointerLog += line;
  }
  if (webPointerLog.size() >= kMaxWebPointerLog) webPointerLog += "# the log stops here\n";
}
#endif

void Fail(const std::string& message) { std::fprintf(stderr, "dabble: %s\n", message.c_str()); }

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

// Why a store the user named cannot take the run's progress (the file, or the folder its log
// goes into, may not be written), or empty. Looked at before SQLite opens it, which would leave
// its companions beside a file it may only read.
std::string UnwritableStore(const std::filesystem::path& store) {
  std::error_code ec;
  std::filesystem::path file = std::filesystem::weakly_canonical(store, ec);
  if (ec) file = store;
  for (const auto& [path, what] :
       {std::pair{file, ""}, std::pair{file.parent_path(), "the folder of "}}) {
    if (!path.empty() && std::filesystem::exists(path, ec) && ::access(path.c_str(), W_OK) != 0) {
      return "store: " + std::string(what) + store.string() + " cannot be written (" +
             std::strerror(errno) + "); name a store this run can save to, or leave --store out";
    }
  }
  return {};
}

// Frames go into files of their own: never through a link, never into a pipe.
constexpr OutputFile::Rules kFrameRules{.streams = false, .links = false};

// scripts/play --headless runs on a store of its own, so following the hint never touches the
// player's progress.
constexpr const char* kHeadlessHint =
    "run headless instead: scripts/play --headless (it plays on a store of its own)";

std::string ScreenshotPath(const std::filesystem::path& dir, int64_t frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frame));
  return (dir / name).string();
}

// Window events of one frame: pointers, keys, resize, quit.
class EventPump {
 public:
  EventPump(Scene& scene, SDL_Window* window) : scene_(scene), window_(window) { SyncSize(); }

  // False when the player closed the window or pressed Esc (the phone's back key).
  bool Poll() {
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: running = false; break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncSize();
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // Mouse events SDL makes up from touches would double the touch pointers.
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          Push(mapper_.MouseButton(e.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(e.button.x),
                                   static_cast<float>(e.button.y)));
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          Push(mapper_.MouseMotion(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          const PointerAction action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                                       : e.type == SDL_FINGERUP ? PointerAction::Up
                                                                : PointerAction::Move;
          Push(mapper_.Touch(action, static_cast<int64_t>(e.tfinger.fingerId), e.tfinger.x,
                             e.tfinger.y));
          break;
        }
        case SDL_KEYDOWN:
#ifndef __EMSCRIPTEN__  // a page is left by the browser's own back, never by a key in it
          if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
            running = false;
            break;
          }
#endif
          // Printable keys and the ASCII controls (escape, return, ...) keep their ASCII codes.
          if (!e.key.repeat && e.key.keysym.sym >= 0 && e.key.keysym.sym < 128) {
            scene_.GetInput().PushKey(e.key.keysym.sym);
          }
          break;
        default: break;
      }
    }
    return running;
  }

 private:
  void SyncSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    mapper_.SetSizes(w, h, pw, ph);
    if (pw > 0 && ph > 0) scene_.GetScreen() = Screen{pw, ph};
  }
  void Push(const std::optional<PointerEvent>& event) {
    if (event) scene_.GetInput().PushPointer(*event);
  }

  Scene& scene_;
  SDL_Window* window_;
  PointerMapper mapper_;
};

// One run of the shell, in named steps. Each step returns an exit code to stop with, or nothing
// to go on.
class ShellRun {
 public:
  explicit ShellRun(const AppOptions& options) : o_(options) {}

  int Run(const SceneBuilder& build) {
    {
      // Until the first frame nothing needs an ending: a stop signal ends the process at once,
      // whatever it waits on, except while the store opens (it is never left half-made).
      StopSignals::ExitAtOnce startUp(StopSignals::ExitAtOnce::Pending::exitNow);
      for (auto step : {&ShellRun::LoadScript, &ShellRun::CheckDisplay, &ShellRun::CheckOutputs,
                        &ShellRun::OpenSurface, &ShellRun::MakeScene}) {
        if (const auto code = (this->*step)()) return *code;
      }
    }
    if (const auto code = OpenStore()) return *code;
    {
      StopSignals::ExitAtOnce startUp(StopSignals::ExitAtOnce::Pending::exitNow);
      for (auto step : {&ShellRun::OpenAudio, &ShellRun::OpenRenderer}) {
        if (const auto code = (this->*step)()) return *code;
      }
      AddReportSections();
      if (!build(*scene_)) {
        std::fprintf(stderr, "dabble: the content has errors (see above); not starting\n");
        return AppShell::kExitFailure;
      }
    }
    sceneBuiltMs_ = MsSinceProcessStart();
    RunFrames();
    int code = Finish();
    scene_.reset();  // the sound capture's file is complete once its device has gone
    if (audioFile_) {
      std::string error;
      if (!audioFile_->Commit({}, error)) {
        Fail("cannot write the sound capture: " + error);
        if (code == AppShell::kExitOk) code = AppShell::kExitFailure;
      }
    }
    return code;
  }

 private:
  using Step = std::optional<int>;

  Step LoadScript() {
    if (o_.inputFile.empty()) return {};
    auto loaded = PointerScript::Load(o_.inputFile);
    if (!loaded.Ok()) {
      Fail(loaded.error);
      return AppShell::kExitUsage;
    }
    script_ = std::move(loaded.script);
    return {};
  }

  Step CheckDisplay() {
    if (o_.headless || HasDisplay()) return {};
    Fail(std::string("no display (DISPLAY and WAYLAND_DISPLAY are unset); ") + kHeadlessHint);
    return AppShell::kExitFailure;
  }

  // Every output is refused if it would overwrite what the run reads or keeps, or another output
  // of the run, and each is opened now, so that a path that cannot be written fails before the
  // first frame.
  Step CheckOutputs() {
    storePath_ = o_.storePath.empty() ? DefaultStorePath() : o_.storePath;
    if (storePath_.empty()) {
      Fail("no store file: neither $XDG_DATA_HOME nor $HOME gives a folder; pass --store PATH");
      return AppShell::kExitFailure;
    }
    const ProtectedFiles keep = RunInputs(storePath_, o_.inputFile, o_.contentDir);
    const struct {
      const char* option;
      const std::filesystem::path& path;
    } outputs[] = {{"--report", o_.reportFile}, {"--audio-capture", o_.audioCapture}};
    ProtectedFiles earlier;  // the outputs before this one
    for (const auto& output : outputs) {
      if (output.path.empty()) continue;
      if (auto clash = ProtectedFileAt(output.path, keep); !clash.empty()) {
        Fail(std::string(output.option) + " " + output.path.string() + " would overwrite " +
             clash.string() + ", which this run reads or keeps; choose another path");
        return AppShell::kExitUsage;
      }
      if (auto clash = ProtectedFileAt(output.path, earlier); !clash.empty()) {
        Fail(std::string(output.option) + " " + output.path.string() +
             " is the file another output of this run writes (" + clash.string() +
             "); give each output its own file");
        return AppShell::kExitUsage;
      }
      earlier.files.push_back(output.path);
    }
    if (!o_.screenshotDir.empty()) {
      if (const auto code = CheckScreenshotFolder(keep, earlier)) return code;
    }
    std::string error;
    if (!o_.audioCapture.empty() &&
        !(audioFile_ = OutputFile::Open(o_.audioCapture, error, {.streams = false}))) {
      Fail("cannot capture the sound to " + o_.audioCapture.string() + ": " + error);
      return AppShell::kExitFailure;
    }
    // Last: a FIFO waits here for its reader.
    if (!o_.reportFile.empty() && !(reportFile_ = OutputFile::Open(o_.reportFile, error))) {
      Fail("cannot write the run report: " + error);
      return AppShell::kExitFailure;
    }
    return {};
  }

  // The folder must not hold (or be) what the run keeps, nor anything named like a frame that is
  // not a file, and it must take new files.
  Step CheckScreenshotFolder(const ProtectedFiles& keep, const ProtectedFiles& outputs) {
    const std::filesystem::path& folder = o_.screenshotDir;
    for (const ProtectedFiles* files : {&keep, &outputs}) {
      if (auto clash = ProtectedFileInFrames(folder, *files); !clash.empty()) {
        Fail("--screenshot-dir " + folder.string() + " would overwrite " + clash.string() +
             ", which this run reads, keeps or writes; choose another folder");
        return AppShell::kExitUsage;
      }
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      Fail("cannot create the screenshot folder " + folder.string() + ": " + ec.message());
      return AppShell::kExitFailure;
    }
    if (auto odd = FrameNamedNonFile(folder); !odd.empty()) {
      Fail("--screenshot-dir " + folder.string() + " holds " + odd.filename().string() +
           ", which is not a regular file (a frame would replace it); remove it or choose another "
           "folder");
      return AppShell::kExitUsage;
    }
    std::string error;
    if (!OutputFile::Open(folder / "frame_000000.png", error, kFrameRules)) {
      Fail("cannot write screenshots into " + folder.string() + ": " + error);
      return AppShell::kExitFailure;
    }
    return {};
  }

  Step OpenSurface() {
    if (o_.nullRender) return {};  // nothing is drawn, so no surface is needed
    // SDL's own mouse events made from touches are dropped (the pump maps touches itself).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Only the display the environment names is tried, so a library probing another one does
    // not print its complaint before our reason.
#ifdef __EMSCRIPTEN__
    const bool pickDriver = false;  // the page's canvas is the only display
#else
    const bool pickDriver = !o_.headless && !std::getenv("SDL_VIDEODRIVER");
#endif
    if (pickDriver && !EnvSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (pickDriver && EnvSet("WAYLAND_DISPLAY") && !EnvSet("DISPLAY")) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    }
    GlSurface::Options options;
    options.width = o_.width;
    options.height = o_.height;
    options.offscreen = o_.headless;
    options.resizable = !o_.headless;
    options.vsync = !o_.headless;
    std::string error;
    surface_ = GlSurface::Create(options, &error);
    if (pickDriver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!surface_) {
      std::string where;
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!o_.headless && EnvSet(name)) {
          where += std::string(where.empty() ? " on " : " or ") + name + "=" + std::getenv(name);
        }
      }
      Fail("cannot open " + std::string(o_.headless ? "the offscreen surface" : "a window") +
           where + ": " + error + (o_.headless ? "" : std::string("; ") + kHeadlessHint));
      return AppShell::kExitFailure;
    }
#ifndef __EMSCRIPTEN__
    paceByHand_ = !o_.headless && SDL_GL_GetSwapInterval() == 0;
#endif
    return {};
  }

  Step MakeScene() {
    scene_ = std::make_unique<Scene>();
    if (const auto step = o_.ClockStep()) {
      scene_->SetClock(std::make_unique<FixedClock>(*step));
    } else {
      scene_->SetClock(std::make_unique<RealClock>());
    }
    if (o_.seed) scene_->GetRandom().Seed(*o_.seed);
    scene_->GetScreen() = surface_ ? Screen{surface_->Width(), surface_->Height()}
                                   : Screen{o_.width, o_.height};
    return {};
  }

  Step OpenStore() {
    Log& log = scene_->GetLog();
    // Only the game writes at its default place; a path the user names may hold anything, and
    // must take the progress of the run it was named for.
    const bool named = !o_.storePath.empty();
    if (named) {
      if (const std::string why = UnwritableStore(storePath_); !why.empty()) {
        Fail(why);
        return AppShell::kExitFailure;
      }
    }
    // What the store says while opening is held back until it is known to be used.
    std::vector<std::string> said;
    bool opening = true;
    auto opened = SqliteStore::Open(
        storePath_,
        [&log, &said, &opening](std::string_view line) {
          if (opening) said.emplace_back(line);
          else log.Warn(line);
        },
        named ? SqliteStore::ForeignFile::refuse : SqliteStore::ForeignFile::setAside);
    opening = false;
    if (opened.store && named && opened.readOnly) {
      Fail("store: " + storePath_.string() +
           " cannot be written; name a store this run can save to, or leave --store out");
      return AppShell::kExitFailure;
    }
    for (const std::string& line : said) log.Warn(line);
    if (opened.store) {
      scene_->SetService<Store>(std::move(opened.store));
      return {};
    }
    if (!opened.storageFault || named) {
      Fail(opened.error);
      return AppShell::kExitFailure;
    }
    // No room or no permission at the default place is no reason to refuse a player a game: it
    // goes on in memory from the progress the file holds, and the file stays as it was.
    constexpr std::string_view kPrefix = "store: ";
    std::string_view why = opened.error;
    if (why.starts_with(kPrefix)) why.remove_prefix(kPrefix.size());
    std::string readError;
    const auto entries = SqliteStore::ReadEntries(storePath_, readError);
    auto memory = std::make_unique<MemoryStore>();
    if (entries) memory->SetEntries(*entries);
    std::string read;
    if (entries && !entries->empty()) read = "; the progress in it was read";
    if (!entries) {
      read = "; " + readError.substr(readError.starts_with(kPrefix) ? kPrefix.size() : 0);
    }
    log.Warn("store: cannot save progress (" + std::string(why) + ")" + read +
             "; the game goes on without saving");
    scene_->SetService<Store>(std::move(memory));
    return {};
  }

  Step OpenAudio() {
    AudioDeviceOptions audio;
    audio.capturePath = o_.audioCapture.string();
    if (audioFile_) audio.captureFd = audioFile_->Fd();
    std::string error;
    InstallAudioDevice(*scene_, audio, &error);
    if (!o_.audioCapture.empty() && !error.empty()) {
      Fail("cannot capture the sound to " + o_.audioCapture.string() + ": " + error);
      return AppShell::kExitFailure;
    }
    return {};
  }

  Step OpenRenderer() {
    if (o_.nullRender) {
      scene_->GetLog().Info("render: null (draws nothing)");
      return {};
    }
    std::string error;
    auto device = GlesRenderDevice::Create(surface_->Window(), &error);
    if (!device) {
      Fail("cannot start the renderer: " + error);
      return AppShell::kExitFailure;
    }
    scene_->GetLog().Info("render: " + device->Description() + (o_.headless ? " (offscreen)" : ""));
    scene_->SetService<RenderDevice>(std::move(device));
    return {};
  }

  void AddReportSections() {
    RunReport& report = scene_->Service<RunReport>();
    report.AddSection("frames", [this](std::string& out) { out += std::to_string(framesRun_); });
    report.AddSection("interrupted", [this](std::string& out) {
      if (interruptedBy_ == 0) out += "false";
      else AppendJsonString(out, StopSignals::Name(interruptedBy_));
    });
    Scene& s = *scene_;
    report.AddSection("store",
                      [&s](std::string& out) { AppendStoreJson(out, s.Service<Store>()); });
    report.AddSection("log", [&s](std::string& out) { AppendLogJson(out, s.GetLog()); });
    // The lines written before the ones "log" lists (the log keeps only the most recent).
    report.AddSection("logDropped",
                      [&s](std::string& out) { out += std::to_string(s.GetLog().DroppedLines()); });
    // What the render device keeps, at the end and over the run (RenderSamples):
    // {"textures", "buffers", "samples": [[frame, textures, buffers], ...]}.
    report.AddSection("render", [this](std::string& out) {
      const RenderDevice* device = scene_->FindService<RenderDevice>();
      out += "{\"textures\":" + std::to_string(device ? device->TextureCount() : 0) +
             ",\"buffers\":" + std::to_string(device ? device->BufferCount() : 0) +
             ",\"samples\":[";
      const std::vector<RenderSamples::Sample>& samples = renderSamples_.Samples();
      for (size_t i = 0; i < samples.size(); ++i) {
        const RenderSamples::Sample& r = samples[i];
        out += (i ? ",[" : "[") + std::to_string(r.frame) + "," + std::to_string(r.textures) + "," +
               std::to_string(r.buffers) + "]";
      }
      out += "]}";
    });
    // Wall-clock milliseconds from the process start to the scene built and to the end of the
    // first frame (its frame presented); null until then.
    report.AddSection("startUp", [this](std::string& out) {
      out += "{\"sceneBuiltMs\":";
      AppendJsonNumber(out, sceneBuiltMs_);
      out += ",\"firstFrameMs\":";
      if (framesRun_ > 0) AppendJsonNumber(out, firstFrameMs_);
      else out += "null";
      out += '}';
    });
  }

  void RunFrames() {
    if (surface_) pump_.emplace(*scene_, surface_->Window());
#ifdef __EMSCRIPTEN__
    // The browser owns the loop and calls one frame per display refresh. This call does not
    // return: the stack is left as it is, so everything the run made stays alive for the page.
    webReport = &scene_->Service<RunReport>();
    emscripten_set_main_loop_arg(
        [](void* self) {
          ShellRun& run = *static_cast<ShellRun*>(self);
          if (run.Frame()) return;
          emscripten_cancel_main_loop();
          run.Finish();
        },
        this, 0, true);
#else
    while (Frame()) {}
#endif
  }

  // One frame; false when the run is over.
  bool Frame() {
    if (o_.frames && framesRun_ >= *o_.frames) return false;
    if ((interruptedBy_ = signals_.Pending()) != 0) return false;
    const Uint32 frameStart = SDL_GetTicks();
    if (pump_ && !pump_->Poll()) return false;
    script_.PushFrame(framesRun_, scene_->GetInput());
    if (o_.screenshotEvery > 0 && (framesRun_ + 1) % o_.screenshotEvery == 0) {
      const std::string path = ScreenshotPath(o_.screenshotDir, framesRun_ + 1);
      Log& log = scene_->GetLog();
      scene_->Service<RenderWorld>().RequestPng([this, &log, path](const std::string* png) {
        std::string error = "the frame could not be read back";
        std::unique_ptr<OutputFile> file;
        if (png) file = OutputFile::Open(path, error, kFrameRules);
        const bool ok = file && file->Commit(*png, error);
        ++(ok ? screenshots_ : failedScreenshots_);
        if (!ok) log.Error("cannot write the screenshot " + path + ": " + error);
      });
    }
    scene_->Tick(1);
    if (framesRun_ == 0) firstFrameMs_ = MsSinceProcessStart();
#ifdef __EMSCRIPTEN__
    LogWebPointers(framesRun_, scene_->GetInput().FramePointerEvents());
#endif
    ++framesRun_;
    if (renderSamples_.Due(framesRun_)) {
      // No device yet (nothing was drawn): it keeps nothing.
      const RenderDevice* device = scene_->FindService<RenderDevice>();
      renderSamples_.Add(
          {framesRun_, device ? device->TextureCount() : 0, device ? device->BufferCount() : 0});
    }
    if (const AppControl* control = scene_->FindService<AppControl>()) {
      if ((quitCode_ = control->QuitRequested())) return false;
    }
    if (paceByHand_) {
      const Uint32 spent = SDL_GetTicks() - frameStart;
      if (spent < kFallbackFrameMs) SDL_Delay(kFallbackFrameMs - spent);
    }
    return true;
  }

  int Finish() {
    int code = quitCode_.value_or(AppShell::kExitOk);
    Log& log = scene_->GetLog();
    if (interruptedBy_ != 0) {
      log.Warn(std::string("stopped by ") + StopSignals::Name(interruptedBy_) + " after " +
               std::to_string(framesRun_) + " frame(s)");
      code = 128 + interruptedBy_;
    }
    if (!o_.screenshotDir.empty()) {
      log.Info("wrote " + std::to_string(screenshots_) + " PNG frame(s) to " +
               std::filesystem::absolute(o_.screenshotDir).string());
      if (failedScreenshots_ > 0 && code == AppShell::kExitOk) code = AppShell::kExitFailure;
    }
    if (reportFile_) {
      // A report nobody reads (a FIFO) must not keep a stopped run from ending.
      StopSignals::ExitAtOnce writing(StopSignals::ExitAtOnce::Pending::keep);
      std::string error;
      if (!reportFile_->Commit(scene_->Service<RunReport>().ToJson(), error)) {
        Fail("cannot write the run report: " + error);
        if (code == AppShell::kExitOk) code = AppShell::kExitFailure;
      }
    }
    return code;
  }

  const AppOptions& o_;
  StopSignals signals_;
  PointerScript script_;
  std::filesystem::path storePath_;
  std::unique_ptr<OutputFile> reportFile_;
  std::unique_ptr<OutputFile> audioFile_;  // outlives the scene, whose device writes into it
  // Declared before the scene: the render device in the scene needs the context until its end.
  std::unique_ptr<GlSurface> surface_;
  std::unique_ptr<Scene> scene_;
  std::optional<EventPump> pump_;
  bool paceByHand_ = false;
  int64_t framesRun_ = 0;
  int64_t screenshots_ = 0;
  int64_t failedScreenshots_ = 0;
  int interruptedBy_ = 0;
  double sceneBuiltMs_ = 0;
  double firstFrameMs_ = 0;
  std::optional<int> quitCode_;  // the content asked to end the run
  RenderSamples renderSamples_{kRenderSampleFrames, kRenderSamplesKept};
};

}  // namespace

#ifdef __EMSCRIPTEN__
// The page's hook: the run report as it stands (the JSON that --report writes when a native run
// ends), in a buffer the caller frees; null before the first frame.
static char* WebCopy(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

extern "C" EMSCRIPTEN_KEEPALIVE char* dabble_web_report() {
  return webReport ? WebCopy(webReport->ToJson()) : nullptr;
}

// The pointer events of every frame so far, one script line each.
extern "C" EMSCRIPTEN_KEEPALIVE char* dabble_web_pointer_log() { return WebCopy(webPointerLog); }
#endif

int AppShell::Run(const SceneBuilder& build) { return ShellRun(options_).Run(build); }

}  // namespace dabble
