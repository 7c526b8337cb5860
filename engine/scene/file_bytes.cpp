/*
 * Measures a file first, then reads exactly that many bytes.
 */
#include "engine/scene/file_bytes.h"

#include <fstream>

namespace dabble {

std::string ReadFileBytes(const std::filesystem::path& file, std::vector<uint8_t>& out,
                          uintmax_t maxBytes) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return "cannot be read";
  if (size > maxBytes)
    return std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
  std::ifstream in(file, std::ios::binary);
  out.resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
  // A file that did not open, or shrank after it was measured, ends here. `out` is already resized
  // by then, so use it only when the result is empty.
  if (!in || static_cast<uintmax_t>(in.gcount()) != size) return "cannot be read";
  return {};
}

}  // namespace dabble
