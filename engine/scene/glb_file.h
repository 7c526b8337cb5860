#pragma once
// The glTF binary container: a 12-byte header, the JSON chunk (padded with spaces) and the
// binary chunk (padded with zeros), each 4-byte aligned. Packing the same text and bytes gives
// the same file.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace dabble {

std::vector<uint8_t> PackGlb(std::string_view json, std::span<const uint8_t> binary);

}  // namespace dabble
