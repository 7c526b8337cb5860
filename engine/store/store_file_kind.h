#pragma once

#include <filesystem>
#include <string>

namespace dabble {

// The application id our stores carry in their SQLite header ("DBBL").
inline constexpr int kStoreApplicationId = 0x4442424c;

// What a path holds, judged before the store touches it.
struct StoreFileKind {
  enum class Kind {
    fresh,       // nothing there yet, or an empty file
    ours,        // one of our stores (it may still turn out damaged when opened)
    foreign,     // a file that is not one of our stores
    notRegular,  // a folder, device, FIFO or socket
    unreadable,  // cannot be looked at (no permission, I/O error)
  };
  Kind kind = Kind::fresh;
  std::string why;  // for foreign, notRegular and unreadable: what was found
};

// Reads the file's header (and, for an SQLite file without our id, its table list, read-only)
// without writing anything: a store written before the id existed holds just our one table.
StoreFileKind InspectStoreFile(const std::filesystem::path& path);

}  // namespace dabble
