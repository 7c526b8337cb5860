/*
 * Turns command-line arguments into an options record, or into a message about the first problem
 * met. One pass over the arguments splits each into a name and a value, converts the value and
 * stores it; rules that involve several options are checked after the pass, so the order on the
 * command line doesn't matter to them. The clock step is derived later from the stored options,
 * including the headless mode that a null renderer implies. An option is spelled out in the usage
 * text, in one of the two name tables and, if it takes a value, in the branches that store it, so
 * these must change together.
 */
#include "engine/platform/app_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <system_error>

namespace dabble {
namespace {

template <class T>
bool ParseWhole(std::string_view text, T& value) {
  // from_chars stops at the first character it can't use, so the end pointer must be compared as
  // well: "60" passes, while "60fps" stops after two characters and is refused. Leading spaces and
  // a plus sign are refused too, and a number too large for T comes back as an error code.
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

std::string Quote(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  quoted += text;
  quoted += '\'';
  return quoted;
}

}  // namespace

std::optional<double> AppOptions::ClockStep() const {
  // An explicit step wins even in a headless run; an empty result means that no fixed step
  // applies.
  if (fixedDt) return fixedDt;
  if (headless) return 1.0 / 60.0;
  return std::nullopt;
}

std::string_view AppUsage() {
  return "usage: dabble [options]\n"
         "  --headless                render offscreen (no window)\n"
         "  --frames N                stop after N frames\n"
         "  --fixed-dt S              step the clock by S seconds each frame (headless: 1/60)\n"
         "  --screenshot-dir D        write PNG frames into D (with --screenshot-every)\n"
         "  --screenshot-every N      a PNG after every N-th frame\n"
         "  --store PATH              the store file (default under $XDG_DATA_HOME/dabble/)\n"
         "  --seed N                  seed of the random source\n"
         "  --input FILE              replay a pointer script: '<frame> down|move|up <x> <y> "
         "[id]'\n"
         "  --report FILE             write a JSON summary when the run ends\n"
         "  --audio-capture FILE      write the mixed sound to a WAV file instead of playing it\n"
         "  --content DIR             run the content folder DIR (default: the shipped content)\n"
         "  --save-scene FILE         load and check the content, write its scene to FILE, exit\n"
         "  --autoplay                let the player bot play, through the same pointer stream\n"
         "  --autoplay-levels N       with --autoplay: end the run after N levels\n"
         "  --monkey-frames N         with --autoplay: random input for the first N frames\n"
         "  --render gles|null        the render device (null: draw nothing; implies --headless)\n"
         "  --size WxH                the window's size in pixels (default 540x960)\n"
         "  --help                    this text\n";
}

AppOptionsResult ParseAppOptions(std::span<const std::string_view> args) {
  AppOptionsResult result;
  AppOptions& o = result.options;
  // Holds names without their values, so "--seed=1 --seed 2" counts as a repeat.
  std::set<std::string, std::less<>> seen;
  // Returns a copy of the result as it stands, so options read before the error are still filled
  // in; callers must look at the error first.
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Parsing goes on after a help request, so a later bad argument still yields an error. Help
    // skips the repeat check and may be given twice.
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      continue;
    }
    if (arg.size() < 3 || arg.substr(0, 2) != "--") {
      return fail("unexpected argument " + Quote(arg) + " (options start with --; see --help)");
    }
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    // Only the first '=' splits: "--store=a=b" gives the name --store and the value "a=b".
    // "--store=" gives an empty value, which differs from a missing one.
    if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }

    static constexpr std::string_view kFlags[] = {"--headless", "--autoplay"};
    // A name listed here without a branch of its own below would fall through to the path options
    // and end up in audioCapture.
    static constexpr std::string_view kValued[] = {
        "--frames",     "--fixed-dt",        "--screenshot-dir", "--screenshot-every", "--store",
        "--seed",       "--input",           "--report",         "--audio-capture",    "--content",
        "--save-scene", "--autoplay-levels", "--monkey-frames",  "--render",           "--size"};
    const bool isFlag = std::find(std::begin(kFlags), std::end(kFlags), name) != std::end(kFlags);
    const bool isValued =
        std::find(std::begin(kValued), std::end(kValued), name) != std::end(kValued);
    if (!isFlag && !isValued) return fail("unknown option " + Quote(name) + " (see --help)");
    if (!seen.insert(std::string(name)).second) {
      return fail("option " + std::string(name) + " is given more than once");
    }
    if (isFlag) {
      if (inlineValue) return fail("option " + std::string(name) + " takes no value");
      (name == "--headless" ? o.headless : o.autoplay) = true;
      continue;
    }

    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // Advancing i consumes the value, so the loop doesn't read it again as an option.
      value = args[++i];
      // A forgotten value must not swallow the next option (--store --report r.json).
      const std::string_view next = value.substr(0, value.find('='));
      // Just the known names are refused, compared up to any '=', so "--store --report=r.json" is
      // caught too. Other text with leading dashes, such as a negative number, goes on to the
      // option's own check. The inline form skips this test.
      if (std::find(std::begin(kFlags), std::end(kFlags), next) != std::end(kFlags) ||
          std::find(std::begin(kValued), std::end(kValued), next) != std::end(kValued) ||
          next == "--help") {
        return fail("option " + std::string(name) + " needs a value, not the option " +
                    std::string(next) + " (write " + std::string(name) + "=" + std::string(value) +
                    " for a value of that name)");
      }
    } else {
      return fail("option " + std::string(name) + " needs a value");
    }
    const std::string bad = "option " + std::string(name) + ": ";

    if (name == "--frames" || name == "--screenshot-every") {
      int64_t n = 0;
      if (!ParseWhole(value, n) || n < 1) {
        return fail(bad + Quote(value) + " is not a whole number of frames of at least 1");
      }
      (name == "--frames" ? o.frames.emplace() : o.screenshotEvery) = n;
    } else if (name == "--monkey-frames") {
      int64_t n = 0;
      // At least 1 is required because a stored 0 means that the option was not given.
      if (!ParseWhole(value, n) || n < 1) {
        return fail(bad + Quote(value) + " is not a whole number of frames of at least 1");
      }
      o.monkeyFrames = n;
    } else if (name == "--autoplay-levels") {
      int64_t n = 0;
      if (!ParseWhole(value, n) || n < 1) {
        return fail(bad + Quote(value) + " is not a whole number of levels of at least 1");
      }
      o.autoplayLevels = n;
    } else if (name == "--render") {
      if (value != "gles" && value != "null")
        return fail(bad + Quote(value) + " is not gles or null");
      o.nullRender = value == "null";
    } else if (name == "--size") {
      // For "540x960" the split is at index 3, leaving "540" and "960". A second x stays in the
      // height part and makes it fail to parse. Both sides go into locals first, so a bad height
      // leaves the default width alone.
      const size_t x = value.find('x');
      int w = 0, h = 0;
      if (x == std::string_view::npos || !ParseWhole(value.substr(0, x), w) ||
          !ParseWhole(value.substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192) {
        return fail(bad + Quote(value) + " is not a size WxH of 16 to 8192 pixels a side");
      }
      o.width = w;
      o.height = h;
    } else if (name == "--fixed-dt") {
      double s = 0;
      // from_chars accepts "inf" and "nan" for a double, and a NaN would pass the s <= 0 test,
      // hence the separate finite check.
      if (!ParseWhole(value, s) || !std::isfinite(s) || s <= 0) {
        return fail(bad + Quote(value) + " is not a number of seconds above 0");
      }
      o.fixedDt = s;
    } else if (name == "--seed") {
      uint64_t seed = 0;
      // Parsing into an unsigned type refuses a minus sign, so "-1" is an error and doesn't wrap
      // around.
      if (!ParseWhole(value, seed)) {
        return fail(bad + Quote(value) + " is not a whole number from 0 to 2^64-1");
      }
      o.seed = seed;
    } else {
      // An empty path stands for "not given" in the options, so an empty value can't be stored as
      // a choice.
      if (value.empty()) return fail(bad + "the path is empty");
      std::filesystem::path& target = name == "--screenshot-dir" ? o.screenshotDir
                                      : name == "--store"        ? o.storePath
                                      : name == "--input"        ? o.inputFile
                                      : name == "--report"       ? o.reportFile
                                      : name == "--content"      ? o.contentDir
                                      : name == "--save-scene"   ? o.saveScene
                                                                 : o.audioCapture;
      target = std::filesystem::path(std::string(value));
    }
  }

  // Both halves of the pair are tested through their defaults, an empty path and 0, which the
  // value checks above keep from being set explicitly.
  if (!o.screenshotDir.empty() && o.screenshotEvery == 0) {
    return fail("option --screenshot-dir needs --screenshot-every N");
  }
  if (o.screenshotDir.empty() && o.screenshotEvery != 0) {
    return fail("option --screenshot-every needs --screenshot-dir D");
  }
  if (o.autoplayLevels && !o.autoplay) return fail("option --autoplay-levels needs --autoplay");
  if (o.monkeyFrames > 0 && !o.autoplay) return fail("option --monkey-frames needs --autoplay");
  if (o.nullRender && !o.screenshotDir.empty()) {
    return fail("option --screenshot-dir needs a render device that draws (not --render null)");
  }
  if (!o.saveScene.empty()) {
    // The scene is written instead of running, so a run's outputs would silently not be.
    for (const auto& [given, option] : {std::pair{!o.reportFile.empty(), "--report"},
                                        std::pair{!o.audioCapture.empty(), "--audio-capture"},
                                        std::pair{!o.screenshotDir.empty(), "--screenshot-dir"}}) {
      if (given) {
        return fail("option " + std::string(option) +
                    " writes nothing with --save-scene, which exits without running");
      }
    }
  }
  // Set after the loop, so it holds wherever --render stood; without --fixed-dt such a run then
  // steps by 1/60 s.
  if (o.nullRender) o.headless = true;
  return result;
}

}  // namespace dabble
