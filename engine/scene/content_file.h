#pragma once
// Reads one file of a content folder whole, within a size limit, without throwing: what is
// missing, not a regular file, unreadable or too large comes back as a reason to report.
#include <cstddef>
#include <filesystem>
#include <string>

namespace dabble {

struct ContentFileRead {
  enum class Status { Ok, Missing, Unreadable, TooLarge };
  Status status = Status::Missing;
  std::string bytes;  // the file's contents when Ok

  bool Ok() const { return status == Status::Ok; }
  // "no such file", "cannot read the file" or "the file is larger than N MiB" (without a name).
  std::string Reason(size_t maxBytes) const;
};

// Content files (scene, template and asset files) are small text; pictures have their own cap.
inline constexpr size_t kMaxContentFileBytes = size_t{16} << 20;

ContentFileRead ReadContentFile(const std::filesystem::path& path, size_t maxBytes);

}  // namespace dabble
