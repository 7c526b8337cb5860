#include "engine/store/sqlite_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/store/sqlite_connection.h"
#include "engine/store/store_file_kind.h"

namespace dabble {

namespace {

using Status = SqliteConnection::Result::Status;

// Resets a statement and drops its bindings when a call is done with it, on every path.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

// Keys may hold any byte; the log gets printable ASCII and \xHH for the rest.
std::string Printable(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      text += static_cast<char>(c);
    } else {
      text += "\\x";
      text += digits[c >> 4];
      text += digits[c & 15];
    }
  }
  return text;
}

std::string OfKey(std::string_view action, std::string_view key) {
  return std::string(action) + " of key \"" + Printable(key) + "\"";
}

void LogFailure(const StoreLogSink& log, sqlite3* db, std::string_view action) {
  if (log) log("store: " + std::string(action) + " failed: " + sqlite3_errmsg(db));
}

bool Step(const StatementUse& use, int bindRc) {
  return bindRc == SQLITE_OK && sqlite3_step(use.get()) == SQLITE_DONE;
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += std::string(suffix);
  return result;
}

// Renames a damaged database (and its WAL, which belongs to it) out of the way. Returns the new
// name, or empty with error set.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& error) {
  std::string base = ".damaged-" + UtcStamp();
  std::filesystem::path aside = WithSuffix(path, base);
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(aside, ec) || ec; ++n) {
    if (ec || n > 1000) {
      error = "no free name to set " + path.string() + " aside";
      return {};
    }
    aside = WithSuffix(path, base + "-" + std::to_string(n));
  }
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    error = "cannot rename " + path.string() + " to " + aside.string() + ": " + ec.message();
    return {};
  }
  std::filesystem::path wal = WithSuffix(path, "-wal");
  if (std::filesystem::exists(wal, ec)) std::filesystem::rename(wal, WithSuffix(aside, "-wal"), ec);
  // The shared-memory index is rebuilt from the WAL; a stale one must not meet the new file.
  std::filesystem::remove(WithSuffix(path, "-shm"), ec);
  return aside;
}

// Sets a damaged or foreign file aside and says where it went; false with error set if it could
// not.
bool SetAside(const std::filesystem::path& path, std::string_view what, const StoreLogSink& log,
              std::string& error) {
  std::string moveError;
  std::filesystem::path aside = MoveAside(path, moveError);
  if (aside.empty()) {
    error = "store: " + path.string() + " is " + std::string(what) +
            " and could not be set aside: " + moveError;
    return false;
  }
  if (log) {
    log("store: " + path.string() + " was " + std::string(what) + "; moved it to " +
        aside.string() + " and started a fresh store");
  }
  return true;
}

// Removes the lock file again when this open created it and then failed, so a refused path
// leaves nothing behind.
class LockFileCleanup {
 public:
  explicit LockFileCleanup(std::filesystem::path lockPath) : path_(std::move(lockPath)) {
    std::error_code ec;
    created_ = !std::filesystem::exists(path_, ec) && !ec;
  }
  ~LockFileCleanup() {
    std::error_code ec;
    if (created_ && !kept_) std::filesystem::remove(path_, ec);
  }
  void Keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  bool created_ = false;
  bool kept_ = false;
};

// A name beside `path` that nothing else uses, with no SQLite companions of its own, made as an
// empty file now (O_EXCL): what this open makes there is its own to remove.
std::filesystem::path MakeUniqueFile(const std::filesystem::path& path, std::string& error) {
  static unsigned counter = 0;
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path made = WithSuffix(
        path,
        ".new-" + std::to_string(::getpid()) + "-" +
            std::to_string((static_cast<unsigned long long>(ticks) + counter++) % 1000000007ULL));
    std::error_code ec;
    bool companions = false;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      companions = companions || std::filesystem::exists(
                                     std::filesystem::symlink_status(WithSuffix(made, suffix), ec));
    }
    if (companions) continue;
    const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return made;
    }
    if (errno != EEXIST) {
      error = "cannot create " + made.string() + ": " + std::strerror(errno);
      return {};
    }
  }
  error = "no free name beside " + path.string() + " to make the new store";
  return {};
}

// Makes a fresh store whole under a name of its own and then moves it to `path`, so that a start
// killed half-way through leaves either no store or a complete one, never a half-made database
// that the next start would take for another program's. False with `error` set (and nothing left
// behind) if it could not.
bool CreateFreshStore(const std::filesystem::path& path, std::string& error) {
  const std::filesystem::path made = MakeUniqueFile(path, error);
  if (made.empty()) return false;
  auto removeMade = [&made] {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      std::filesystem::remove(WithSuffix(made, suffix), ec);
  };
  SqliteConnection::Result opened = SqliteConnection::Open(made);
  if (opened.status != Status::ok) {
    error = opened.error;
    opened.connection.reset();
    removeMade();
    return false;
  }
  opened.connection.reset();  // a clean close folds the WAL into the file
  std::error_code ec;
  std::filesystem::rename(made, path, ec);
  if (ec) {
    error = "cannot move the new store into place: " + ec.message();
    removeMade();
    return false;
  }
  removeMade();  // companions a close may leave
  return true;
}

// A log or journal beside a store file that is missing or empty belongs to no store (the file was
// deleted, or a run was killed before it wrote one): SQLite would replay it into the new file and
// bring back progress that was given up. It is moved aside (the index beside it is removed).
bool SetAsideStrays(const std::filesystem::path& path, const StoreLogSink& log,
                    std::string& error) {
  std::error_code ec;
  for (const char* suffix : {"-wal", "-journal"}) {
    const std::filesystem::path stray = WithSuffix(path, suffix);
    if (!std::filesystem::exists(std::filesystem::symlink_status(stray, ec))) continue;
    const std::string base = ".stray-" + UtcStamp();
    std::filesystem::path aside = WithSuffix(path, base + suffix);
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
      if (n > 1000) {
        error = "no free name to set " + stray.string() + " aside";
        return false;
      }
      aside = WithSuffix(path, base + "-" + std::to_string(n) + suffix);
    }
    std::filesystem::rename(stray, aside, ec);
    if (ec) {
      error = "cannot rename " + stray.string() + " to " + aside.string() + ": " + ec.message();
      return false;
    }
    if (log) {
      log("store: " + stray.string() + " belonged to no store (" + path.filename().string() +
          " is missing or empty); moved it to " + aside.string() + " and started a fresh store");
    }
  }
  std::filesystem::remove(WithSuffix(path, "-shm"), ec);
  return true;
}

// An SQLite URI naming `path` (absolute) with every byte that could mean something in a URI
// escaped, so the path is read as nothing but a path.
std::string FileUri(const std::filesystem::path& path, std::string_view query) {
  static const char digits[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += digits[c >> 4];
      uri += digits[c & 15];
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

// Every entry of the database at `path`, opened read-only as `name` with `flags`.
std::optional<std::vector<StoreEntry>> ListEntries(const std::string& name, int flags,
                                                   std::string& error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | flags, nullptr);
  SqliteConnection::Database db(raw);
  SqliteConnection::Statement list;
  if (rc == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "SELECT key, value FROM entries ORDER BY key", -1, &statement,
                            nullptr);
    list.reset(statement);
  }
  std::vector<StoreEntry> entries;
  while (rc == SQLITE_OK && (rc = sqlite3_step(list.get())) == SQLITE_ROW) {
    StoreEntry entry{ColumnBytes(list.get(), 0), int64_t{0}};
    if (sqlite3_column_type(list.get(), 1) == SQLITE_INTEGER) {
      entry.value = sqlite3_column_int64(list.get(), 1);
    } else {
      entry.value = ColumnBytes(list.get(), 1);
    }
    entries.push_back(std::move(entry));
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE) {
    error = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
    return std::nullopt;
  }
  return entries;
}

std::filesystem::path Absolute(const std::filesystem::path& given) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::weakly_canonical(given, ec);
  if (!ec && path.is_absolute()) return path;
  path = std::filesystem::absolute(given, ec);
  return ec ? given : path.lexically_normal();
}

SqliteStore::OpenResult Refuse(std::string error) {
  SqliteStore::OpenResult result;
  result.error = std::move(error);
  return result;
}

SqliteStore::OpenResult StorageFault(std::string error) {
  SqliteStore::OpenResult result = Refuse(std::move(error));
  result.storageFault = true;
  return result;
}

}  // namespace

SqliteStore::OpenResult SqliteStore::Open(const std::filesystem::path& given, StoreLogSink log,
                                          ForeignFile foreign) {
  if (given.empty()) return Refuse("store: no file path given");
  // The lock must name the file itself: two links to one store are one store. An absolute path
  // is also never taken for an SQLite URI ("file:...").
  const std::filesystem::path path = Absolute(given);
  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      std::string error =
          "store: cannot create folder " + path.parent_path().string() + ": " + ec.message();
      // A file where the path wants a folder is the path's fault; anything else the machine's.
      const bool pathFault = ec == std::errc::not_a_directory || ec == std::errc::file_exists;
      return pathFault ? Refuse(std::move(error)) : StorageFault(std::move(error));
    }
  }

  // What the path holds decides whether to go on; it is looked at again under the lock, since
  // another game may have made or changed the file in between.
  auto refusal = [&](const StoreFileKind& kind) -> std::optional<OpenResult> {
    if (kind.kind == StoreFileKind::Kind::notRegular) {
      return Refuse("store: cannot open " + given.string() + ": " + kind.why);
    }
    if (kind.kind == StoreFileKind::Kind::unreadable) {
      return StorageFault("store: cannot open " + given.string() + ": " + kind.why);
    }
    if (kind.kind == StoreFileKind::Kind::foreign && foreign == ForeignFile::refuse) {
      return Refuse("store: " + given.string() + " is not a game store (" + kind.why +
                    "); it was left untouched: choose another file");
    }
    return std::nullopt;
  };
  if (auto refused = refusal(InspectStoreFile(path))) return std::move(*refused);

  LockFileCleanup cleanup(WithSuffix(path, ".lock"));
  FileLock::Result locked = FileLock::Acquire(WithSuffix(path, ".lock"));
  if (locked.status == FileLock::Result::Status::heldElsewhere) {
    return Refuse("store: " + given.string() + " is in use by another running game (" +
                  locked.error + ")");
  }
  if (locked.status != FileLock::Result::Status::locked) {
    return StorageFault("store: " + locked.error);
  }
  const StoreFileKind kind = InspectStoreFile(path);
  if (auto refused = refusal(kind)) return std::move(*refused);

  // The file itself is locked too, so that a store reached under another name (a hard link)
  // while another game holds it is refused like the same name. Taken again whenever a new file
  // takes the name, always with no connection open on the file it lets go.
  FileLock identity;
  auto lockIdentity = [&]() -> std::optional<OpenResult> {
    identity = FileLock();
    FileLock::Result held = FileLock::AcquireExisting(path);
    if (held.status == FileLock::Result::Status::heldElsewhere) {
      return Refuse("store: " + given.string() + " is in use by another running game (" +
                    held.error + ")");
    }
    if (held.status != FileLock::Result::Status::locked)
      return StorageFault("store: " + held.error);
    identity = std::move(held.lock);
    return std::nullopt;
  };

  OpenResult result;
  std::string error;
  if (kind.kind == StoreFileKind::Kind::fresh &&
      (!SetAsideStrays(path, log, error) || !CreateFreshStore(path, error))) {
    return StorageFault("store: cannot create " + given.string() + ": " + error);
  }
  if (kind.kind == StoreFileKind::Kind::foreign &&
      !SetAside(path, "not a game store (" + kind.why + ")", log, error)) {
    return StorageFault(std::move(error));
  }
  if (kind.kind == StoreFileKind::Kind::foreign && !CreateFreshStore(path, error)) {
    return StorageFault("store: cannot create " + given.string() + ": " + error);
  }
  if (auto refused = lockIdentity()) return std::move(*refused);
  SqliteConnection::Result opened = SqliteConnection::Open(path);
  if (opened.status == Status::damaged) {
    opened.connection.reset();
    if (!SetAside(path, "damaged (" + opened.error + ")", log, error)) {
      return StorageFault(std::move(error));
    }
    if (!CreateFreshStore(path, error)) {
      return StorageFault("store: cannot create " + given.string() + ": " + error);
    }
    if (auto refused = lockIdentity()) return std::move(*refused);
    opened = SqliteConnection::Open(path);
  }
  if (opened.status != Status::ok) {
    return StorageFault("store: cannot open " + given.string() + ": " + opened.error);
  }
  cleanup.Keep();
  // SQLite opens a file it may not write read-only, and so it treats a file whose header asks
  // for a newer writer. Only the second is a fault of the file.
  const bool readOnly = sqlite3_db_readonly(opened.connection->Db(), "main") == 1;
  const bool writable = ::access(path.c_str(), W_OK) == 0;
  result.store = std::make_unique<SqliteStore>(Token{}, std::move(locked.lock), std::move(identity),
                                               std::move(opened.connection), log);
  if (readOnly && writable) {
    // Its values still read: they move into a fresh file, and the old one is kept aside.
    std::vector<StoreEntry> entries = result.store->Entries();
    result.store->connection_.reset();
    if (!SetAside(path, "damaged (its header forbids writing)", log, error)) {
      return StorageFault(std::move(error));
    }
    if (!CreateFreshStore(path, error)) {
      return StorageFault("store: cannot create " + given.string() + ": " + error);
    }
    if (auto refused = lockIdentity()) return std::move(*refused);
    result.store->identity_ = std::move(identity);
    opened = SqliteConnection::Open(path);
    if (opened.status != Status::ok) {
      return StorageFault("store: cannot open " + given.string() + ": " + opened.error);
    }
    result.store->connection_ = std::move(opened.connection);
    result.store->SetEntries(entries);
  } else if (readOnly) {
    result.readOnly = true;
    result.store->StopSaving(given.string() + " is read-only");
  } else if (::access(path.parent_path().c_str(), W_OK) != 0 &&
             ::access(WithSuffix(path, "-wal").c_str(), W_OK) != 0) {
    // Every commit goes through the log beside the file, which a folder that may not be written
    // cannot take.
    result.readOnly = true;
    result.store->StopSaving("the folder of " + given.string() + " is read-only");
  }
  result.store->SetFolder(path.parent_path());
  return result;
}

std::optional<std::vector<StoreEntry>> SqliteStore::ReadEntries(const std::filesystem::path& given,
                                                                std::string& error) {
  const std::filesystem::path path = Absolute(given);
  const StoreFileKind kind = InspectStoreFile(path);
  if (kind.kind == StoreFileKind::Kind::fresh) return std::vector<StoreEntry>{};
  if (kind.kind != StoreFileKind::Kind::ours) {
    error = "store: " + given.string() + " is not a game store it can read (" + kind.why + ")";
    return std::nullopt;
  }
  // With its log and index beside it the file reads as it is; without them, in a folder where
  // they cannot be made, only as a file nothing changes.
  std::string firstError;
  if (auto entries = ListEntries(path.string(), 0, firstError)) return entries;
  if (auto entries = ListEntries(FileUri(path, "immutable=1"), SQLITE_OPEN_URI, error)) {
    return entries;
  }
  error = "store: cannot read " + given.string() + ": " + firstError;
  return std::nullopt;
}

SqliteStore::SqliteStore(Token, FileLock lock, FileLock identity,
                         std::unique_ptr<SqliteConnection> connection, StoreLogSink log)
    : lock_(std::move(lock)),
      identity_(std::move(identity)),
      connection_(std::move(connection)),
      log_(std::move(log)) {}

SqliteStore::~SqliteStore() = default;

int64_t SqliteStore::GetInt(std::string_view key, int64_t defaultValue) const {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) {
    const int64_t* number = it->second ? std::get_if<int64_t>(&*it->second) : nullptr;
    return number ? *number : defaultValue;
  }
  StatementUse use(connection_->select.get());
  if (BindBytes(use.get(), 1, key) == SQLITE_OK) {
    int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) {
      return sqlite3_column_type(use.get(), 0) == SQLITE_INTEGER
                 ? sqlite3_column_int64(use.get(), 0)
                 : defaultValue;
    }
    if (rc == SQLITE_DONE) return defaultValue;
  }
  LogFailure(log_, connection_->Db(), OfKey("read", key));
  return defaultValue;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) {
    const std::string* text = it->second ? std::get_if<std::string>(&*it->second) : nullptr;
    return text ? *text : std::string(defaultValue);
  }
  StatementUse use(connection_->select.get());
  if (BindBytes(use.get(), 1, key) == SQLITE_OK) {
    int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) {
      return sqlite3_column_type(use.get(), 0) == SQLITE_BLOB ? ColumnBytes(use.get(), 0)
                                                              : std::string(defaultValue);
    }
    if (rc == SQLITE_DONE) return std::string(defaultValue);
  }
  LogFailure(log_, connection_->Db(), OfKey("read", key));
  return std::string(defaultValue);
}

bool SqliteStore::Has(std::string_view key) const {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second.has_value();
  StatementUse use(connection_->select.get());
  if (BindBytes(use.get(), 1, key) == SQLITE_OK) {
    int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
  }
  LogFailure(log_, connection_->Db(), OfKey("read", key));
  return false;
}

void SqliteStore::StopSaving(std::string_view why) {
  if (!saving_) return;
  saving_ = false;
  if (log_) {
    log_("store: cannot save progress (" + std::string(why) + "); the game goes on without saving");
  }
}

bool SqliteStore::Written(bool committed, std::string_view action) {
  if (committed) {
    if (!saving_ && log_) log_("store: saving progress again");
    saving_ = true;
  } else {
    StopSaving(std::string(action) + " failed: " + sqlite3_errmsg(connection_->Db()));
  }
  return committed;
}

bool SqliteStore::Put(std::string_view key, const std::optional<Value>& value) {
  if (!value) {
    StatementUse use(connection_->remove.get());
    return Step(use, BindBytes(use.get(), 1, key));
  }
  StatementUse use(connection_->upsert.get());
  int rc = BindBytes(use.get(), 1, key);
  if (rc == SQLITE_OK) {
    const int64_t* number = std::get_if<int64_t>(&*value);
    rc = number ? sqlite3_bind_int64(use.get(), 2, *number)
                : BindBytes(use.get(), 2, std::get<std::string>(*value));
  }
  return Step(use, rc);
}

bool SqliteStore::Save(std::string_view key, std::optional<Value> value, std::string_view action) {
  // What failed before goes first, so the file catches up as soon as writes succeed again.
  for (auto it = unsaved_.begin(); it != unsaved_.end() && Put(it->first, it->second);) {
    it = unsaved_.erase(it);
  }
  const bool committed = Put(key, value);
  if (committed) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
  } else {
    unsaved_.insert_or_assign(std::string(key), std::move(value));
  }
  return Written(committed, action);
}

bool SqliteStore::SetInt(std::string_view key, int64_t value) {
  return Save(key, Value(value), OfKey("write", key));
}

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
  return Save(key, Value(std::string(value)), OfKey("write", key));
}

bool SqliteStore::Delete(std::string_view key) {
  return Save(key, std::nullopt, OfKey("delete", key));
}

bool SqliteStore::DeleteAll() {
  StatementUse use(connection_->removeAll.get());
  const bool committed = Step(use, SQLITE_OK);
  if (committed) {
    unsaved_.clear();
  } else {
    for (const StoreEntry& entry : Entries()) unsaved_.insert_or_assign(entry.key, std::nullopt);
  }
  return Written(committed, "delete of all keys");
}

std::vector<StoreEntry> SqliteStore::Entries() const {
  std::vector<StoreEntry> entries;
  StatementUse use(connection_->list.get());
  int rc;
  while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
    StoreEntry entry{ColumnBytes(use.get(), 0), int64_t{0}};
    if (sqlite3_column_type(use.get(), 1) == SQLITE_INTEGER) {
      entry.value = sqlite3_column_int64(use.get(), 1);
    } else {
      entry.value = ColumnBytes(use.get(), 1);
    }
    entries.push_back(std::move(entry));
  }
  if (rc != SQLITE_DONE) LogFailure(log_, connection_->Db(), "listing of all keys");
  if (unsaved_.empty()) return entries;
  std::map<std::string, Value, std::less<>> merged;
  for (StoreEntry& entry : entries) merged.emplace(std::move(entry.key), std::move(entry.value));
  for (const auto& [key, value] : unsaved_) {
    if (value) {
      merged.insert_or_assign(key, *value);
    } else {
      merged.erase(key);
    }
  }
  entries.clear();
  for (auto& [key, value] : merged) entries.push_back({key, std::move(value)});
  return entries;
}

}  // namespace dabble
