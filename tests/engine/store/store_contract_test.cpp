// Behaviour every Store shares, run on both implementations; the SQLite one also after reopening.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/engine/store/temp_dir.h"

namespace dabble {
namespace {

using namespace std::string_literals;

enum class Kind { memory, sqlite };

class StoreContractTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override { store_ = Make(); }

  // Each call uses the same file name in the fixture's folder, so a second SQLite store finds what
  // the first one wrote, while a memory store starts out empty.
  std::unique_ptr<Store> Make() {
    if (GetParam() == Kind::memory) return std::make_unique<MemoryStore>();
    auto opened = SqliteStore::Open(dir_.Path() / "store.db",
                                    [this](std::string_view line) { log_.emplace_back(line); });
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
  }

  // The store as the next run sees it: a SQLite store is closed and opened again.
  Store& Reopened() {
    // A memory store has no later run to simulate, so the same object comes back. For SQLite the
    // old object is gone afterwards, so callers must use the returned reference and drop earlier
    // ones.
    if (GetParam() == Kind::sqlite) {
      // The old store has to go first: a plain store_ = Make() would open the file a second time
      // while the first store still held it.
      store_.reset();
      store_ = Make();
    }
    return *store_;
  }

  // Members are destroyed in reverse order, so the store closes before the folder is removed, and
  // log_ is still there if the store logs while closing.
  TempDir dir_;
  std::vector<std::string> log_;
  std::unique_ptr<Store> store_;
};

TEST_P(StoreContractTest, AbsentKeysReadAsTheDefault) {
  EXPECT_EQ(store_->GetInt("CurrentLevelCount", 0), 0);
  // A second default shows that the result comes from the argument and not from a fixed zero.
  EXPECT_EQ(store_->GetInt("CurrentLevelCount", -7), -7);
  EXPECT_EQ(store_->GetString("Money", "0"), "0");
  EXPECT_FALSE(store_->Has("Money"));
  EXPECT_TRUE(store_->Entries().empty());
}

TEST_P(StoreContractTest, SetHasDeleteAndDeleteAll) {
  ASSERT_TRUE(store_->SetInt("CurrentLevelCount", 3));
  ASSERT_TRUE(store_->SetInt("LastLevelIndex", 2));
  // This is 2^64 - 1, too large for the int64_t of SetInt, so it is kept as text.
  ASSERT_TRUE(store_->SetString("Money", "18446744073709551615"));
  ASSERT_TRUE(store_->SetInt("TutorialPassed0", 1));
  ASSERT_TRUE(store_->SetInt("CurrentLevelCount", 4));  // overwrite

  Store& store = Reopened();
  EXPECT_EQ(store.GetInt("CurrentLevelCount", 0), 4);
  EXPECT_EQ(store.GetInt("LastLevelIndex", 0), 2);
  EXPECT_EQ(store.GetString("Money", "0"), "18446744073709551615");
  EXPECT_TRUE(store.Has("TutorialPassed0"));
  EXPECT_FALSE(store.Has("TutorialPassed1"));

  EXPECT_TRUE(store.Delete("LastLevelIndex"));
  // Deleting a key that was never set counts as success.
  EXPECT_TRUE(store.Delete("NeverSet"));
  EXPECT_FALSE(store.Has("LastLevelIndex"));
  EXPECT_EQ(store.GetInt("LastLevelIndex", 9), 9);
  EXPECT_EQ(store.GetInt("CurrentLevelCount", 0), 4);

  Store& again = Reopened();
  EXPECT_FALSE(again.Has("LastLevelIndex"));
  EXPECT_TRUE(again.DeleteAll());
  EXPECT_TRUE(again.Entries().empty());
  // Opening once more shows that DeleteAll reached the file and not just the open store.
  EXPECT_TRUE(Reopened().Entries().empty());
  EXPECT_TRUE(log_.empty());
}

TEST_P(StoreContractTest, EachKeyHoldsOneTypeAndTheOtherGetterReadsTheDefault) {
  ASSERT_TRUE(store_->SetInt("n", 42));
  ASSERT_TRUE(store_->SetString("s", "42"));
  Store& store = Reopened();
  EXPECT_EQ(store.GetString("n", "none"), "none");
  // Text that looks like a number is not parsed: "42" stored as a string reads as the default, -1.
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_TRUE(store.Has("n"));
  EXPECT_TRUE(store.Has("s"));

  // A write replaces the type along with the value.
  ASSERT_TRUE(store.SetString("n", "now text"));
  ASSERT_TRUE(store.SetInt("s", 5));
  Store& after = Reopened();
  EXPECT_EQ(after.GetString("n", ""), "now text");
  EXPECT_EQ(after.GetInt("n", -1), -1);
  EXPECT_EQ(after.GetInt("s", -1), 5);
  EXPECT_EQ(after.GetString("s", "none"), "none");
}

TEST_P(StoreContractTest, EntriesAreOrderedByUnsignedKeyBytes) {
  // Written out of order on purpose. Comparing signed chars would put "\xff" first instead of
  // last. The s suffix keeps the NUL in "a\0", and its stored size of 2 shows that the key was not
  // cut short.
  for (const std::string& key : {"b"s, "\xff"s, "a"s, ""s, "ab"s, "\x01"s, "a\0"s})
    ASSERT_TRUE(store_->SetInt(key, static_cast<int64_t>(key.size())));
  ASSERT_TRUE(store_->SetString("c", "x"));
  std::vector<StoreEntry> expected = {
      {""s, int64_t{0}},   {"\x01"s, int64_t{1}}, {"a"s, int64_t{1}}, {"a\0"s, int64_t{2}},
      {"ab"s, int64_t{2}}, {"b"s, int64_t{1}},    {"c"s, "x"s},       {"\xff"s, int64_t{1}},
  };
  EXPECT_EQ(Reopened().Entries(), expected);
}

// The key and text are std::string, since a C string would end at the first NUL; name only labels
// failures.
struct AwkwardCase {
  const char* name;
  std::string key;
  std::string text;
  int64_t number;
};

// Keys and values reach SQL only as bound parameters, and strings are stored as bytes.
const AwkwardCase kAwkward[] = {
    {"empty key and value", ""s, ""s, 0},
    {"single quote", "it's"s, "'"s, 1},
    {"double quotes", "\"k\""s, "\"v\"\""s, -1},
    {"sql injection", "x'); DROP TABLE entries; --"s, "'; DELETE FROM entries; --"s, 7},
    {"embedded NUL", "a\0b"s, "\0\0v\0"s, 2},
    {"trailing NUL", "key\0"s, "value\0"s, 3},
    {"invalid UTF-8", "\xff\xfe\x80"s, "\xc3\x28\xa0\xa1"s, 4},
    {"surrogate bytes", "\xed\xa0\x80"s, "\xed\xbf\xbf"s, 5},
    {"UTF-8 text", "ключ 🎨"s, "значение ✓"s, 6},
    {"format and LIKE characters", "%s%n_%"s, "%d\\"s, 8},
    {"control characters", "\t\n\r\x1b"s, "\x7f\x01"s, 9},
    {"most negative", "min"s, "-9223372036854775808"s, std::numeric_limits<int64_t>::min()},
    {"most positive", "max"s, "9223372036854775807"s, std::numeric_limits<int64_t>::max()},
    {"long value", std::string(300, 'k'), std::string(1 << 20, '\xab'), 10},
};

TEST_P(StoreContractTest, AwkwardKeysAndValuesRoundTrip) {
  // Each case writes its text under key and its number under key + "#".
  for (const AwkwardCase& c : kAwkward) {
    ASSERT_TRUE(store_->SetString(c.key, c.text)) << c.name;
    ASSERT_TRUE(store_->SetInt(c.key + "#", c.number)) << c.name;
  }
  Store& store = Reopened();
  for (const AwkwardCase& c : kAwkward) {
    EXPECT_TRUE(store.Has(c.key)) << c.name;
    EXPECT_EQ(store.GetString(c.key, "default"), c.text) << c.name;
    // 12345 is not the number of any case, so falling back to the default cannot pass as a match.
    EXPECT_EQ(store.GetInt(c.key + "#", 12345), c.number) << c.name;
  }
  // 14 cases give 28 entries. If keys were cut at a NUL, "a\0b" and "a\0b#" would both become "a"
  // and the count would drop.
  EXPECT_EQ(store.Entries().size(), 2 * std::size(kAwkward));
  // A key that differs only after a NUL is a different key.
  EXPECT_FALSE(store.Has("a"s));
  EXPECT_FALSE(store.Has("key"s));
  EXPECT_TRUE(log_.empty());
}

// Every test above runs once per kind, with Memory or Sqlite in its name.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContractTest, ::testing::Values(Kind::memory, Kind::sqlite),
                         [](const auto& info) {
                           return info.param == Kind::memory ? "Memory" : "Sqlite";
                         });

}  // namespace
}  // namespace dabble
