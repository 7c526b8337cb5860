#pragma once
// Parses JSON text (comments allowed, nesting up to 256 levels) into a JsonValue tree with the
// start offset of every value, and maps offsets to lines and columns.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/scene/json_value.h"

namespace dabble {

struct JsonParseResult {
  JsonValue root;
  std::string error;       // empty on success
  size_t errorOffset = 0;  // where the text stopped making sense
  bool Ok() const { return error.empty(); }
};

JsonParseResult ParseJson(std::string_view text);

struct TextPosition {
  int line = 0;    // from 1
  int column = 0;  // from 1, in bytes
};

// Line starts of a text, for turning offsets into positions.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);
  TextPosition At(size_t offset) const;

 private:
  std::vector<size_t> starts_;
};

}  // namespace dabble
