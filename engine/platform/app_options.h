#pragma once
// The command-line options of the app shell. These are tooling options (headless runs, fixed
// frame time, screenshots, replayed pointers, run reports), not game configuration.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dabble {

struct AppOptions {
  bool headless = false;                  // --headless: render offscreen
  std::optional<int64_t> frames;          // --frames N: stop after N frames (N >= 1)
  std::optional<double> fixedDt;          // --fixed-dt S: fixed clock step in seconds (S > 0)
  std::filesystem::path screenshotDir;    // --screenshot-dir D (needs --screenshot-every)
  int64_t screenshotEvery = 0;            // --screenshot-every N: a PNG after every N-th frame
  std::filesystem::path storePath;        // --store PATH; empty: the default store file
  std::optional<uint64_t> seed;           // --seed N: seed of the scene's random source
  std::filesystem::path inputFile;        // --input FILE: pointer script to replay
  std::filesystem::path reportFile;       // --report FILE: JSON summary written at the end
  std::filesystem::path audioCapture;     // --audio-capture FILE: the mixed sound as a WAV file
  std::filesystem::path contentDir;       // --content DIR; empty: the shipped content
  std::filesystem::path saveScene;        // --save-scene FILE: write the loaded scene, then exit
  bool autoplay = false;                  // --autoplay: the player bot plays through the pointers
  std::optional<int64_t> autoplayLevels;  // --autoplay-levels N: the bot stops after N levels
  int64_t monkeyFrames = 0;               // --monkey-frames N: random input for N frames first
  bool nullRender = false;                // --render null: draw nothing (game logic only)
  int width = 540, height = 960;          // --size WxH: the window or offscreen surface
  bool help = false;                      // --help / -h

  // The clock step of this run: --fixed-dt, else 1/60 s when headless, else none (real clock).
  std::optional<double> ClockStep() const;
};

struct AppOptionsResult {
  AppOptions options;
  std::string error;  // one line naming the offending option; empty on success
  bool Ok() const { return error.empty(); }
};

// Parses the arguments after the program name. Each option takes its value as the next argument
// or after '=' (--frames=60). Unknown options, positional arguments, repeated options, missing or
// malformed values and options that need a partner (--screenshot-dir with --screenshot-every)
// are refused.
AppOptionsResult ParseAppOptions(std::span<const std::string_view> args);

// The usage text printed by --help.
std::string_view AppUsage();

}  // namespace dabble
