#include "engine/platform/app_shell.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/open_al_device.h"
#include "engine/platform/pointer_mapper.h"
#include "engine/platform/pointer_script.h"
#include "engine/platform/run_report.h"
#include "engine/platform/shell_report_sections.h"
#include "engine/render/gl_surface.h"
#include "engine/render/gles_render_device.h"
#include "engine/render/render_device.h"
#include "engine/render/render_world.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_path.h"

namespace dabble {
namespace {

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// Frame time kept by hand when the driver ignores the vsync request.
constexpr Uint32 kFallbackFrameMs = 16;

void Fail(const std::string& message) { std::fprintf(stderr, "dabble: %s\n", message.c_str()); }

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

constexpr const char* kHeadlessHint =
    "run headless instead: dabble --headless --frames 180 --screenshot-dir out/play "
    "--screenshot-every 60";

std::string ScreenshotPath(const std::filesystem::path& dir, int64_t frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frame));
  return (dir / name).string();
}

// Window events of one frame: pointers, keys, resize, quit.
class EventPump {
 public:
  EventPump(Scene& scene, SDL_Window* window) : scene_(scene), window_(window) { SyncSize(); }

  // False when the player closed the window.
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
          const PointerAction action = e.type == SDL_FINGERDOWN   ? PointerAction::Down
                                       : e.type == SDL_FINGERUP ? PointerAction::Up
                                                                : PointerAction::Move;
          Push(mapper_.Touch(action, static_cast<int64_t>(e.tfinger.fingerId), e.tfinger.x,
                             e.tfinger.y));
          break;
        }
        case SDL_KEYDOWN:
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

}  // namespace

int AppShell::Run(const SceneBuilder& build) {
  const AppOptions& o = options_;

  PointerScript script;
  if (!o.inputFile.empty()) {
    auto loaded = PointerScript::Load(o.inputFile);
    if (!loaded.Ok()) {
      Fail(loaded.error);
      return kExitUsage;
    }
    script = std::move(loaded.script);
  }

  if (!o.headless && !HasDisplay()) {
    Fail(std::string("no display (DISPLAY and WAYLAND_DISPLAY are unset); ") + kHeadlessHint);
    return kExitFailure;
  }

  if (!o.screenshotDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.screenshotDir, ec);
    if (ec) {
      Fail("cannot create the screenshot folder " + o.screenshotDir.string() + ": " + ec.message());
      return kExitFailure;
    }
  }

  // SDL's own mouse events made from touches are dropped (the pump maps touches itself).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  GlSurface::Options surfaceOptions;
  surfaceOptions.width = kWindowWidth;
  surfaceOptions.height = kWindowHeight;
  surfaceOptions.offscreen = o.headless;
  surfaceOptions.resizable = !o.headless;
  surfaceOptions.vsync = !o.headless;
  std::string error;
  // Declared before the scene: the render device in the scene needs the context until its end.
  std::unique_ptr<GlSurface> surface = GlSurface::Create(surfaceOptions, &error);
  if (!surface) {
    Fail("cannot open " + std::string(o.headless ? "the offscreen surface" : "a window") + ": " +
         error + (o.headless ? "" : std::string("; ") + kHeadlessHint));
    return kExitFailure;
  }
  const bool paceByHand = !o.headless && SDL_GL_GetSwapInterval() == 0;

  auto scene = std::make_unique<Scene>();
  if (const auto step = o.ClockStep()) {
    scene->SetClock(std::make_unique<FixedClock>(*step));
  } else {
    scene->SetClock(std::make_unique<RealClock>());
  }
  if (o.seed) scene->GetRandom().Seed(*o.seed);
  scene->GetScreen() = Screen{surface->Width(), surface->Height()};

  const std::filesystem::path storePath = o.storePath.empty() ? DefaultStorePath() : o.storePath;
  if (storePath.empty()) {
    Fail("no store file: neither $XDG_DATA_HOME nor $HOME gives a folder; pass --store PATH");
    return kExitFailure;
  }
  Log& log = scene->GetLog();
  // Only the game writes at its default place; a path the user names may hold anything.
  const auto foreign = o.storePath.empty() ? SqliteStore::ForeignFile::setAside
                                           : SqliteStore::ForeignFile::refuse;
  auto opened =
      SqliteStore::Open(storePath, [&log](std::string_view line) { log.Warn(line); }, foreign);
  if (!opened.store) {
    Fail(opened.error);
    return kExitFailure;
  }
  scene->SetService<Store>(std::move(opened.store));

  AudioDeviceOptions audio;
  audio.capturePath = o.audioCapture.string();
  AudioDevice& sound = InstallAudioDevice(*scene, audio);
  if (!o.audioCapture.empty() && !dynamic_cast<OpenAlDevice*>(&sound)) {
    Fail("cannot capture the sound to " + o.audioCapture.string());
    return kExitFailure;
  }

  auto device = GlesRenderDevice::Create(*scene, surface->Window(), &error);
  if (!device) {
    Fail("cannot start the renderer: " + error);
    return kExitFailure;
  }
  log.Info("render: " + device->Description() + (o.headless ? " (offscreen)" : ""));
  scene->SetService<RenderDevice>(std::move(device));
  RenderWorld& world = scene->Service<RenderWorld>();

  int64_t framesRun = 0;
  RunReport& report = scene->Service<RunReport>();
  report.AddSection("frames", [&framesRun](std::string& out) { out += std::to_string(framesRun); });
  Scene& s = *scene;
  report.AddSection("store", [&s](std::string& out) {
    AppendStoreJson(out, s.Service<Store>());
  });
  report.AddSection("log", [&s](std::string& out) { AppendLogJson(out, s.GetLog()); });

  if (!build(*scene)) {
    std::fprintf(stderr, "dabble: the content has errors (see above); not starting\n");
    return kExitFailure;
  }

  EventPump pump(*scene, surface->Window());
  int64_t screenshots = 0, failedScreenshots = 0;
  while (!o.frames || framesRun < *o.frames) {
    const Uint32 frameStart = SDL_GetTicks();
    if (!pump.Poll()) break;
    script.PushFrame(framesRun, scene->GetInput());
    if (o.screenshotEvery > 0 && (framesRun + 1) % o.screenshotEvery == 0) {
      world.RequestCapture(ScreenshotPath(o.screenshotDir, framesRun + 1),
                           [&, path = ScreenshotPath(o.screenshotDir, framesRun + 1)](bool ok) {
                             ++(ok ? screenshots : failedScreenshots);
                             if (!ok) log.Error("cannot write the screenshot " + path);
                           });
    }
    scene->Tick(1);
    ++framesRun;
    if (paceByHand) {
      const Uint32 spent = SDL_GetTicks() - frameStart;
      if (spent < kFallbackFrameMs) SDL_Delay(kFallbackFrameMs - spent);
    }
  }

  int code = kExitOk;
  if (!o.screenshotDir.empty()) {
    log.Info("wrote " + std::to_string(screenshots) + " PNG frame(s) to " +
             std::filesystem::absolute(o.screenshotDir).string());
    if (failedScreenshots > 0) code = kExitFailure;
  }
  if (!o.reportFile.empty()) {
    if (!report.WriteFile(o.reportFile.string(), error)) {
      Fail(error);
      code = kExitFailure;
    }
  }
  scene.reset();
  return code;
}

}  // namespace dabble
