// One small broken content folder per kind of problem: each is reported with its file, line,
// column, object and field, and loading goes on to report the others.
#include <gtest/gtest.h>

#include "tests/engine/scene/scene_file_fixture.h"

namespace dabble::test {
namespace {

// Checks what the scene loader says about broken content. Each row of kBroken gives the files for
// one load; the parameterised test writes them through the fixture, calls Load and compares the
// start of the problem text with the row's expected string, so position and wording are pinned
// together. A second test puts four faults in one scene and reads the problem list itself,
// checking count, order, object and line. Files must be written before Load, and problems read
// after it.
struct BrokenCase {
  const char* name;
  // Null also for NestedTooDeep, which does get a scene.json: the test body builds its text.
  const char* scene;      // scene.json; null: no file at all
  const char* otherFile;  // a second file, "name=text"
  const char* expected;   // the start of the message: "file:line:column: object: field: ..."
};

// Lines and columns count from 1, and a bad field is placed at its value, not its key: in
// UnknownField the key "colour" starts at column 42 and its value at 52, the column expected.
// DuplicateKey points at the second key instead, at column 16. Indexes in a field path count from
// 0, so spots[1] is the second element. Changing the spacing in a row's text moves its expected
// column.
const BrokenCase kBroken[] = {
    {"MalformedJson", "{\n  \"objects\": [\n    {\"name\": \"A\",,}\n  ]\n}", nullptr,
     "scene.json:3:18: malformed JSON"},
    {"UnknownComponentType",
     "{\"objects\": [\n {\"name\": \"A\", \"components\": [{\"component\": \"Gizmo\"}]}]}", nullptr,
     "scene.json:2:45: A: Gizmo: unknown component type \"Gizmo\""},
    {"UnknownField",
     "{\"objects\": [\n {\"name\": \"A\",\n  \"components\": [{\"component\": \"Widget\", "
     "\"colour\": 1}]}]}",
     nullptr, "scene.json:3:52: A: Widget.colour: unknown field"},
    {"WrongType",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", \"flag\": "
     "\"yes\"}]}]}",
     nullptr, "scene.json:2:35: A: Gadget.flag: expected true or false, found \"yes\""},
    {"OutOfRange",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", \"small\": "
     "300}]}]}",
     nullptr, "scene.json:2:36: A: Gadget.small: 300 is outside 0..255"},
    {"EnumName",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", \"mood\": "
     "\"Sad\"}]}]}",
     nullptr,
     "scene.json:2:35: A: Gadget.mood: expected one of Calm, Cheerful, Grumpy, found \"Sad\""},
    {"NestedField",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", \"spots\": "
     "[{}, {\"at\": [1]}]}]}]}",
     nullptr,
     "scene.json:2:48: A: Gadget.spots[1].at: expected an array of 2 numbers, found an array of 1"},
    {"UnresolvedReference",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", "
     "\"anchor\": {\"ref\": \"/A/Nope\"}}]}]}",
     nullptr, "scene.json:2:37: A: Gadget.anchor: no object at \"/A/Nope\""},
    {"AmbiguousReference",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", "
     "\"partner\": {\"ref\": \".\"}},"
     " {\"component\": \"Gadget\"}]}]}",
     nullptr, "scene.json:2:38: A: Gadget.partner: \".\" holds 2 Gadget components"},
    {"UnknownAsset",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", "
     "\"picture\": \"nope\"}]}]}",
     nullptr, "scene.json:2:38: A: Gadget.picture: unknown asset \"nope\""},
    {"AssetOfTheWrongType",
     "{\"assets\": {\"clip\": {\"generator\": \"tone\"}},\n \"objects\": [{\"name\": \"A\", "
     "\"components\": [\n"
     "  {\"component\": \"Gadget\", \"picture\": \"clip\"}]}]}",
     nullptr,
     "scene.json:3:38: A: Gadget.picture: the asset \"clip\" is a AudioClip, not a Texture2D"},
    {"UnknownGenerator",
     "{\"assets\": {\n  \"t\": {\"type\": \"Texture2D\", \"generator\": \"nope\"}}}", nullptr,
     "scene.json:2:43: assets/t: generator: unknown generator \"nope\""},
    {"MissingImageFile",
     "{\"assets\": {\n  \"t\": {\"type\": \"Texture2D\", \"file\": \"gone.png\"}}}", nullptr,
     "scene.json:2:38: assets/t: file: cannot read the image \"gone.png\""},
    {"MissingSceneFile", nullptr, nullptr, "scene.json: no such file \"scene.json\""},
    {"UnreadableSceneFile", nullptr, "scene.json/inside=x", "scene.json: cannot read the file"},
    {"MissingTemplateFile",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", \"spawn\": "
     "{\"template\": \"t.json\"}}]}]}",
     nullptr, "scene.json:2:49: A: Gadget.spawn: no such file \"t.json\""},
    {"TemplateIncludesItself",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", \"spawn\": "
     "{\"template\": \"t.json\"}}]}]}",
     "t.json={\"template\": {\"name\": \"T\", \"components\": [\n {\"component\": \"Gadget\", "
     "\"spawn\": {\"template\": \"t.json\"}}]}}",
     "t.json:2:48: T: Gadget.spawn: the template includes itself: t.json -> t.json"},
    {"InstanceIncludesItself", "{\"objects\": [{\"instance\": \"t.json\"}]}",
     "t.json={\"template\": {\"name\": \"T\", \"children\": [\n {\"instance\": \"t.json\"}]}}",
     "t.json:2:15: T: the template includes itself: t.json -> t.json"},
    {"NestedTooDeep", nullptr, nullptr, "scene.json:1:268: malformed JSON: nested deeper than 256"},
    {"LayerOutOfRange", "{\"objects\": [\n {\"name\": \"A\", \"layer\": 40}]}", nullptr,
     "scene.json:2:25: A: layer: a layer is 0..31"},
    {"DuplicateKey", "{\"objects\": [\n {\"name\": \"A\", \"name\": \"B\"}]}", nullptr,
     "scene.json:2:16: malformed JSON: the key \"name\" appears twice in one object"},
};

class BrokenFile : public SceneFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFile, IsReportedWithFileLineAndField) {
  const BrokenCase& c = GetParam();
  if (c.scene) Write("scene.json", c.scene);
  // A million levels: refused, not walked (freeing such a tree recursively overflows the stack).
  if (std::string(c.name) == "NestedTooDeep") {
    // The text before the brackets is 12 characters long, so the first bracket is at column 13 and
    // the 256th at 13 + 255 = 268. The outer object is a level too, which makes that bracket level
    // 257, the first beyond the limit.
    Write("scene.json",
          "{\"objects\": " + std::string(1000000, '[') + std::string(1000000, ']') + "}");
  }
  // UnreadableSceneFile puts a file inside scene.json, which makes scene.json a folder: it exists,
  // but cannot be read as a file.
  if (c.otherFile) {
    const std::string fileEntry = c.otherFile;
    // Splits at the first '=', so the text may hold more of them but the name may not.
    const size_t eq = fileEntry.find('=');
    Write(fileEntry.substr(0, eq), fileEntry.substr(eq + 1));
  }
  Load();
  const std::string text = ProblemText();
  ASSERT_FALSE(Loader().Problems().Empty());
  // A search backwards from position 0 can match only there, so this is a starts-with test; later
  // text is not compared.
  EXPECT_EQ(text.rfind(c.expected, 0), 0u) << text;
}

// The row name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(EveryKind, BrokenFile, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, EveryProblemIsListedNotOnlyTheFirst) {
  Write("scene.json", R"({"objects": [
    {"name": "A", "components": [{"component": "Gizmo"}, {"component": "Widget", "size": "big"}]},
    {"name": "B", "components": [{"component": "Gadget", "picture": "nope", "mood": 7}]}]})");
  Load();
  const auto& all = Loader().Problems().All();
  // Stops on a wrong count, since the lines below index up to 3.
  ASSERT_EQ(all.size(), 4u) << ProblemText();
  // An unknown component has no known fields, so field holds the type name alone.
  EXPECT_EQ(all[0].field, "Gizmo");
  EXPECT_EQ(all[1].field, "Widget.size");
  EXPECT_EQ(all[2].object, "B");
  // The scene gives picture before mood, yet mood is expected first: problems within a component
  // need not follow the order of the text.
  EXPECT_EQ(all[2].field, "Gadget.mood");
  EXPECT_EQ(all[3].field, "Gadget.picture");
  for (const auto& p : all) {
    EXPECT_EQ(p.file, "scene.json");
    EXPECT_EQ(p.line, 2 + (p.object == "B"));
  }
}

}  // namespace
}  // namespace dabble::test
