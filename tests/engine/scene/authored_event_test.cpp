// Authored events in scene files: every kind of broken call is reported at its place, good
// calls run with their typed arguments, saving writes them back, copies call their own targets
// and a call whose target is gone is skipped.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/authored_event.h"
#include "tests/engine/scene/scene_file_fixture.h"

namespace dabble::test {
namespace {

// Rings its event on demand and records the calls it receives.
class Bell : public Component {
 public:
  AuthoredEvent onRing;
  std::vector<std::string> heard;
  void Reflect(Reflector& r) override { r.Field("onRing", onRing); }

  // Takes one parameter of each kind under test. std::to_string prints a float with six decimals,
  // so 0.5 is heard as "0.500000"; the enum becomes its number and a null widget becomes "-".
  void Ring(int64_t i, uint64_t u, float f, bool b, std::string_view s, Mood m, Widget* w) {
    heard.push_back(std::to_string(i) + " " + std::to_string(u) + " " + std::to_string(f) + " " +
                    (b ? "true" : "false") + " " + std::string(s) + " " +
                    std::to_string(static_cast<int>(m)) + " " + (w ? w->Owner().Name() : "-"));
  }
  // The bell that a call without a target goes to. Being static it outlives a test's scene, so it
  // is reset between tests; null means there is no instance.
  static inline Bell* service = nullptr;
};

SceneTypes BellTypes() {
  SceneTypes types = TestTypes();
  types.components.Register<Bell>("Bell");
  // The getter reads Bell::service each time it is called, so a test may assign the bell after the
  // types are registered. The operations cover a member function, a lambda without arguments and a
  // narrow integer that ends at 255.
  types.callables.Register<Bell>("Bell", [] { return Bell::service; })
      .Operation("Ring", &Bell::Ring)
      .Operation("Tap", [](Bell& b) { b.heard.push_back("tap"); })
      .Operation("Small", [](Bell& b, uint8_t n) { b.heard.push_back(std::to_string(n)); });
  return types;
}

// A scene with a Bell on "A" whose onRing holds `calls`, and objects B (a Widget, a Bell) and C.
std::string BellScene(const std::string& calls) {
  return "{\"objects\": [\n"
         "{\"name\": \"A\", \"components\": [{\"component\": \"Bell\", \"onRing\": " +
         calls +
         "}]},\n"
         "{\"name\": \"B\", \"components\": [{\"component\": \"Widget\"}, {\"component\": "
         "\"Bell\"}]},\n"
         "{\"name\": \"C\"}]}";
}

class AuthoredEventFile : public SceneFileTest {
 protected:
  AuthoredEventFile() { types = BellTypes(); }
  // Runs before the base fixture is torn down, so the static pointer does not outlast this test's
  // scene.
  ~AuthoredEventFile() override { Bell::service = nullptr; }
  // The result is dereferenced, so i must name a root that holds a Bell: 0 or 1 in BellScene,
  // since 2 is the plain object C.
  Bell& BellOn(const std::vector<SceneObject*>& roots, size_t i) {
    return *roots.at(i)->GetComponent<Bell>();
  }
};

struct BrokenCall {
  const char* name;
  const char* calls;
  const char* expected;  // the start of the message
};

// Positions name the innermost part at fault. A wrong argument count points at the args array
// (column 94 for Bell.Small), or at the call's brace (63) when there is no args key, and a bad
// argument points at itself (95 for args[0]).
const BrokenCall kBrokenCalls[] = {
    {"UnknownType", "[{\"call\": \"Gong.Ring\"}]",
     "scene.json:2:72: A: Bell.onRing[0].call: no callable type \"Gong\""},
    {"UnknownOperation", "[{\"call\": \"Bell.Chime\"}]",
     "scene.json:2:72: A: Bell.onRing[0].call: Bell has no callable operation \"Chime\" (it has "
     "Ring, Small, Tap)"},
    {"NotTypeDotOperation", "[{\"call\": \"Ring\"}]",
     "scene.json:2:72: A: Bell.onRing[0].call: expected \"Type.Operation\", found \"Ring\""},
    {"MissingCall", "[{\"args\": []}]",
     "scene.json:2:63: A: Bell.onRing[0]: a call needs \"call\": \"Type.Operation\""},
    {"TooFewArguments", "[{\"call\": \"Bell.Small\", \"args\": []}]",
     "scene.json:2:94: A: Bell.onRing[0].args: Bell.Small takes 1 argument, found 0"},
    {"NoArguments", "[{\"call\": \"Bell.Small\"}]",
     "scene.json:2:63: A: Bell.onRing[0]: Bell.Small takes 1 argument, found none"},
    {"TooManyArguments", "[{\"call\": \"Bell.Tap\", \"args\": [1]}]",
     "scene.json:2:92: A: Bell.onRing[0].args: Bell.Tap takes 0 arguments, found 1"},
    {"WrongArgumentType", "[{\"call\": \"Bell.Small\", \"args\": [\"two\"]}]",
     "scene.json:2:95: A: Bell.onRing[0].args[0]: expected a whole number, found \"two\""},
    {"ArgumentOutOfRange", "[{\"call\": \"Bell.Small\", \"args\": [256]}]",
     "scene.json:2:95: A: Bell.onRing[0].args[0]: 256 is outside 0..255"},
    {"NegativeUnsigned",
     "[{\"call\": \"Bell.Ring\", \"args\": [1, -1, 0, true, \"\", \"Calm\", null]}]",
     "scene.json:2:97: A: Bell.onRing[0].args[1]: -1 is outside 0..18446744073709551615"},
    {"EnumName", "[{\"call\": \"Bell.Ring\", \"args\": [1, 2, 0, true, \"\", \"Sad\", null]}]",
     "scene.json:2:113: A: Bell.onRing[0].args[5]: expected one of Calm, Cheerful, Grumpy, found "
     "\"Sad\""},
    {"UnresolvedTarget", "[{\"target\": {\"ref\": \"/Nope\"}, \"call\": \"Bell.Tap\"}]",
     "scene.json:2:74: A: Bell.onRing[0].target: no object at \"/Nope\""},
    {"TargetWithoutTheType", "[{\"target\": {\"ref\": \"/C\"}, \"call\": \"Bell.Tap\"}]",
     "scene.json:2:74: A: Bell.onRing[0].target: \"C\" has no Bell"},
    {"UnresolvedReferenceArgument",
     "[{\"call\": \"Bell.Ring\", \"args\": [1, 2, 0, true, \"\", \"Calm\", {\"ref\": \"/C\"}]}]",
     "scene.json:2:121: A: Bell.onRing[0].args[6]: no Widget on \"/C\""},
    {"NotAList", "{\"call\": \"Bell.Tap\"}",
     "scene.json:2:62: A: Bell.onRing: expected an array, found an object"},
    {"UnknownKey", "[{\"call\": \"Bell.Tap\", \"when\": 1}]",
     "scene.json:2:92: A: Bell.onRing[0].when: unknown field"},
};

class BrokenCallFile : public AuthoredEventFile,
                       public ::testing::WithParamInterface<BrokenCall> {};

TEST_P(BrokenCallFile, IsReportedAtItsPlace) {
  Write("scene.json", BellScene(GetParam().calls));
  Load();
  const std::string text = ProblemText();
  ASSERT_FALSE(Loader().Problems().Empty());
  // rfind from position 0 can match only at the start, so this is a starts-with test and the first
  // problem has to be the expected one.
  EXPECT_EQ(text.rfind(GetParam().expected, 0), 0u) << text;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BrokenCallFile, ::testing::ValuesIn(kBrokenCalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AuthoredEventFile, NeedsATargetWhenTheTypeHasNoInstanceOfItsOwn) {
  // Widget is registered with no instance getter, unlike Bell, so leaving out the target is
  // already an error at load. The problem points at the call's brace, column 63.
  types.callables.Register<Widget>("Widget").Operation("Grow", [](Widget& w) { ++w.size; });
  Write("scene.json", BellScene("[{\"call\": \"Widget.Grow\"}]"));
  Load();
  EXPECT_EQ(ProblemText().rfind("scene.json:2:63: A: Bell.onRing[0]: Widget.Grow needs a "
                                "\"target\"",
                                0),
            0u)
      << ProblemText();
}

// 18446744073709551615 is the largest uint64_t and a double cannot hold it exactly, so it shows
// whether numbers pass through floating point. The calls differ in how they find their target: a
// bell by reference, a bell by the registered getter and a scene object itself.
const char* const kGoodCalls =
    "[{\"target\": {\"ref\": \"/B\"}, \"call\": \"Bell.Ring\", \"args\": [-5, "
    "18446744073709551615, 0.5, true, \"hi\", \"Grumpy\", {\"ref\": \"/B\"}]},"
    " {\"call\": \"Bell.Tap\"}, {\"target\": {\"ref\": \"/C\"}, \"call\": "
    "\"SceneObject.SetActive\","
    " \"args\": [false]}]";

TEST_F(AuthoredEventFile, GoodCallsRunInOrderWithTheirArguments) {
  Write("scene.json", BellScene(kGoodCalls));
  const auto roots = Load();
  ASSERT_TRUE(Loader().Problems().Empty()) << ProblemText();
  Bell& b = BellOn(roots, 1);
  // Assigned after loading, so the tap arrives only if the getter is asked when the event is
  // invoked.
  Bell::service = &BellOn(roots, 0);  // calls without a target go here
  BellOn(roots, 0).onRing.Invoke(scene);
  ASSERT_EQ(b.heard.size(), 1u);
  EXPECT_EQ(b.heard[0], "-5 18446744073709551615 0.500000 true hi 2 B");
  EXPECT_EQ(BellOn(roots, 0).heard, std::vector<std::string>{"tap"});
  EXPECT_FALSE(roots[2]->ActiveSelf());
}

TEST_F(AuthoredEventFile, SavingWritesTheCallsBack) {
  Write("scene.json", BellScene(kGoodCalls));
  const auto roots = Load("scene.json", true);
  ASSERT_TRUE(Loader().Problems().Empty()) << ProblemText();
  const std::string saved = Save(roots);
  EXPECT_NE(saved.find("\"call\": \"Bell.Ring\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("18446744073709551615"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"Grumpy\""), std::string::npos) << saved;
  const auto again = Reload(saved);
  ASSERT_TRUE(again->loader.Problems().Empty()) << again->loader.Problems().Format();
  // Compares two saves, not the save with the hand-written file, whose layout may differ. Equal
  // text means the saved form survives being read and written again.
  EXPECT_EQ(again->savedAgain, saved);
}

TEST_F(AuthoredEventFile, ACallWhoseTargetIsGoneIsSkipped) {
  // Bell::service stays null in this test, which leaves the second call without an instance. The
  // third call has a live target and proves that a skipped call does not end the list.
  Write("scene.json",
        BellScene("[{\"target\": {\"ref\": \"/B\"}, \"call\": \"Bell.Tap\"},"
                  " {\"call\": \"Bell.Tap\"},"
                  " {\"target\": {\"ref\": \"/C\"}, \"call\": \"SceneObject.SetActive\", "
                  "\"args\": [false]}]"));
  const auto roots = Load();
  ASSERT_TRUE(Loader().Problems().Empty()) << ProblemText();
  scene.DestroyNow(roots[1]);
  // The first call finds no target, the second no registered instance: both are skipped.
  BellOn(roots, 0).onRing.Invoke(scene);
  EXPECT_TRUE(BellOn(roots, 0).heard.empty());
  EXPECT_FALSE(roots[2]->ActiveSelf());
}

TEST_F(AuthoredEventFile, ACopyCallsTheCopiesOfTargetsInsideIt) {
  // The reference "Child" has no leading slash and names an object below T itself, so the copy has
  // its own match for it. A target still pointing at the original would ring the original's child,
  // which the last check rules out.
  Write("scene.json",
        "{\"objects\": [{\"name\": \"T\", \"components\": [{\"component\": \"Bell\", \"onRing\": "
        "[{\"target\": {\"ref\": \"Child\"}, \"call\": \"Bell.Tap\"}]}],"
        " \"children\": [{\"name\": \"Child\", \"components\": [{\"component\": \"Bell\"}]}]}]}");
  const auto roots = Load("scene.json", true);
  ASSERT_TRUE(Loader().Problems().Empty()) << ProblemText();
  SceneObject& copy = *scene.Copy(roots[0], nullptr);
  copy.GetComponent<Bell>()->onRing.Invoke(scene);
  EXPECT_EQ(copy.Child(0).GetComponent<Bell>()->heard, std::vector<std::string>{"tap"});
  EXPECT_TRUE(roots[0]->Child(0).GetComponent<Bell>()->heard.empty());
}

}  // namespace
}  // namespace dabble::test
