// One small broken content folder per kind of problem: each is reported with its file, line,
// column, object and field, and loading goes on to report the others.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/content_file.h"
#include "tests/engine/scene/scene_file_fixture.h"
#include "tests/support/broken_content.h"

namespace dabble::test {
namespace {

// Feeds the loader one broken folder per table entry and checks that the report starts with the
// exact place and reason. An entry gives its files as text, or as a function where text would be
// too long or cannot express the fault; BrokenFile writes them, loads, and compares the first
// problem. The Make functions build content that breaks one limit while staying inside the others,
// so that the expected message is the one that comes first. Two more tests check that several
// problems are listed together in order, and how long text is quoted in a message.
struct BrokenCase {
  // Also becomes the test's name, so it has to be unique and made of letters and digits only.
  const char* name;
  // Null also when make writes scene.json itself.
  const char* scene;      // scene.json; null: no file at all
  const char* otherFile;  // a second file, "name=text"
  // Matched only at the start of the whole report, so this must be the first problem; further ones
  // may follow it.
  const char* expected;   // the start of the message: "file:line:column: object: field: ..."
  // Null by default, so entries that are plain text stop after four values.
  void (*make)(const std::filesystem::path& folder) = nullptr;  // writes what text cannot say
};

// A million levels: refused, not walked (freeing such a tree recursively overflows the stack).
void MakeDeepJson(const std::filesystem::path& folder) {
  // The outer object is level 1 and the k-th '[' is level k + 1, at column 12 + k, as 12
  // characters come before the brackets. Level 257 is therefore the 256th bracket, at column 268,
  // which is the place the table expects. The text is about 2 MB, below the 16 MiB file limit, so
  // it is the depth that gets it refused.
  WriteAt(folder / "scene.json",
          "{\"objects\": " + std::string(1000000, '[') + std::string(1000000, ']') + "}");
}

// The same chain through template references: each template's Gadget spawns the next.
void MakeTemplateReferenceChain(const std::filesystem::path& folder) {
  // Builds one Gadget whose spawn names the next file: spawning(0) points to r0.json.
  const auto spawning = [](int next) {
    return "{\"component\": \"Gadget\", \"spawn\": {\"template\": \"" + NumberedFile("r", next) +
           "\"}}";
  };
  WriteAt(folder / "scene.json",
          "{\"objects\": [{\"name\": \"A\", \"components\": [" + spawning(0) + "]}]}");
  // r0 to r31 fill the 32 levels allowed, so the reference inside r31 to r32 is the one refused.
  // The chain goes on far beyond that, which shows that loading stops at the limit and not at the
  // end of the files: r99 names r100, which is not written, and no missing file is reported first.
  for (int i = 0; i < 100; ++i) {
    WriteAt(folder / NumberedFile("r", i),
            "{\"template\": {\"name\": \"R\", \"components\": [\n  " + spawning(i + 1) + "]}}");
  }
}

// Objects 100 deep in one file, instanced by a chain of three: 300 levels in all.
void MakeDeepObjects(const std::filesystem::path& folder) {
  std::string tree = "{\"name\": \"Leaf\"}";
  // Wraps the leaf 99 times, which gives 99 objects named N with the leaf as level 100.
  for (int i = 0; i < 99; ++i) tree = "{\"name\": \"N\", \"children\": [" + tree + "]}";
  WriteAt(folder / "scene.json", "{\"objects\": [{\"instance\": \"d0.json\"}]}");
  for (int i = 0; i < 3; ++i) {
    // Each copy has its leaf swapped for an instance of the next file, so that file's root takes
    // the leaf's level and each of these files adds 99. d0 and d1 use up 198 levels, and level 257
    // is the 59th object of d2. With 13 characters before the tree and 27 per wrapper, it starts
    // at column 13 + 58 * 27 + 1 = 1580, as the table expects.
    std::string withNext = tree;
    const std::string leaf = "{\"name\": \"Leaf\"}";
    withNext.replace(withNext.find(leaf), leaf.size(),
                     "{\"instance\": \"" + NumberedFile("d", i + 1) + "\"}");
    WriteAt(folder / NumberedFile("d", i), "{\"template\": " + withNext + "}");
  }
  // The last file keeps its leaf, so the chain ends properly and depth is the only thing wrong
  // with it.
  WriteAt(folder / "d3.json", "{\"template\": " + tree + "}");
}

// Ten instances of a template of ten instances of ..., six files deep: a million objects asked.
void MakeExponentialInstances(const std::filesystem::path& folder) {
  // Gives ten instances of one file, joined by commas, without the brackets around them.
  const auto tenOf = [](const std::string& file) {
    std::string children;
    for (int i = 0; i < 10; ++i) {
      if (i) children += ", ";
      children += "{\"instance\": \"" + file + "\"}";
    }
    return children;
  };
  WriteAt(folder / "scene.json", "{\"objects\": [" + tenOf("e0.json") + "]}");
  // Each file multiplies the count by ten: the scene asks for 10 of e0, those for 100 of e1, and
  // so on. The files nest only seven deep, e0 to e6, well inside the limits of 32 templates and
  // 256 objects, so the total of 100000 objects is what stops the load. The expected path has six
  // E parents because the limit is met while a leaf from e6 is being made.
  for (int i = 0; i < 6; ++i) {
    WriteAt(folder / NumberedFile("e", i), "{\"template\": {\"name\": \"E\", \"children\": [\n" +
                                               tenOf(NumberedFile("e", i + 1)) + "]}}");
  }
  WriteAt(folder / "e6.json", "{\"template\": {\"name\": \"Leaf\"}}");
}

// A 2 x 2 PNG whose compressed pixels are damaged (the decoder gives no reason for this one).
void MakeDamagedImage(const std::filesystem::path& folder) {
  const unsigned char png[] = {
      0x89, 'P',  'N',  'G',  '\r', '\n', 0x1a, '\n', 0,    0,    0,    13,   'I',  'H',  'D',
      'R',  0,    0,    0,    2,    0,    0,    0,    2,    8,    6,    0,    0,    0,    0x72,
      0xb6, 0x0d, 0x24, 0,    0,    0,    0x11, 'I',  'D',  'A',  'T',  0x78, 0x9c, 0x26, 0x38,
      0xa1, 0xa1, 0xf1, 0x1f, 0x84, 0x19, 0x60, 0x0c, 0x00, 0x4a, 0x04, 0x08, 0x5d, 0x1c, 0x87,
      0x47, 0x44, 0,    0,    0,    0,    'I',  'E',  'N',  'D',  0xae, 0x42, 0x60, 0x82};
  // The length is passed because the data holds zero bytes, and a string made from the pointer
  // alone would end at the first of them.
  WriteAt(folder / "bad.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
  WriteAt(folder / "scene.json",
          "{\"assets\": {\n  \"t\": {\"type\": \"Texture2D\", \"file\": \"bad.png\"}}}");
}

void MakeHugeFile(const std::filesystem::path& folder) {
  // Spaces after the closing brace leave the JSON valid, so size is the only thing wrong: 15
  // characters of content plus the limit itself is 15 bytes too many.
  WriteAt(folder / "scene.json", "{\"objects\": []}" + std::string(kMaxContentFileBytes, ' '));
}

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
    {"NestedTooDeep", nullptr, nullptr, "scene.json:1:268: malformed JSON: nested deeper than 256",
     MakeDeepJson},
    {"LayerOutOfRange", "{\"objects\": [\n {\"name\": \"A\", \"layer\": 40}]}", nullptr,
     "scene.json:2:25: A: layer: a layer is 0..31"},
    {"DuplicateKey", "{\"objects\": [\n {\"name\": \"A\", \"name\": \"B\"}]}", nullptr,
     "scene.json:2:16: malformed JSON: the key \"name\" appears twice in one object"},
    {"NonFiniteFloat",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", \"speed\": "
     "\"Infinity\"}]}]}",
     nullptr, "scene.json:2:36: A: Gadget.speed: expected a finite number, found \"Infinity\""},
    {"NaNInAVector",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", "
     "\"offset\": "
     "[0, \"NaN\", 0]}]}]}",
     nullptr, "scene.json:2:41: A: Gadget.offset[1]: expected a finite number, found \"NaN\""},
    {"FloatOutsideItsRange",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", \"speed\": "
     "1e30}]}]}",
     nullptr, "scene.json:2:36: A: Gadget.speed: 1e30 is outside 0..100"},
    {"EmissionRateThatWouldHoldAFrame",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"ParticleSystem\", "
     "\"rateOverTime\": 1e30}]}]}",
     nullptr, "scene.json:2:51: A: ParticleSystem.rateOverTime: 1e30 is outside 0..100000"},
    {"IntegerOutsideItsRange",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", \"count\": "
     "5000}]}]}",
     nullptr, "scene.json:2:36: A: Gadget.count: 5000 is outside -10..1000"},
    {"NumberTooLarge",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", "
     "\"precise\": 1e999}]}]}",
     nullptr, "scene.json:2:42: malformed JSON: number overflow parsing '1e999'"},
    {"FloatTooLarge",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"component\": \"Gadget\", "
     "\"weights\": [1e39]}]}]}",
     nullptr, "scene.json:2:39: A: Gadget.weights[0]: too large for a float"},
    {"PositionOutsideItsRange",
     "{\"objects\": [\n {\"name\": \"A\", \"transform\": {\"position\": [0, 1e30, 0]}}]}", nullptr,
     "scene.json:2:46: A: transform.position[1]: 1e30 is outside -100000..100000"},
    {"GeneratorParameterOutsideItsRange",
     "{\"assets\": {\n  \"beep\": {\"generator\": \"tone\", \"params\": {\"seconds\": 1e9}}}}",
     nullptr, "scene.json:2:55: assets/beep: params.seconds: 1e9 is outside 0..60"},
    {"InstanceChainTooDeep", nullptr, nullptr,
     "t31.json:2:16: T/...(8 levels)/T/T/T/T/T/T/T/T/T/T/T/T/T/T/T/T/T/T/T/T/T/T/T: templates nest "
     "deeper than 32 levels: t0.json -> t1.json -> t2.json -> "
     "... -> t29.json -> t30.json -> t31.json -> t32.json",
     MakeInstanceChain},
    {"TemplateReferenceChainTooDeep", nullptr, nullptr,
     "r31.json:2:49: R: Gadget.spawn: templates nest deeper than 32 levels: r0.json -> r1.json -> "
     "r2.json -> ... -> r29.json -> r30.json -> r31.json -> r32.json",
     MakeTemplateReferenceChain},
    {"ObjectsNestTooDeep", nullptr, nullptr,
     "d2.json:1:1580: N/...(232 levels)/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N: objects "
     "nest "
     "deeper than 256 levels",
     MakeDeepObjects},
    {"TooManyObjects", nullptr, nullptr,
     "e6.json:1:14: E/E/E/E/E/E: the content makes more than 100000 objects",
     MakeExponentialInstances},
    {"LinkLoopInAssets", nullptr, nullptr,
     "assets/loop.json: cannot read the file \"assets/loop.json\": Too many levels of symbolic "
     "links",
     MakeLinkLoops},
    {"ImageTooLarge", nullptr, nullptr,
     "scene.json:2:38: assets/t: file: the image \"big.png\" is 16384 x 16384 pixels; at most 4096",
     MakeHugeImage},
    {"DamagedImage", nullptr, nullptr,
     "scene.json:2:38: assets/t: file: cannot read the image \"bad.png\": its pixel data is "
     "damaged",
     MakeDamagedImage},
    {"ContentFileTooLarge", nullptr, nullptr,
     "scene.json: the file is larger than 16 MiB \"scene.json\"", MakeHugeFile},
    {"HugeKeyQuotedShort", nullptr, nullptr,
     "scene.json:2:1048596: A: unknown key "
     "\"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk\"... "
     "(1048576 bytes) in an object",
     MakeHugeKey},
    {"RepeatedKeyAmongMany", nullptr, nullptr,
     "scene.json:2:2688901: malformed JSON: the key \"k0\" appears twice in one object",
     MakeManyKeys},
};

// SceneFileTest brings the folder and loader, WithParamInterface brings GetParam, so each entry
// runs with a new folder of its own.
class BrokenFile : public SceneFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFile, IsReportedWithFileLineAndField) {
  const BrokenCase& c = GetParam();
  // With neither a scene text nor a make function nothing is written, which is how
  // MissingSceneFile gets its empty folder.
  if (c.scene) Write("scene.json", c.scene);
  if (c.make) c.make(folder);
  if (c.otherFile) {
    const std::string fileEntry = c.otherFile;
    // Split at the first '=', so the text may contain more of them but the file name may not. For
    // "scene.json/inside=x" Write makes scene.json a directory, which is what UnreadableSceneFile
    // needs.
    const size_t eq = fileEntry.find('=');
    Write(fileEntry.substr(0, eq), fileEntry.substr(eq + 1));
  }
  Load();
  const std::string text = ProblemText();
  // Stops here when nothing was reported, so that a silent load is told apart from a wrong
  // message.
  ASSERT_FALSE(Loader().Problems().Empty());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind(c.expected, 0), 0u) << text;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BrokenFile, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, EveryProblemIsListedNotOnlyTheFirst) {
  Write("scene.json", R"({"objects": [
    {"name": "A", "components": [{"component": "Gizmo"}, {"component": "Widget", "size": "big"}]},
    {"name": "B", "components": [{"component": "Gadget", "picture": "nope", "mood": 7}]}]})");
  Load();
  const auto& all = Loader().Problems().All();
  // Checked with ASSERT because the lines below index up to all[3].
  ASSERT_EQ(all.size(), 4u) << ProblemText();
  // An unknown component has no fields to name, so its type alone stands in the field's place.
  EXPECT_EQ(all[0].field, "Gizmo");
  EXPECT_EQ(all[1].field, "Widget.size");
  EXPECT_EQ(all[2].object, "B");
  // Mood comes before picture although the JSON has them the other way round: problems follow the
  // order in which Gadget::Reflect visits its fields.
  EXPECT_EQ(all[2].field, "Gadget.mood");
  EXPECT_EQ(all[3].field, "Gadget.picture");
  for (const auto& p : all) {
    EXPECT_EQ(p.file, "scene.json");
    EXPECT_EQ(p.line, 2 + (p.object == "B"));
  }
}

// Messages quote the start of a long key or value, cut where no character is split.
TEST(QuoteForMessage, CutsLongTextAtACharacterBoundary) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const std::string e = "\xc3\xa9";  // U+00E9, two bytes
  std::string thirtyOne;
  // 31 characters of two bytes each make 62 bytes, so the "k" put in front later brings the text
  // to 63.
  for (int i = 0; i < 31; ++i) thirtyOne += e;
  // Up to 60 bytes are quoted whole; 61 or more are cut and followed by the full length. In the
  // last case "k" and 29 characters take 59 bytes, and the next character would take bytes 60 and
  // 61. Cutting at 60 would keep half of it, so the quote ends at 59 bytes, which is "k" plus
  // substr(0, 58), while the length given is still 63.
  const Case cases[] = {
      {"short text whole", "key", "\"key\""},
      {"sixty bytes whole", std::string(60, 'k'), "\"" + std::string(60, 'k') + "\""},
      {"long text cut", std::string(100, 'k'), "\"" + std::string(60, 'k') + "\"... (100 bytes)"},
      {"no character split", "k" + thirtyOne, "\"k" + thirtyOne.substr(0, 58) + "\"... (63 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QuoteForMessage(c.text), c.expected);
  }
}

}  // namespace
}  // namespace dabble::test
