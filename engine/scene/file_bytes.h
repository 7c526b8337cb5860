#pragma once
// The whole of a file as bytes, read in one go, refused unread when it is larger than a limit.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dabble {

// An empty string when `file` was read into `out`, else what went wrong ("cannot be read",
// "N bytes, more than the M allowed").
std::string ReadFileBytes(const std::filesystem::path& file, std::vector<uint8_t>& out,
                          uintmax_t maxBytes);

}  // namespace dabble
