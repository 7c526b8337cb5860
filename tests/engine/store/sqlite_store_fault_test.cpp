// The store under write faults: a full disk (a real, small tmpfs filled up) and a file the system
// lets us read only. The game goes on reading what it wrote, the log says once that progress is
// not being saved, and the next start reads the last values that were written. Mounting needs root;
// those tests skip otherwise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/store/sqlite_store.h"
#include "tests/engine/store/temp_dir.h"
#include "tests/support/test_mount.h"

namespace dabble {
namespace {

namespace fs = std::filesystem;

class StoreFaultTest : public ::testing::Test {
 protected:
  SqliteStore::OpenResult Open(const fs::path& path) {
    return SqliteStore::Open(path, [this](std::string_view line) { log_.emplace_back(line); });
  }
  size_t LinesContaining(std::string_view text) const {
    size_t n = 0;
    for (const std::string& line : log_) n += line.find(text) != std::string::npos;
    return n;
  }

  TempDir dir_;
  std::vector<std::string> log_;
};

constexpr std::string_view kCannotSave = "store: cannot save progress (";
constexpr std::string_view kGoesOn = "); the game goes on without saving";

// Fills the file system holding `path` until a write fails for want of space.
void FillUp(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  const std::string block(4096, 'f');
  for (int i = 0; i < 1 << 16 && out; ++i) out.write(block.data(), block.size()), out.flush();
}

TEST_F(StoreFaultTest, AFullDiskStopsSavingWithOneLineAndTheNextStartReadsTheLastValues) {
  const fs::path disk = dir_.Path() / "disk";
  fs::create_directories(disk);
  TestMount tmpfs("tmpfs", disk, "tmpfs", 0, "size=1m");
  if (!tmpfs.Mounted()) {
    GTEST_SKIP() << "cannot mount a tmpfs for the full-disk test (" << tmpfs.Error()
                 << "); run as root to include it";
  }
  const fs::path path = disk / "store.db";
  {
    auto opened = Open(path);
    ASSERT_TRUE(opened.store) << opened.error;
    Store& store = *opened.store;
    ASSERT_TRUE(store.SetInt("Money", 250));
    for (int64_t level = 1; level <= 20; ++level)
      ASSERT_TRUE(store.SetInt("CurrentLevelCount", level));
    FillUp(disk / "filler");

    // The game goes on writing every level (and a long string now and then) while nothing fits,
    // and reads back what it wrote.
    int failed = 0;
    for (int64_t level = 21; level <= 400; ++level) {
      if (!store.SetInt("CurrentLevelCount", level)) ++failed;
      if (level % 50 == 0 && !store.SetString("Note", std::string(8192, 'n'))) ++failed;
      EXPECT_EQ(store.GetInt("CurrentLevelCount", -1), level);
    }
    EXPECT_GT(failed, 0) << "the disk never filled up";
    EXPECT_EQ(store.GetInt("Money", 0), 250);
    ASSERT_EQ(LinesContaining(kCannotSave), 1u) << ::testing::PrintToString(log_);
    EXPECT_NE(log_.back().find(kGoesOn), std::string::npos) << log_.back();
    EXPECT_EQ(log_.size(), 1u) << ::testing::PrintToString(log_);

    // Once there is room again, saving resumes and says so; a later fault is reported afresh.
    fs::remove(disk / "filler");
    EXPECT_TRUE(store.SetInt("CurrentLevelCount", 401));
    FillUp(disk / "filler");
    for (int i = 0; i < 200; ++i)
      store.SetString("Note" + std::to_string(i), std::string(4096, 'n'));
    EXPECT_EQ(store.GetString("Note199", ""), std::string(4096, 'n'));
    EXPECT_EQ(log_.size(), 3u) << ::testing::PrintToString(log_);
    EXPECT_EQ(LinesContaining("store: saving progress again"), 1u);
    EXPECT_EQ(LinesContaining(kCannotSave), 2u);
  }

  // The next start, with the disk still full, reads the last values that were committed; then
  // with room again, too.
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "disk full" : "room again");
    if (!full) fs::remove(disk / "filler");
    log_.clear();
    auto opened = Open(path);
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(opened.store->GetInt("CurrentLevelCount", -1), 401);
    EXPECT_EQ(opened.store->GetInt("Money", 0), 250);
    // Written by the retry that came with level 401, whether or not it fitted at first.
    EXPECT_EQ(opened.store->GetString("Note", ""), std::string(8192, 'n'));
    EXPECT_TRUE(log_.empty()) << ::testing::PrintToString(log_);
  }

  // A clean close leaves no WAL beside the file. A start on a disk that filled up since then
  // still reads the store, plays on, and says once that it cannot save.
  ASSERT_FALSE(fs::exists(disk / "store.db-wal"));
  FillUp(disk / "filler");
  log_.clear();
  {
    auto opened = Open(path);
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(opened.store->GetInt("CurrentLevelCount", -1), 401);
    for (int64_t level = 402; level <= 450; ++level) {
      opened.store->SetString("Note", std::string(8192, static_cast<char>(level)));
      opened.store->SetInt("CurrentLevelCount", level);
    }
    EXPECT_EQ(opened.store->GetInt("CurrentLevelCount", -1), 450);
  }
  EXPECT_EQ(LinesContaining(kCannotSave), 1u) << ::testing::PrintToString(log_);
}

// A first start where nothing can be written (a disk with no room left, a read-only folder) is
// the machine's fault, not the path's: the open says so, so that the game can go on unsaved. A
// path that runs through a file or names a folder stays the caller's mistake.
TEST_F(StoreFaultTest, AFirstStartThatCannotWriteIsAStorageFault) {
  const fs::path full = dir_.Path() / "full";
  const fs::path locked = dir_.Path() / "locked";
  fs::create_directories(full);
  fs::create_directories(locked);
  TestMount tmpfs("tmpfs", full, "tmpfs", 0, "size=64k");
  ReadOnlyMount readOnly(locked);
  if (!tmpfs.Mounted() || !readOnly.Mounted()) {
    GTEST_SKIP() << "cannot mount the faulty disks (" << tmpfs.Error() << readOnly.Error()
                 << "); run as root to include it";
  }
  FillUp(full / "filler");
  WriteBytes(dir_.Path() / "a-file", "x");
  struct Case {
    const char* name;
    fs::path path;
    bool storageFault;
  };
  const Case cases[] = {
      {"no room left", full / "store.db", true},
      {"no room for its folder", full / "sub" / "store.db", true},
      {"a read-only folder", locked / "store.db", true},
      {"a read-only folder for its folder", locked / "sub" / "store.db", true},
      {"a path through a file", dir_.Path() / "a-file" / "store.db", false},
      {"a path naming a folder", full, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto opened = Open(c.path);
    ASSERT_FALSE(opened.store);
    EXPECT_EQ(opened.storageFault, c.storageFault) << opened.error;
    EXPECT_NE(opened.error.find(c.path.parent_path().string()), std::string::npos) << opened.error;
  }
  EXPECT_TRUE(fs::is_empty(locked));
  // What a failed start left on the full disk is no obstacle once there is room again.
  fs::remove(full / "filler");
  log_.clear();
  auto opened = Open(full / "store.db");
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_TRUE(opened.store->SetInt("CurrentLevelCount", 1));
  EXPECT_TRUE(log_.empty()) << ::testing::PrintToString(log_);
}

// A store file made read-only: a read-only bind mount over it, which also holds for root.
TEST_F(StoreFaultTest, AReadOnlyFileSaysOnceAndKeepsItsValuesForTheNextStart) {
  const fs::path path = dir_.Path() / "store.db";
  {
    auto opened = Open(path);
    ASSERT_TRUE(opened.store) << opened.error;
    ASSERT_TRUE(opened.store->SetInt("CurrentLevelCount", 7));
    ASSERT_TRUE(opened.store->SetInt("Money", 90));
  }
  ReadOnlyMount readOnly(path);
  if (!readOnly.Mounted()) {
    GTEST_SKIP() << "cannot make the store file read-only (" << readOnly.Error()
                 << "); run as root to include it";
  }
  ASSERT_NE(::access(path.c_str(), W_OK), 0);
  log_.clear();
  {
    auto opened = Open(path);
    ASSERT_TRUE(opened.store) << opened.error;
    Store& store = *opened.store;
    EXPECT_EQ(store.GetInt("CurrentLevelCount", -1), 7);
    for (int64_t level = 8; level < 30; ++level)
      EXPECT_FALSE(store.SetInt("CurrentLevelCount", level));
    EXPECT_FALSE(store.SetString("Name", "pip"));
    EXPECT_FALSE(store.Delete("Money"));
    // The session goes on with what it wrote.
    EXPECT_EQ(store.GetInt("CurrentLevelCount", -1), 29);
    EXPECT_EQ(store.GetString("Name", ""), "pip");
    EXPECT_FALSE(store.Has("Money"));
    EXPECT_EQ(store.Entries(), (std::vector<StoreEntry>{{"CurrentLevelCount", int64_t{29}},
                                                        {"Name", std::string("pip")}}));
  }
  ASSERT_EQ(log_.size(), 1u) << ::testing::PrintToString(log_);
  EXPECT_EQ(log_[0],
            std::string(kCannotSave) + path.string() + " is read-only" + std::string(kGoesOn));

  readOnly.Unmount();
  log_.clear();
  auto reopened = Open(path);
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_EQ(reopened.store->GetInt("CurrentLevelCount", -1), 7);
  EXPECT_EQ(reopened.store->GetInt("Money", 0), 90);
  EXPECT_FALSE(reopened.store->Has("Name"));
  EXPECT_TRUE(reopened.store->SetInt("CurrentLevelCount", 8));
  EXPECT_TRUE(log_.empty()) << ::testing::PrintToString(log_);
}

// A header that asks for a newer writer makes SQLite read the file but refuse every write. The
// values move into a fresh store and the file is kept aside as it was; also for a store written
// before the application id existed, which would need a write to be marked.
TEST_F(StoreFaultTest, AFileWhoseHeaderForbidsWritingKeepsItsValuesInAFreshStore) {
  for (bool marked : {true, false}) {
    SCOPED_TRACE(marked ? "with the application id" : "without the application id");
    TempDir dir;
    const fs::path path = dir.Path() / "store.db";
    {
      auto opened = Open(path);
      ASSERT_TRUE(opened.store) << opened.error;
      ASSERT_TRUE(opened.store->SetInt("CurrentLevelCount", 12));
      ASSERT_TRUE(opened.store->SetString("Name", std::string("p\0ip", 4)));
    }
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 100u);
    bytes[18] = 3;  // the file format's write version
    if (!marked) bytes.replace(68, 4, 4, '\0');
    WriteBytes(path, bytes);

    log_.clear();
    {
      auto opened = Open(path);
      ASSERT_TRUE(opened.store) << opened.error;
      EXPECT_EQ(opened.store->GetInt("CurrentLevelCount", -1), 12);
      EXPECT_EQ(opened.store->GetString("Name", ""), std::string("p\0ip", 4));
      EXPECT_TRUE(opened.store->SetInt("CurrentLevelCount", 13));
    }
    ASSERT_EQ(log_.size(), 1u) << ::testing::PrintToString(log_);
    EXPECT_NE(log_[0].find("its header forbids writing"), std::string::npos) << log_[0];
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("store.db.damaged-") && !name.ends_with("-wal")) {
        aside.push_back(entry.path());
      }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(aside[0]) == bytes) << "the file set aside was changed";
    auto reopened = Open(path);
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_EQ(reopened.store->GetInt("CurrentLevelCount", -1), 13);
    EXPECT_EQ(log_.size(), 1u);
  }
}

}  // namespace
}  // namespace dabble
