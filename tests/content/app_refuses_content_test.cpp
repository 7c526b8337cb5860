// The app itself, given content that once crashed or stalled it, exits 1 before anything runs,
// and its first line names the file, line and column (or the file alone, when the file as a
// whole cannot be read); no line it prints is long, whatever the content holds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/broken_content.h"

namespace dabble::test {
namespace {

// A case brings its content either through `make`, which writes into the folder, or as the text in
// `scene`; the test skips whichever is null.
struct RefusedCase {
  const char* name;
  void (*make)(const std::filesystem::path& folder);
  const char* scene;     // scene.json when `make` is null
  const char* expected;  // the start of the first line the app prints
};

const RefusedCase kRefused[] = {
    {"InstanceChainOf8000Files", MakeInstanceChain, nullptr,
     "dabble: t31.json:2:16: T/...(8 levels)/T/"},
    {"LinkLoopInAssets", MakeLinkLoops, nullptr, "dabble: assets/loop.json: cannot read the file"},
    {"PictureOf16384Squared", MakeHugeImage, nullptr,
     "dabble: scene.json:2:38: assets/t: file: the image \"big.png\" is 16384 x 16384 pixels"},
    {"RepeatedKeyAmong200000", MakeManyKeys, nullptr,
     "dabble: scene.json:2:2688901: malformed JSON: the key \"k0\" appears twice"},
    {"KeyOfAMebibyte", MakeHugeKey, nullptr, "dabble: scene.json:2:1048596: A: unknown key \"kkk"},
    {"BrushRadiusInfinity", nullptr,
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n"
     "  {\"component\": \"ControllerPaint\", \"radius\": \"Infinity\"}]}]}",
     "dabble: scene.json:2:46: A: ControllerPaint.radius: expected a finite number"},
    {"TargetPercentHuge", nullptr,
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n"
     "  {\"component\": \"LevelMaster\", \"targetPercent\": 1e30}]}]}",
     "dabble: scene.json:2:49: A: LevelMaster.targetPercent: 1e30 is outside 0..1"},
    {"InputScaleNaN", nullptr,
     "{\"assets\": {\n  \"tuning\": {\"type\": \"GameData\", \"inputScale\": \"NaN\"}}}",
     "dabble: scene.json:2:48: assets/tuning: inputScale: expected a finite number"},
};

class AppRefusesContent : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(AppRefusesContent, ExitsOneNamingTheFileLineAndColumn) {
  const RefusedCase& c = GetParam();
  // The case name and process id keep test processes running side by side out of each other's
  // folders; whatever an earlier run left there is cleared first.
  const std::filesystem::path root = std::filesystem::path(DABBLE_BINARY_DIR) / "refused" /
                                     (std::string(c.name) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  const std::filesystem::path folder = root / "content";
  std::filesystem::create_directories(folder);
  if (c.make) c.make(folder);
  if (c.scene) WriteAt(folder / "scene.json", c.scene);

  const std::filesystem::path app = std::filesystem::path(DABBLE_BINARY_DIR) / "dabble";
  ASSERT_TRUE(std::filesystem::exists(app)) << app;
  // The order of the redirections matters: stderr is joined to the pipe first and only then is
  // stdout discarded. Swapped, both would go to /dev/null and nothing would be read.
  const std::string command = "'" + app.string() + "' --content '" + folder.string() +
                              "' --save-scene '" + (root / "saved.json").string() +
                              "' 2>&1 >/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  // Reads to the end of the stream before pclose, so the app cannot stall on a full pipe while it
  // is being waited for.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  std::filesystem::remove_all(root);

  // A crash does not pass as a refusal: a signal that ends the process fails here, and a shell
  // that outlives the app reports 128 plus the signal number, which is not 1.
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 1) << output;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(output.rfind(c.expected, 0), 0u) << output.substr(0, 2000);
  // Walks the lines without their newlines: "ab\ncd" gives 0..2 and 3..5, then start becomes 6 and
  // the loop ends. A last line without a newline is measured too.
  for (size_t start = 0, end; start < output.size(); start = end + 1) {
    end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    EXPECT_LT(end - start, 1000u) << output.substr(start, 200);
  }
  EXPECT_FALSE(std::filesystem::exists(root / "saved.json"));
}

// The names become part of the test names, where GoogleTest wants letters and digits, and each
// must be unique.
INSTANTIATE_TEST_SUITE_P(EveryCase, AppRefusesContent, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dabble::test
