/*
 * Checks how command-line arguments become an AppOptions value or an error. Each test hands a list
 * of string views to ParseAppOptions and looks at the result, which is either Ok with options
 * filled in or carries a one-line message. The tests cover the defaults, both ways of writing a
 * value, options that imply or require one another, and a table of inputs to refuse. Nothing is
 * shared between the tests, so their order does not matter.
 */
#include "engine/platform/app_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace dabble {
namespace {

// Takes a vector so that tests can write a braced list. The views in these calls point at string
// literals, so they stay valid after the vector is gone.
AppOptionsResult Parse(std::vector<std::string_view> args) { return ParseAppOptions(args); }

TEST(AppOptionsTest, NoArgumentsIsAWindowedRunOnTheRealClock) {
  const auto r = Parse({});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_FALSE(r.options.headless);
  // An empty value means no frame limit, and an empty ClockStep below means real time; neither is
  // expressed by a zero.
  EXPECT_FALSE(r.options.frames);
  EXPECT_FALSE(r.options.ClockStep());
  EXPECT_TRUE(r.options.storePath.empty());
}

TEST(AppOptionsTest, EveryOptionIsReadInBothForms) {
  // The first round writes a value as the next argument (--frames 180), the second in the same one
  // (--frames=180).
  for (const bool inlineValues : {false, true}) {
    std::vector<std::string> owned;
    auto add = [&](std::string name, std::string value) {
      if (inlineValues) {
        owned.push_back(name + "=" + value);
      } else {
        owned.push_back(name);
        owned.push_back(value);
      }
    };
    owned.push_back("--headless");
    add("--frames", "180");
    add("--fixed-dt", "0.0166667");
    add("--screenshot-dir", "out/play");
    add("--screenshot-every", "60");
    add("--store", "/tmp/s.db");
    // This is 2^64 - 1, the largest 64-bit value, so a parser going through a signed type or a
    // double would fail.
    add("--seed", "18446744073709551615");
    add("--input", "in.txt");
    add("--report", "r.json");
    add("--audio-capture", "run.wav");
    // The views are taken after the last push_back, since a growing vector moves its strings and
    // would leave earlier views dangling.
    std::vector<std::string_view> args(owned.begin(), owned.end());
    const auto r = ParseAppOptions(args);
    ASSERT_TRUE(r.Ok()) << r.error;
    const AppOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 180);
    // An exact comparison works because the text and the literal are the same decimal number and
    // round to the same double.
    EXPECT_EQ(o.fixedDt, 0.0166667);
    EXPECT_EQ(o.ClockStep(), 0.0166667);
    EXPECT_EQ(o.screenshotDir, "out/play");
    EXPECT_EQ(o.screenshotEvery, 60);
    EXPECT_EQ(o.storePath, "/tmp/s.db");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.reportFile, "r.json");
    EXPECT_EQ(o.audioCapture, "run.wav");
  }
}

TEST(AppOptionsTest, AutoplayAndTheNullRenderer) {
  const auto r =
      Parse({"--autoplay", "--autoplay-levels=12", "--monkey-frames", "10000", "--render", "null"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_EQ(r.options.autoplayLevels, 12);
  EXPECT_EQ(r.options.monkeyFrames, 10000);
  EXPECT_EQ(Parse({"--autoplay"}).options.monkeyFrames, 0) << "no monkey unless asked for";
  EXPECT_TRUE(r.options.nullRender);
  // No --headless was passed, so the null renderer alone has to switch it on.
  EXPECT_TRUE(r.options.headless) << "drawing nothing needs no window";
  EXPECT_FALSE(Parse({"--render", "gles"}).options.nullRender);
}

TEST(AppOptionsTest, TheSizeDefaultsToPortraitAndTakesWidthByHeight) {
  EXPECT_EQ(Parse({}).options.width, 540);
  EXPECT_EQ(Parse({}).options.height, 960);
  // The default sides are swapped here, so a parser that mixed up width and height or ignored the
  // option would be noticed.
  const auto r = Parse({"--size", "960x540"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.options.width, 960);
  EXPECT_EQ(r.options.height, 540);
}

TEST(AppOptionsTest, HeadlessDefaultsToASixtiethOfASecond) {
  const auto r = Parse({"--headless"});
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.options.ClockStep(), 1.0 / 60.0);
  // A fixed step also applies to a windowed run; headless merely supplies one when none is given.
  EXPECT_EQ(Parse({"--fixed-dt", "0.5"}).options.ClockStep(), 0.5);
}

TEST(AppOptionsTest, HelpIsRecognised) {
  EXPECT_TRUE(Parse({"--help"}).options.help);
  EXPECT_TRUE(Parse({"-h"}).options.help);
}

TEST(AppOptionsTest, MalformedOptionsAreRefusedNamingTheOption) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view mustMention;
  };
  // Numbers are tried at zero, below zero, with trailing text and past their range: seed
  // 18446744073709551616 is 2^64, one more than fits. Where an option depends on a missing one, as
  // --autoplay-levels does, the message has to name --autoplay. Where a value was forgotten, as in
  // --store --report r.json, it names the option found in its place.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--bogus=1"}, "--bogus"},
      {{"level3"}, "level3"},
      {{"-x"}, "-x"},
      {{"--"}, "--"},
      {{"--frames"}, "--frames"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "-5"}, "--frames"},
      {{"--frames", "12x"}, "--frames"},
      {{"--frames", "1.5"}, "--frames"},
      {{"--frames", ""}, "--frames"},
      {{"--frames", "99999999999999999999"}, "--frames"},
      {{"--frames", "5", "--frames", "6"}, "--frames"},
      {{"--headless", "--headless"}, "--headless"},
      {{"--headless=yes"}, "--headless"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--fixed-dt", "-0.1"}, "--fixed-dt"},
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--fixed-dt", "inf"}, "--fixed-dt"},
      {{"--fixed-dt", "fast"}, "--fixed-dt"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", "0x10"}, "--seed"},
      {{"--store", ""}, "--store"},
      {{"--store="}, "--store"},
      {{"--input"}, "--input"},
      {{"--report", ""}, "--report"},
      {{"--audio-capture", ""}, "--audio-capture"},
      {{"--screenshot-dir", "out"}, "--screenshot-dir"},
      {{"--screenshot-every", "30"}, "--screenshot-every"},
      {{"--screenshot-dir", "out", "--screenshot-every", "0"}, "--screenshot-every"},
      {{"--autoplay-levels", "3"}, "--autoplay"},
      {{"--autoplay", "--autoplay-levels", "0"}, "--autoplay-levels"},
      {{"--autoplay=1"}, "--autoplay"},
      {{"--monkey-frames", "100"}, "--autoplay"},
      {{"--autoplay", "--monkey-frames", "0"}, "--monkey-frames"},
      {{"--autoplay", "--monkey-frames", "-3"}, "--monkey-frames"},
      {{"--autoplay", "--monkey-frames=many"}, "--monkey-frames"},
      {{"--render", "vulkan"}, "--render"},
      {{"--size", "960"}, "--size"},
      {{"--size", "960x"}, "--size"},
      {{"--size", "0x540"}, "--size"},
      {{"--size", "960x540x2"}, "--size"},
      {{"--size", "99999x540"}, "--size"},
      {{"--render", "null", "--screenshot-dir", "o", "--screenshot-every", "1"},
       "--screenshot-dir"},
      {{"--store", "--report", "r.json"}, "not the option --report"},
      {{"--report", "--headless"}, "not the option --headless"},
      {{"--input", "--frames=5"}, "not the option --frames"},
      {{"--save-scene", "s.json", "--report", "r.json"}, "--report writes nothing"},
      {{"--save-scene", "s.json", "--audio-capture", "a.wav"}, "--audio-capture writes nothing"},
      {{"--save-scene", "s.json", "--screenshot-dir", "o", "--screenshot-every", "1"},
       "--screenshot-dir writes nothing"},
  };
  for (const Case& c : cases) {
    std::string joined;
    // The arguments are joined so that a failure shows the command line it came from.
    for (auto a : c.args) joined += std::string(a) + " ";
    const auto r = ParseAppOptions(c.args);
    EXPECT_FALSE(r.Ok()) << joined;
    EXPECT_NE(r.error.find(c.mustMention), std::string::npos) << joined << "-> " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
  }
}

TEST(AppOptionsTest, AValueMayLookLikeAnOption) {
  // The next argument is the value, whatever it looks like; paths may start with dashes.
  const auto r = Parse({"--store", "--weird.db"});
  // The name starts with dashes but is no known option, which is what separates it from the
  // refused --store --report.
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.options.storePath, "--weird.db");
  // One of our options as a value only in the '=' form, which cannot be a forgotten value.
  const auto named = Parse({"--store=--report"});
  ASSERT_TRUE(named.Ok()) << named.error;
  EXPECT_EQ(named.options.storePath, "--report");
}

}  // namespace
}  // namespace dabble
