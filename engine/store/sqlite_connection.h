#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace dabble {

// An open, checked store database with its prepared statements. Internal to SqliteStore; kept
// apart so the store's operations read without the opening and checking steps.
class SqliteConnection {
 public:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  struct DatabaseDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
  using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

  struct Result;

  // Opens or creates the file, in WAL mode with a sync at every commit, checks its integrity
  // and creates the table. A file whose content is not a usable store comes back as damaged;
  // a failure that says nothing about the content (no access, I/O error, disk full) as failed.
  static Result Open(const std::filesystem::path& path);

  sqlite3* Db() const { return db.get(); }

  // Statements declared after db, so they are finalised before it closes.
  Database db;
  Statement select;  // ?1 key -> value
  Statement upsert;  // ?1 key, ?2 value
  Statement remove;  // ?1 key
  Statement removeAll;
  Statement list;  // -> key, value ordered by key
};

struct SqliteConnection::Result {
  enum class Status { ok, damaged, failed };
  Status status = Status::failed;
  std::unique_ptr<SqliteConnection> connection;
  std::string error;  // what went wrong, when not ok
};

// sqlite3_bind_blob binds NULL for a null pointer, which an empty string_view may carry.
inline int BindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
  static const char empty = 0;
  return sqlite3_bind_blob64(statement, index, bytes.empty() ? &empty : bytes.data(), bytes.size(),
                             SQLITE_STATIC);
}

inline std::string ColumnBytes(sqlite3_stmt* statement, int column) {
  const void* data = sqlite3_column_blob(statement, column);
  int size = sqlite3_column_bytes(statement, column);
  if (!data || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace dabble
