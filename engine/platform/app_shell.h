#pragma once
// AppShell: runs a scene in a window (or offscreen) until the player quits or the frame limit.
//
// Start-up, all before the first frame, in this order:
//   1. the pointer script (--input) is read; a malformed one is refused naming its line (exit 2);
//   2. without --headless and without a display, one line says how to run headless (exit 1);
//   3. the outputs: one that would overwrite the store, the script, the content or another
//      output is refused (exit 2); the sound capture, then the report are opened (OutputFile:
//      exit 1 when one cannot be written; a report FIFO waits here for its reader); the screenshot
//      folder is made and must take new files;
//   4. the window, or the offscreen surface with --headless (540 x 960 pixels, resizable when
//      windowed, vsync when windowed), and the GLES render device on it (exit 1 on failure);
//   5. the scene: fixed clock (--fixed-dt, 1/60 s headless) or the real clock; --seed; the
//      screen size = the drawable size in pixels;
//   6. the SQLite store at --store or the default path, as the scene's Store service. A store
//      named with --store that cannot be opened or written is refused (exit 1 with the reason);
//      the default one that the machine keeps from being written is read into memory and the
//      game goes on without saving, with one log line;
//   7. the OpenAL audio device (capturing to a WAV file with --audio-capture), or the null one
//      with one log line;
//   8. the RunReport sections "frames", "store", "log" and "logDropped", then `build(scene)`; a
//      builder that returns false (content that cannot run, already reported in the log) ends
//      the run before the first frame (exit 1).
// Each frame: window events become pointer events (PointerMapper) and key presses, the script's
// events of the frame are queued after them, a screenshot is requested when due, then the scene
// ticks (rendering and presenting in its Render phase). At the end the report is written.
// SIGINT, SIGTERM and SIGHUP end the run after the frame they arrive in (exit 128 + the signal,
// the report marked "interrupted"); before the first frame they end it at once (StopSignals).
#include <functional>

#include "engine/core/scene.h"
#include "engine/platform/app_options.h"

namespace dabble {

// Builds the content into the scene; false when the content cannot run.
using SceneBuilder = std::function<bool(Scene& scene)>;

class AppShell {
 public:
  // Process exit codes.
  static constexpr int kExitOk = 0;
  static constexpr int kExitFailure = 1;  // could not start, or a screenshot / report failed
  static constexpr int kExitUsage = 2;    // a malformed option or pointer script

  explicit AppShell(AppOptions options) : options_(std::move(options)) {}

  // Runs to the end and returns the exit code; messages go to stderr (and the log).
  int Run(const SceneBuilder& build);

 private:
  AppOptions options_;
};

}  // namespace dabble
