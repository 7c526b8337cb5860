#pragma once
// Safe UTF-8 decoding: any byte sequence decodes to code points without reading past the end.
// Malformed input (stray continuation bytes, truncated or overlong sequences, surrogates, values
// above U+10FFFF) becomes U+FFFD, one per offending byte or sequence.
#include <cstddef>
#include <string_view>

namespace dabble {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at text[index] and advances index past it (always by at least one).
char32_t DecodeUtf8(std::string_view text, size_t& index);

}  // namespace dabble
