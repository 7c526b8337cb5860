/*
 * Exercises pointer scripts from text to replay: Parse turns lines of frame, action, x, y and an
 * optional pointer id into events, Load does the same from a file, and PushFrame hands one frame's
 * events to an Input. Parse and Load report failure through a result whose Ok() and error are
 * checked before its events are used. The refusal cases pin down the error wording and line
 * numbers as well as the failure itself. The two Load tests write their inputs below
 * DABBLE_BINARY_DIR, each in its own folder.
 */
#include "engine/platform/pointer_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace dabble {
namespace {

TEST(PointerScriptTest, ParsesEventsCommentsAndBlankLines) {
  const auto r = PointerScript::Parse(
      "# a drag with the mouse, then a second finger\n"
      "\n"
      "0 down 10 20\n"
      "  3\tmove 10.5 -4e1   # trailing comment\r\n"
      "3 down 500 600 2\n"
      "7 up 11 21 0\n"
      "9 up 1 2 2");
  ASSERT_TRUE(r.Ok()) << r.error;
  const auto& e = r.script.Events();
  // Fatal on purpose: the indexing below would run past the end if fewer events came back.
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].frame, 0);
  EXPECT_EQ(e[0].event.action, PointerAction::Down);
  EXPECT_EQ(e[0].event.pointerId, 0);
  EXPECT_EQ(e[0].event.position, glm::vec2(10, 20));
  EXPECT_EQ(e[0].line, 3);
  EXPECT_EQ(e[1].event.action, PointerAction::Move);
  EXPECT_EQ(e[1].event.position, glm::vec2(10.5f, -40.0f));
  EXPECT_EQ(e[1].line, 4);
  EXPECT_EQ(e[2].event.pointerId, 2);
  EXPECT_EQ(e[3].event.action, PointerAction::Up);
  // The last line has no newline after it and must still yield an event.
  EXPECT_EQ(e[4].frame, 9);
  EXPECT_EQ(e[4].event.pointerId, 2);
}

TEST(PointerScriptTest, EmptyScriptIsValid) {
  EXPECT_TRUE(PointerScript::Parse("").Ok());
  EXPECT_TRUE(PointerScript::Parse("# nothing\n\n").Ok());
}

TEST(PointerScriptTest, BadLinesAreRefusedNamingTheLine) {
  struct Case {
    const char* text;
    const char* prefix;
  };
  const Case cases[] = {
      {"0 down 1", "line 1:"},
      {"0 down 1 2 3 4", "line 1:"},
      {"# ok\n0 tap 1 2", "line 2:"},
      {"-1 down 1 2", "line 1:"},
      {"x down 1 2", "line 1:"},
      {"1.5 down 1 2", "line 1:"},
      {"0 down one 2", "line 1:"},
      {"0 down 1 nan", "line 1:"},
      {"0 down inf 2", "line 1:"},
      {"0 down 1 2 -1", "line 1:"},
      {"0 down 1 2 p", "line 1:"},
      {"0 DOWN 1 2", "line 1:"},
      {"5 down 1 2\n4 up 1 2", "line 2:"},
      {"0 move 1 2", "line 1:"},
      {"0 up 1 2", "line 1:"},
      {"0 down 1 2\n1 down 3 4", "line 2:"},
      {"0 down 1 2\n1 up 1 2\n\n2 move 1 2", "line 4:"},
      {"0 down 1 2 1\n1 up 1 2", "line 2:"},
  };
  for (const Case& c : cases) {
    const auto r = PointerScript::Parse(c.text);
    EXPECT_FALSE(r.Ok()) << c.text;
    // rfind with position 0 can match only at the start, so this is a starts-with check.
    EXPECT_EQ(r.error.rfind(c.prefix, 0), 0u) << c.text << " -> " << r.error;
    // A failure drops the good lines before it too, as with "5 down 1 2" ahead of the bad frame 4.
    EXPECT_TRUE(r.script.Events().empty());
  }
}

// What a message says about a bad field: what kind of fault, and never the raw bytes of a
// hostile or huge field.
TEST(PointerScriptTest, MessagesSayWhatIsWrongAndQuoteFieldsSafely) {
  using namespace std::string_literals;
  const std::string longWord(5000, 'z');
  struct Case {
    // A std::string, not a const char*, so that the case with an embedded NUL, built with the s
    // suffix, isn't cut off at "0 do".
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"99999999999999999999 down 1 2", "frame '99999999999999999999' is too large"},
      {"0 down 1 2 99999999999", "pointer id '99999999999' is too large"},
      {"0 down 1e99 2", "x '1e99' is too large"},
      {"0 \x1b[2Jclear 1 2", "action '\\x1b[2Jclear' is not"},
      {"0 do\0wn 1 2"s, "action 'do\\x00wn' is not"},
      {"0 " + longWord + " 1 2", "action 'zzzzzzzzzzzzzzzzzzzzzzzz...' is not"},
  };
  for (const Case& c : cases) {
    const auto r = PointerScript::Parse(c.text);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_LT(r.error.size(), 200u);
    // Where char is signed, bytes from 0x80 up are negative and fail this check as well.
    for (char ch : r.error) EXPECT_TRUE(ch >= 0x20 && ch != 0x7f) << r.error;
  }
  // The byte order mark is its own literal because a hex escape takes in every hex digit that
  // follows: joined up, \xBF would swallow the 0 of "0 down".
  const auto bom = PointerScript::Parse(
      "\xEF\xBB\xBF"
      "0 down 1 2\n1 up 1 2\n");
  ASSERT_TRUE(bom.Ok()) << bom.error;
  EXPECT_EQ(bom.script.Events().size(), 2u);
}

// Only regular files of a sane size are read: a device or FIFO could feed bytes for ever, and a
// folder would replay nothing without a word.
TEST(PointerScriptTest, LoadRefusesWhatIsNotAScriptFileBeforeReading) {
  const auto dir = std::filesystem::path(DABBLE_BINARY_DIR) / "pointer_script_refusals";
  // A fifo left by an aborted run would make mkfifo fail, so the folder starts empty.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto huge = dir / "huge.txt";
  // The temporary stream closes at the end of this statement, so the text is on file before the
  // resize. The first line is valid, leaving the size, one byte over the limit, as the reason to
  // refuse.
  std::ofstream(huge) << "0 down 1 2\n";
  std::filesystem::resize_file(huge, PointerScript::kMaxScriptBytes + 1);  // sparse: no disk used
  struct Case {
    std::filesystem::path path;
    const char* says;
  };
  const Case cases[] = {
      {dir, "is not a regular file"},
      {fifo, "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {huge, "is larger than 256 MiB"},
  };
  for (const Case& c : cases) {
    const auto r = PointerScript::Load(c.path);
    EXPECT_FALSE(r.Ok()) << c.path;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.path.string()), std::string::npos) << r.error;
  }
  std::filesystem::remove_all(dir);
}

TEST(PointerScriptTest, PushFrameQueuesEachFramesEventsInOrder) {
  auto r = PointerScript::Parse("1 down 1 1\n1 move 2 2\n3 move 3 3\n4 up 4 4\n");
  ASSERT_TRUE(r.Ok());
  Input input;
  auto frameEvents = [&](int64_t frame) {
    // Events are pushed before BeginFrame so that they show up among the pointer events of this
    // same frame.
    r.script.PushFrame(frame, input);
    input.BeginFrame();
    return input.FramePointerEvents();
  };
  EXPECT_TRUE(frameEvents(0).empty());
  const auto f1 = frameEvents(1);
  ASSERT_EQ(f1.size(), 2u);
  EXPECT_EQ(f1[0].action, PointerAction::Down);
  EXPECT_EQ(f1[1].position, glm::vec2(2, 2));
  EXPECT_TRUE(frameEvents(2).empty());
  // Frame 3 was skipped: its events are not replayed later.
  const auto f4 = frameEvents(4);
  ASSERT_EQ(f4.size(), 1u);
  EXPECT_EQ(f4[0].action, PointerAction::Up);
  EXPECT_TRUE(frameEvents(5).empty());
}

TEST(PointerScriptTest, LoadNamesTheFile) {
  const auto dir = std::filesystem::path(DABBLE_BINARY_DIR) / "pointer_script_test";
  std::filesystem::create_directories(dir);
  const auto good = dir / "good.txt";
  const auto bad = dir / "bad.txt";
  std::ofstream(good) << "0 down 5 6\n";
  std::ofstream(bad) << "0 down 5 6\n0 jump 1 1\n";
  const auto g = PointerScript::Load(good);
  ASSERT_TRUE(g.Ok()) << g.error;
  EXPECT_EQ(g.script.Events().size(), 1u);
  const auto b = PointerScript::Load(bad);
  EXPECT_NE(b.error.find("bad.txt: line 2:"), std::string::npos) << b.error;
  const auto missing = PointerScript::Load(dir / "missing.txt");
  EXPECT_NE(missing.error.find("missing.txt: No such file or directory"), std::string::npos)
      << missing.error;
}

}  // namespace
}  // namespace dabble
