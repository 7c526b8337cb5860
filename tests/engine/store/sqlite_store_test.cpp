// Opening a store file: creation, damaged files, a second game on the same file, unusable paths.
#include "engine/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "engine/store/store_path.h"
#include "tests/engine/store/temp_dir.h"

namespace dabble {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// Opens store files in every state a game may find them in and checks three results together: the
// store or error returned, the lines logged, and the files left in the folder. The fixture gives
// each test its own temporary folder and gathers log lines in log_. Helpers write full, damaged or
// foreign files, and two tests share the kDamage table, one of them by index. A store holds its
// file until it is destroyed, so tests close one store, by a block or a reset, before they open
// the same path again. The last test covers only the choice of the default path.
class SqliteStoreTest : public ::testing::Test {
 protected:
  // The callback keeps a pointer to the fixture, so a store opened here must not outlive it; the
  // tests hold theirs in local variables.
  SqliteStore::OpenResult Open(const fs::path& path) {
    return SqliteStore::Open(path, [this](std::string_view line) { log_.emplace_back(line); });
  }

  // Files in the folder whose names start with prefix.
  std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
      if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    // A directory iterator gives names in no fixed order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
  }

  TempDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialised in order of
  // declaration.
  fs::path path_ = dir_.Path() / "store.db";
  std::vector<std::string> log_;
};

TEST_F(SqliteStoreTest, CreatesTheFileAndItsFoldersOnFirstUse) {
  fs::path nested = dir_.Path() / "data" / "dabble" / "store.db";
  {
    // The block closes this store, so the reopening below reads from the file and is not refused
    // as a second game.
    auto opened = Open(nested);
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_TRUE(opened.store->SetInt("LastLevelIndex", 5));
  }
  EXPECT_TRUE(fs::is_regular_file(nested));
  auto reopened = Open(nested);
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_EQ(reopened.store->GetInt("LastLevelIndex", 0), 5);
  EXPECT_TRUE(log_.empty());
}

// Writes a real store file with enough entries to span several pages, then closes it.
void WriteFullStore(const fs::path& path) {
  auto opened = SqliteStore::Open(path, nullptr);
  ASSERT_TRUE(opened.store) << opened.error;
  // 400 values of 100 bytes are 40,000 bytes, nearly ten pages of 4096, well over the four pages
  // that the "page overwritten" case asks for.
  for (int i = 0; i < 400; ++i)
    ASSERT_TRUE(opened.store->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26)));
}

// A full store whose bytes `damage` then changes in place.
std::function<void(const fs::path&)> DamagedFullStore(std::function<void(std::string&)> damage) {
  // Captures damage by value, because the returned function is called long after the parameter is
  // gone.
  return [damage](const fs::path& p) {
    WriteFullStore(p);
    // WriteFullStore has closed its store by now, so the bytes are those of a file at rest.
    std::string bytes = ReadBytes(p);
    damage(bytes);
    WriteBytes(p, bytes);
  };
}

// Makes a sound SQLite file that is not a store: nothing is corrupt, but the table's columns are
// another program's and no application id is set.
void WriteForeignDatabase(const fs::path& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(
      sqlite3_exec(db, "CREATE TABLE entries(name TEXT, size REAL)", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
}

// The function makes the whole file at the given path; it does not expect one to be there.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> damage;
};

// The order matters: another test picks rows 1 and 2 by index. The s suffix keeps zero bytes in
// the literals, so the header text is a full 16 bytes and the schema format a full 4, read
// big-endian as 14, while SQLite knows formats 1 to 4.
const DamageCase kDamage[] = {
    {"text file", [](const fs::path& p) { WriteBytes(p, std::string(5000, 'x') + "not a db"); }},
    {"wrong header",
     DamagedFullStore([](std::string& bytes) { bytes.replace(0, 16, "NOT SQLITE FILE\0"s); })},
    {"page overwritten", DamagedFullStore([](std::string& bytes) {
       ASSERT_GT(bytes.size(), 4u * 4096u);
       // Overwrites bytes 4104 to 12287, which are pages 2 and 3 save for the first 8 bytes of
       // page 2. Page 1 stays whole, so the header still marks the file as a store.
       for (size_t i = 4096 + 8; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 37);
     })},
    {"truncated",
     DamagedFullStore([](std::string& bytes) { bytes.resize(bytes.size() / 2 + 100); })},
    {"another program's database", WriteForeignDatabase},
    {"unknown schema format in the header",
     DamagedFullStore([](std::string& bytes) { bytes.replace(44, 4, "\0\0\0\x0e"s); })},
};

TEST_F(SqliteStoreTest, DamagedFileIsSetAsideAndAFreshStoreStarts) {
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that the count of files set aside below belongs to this case
    // alone.
    TempDir dir;
    fs::path path = dir.Path() / "store.db";
    c.damage(path);
    // An ASSERT in a helper leaves only that helper, so the test has to look for the failure
    // itself.
    if (::testing::Test::HasFatalFailure()) return;
    std::string damagedBytes = ReadBytes(path);
    log_.clear();
    {
      auto opened = Open(path);
      ASSERT_TRUE(opened.store) << opened.error;
      // Nothing is carried over from the damaged file, even where part of it is still intact.
      EXPECT_TRUE(opened.store->Entries().empty());
      EXPECT_TRUE(opened.store->SetString("Money", "12"));
    }

    ASSERT_EQ(log_.size(), 1u);
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      std::string name = entry.path().filename().string();
      // The rest of the name is not fixed here, so the file is found by its prefix; a journal left
      // beside it under that prefix would count too and fail the test.
      if (name.starts_with("store.db.damaged-")) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(log_[0].find(aside[0].string()), std::string::npos) << log_[0];
    // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
    EXPECT_TRUE(ReadBytes(aside[0]) == damagedBytes) << "the file set aside was changed";

    auto reopened = Open(path);
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_EQ(reopened.store->GetString("Money", "0"), "12");
    // Still the one line from the first opening: the fresh store opens without a word.
    EXPECT_EQ(log_.size(), 1u);
  }
}

TEST_F(SqliteStoreTest, EmptyFileIsAFreshStoreNotADamagedOne) {
  // A file of no bytes has no SQLite header either, but holds nothing worth setting aside.
  WriteBytes(path_, "");
  auto opened = Open(path_);
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_TRUE(opened.store->SetInt("CurrentLevelCount", 1));
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(FilesStartingWith("store.db.damaged").empty());
}

// A fresh store is made beside its place under a name of its own and moved there whole. Files
// beside it with names a store might once have used are someone else's: they are left as they
// are, and none of them is taken for the new store.
TEST_F(SqliteStoreTest, AFreshStoreLeavesFilesBesideItAlone) {
  const char* names[] = {"store.db.new", "store.db.new-wal", "store.db.new-shm",
                         "store.db.new-journal"};
  for (const char* name : names) WriteBytes(dir_.Path() / name, std::string("not ours: ") + name);
  {
    auto opened = Open(path_);
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_TRUE(opened.store->SetInt("CurrentLevelCount", 2));
  }
  for (const char* name : names) {
    EXPECT_EQ(ReadBytes(dir_.Path() / name), std::string("not ours: ") + name) << name;
  }
  EXPECT_EQ(FilesStartingWith("store.db.new").size(), 4u) << "a temporary was left behind";
  auto reopened = Open(path_);
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_EQ(reopened.store->GetInt("CurrentLevelCount", 0), 2);
  EXPECT_TRUE(log_.empty()) << ::testing::PrintToString(log_);
}

TEST_F(SqliteStoreTest, SecondGameOnTheSameFileIsRefusedAndTheFirstKeepsWriting) {
  auto first = Open(path_);
  ASSERT_TRUE(first.store) << first.error;
  ASSERT_TRUE(first.store->SetInt("CurrentLevelCount", 1));

  // The first store is still open here, and that alone causes the refusal.
  auto second = Open(path_);
  EXPECT_FALSE(second.store);
  EXPECT_NE(second.error.find("in use by another running game"), std::string::npos) << second.error;
  EXPECT_NE(second.error.find(path_.string()), std::string::npos) << second.error;

  EXPECT_TRUE(first.store->SetInt("CurrentLevelCount", 2));
  // Destroying the store gives up its hold on the file; without this the third opening would be
  // refused like the second.
  first.store.reset();
  auto third = Open(path_);
  ASSERT_TRUE(third.store) << third.error;
  EXPECT_EQ(third.store->GetInt("CurrentLevelCount", 0), 2);
  EXPECT_TRUE(log_.empty());
  // A file in use must not be taken for a damaged one, or it would be moved away under the first
  // game.
  EXPECT_TRUE(FilesStartingWith("store.db.damaged").empty());
}

TEST_F(SqliteStoreTest, UnusablePathsReturnAnErrorAndTouchNothing) {
  // A plain file used as a parent folder makes creation fail for root as well, which missing
  // permissions would not.
  fs::path file = dir_.Path() / "plain-file";
  WriteBytes(file, "keep me");
  fs::path folder = dir_.Path() / "folder.db";
  fs::create_directory(folder);
  struct {
    const char* name;
    fs::path path;
    const char* error;
  } cases[] = {
      {"no path", fs::path(), "no file path"},
      {"folder cannot be created", file / "dabble" / "store.db", "cannot create folder"},
      {"path is a folder", folder, "cannot open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto opened = Open(c.path);
    EXPECT_FALSE(opened.store);
    EXPECT_NE(opened.error.find(c.error), std::string::npos) << opened.error;
  }
  EXPECT_EQ(ReadBytes(file), "keep me");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(FilesStartingWith("folder.db.damaged").empty());
  // The caller learns of these failures from the returned error, not from the log.
  EXPECT_TRUE(log_.empty());
}

// At a path the user chose, only our own stores are opened: anything else is refused and left
// exactly as it was, with no lock or journal file beside it. A store of ours that is damaged is
// still set aside, as at the default place.
TEST_F(SqliteStoreTest, AChosenPathHoldingSomeoneElsesFileIsRefusedAndLeftUntouched) {
  // The same wrong header that gets a file set aside at the default place gets it refused here,
  // since without it the file cannot be told to be ours.
  const DamageCase foreignFiles[] = {
      {"a pointer script", [](const fs::path& p) { WriteBytes(p, "0 down 10 10\n5 up 10 10\n"); }},
      {"wrong header", kDamage[1].damage},
      {"another program's database", WriteForeignDatabase},
      {"another program's database with an id",
       [](const fs::path& p) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
         // The application id is 7, where a marked store carries "DBBL"; the table's name does not
         // make up for that.
         EXPECT_EQ(sqlite3_exec(db, "PRAGMA application_id=7; CREATE TABLE entries(key, value)",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
       }},
  };
  for (const DamageCase& c : foreignFiles) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::path path = dir.Path() / "chosen.db";
    c.damage(path);
    if (::testing::Test::HasFatalFailure()) return;
    const std::string before = ReadBytes(path);
    auto namesInDir = [&dir] {
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
      std::sort(names.begin(), names.end());
      return names;
    };
    // Taken after the file is made and before it is opened, so any lock or journal file left by
    // the opening shows up as a new name.
    const std::vector<std::string> namesBefore = namesInDir();
    auto opened = SqliteStore::Open(path, nullptr, SqliteStore::ForeignFile::refuse);
    EXPECT_FALSE(opened.store);
    EXPECT_NE(opened.error.find("is not a game store"), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find(path.string()), std::string::npos) << opened.error;
    EXPECT_TRUE(ReadBytes(path) == before) << "the refused file was changed";
    EXPECT_EQ(namesInDir(), namesBefore) << "files were left beside it";
  }

  TempDir dir;
  fs::path damaged = dir.Path() / "ours.db";
  // Page 1 is intact in this row, so the file is known as ours and goes the way of a damaged store
  // even under refuse.
  kDamage[2].damage(damaged);  // our own store with a page overwritten
  std::vector<std::string> log;
  auto opened = SqliteStore::Open(
      damaged, [&log](std::string_view line) { log.emplace_back(line); },
      SqliteStore::ForeignFile::refuse);
  ASSERT_TRUE(opened.store) << opened.error;
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("damaged"), std::string::npos) << log[0];
}

// A store written before stores carried their id is recognised by its one table and marked.
TEST_F(SqliteStoreTest, AStoreWithoutTheIdIsStillOursAndGetsMarked) {
  {
    auto opened = Open(path_);
    ASSERT_TRUE(opened.store) << opened.error;
    ASSERT_TRUE(opened.store->SetInt("CurrentLevelCount", 3));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // Zero is what SQLite reports for a file whose id was never set, so this turns the store into an
  // unmarked one.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA application_id=0", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  {
    // With refuse, a file not recognised would give an error here, so a store in return shows that
    // the table was enough.
    auto reopened = SqliteStore::Open(path_, nullptr, SqliteStore::ForeignFile::refuse);
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_EQ(reopened.store->GetInt("CurrentLevelCount", 0), 3);
  }
  // SQLite keeps the application id in bytes 68 to 71 of the header; they are read once the block
  // above has closed the store.
  const std::string header = ReadBytes(path_).substr(68, 4);
  EXPECT_EQ(header, "DBBL");
}

// The lock belongs to the file, not to the name: a link to a store in use is the same store.
TEST_F(SqliteStoreTest, ALinkToAStoreInUseIsRefusedAndNothingIsCreatedForDevices) {
  auto first = Open(path_);
  ASSERT_TRUE(first.store) << first.error;
  fs::path link = dir_.Path() / "link.db";
  fs::create_symlink(path_, link);
  auto second = Open(link);
  EXPECT_FALSE(second.store);
  EXPECT_NE(second.error.find("in use by another running game"), std::string::npos) << second.error;

  // A second name of the same file (a hard link) meets the same lock.
  fs::path hard = dir_.Path() / "hard.db";
  fs::create_hard_link(path_, hard);
  auto third = Open(hard);
  EXPECT_FALSE(third.store);
  EXPECT_NE(third.error.find("in use by another running game"), std::string::npos) << third.error;

  auto device = SqliteStore::Open("/dev/null", nullptr, SqliteStore::ForeignFile::refuse);
  EXPECT_FALSE(device.store);
  EXPECT_NE(device.error.find("not a regular file"), std::string::npos) << device.error;
  EXPECT_FALSE(fs::exists("/dev/null.lock"));
  EXPECT_FALSE(fs::exists("/dev/null-journal"));
}

// A log or journal beside a store file that is gone or empty belongs to no store: the new store
// starts empty, and what was found is kept aside, byte for byte, with a line saying where.
TEST_F(SqliteStoreTest, AStrayLogNeverBringsBackTheProgressOfADeletedStore) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> lose;  // what happened to the store file
  } cases[] = {
      {"deleted", [](const fs::path& p) { fs::remove(p); }},
      {"emptied", [](const fs::path& p) { WriteBytes(p, ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path path = dir.Path() / "store.db";
    std::string wal;
    {
      auto opened = SqliteStore::Open(path, nullptr);
      ASSERT_TRUE(opened.store) << opened.error;
      ASSERT_TRUE(opened.store->SetInt("CurrentLevelCount", 7));
      wal = ReadBytes(fs::path(path.string() + "-wal"));  // as a run killed now leaves it
    }
    ASSERT_FALSE(wal.empty());
    c.lose(path);
    WriteBytes(fs::path(path.string() + "-wal"), wal);
    std::vector<std::string> log;
    auto reopened =
        SqliteStore::Open(path, [&log](std::string_view line) { log.emplace_back(line); });
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_FALSE(reopened.store->Has("CurrentLevelCount")) << "the old progress came back";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("belonged to no store"), std::string::npos) << log[0];
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      if (entry.path().filename().string().starts_with("store.db.stray-")) {
        aside.push_back(entry.path());
      }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(log[0].find(aside[0].string()), std::string::npos) << log[0];
    EXPECT_TRUE(ReadBytes(aside[0]) == wal) << "the log set aside was changed";
  }
}

// A relative path that begins like an SQLite URI is a file name like any other.
TEST_F(SqliteStoreTest, APathThatLooksLikeAUriIsAPlainFile) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_.Path());
  {
    auto opened = Open("file:s.db");
    EXPECT_TRUE(opened.store) << opened.error;
    if (opened.store) {
      EXPECT_TRUE(opened.store->SetInt("CurrentLevelCount", 3));
    }
  }
  fs::current_path(before);
  EXPECT_TRUE(fs::is_regular_file(dir_.Path() / "file:s.db"));
  EXPECT_FALSE(fs::exists(dir_.Path() / "s.db"));
  EXPECT_TRUE(FilesStartingWith("s.db").empty());
  EXPECT_TRUE(FilesStartingWith("file:s.db.new").empty());
  EXPECT_TRUE(FilesStartingWith("file:").size() == 2u)  // the store and its lock
      << ::testing::PrintToString(FilesStartingWith("file:"));
}

TEST(DefaultStorePathTest, PrefersAnAbsoluteXdgDataHomeThenHome) {
  struct {
    const char* xdg;
    const char* home;
    // Empty means that no usable path exists: a relative home is passed over just as a relative
    // data folder is. Open answers an empty path with "no file path".
    const char* expected;
  } cases[] = {
      {"/data", "/home/u", "/data/dabble/store.db"},
      {"", "/home/u", "/home/u/.local/share/dabble/store.db"},
      {"relative/data", "/home/u", "/home/u/.local/share/dabble/store.db"},
      {"", "", ""},
      {"", "relative-home", ""},
  };
  // Both values are passed as arguments, so the cases do not depend on the environment of the test
  // run.
  for (const auto& c : cases)
    EXPECT_EQ(DefaultStorePathFrom(c.xdg, c.home), fs::path(c.expected))
        << "xdg=" << c.xdg << " home=" << c.home;
}

}  // namespace
}  // namespace dabble
