/*
 * Works out the size of the whole container first, then fills one zeroed buffer from front to
 * back.
 */
#include "engine/scene/glb_file.h"

#include <cstring>

namespace dabble {
namespace {

// Rounds up to a multiple of 4: 5 becomes 8, 8 stays 8.
size_t Padded(size_t n) { return (n + 3) & ~size_t{3}; }

uint8_t* PutU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) *at++ = static_cast<uint8_t>(v >> (8 * i));
  return at;
}

}  // namespace

std::vector<uint8_t> PackGlb(std::string_view json, std::span<const uint8_t> binary) {
  const size_t jsonSize = Padded(json.size()), binSize = Padded(binary.size());
  // For 5 bytes of JSON and 3 of binary: 12 + 8 + 8 + 8 + 4 = 40.
  const size_t total = 12 + 8 + jsonSize + (binary.empty() ? 0 : 8 + binSize);
  std::vector<uint8_t> out(total, 0);
  uint8_t* at = out.data();
  std::memcpy(at, "glTF", 4);
  at = PutU32(PutU32(at + 4, 2), static_cast<uint32_t>(total));
  at = PutU32(at, static_cast<uint32_t>(jsonSize));
  std::memcpy(at, "JSON", 4);
  std::memcpy(at + 4, json.data(), json.size());
  // The binary chunk needs no such step: its padding is zero already.
  std::memset(at + 4 + json.size(), ' ', jsonSize - json.size());
  at += 4 + jsonSize;
  if (!binary.empty()) {
    at = PutU32(at, static_cast<uint32_t>(binSize));
    std::memcpy(at, "BIN\0", 4);
    std::memcpy(at + 4, binary.data(), binary.size());
  }
  return out;
}

}  // namespace dabble
