/*
 * Reads a whole regular file into memory, up to a byte limit, and reports the outcome as a status
 * that Reason turns into text. Type and size are checked before the file is opened.
 */
#include "engine/scene/content_file.h"

#include <fstream>
#include <system_error>

namespace dabble {

std::string ContentFileRead::Reason(size_t maxBytes) const {
  switch (status) {
    case Status::Ok: return {};
    case Status::Missing: return "no such file";
    case Status::Unreadable: return "cannot read the file";
    case Status::TooLarge:
      return "the file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
  }
  return {};
}

ContentFileRead ReadContentFile(const std::filesystem::path& path, size_t maxBytes) {
  ContentFileRead out;
  std::error_code ec;
  // status() follows links; a loop or a dangling link reads as an error, not as a throw.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // Tested ahead of ec, which status() can also set for a missing file.
  if (status.type() == std::filesystem::file_type::not_found) {
    out.status = ContentFileRead::Status::Missing;
    return out;
  }
  // Failure is the default from here on: an early return means Unreadable unless it sets another
  // status.
  out.status = ContentFileRead::Status::Unreadable;
  if (ec || status.type() != std::filesystem::file_type::regular) return out;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return out;
  if (size > maxBytes) {
    out.status = ContentFileRead::Status::TooLarge;
    return out;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return out;
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A short read, as when the file shrank after it was measured, fails and its partial bytes are
  // dropped.
  if (in.bad() || static_cast<size_t>(in.gcount()) != bytes.size()) return out;
  out.bytes = std::move(bytes);
  out.status = ContentFileRead::Status::Ok;
  return out;
}

}  // namespace dabble
