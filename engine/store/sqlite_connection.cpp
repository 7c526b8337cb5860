#include "engine/store/sqlite_connection.h"

#include <fstream>

#include "engine/store/store_file_kind.h"

namespace dabble {

namespace {

using Status = SqliteConnection::Result::Status;

// Content faults set the file aside; anything else (permissions, I/O, full disk, a lock held by
// some other tool) may pass and must not cost the player a good file.
Status Classify(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Status::damaged : Status::failed;
}

SqliteConnection::Result Fail(Status status, std::string_view stage, std::string_view message) {
  SqliteConnection::Result result;
  result.status = status;
  result.error = std::string(stage) + ": " + std::string(message);
  return result;
}

SqliteConnection::Result Fail(sqlite3* db, int rc, std::string_view stage) {
  return Fail(Classify(rc), stage, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

// Runs a statement that returns at most one text row and hands that row back.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  SqliteConnection::Statement statement(raw);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement.get());
  text.clear();
  if (rc == SQLITE_ROW) {
    const unsigned char* value = sqlite3_column_text(statement.get(), 0);
    if (value) text = reinterpret_cast<const char*>(value);
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whether the file's header names WAL as its journal (read and write versions 2).
bool InWalMode(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char header[20] = {};
  in.read(header, sizeof header);
  return in.gcount() == sizeof header && header[18] == 2 && header[19] == 2;
}

int Prepare(sqlite3* db, const char* sql, SqliteConnection::Statement& statement) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  statement.reset(raw);
  return rc;
}

// Strings are kept as BLOBs so every byte round-trips (SQLite's TEXT assumes valid UTF-8).
// STRICT with ANY keeps each value's own type, which is what tells integers from strings.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries("
    " key BLOB PRIMARY KEY NOT NULL,"
    " value ANY NOT NULL CHECK (typeof(value) IN ('integer', 'blob'))"
    ") STRICT, WITHOUT ROWID";

}  // namespace

SqliteConnection::Result SqliteConnection::Open(const std::filesystem::path& path) {
  auto connection = std::make_unique<SqliteConnection>();
  sqlite3* raw = nullptr;
  // By absolute path: a name beginning "file:" must not be read as a URI.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return Fail(Status::failed, "open", ec.message());
  int rc =
      sqlite3_open_v2(absolute.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  connection->db.reset(raw);
  sqlite3* db = connection->Db();
  if (rc != SQLITE_OK) return Fail(db, rc, "open");
  sqlite3_extended_result_codes(db, 1);
  // Only another tool can hold the database while we hold the store's lock; wait for it briefly.
  sqlite3_busy_timeout(db, 2000);
  // The store's lock already keeps every other game away. Holding SQLite's lock for the whole
  // session as well keeps the WAL index in memory instead of a "-shm" file, so a start on a disk
  // that has no room left for one still reads the store. Only for a file already in WAL mode:
  // in rollback mode the lock would keep each commit's journal beside the file, and a file we
  // may only read cannot take it (it reads through the shared index).
  if (InWalMode(path) && !sqlite3_db_readonly(db, "main")) {
    rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "locking mode");
  }

  std::string text;
  rc = QueryText(db, "PRAGMA integrity_check(1)", text);
  if (rc != SQLITE_OK) {
    // A plain error here comes from the file's header or schema (an unknown schema format, for
    // one): the content is unusable, like a corrupt page.
    Result result = Fail(db, rc, "integrity check");
    if ((rc & 0xff) == SQLITE_ERROR) result.status = Status::damaged;
    return result;
  }
  if (text != "ok") return Fail(Status::damaged, "integrity check", text);

  // A database that cannot take our table or statements is some other program's file. These
  // checks come before the switch to WAL, so such a file is set aside as it was found.
  rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Result result = Fail(db, rc, "schema");
    if ((rc & 0xff) == SQLITE_ERROR) result.status = Status::damaged;
    return result;
  }
  struct {
    const char* sql;
    Statement& statement;
  } statements[] = {
      {"SELECT value FROM entries WHERE key = ?1", connection->select},
      {"INSERT OR REPLACE INTO entries(key, value) VALUES (?1, ?2)", connection->upsert},
      {"DELETE FROM entries WHERE key = ?1", connection->remove},
      {"DELETE FROM entries", connection->removeAll},
      {"SELECT key, value FROM entries ORDER BY key", connection->list},
  };
  for (auto& [sql, statement] : statements) {
    rc = Prepare(db, sql, statement);
    if (rc != SQLITE_OK) {
      Result result = Fail(db, rc, "prepare");
      if ((rc & 0xff) == SQLITE_ERROR) result.status = Status::damaged;
      return result;
    }
  }

  // A file SQLite may only read (the system says so, or its header asks for a newer writer)
  // takes no mark and keeps its journal mode: it is read as it is, and SqliteStore decides what
  // follows.
  if (sqlite3_db_readonly(db, "main") != 1) {
    // Marks the file as ours, so it is never mistaken for another program's (or they for ours).
    rc = QueryText(db, "PRAGMA application_id", text);
    if (rc != SQLITE_OK) return Fail(db, rc, "application id");
    if (text != std::to_string(kStoreApplicationId)) {
      const std::string mark = "PRAGMA application_id=" + std::to_string(kStoreApplicationId);
      rc = sqlite3_exec(db, mark.c_str(), nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return Fail(db, rc, "application id");
    }

    rc = QueryText(db, "PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK) return Fail(db, rc, "journal mode");
    if (text != "wal") return Fail(Status::failed, "journal mode", "WAL refused, got " + text);
  }
  // FULL syncs the log at every commit: a committed write also survives a power cut.
  rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, "synchronous");

  Result result;
  result.status = Status::ok;
  result.connection = std::move(connection);
  return result;
}

}  // namespace dabble
