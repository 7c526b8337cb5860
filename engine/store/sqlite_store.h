#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/file_lock.h"
#include "engine/store/store.h"

namespace dabble {

class SqliteConnection;

// Receives the store's log lines (a damaged file set aside, a failed write or read).
using StoreLogSink = std::function<void(std::string_view)>;

// Store in an SQLite file in WAL mode. Every write is its own committed transaction, synced to
// disk before the call returns, so a process killed at any moment loses at most the write in
// flight and never leaves a file that fails to open. Keys and values reach SQL only as bound
// parameters.
//
// Opening:
// - the path is resolved through symbolic links first (to an absolute path, which SQLite never
//   reads as a URI), so the lock and every check below apply to the file itself, whatever link
//   names it;
// - the file's folder is created if missing; a path naming anything but a regular file (a folder,
//   a device, a FIFO) is refused before any file is created beside it;
// - our stores carry an application id in the SQLite header. A file that is not recognisably one
//   of ours (not SQLite, another program's database) is refused and left untouched when the
//   caller chose the path (ForeignFile::refuse); at the game's own default place, where only the
//   game writes, it is set aside like a damaged file (ForeignFile::setAside). A store written
//   before the id existed (our one table, id 0) is recognised and marked;
// - an exclusive lock on "<file>.lock" (flock, see FileLock) is taken first: a second game on
//   the same file gets an error naming it instead of writes that interleave with the first.
//   The lock sits in its own file so that it is held before SQLite touches the database, and so
//   that "held elsewhere" is never mistaken for a damaged file. The store file itself is locked as
//   well (flock, beside SQLite's own locks), so a hard link to a store in use is refused too;
// - a file that is not an SQLite database, fails its integrity check or cannot hold the store's
//   table is renamed to "<file>.damaged-<UTC yyyymmddThhmmssZ>" (its WAL beside it with "-wal"),
//   one line saying where it went goes to the log sink, and a fresh store starts;
// - before a fresh store is made where the file is missing or empty, a "-wal" or "-journal" left
//   beside it (it belongs to no store) is moved to "<file>.stray-<stamp>-wal" with a log line,
//   so SQLite never replays old progress into the new file;
// - a fresh store is made whole under a unique name beside the file ("<file>.new-<pid>-<n>",
//   created with O_EXCL) and then moved to its place, so a start killed while making it leaves
//   no half-made database for the next start to take for a foreign one, and no file of anyone
//   else's is removed;
// - a failed open leaves no lock file that it created behind;
// - failures that say nothing about the file's content (no permission to read, I/O error, disk
//   full, the folder cannot be created) leave the file alone and return an error;
// - a file SQLite may read but not write because its header asks for a newer writer is damaged:
//   its values move into a fresh store and the file is set aside as above.
// Saving: a failed write (a full disk, a read-only file, an I/O error) returns false and leaves
// the file's previous value, but this store keeps the new value: the session reads what it wrote
// and goes on as if saved, and every later write first tries the unsaved ones again. The first
// failure says once in the log "store: cannot save progress (...); the game goes on without
// saving"; later failures stay quiet until a write succeeds again ("store: saving progress
// again"). A file that the system lets us only read says so once at opening.
// Errors come back in the result, never as exceptions: a player's session goes on without a store
// file only if the caller chooses to (e.g. with a MemoryStore), which suits the storage faults.
class SqliteStore final : public Store {
 public:
  struct OpenResult {
    std::unique_ptr<SqliteStore> store;  // empty on failure
    std::string error;                   // one line, naming the path, on failure
    // On failure: the machine stopped the open (no room, no permission, a read-only or failing
    // disk), not the path or what it names; a session may go on without saving.
    bool storageFault = false;
    // On success: the file (or its folder, where the log of every commit goes) may only be
    // read, so nothing this run stores is saved (said once in the log).
    bool readOnly = false;
  };

  // What to do with a file at the path that is not one of our stores.
  enum class ForeignFile { setAside, refuse };

  static OpenResult Open(const std::filesystem::path& path, StoreLogSink log,
                         ForeignFile foreign = ForeignFile::setAside);

  // The entries of our store at `path`, read without its lock and without writing anything
  // beside it: for a store this process cannot open to save (a read-only folder). None for a
  // missing or empty file; nullopt with `error` set when it is not one of our stores or cannot
  // be read.
  static std::optional<std::vector<StoreEntry>> ReadEntries(const std::filesystem::path& path,
                                                            std::string& error);

  ~SqliteStore() override;

  int64_t GetInt(std::string_view key, int64_t defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool SetInt(std::string_view key, int64_t value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool Has(std::string_view key) const override;
  bool Delete(std::string_view key) override;
  bool DeleteAll() override;
  std::vector<StoreEntry> Entries() const override;

 private:
  // Only Open constructs a store; the token keeps the constructor usable by make_unique.
  struct Token {
    explicit Token() = default;
  };

 public:
  SqliteStore(Token, FileLock lock, FileLock identity, std::unique_ptr<SqliteConnection> connection,
              StoreLogSink log);

 private:
  using Value = std::variant<int64_t, std::string>;

  // Says once that progress is not being saved, until a write succeeds again.
  void StopSaving(std::string_view why);
  // One committed write of a value, or of a delete for nullopt.
  bool Put(std::string_view key, const std::optional<Value>& value);
  // Writes what is still unsaved, then this value; keeps it in unsaved_ if that fails.
  bool Save(std::string_view key, std::optional<Value> value, std::string_view action);
  // Returns committed, keeping the log to one line per run of failed writes.
  bool Written(bool committed, std::string_view action);

  // Declared first: released only after the database has closed.
  FileLock lock_;      // on "<file>.lock"
  FileLock identity_;  // on the file itself, whatever name reaches it
  std::unique_ptr<SqliteConnection> connection_;
  StoreLogSink log_;
  bool saving_ = true;
  // Writes that failed, newest value per key (nullopt: deleted), read before the file.
  std::map<std::string, std::optional<Value>, std::less<>> unsaved_;
};

}  // namespace dabble
