#include "engine/core/reflect.h"

#include <cmath>
#include <cstdio>

#include "engine/core/utf8.h"

namespace dabble {


// Bytes that are not valid UTF-8 are written as \u00XX (the byte's value as a code point), so
// the output is always valid JSON.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const Utf8Char read = ReadUtf8(text, i);
    if (read.valid && read.length > 1) {
      out.append(text.substr(i, read.length));
      i += read.length;
      continue;
    }
    ++i;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || !read.valid) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", value);
  out += buf;
}

}  // namespace dabble
