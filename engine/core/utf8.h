#pragma once
// Safe UTF-8 reading: any byte sequence reads as code points without reading past the end.
// Malformed input (stray continuation bytes, truncated or overlong sequences, surrogates, values
// above U+10FFFF) reads as U+FFFD, one per offending byte or sequence. The one place text is
// decoded: labels lay out code points, reports escape the bytes that are not valid.
#include <cstddef>
#include <string_view>

namespace dabble {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Char {
  char32_t codePoint = kReplacementCharacter;
  size_t length = 1;   // bytes read; for malformed input, how far a reader skips (at least one)
  bool valid = false;  // a well-formed sequence
};

// The sequence starting at text[index]; index must be inside the text.
Utf8Char ReadUtf8(std::string_view text, size_t index);

// Decodes the code point at text[index] and advances index past it (always by at least one).
inline char32_t DecodeUtf8(std::string_view text, size_t& index) {
  const Utf8Char c = ReadUtf8(text, index);
  index += c.length;
  return c.codePoint;
}

}  // namespace dabble
