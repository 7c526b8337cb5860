// The game's numeric settings refuse, at load, the values that once made levels unwinnable or
// crashed a step: Infinity, NaN and huge numbers in radii, speeds, shares, input scales and
// positions. Each is reported as file:line:column: object: Type.field: message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/registry/component_types.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"

namespace dabble {
namespace {

// Runs each row of a table of bad settings through the real scene loader and compares the first
// problem reported, character for character, with the row's text. A row holds a JSON fragment,
// which the test body wraps in a minimal scene file, either as a component of one object or as an
// entry of the assets. The file goes to a temporary folder, is loaded with the content's own
// types, and is deleted before the checks run. The wrapping fixes the line and column in the
// expected text, so the wrapper and the table have to change together.
struct RangeCase {
  const char* name;
  const char* definition;  // a component of the object "A", or with "asset:" an asset "a"
  const char* expected;    // the whole first problem
};

// The column is that of the offending value, counted from 1 after the two spaces the wrapper adds.
// In the first row the brace is at 3, "component" starts at 4, "ControllerPaint" at 17, "radius"
// at 36 and its value at 46. For an array the column is that of the bad element, as in the tool
// position row, where 1e30 sits at 60.
const RangeCase kRangeCases[] = {
    {"BrushRadiusInfinity", R"({"component": "ControllerPaint", "radius": "Infinity"})",
     "scene.json:2:46: A: ControllerPaint.radius: expected a finite number, found \"Infinity\""},
    {"BrushRadiusLargerThanTheCanvas", R"({"component": "ControllerPaint", "radius": 3})",
     "scene.json:2:46: A: ControllerPaint.radius: 3 is outside 0..1"},
    {"TargetPercentNaN", R"({"component": "LevelMaster", "targetPercent": "NaN"})",
     "scene.json:2:49: A: LevelMaster.targetPercent: expected a finite number, found \"NaN\""},
    {"TargetPercentHuge", R"({"component": "LevelMaster", "targetPercent": 1e30})",
     "scene.json:2:49: A: LevelMaster.targetPercent: 1e30 is outside 0..1"},
    {"InputScaleNaN", R"({"component": "ControllerPaint", "inputScale": "NaN"})",
     "scene.json:2:50: A: ControllerPaint.inputScale: expected a finite number, found \"NaN\""},
    {"PathSpeedNegative", R"({"component": "PathFollower", "speed": -1})",
     "scene.json:2:42: A: PathFollower.speed: -1 is outside 0..10000"},
    {"ToolPositionHuge", R"({"component": "ControllerPaint", "localViewToolPos": [0, 1e30, 0]})",
     "scene.json:2:60: A: ControllerPaint.localViewToolPos[1]: 1e30 is outside -1000..1000"},
    {"CanvasSizeHuge", R"({"component": "PaintCanvas", "canvasSize": 100000})",
     "scene.json:2:46: A: PaintCanvas.canvasSize: 100000 is outside 16..4096"},
    {"TuningInputScaleHuge", R"(asset:{"type": "GameData", "inputScale": 1e30})",
     "scene.json:2:43: assets/a: inputScale: 1e30 is outside 0..100"},
    {"TuningSpeedInfinity", R"(asset:{"type": "GameData", "toolMoveSpeed": "-Infinity"})",
     "scene.json:2:46: assets/a: toolMoveSpeed: expected a finite number, found \"-Infinity\""},
};

class GameFieldRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(GameFieldRange, IsRefusedAtLoadWithItsPlace) {
  const RangeCase& c = GetParam();
  const std::string definition = c.definition;
  // Searching backwards from position 0 can match at the very start alone, so this is a
  // starts-with test; substr(6) below then drops the six characters of the prefix.
  const bool asset = definition.rfind("asset:", 0) == 0;
  const std::string text =
      asset ? "{\"assets\": {\n  \"a\": " + definition.substr(6) + "}}"
            : "{\"objects\": [{\"name\": \"A\", \"components\": [\n  " + definition + "]}]}";
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("dabble_ranges_" + std::to_string(::getpid()) + c.name);
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // loader opens it.
  std::ofstream(folder / "scene.json") << text;
  const SceneTypes types = ContentSceneTypes();
  SceneLoader loader(types, folder);
  Scene scene;
  scene.GetLog().ClearSinks();
  loader.LoadScene(scene, "scene.json", true);
  std::filesystem::remove_all(folder);
  // Has to end the test when there is no problem, since front() on an empty list is undefined.
  ASSERT_FALSE(loader.Problems().Empty()) << text;
  EXPECT_EQ(loader.Problems().All().front().Format(), c.expected) << loader.Problems().Format();
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(EveryKind, GameFieldRange, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dabble
