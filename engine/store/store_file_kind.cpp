/*
 * Classifies a path in steps of rising cost: what the file system reports, then the first 100
 * bytes, and only for a database whose id is 0 its schema. The first step that can decide returns,
 * so a FIFO is turned away before a read that could block on it. A database that fails to open or
 * query in the last step counts as foreign.
 */
#include "engine/store/store_file_kind.h"

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <set>

namespace dabble {

namespace {

using Kind = StoreFileKind::Kind;

StoreFileKind Found(Kind kind, std::string why) { return StoreFileKind{kind, std::move(why)}; }

// True when the database holds exactly our table with our two columns: what every store held
// before the id was written into the header.
bool HoldsOnlyOurTable(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  // By absolute path: a name beginning "file:" must not be read as a URI.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return false;
  int rc = sqlite3_open_v2(absolute.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  bool ours = false;
  if (rc == SQLITE_OK) {
    std::set<std::string> tables, columns;
    // Returning 0 lets sqlite3_exec go on to the next row; any other value would abort the query.
    auto collect = [](void* out, int, char** values, char**) {
      if (values[0]) static_cast<std::set<std::string>*>(out)->insert(values[0]);
      return 0;
    };
    if (sqlite3_exec(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", collect, &tables,
                     nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "SELECT name FROM pragma_table_info('entries')", collect, &columns,
                     nullptr) == SQLITE_OK) {
      // Whole sets are compared, so one extra table or column makes the file foreign, while column
      // order does not matter.
      ours = tables == std::set<std::string>{"entries"} &&
             columns == std::set<std::string>{"key", "value"};
    }
  }
  // Runs after a failed open too, since SQLite usually hands back a handle that must still be
  // released; null is a no-op.
  sqlite3_close_v2(db);
  return ours;
}

}  // namespace

StoreFileKind InspectStoreFile(const std::filesystem::path& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  // A missing file may also set ec, so it is let through here to count as fresh.
  if (ec && status.type() != std::filesystem::file_type::not_found) {
    return Found(Kind::unreadable, ec.message());
  }
  if (status.type() == std::filesystem::file_type::not_found) return Found(Kind::fresh, "");
  if (status.type() == std::filesystem::file_type::directory)
    return Found(Kind::notRegular, "a folder");
  if (status.type() != std::filesystem::file_type::regular) {
    return Found(Kind::notRegular, "not a regular file");
  }

  std::ifstream in(path, std::ios::binary);
  if (!in) return Found(Kind::unreadable, std::strerror(errno));
  unsigned char header[100] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto got = in.gcount();
  if (got == 0) return Found(Kind::fresh, "");
  static const char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  if (got < static_cast<std::streamsize>(sizeof header) || std::memcmp(header, kMagic, 16) != 0) {
    return Found(Kind::foreign, "not an SQLite database");
  }
  // The id is stored big-endian at offset 68: bytes 44 42 42 4c give 0x4442424c.
  const int id = (header[68] << 24) | (header[69] << 16) | (header[70] << 8) | header[71];
  if (id == kStoreApplicationId) return Found(Kind::ours, "");
  if (id == 0 && HoldsOnlyOurTable(path)) return Found(Kind::ours, "");
  return Found(Kind::foreign, "another program's SQLite database");
}

}  // namespace dabble
