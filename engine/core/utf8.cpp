/*
 * Decodes one sequence by taking its length from the lead byte, folding in six bits per
 * continuation byte, then rejecting forbidden values.
 */
#include "engine/core/utf8.h"

namespace dabble {

Utf8Char ReadUtf8(std::string_view text, size_t index) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(index);
  if (lead < 0x80) return {lead, 1, true};
  size_t length;
  char32_t cp;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return {};  // continuation byte without a lead, or an invalid lead byte
  }
  for (size_t k = 1; k < length; ++k) {
    if (index + k >= text.size() || (byte(index + k) & 0xC0) != 0x80) {
      // E2 82 41 returns length 2, so the 41 is read next as a character of its own.
      return {kReplacementCharacter, k, false};  // resynchronise on the byte that broke it
    }
    cp = (cp << 6) | (byte(index + k) & 0x3F);
  }
  // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80, and is skipped as one
  // two-byte unit.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return {kReplacementCharacter, length, false};
  }
  return {cp, length, true};
}

}  // namespace dabble
