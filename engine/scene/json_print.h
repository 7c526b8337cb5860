#pragma once
// Prints a JsonValue as a scene file: two-space indents, members in their order, arrays of
// plain values and short flat objects on one line. Floats print with the fewest digits that
// read back to the same bits (a float as a float); numbers read from a file print as written.
// The same tree always prints the same text.
#include <string>

#include "engine/scene/json_value.h"

namespace dabble {

std::string PrintJson(const JsonValue& value);
// On one line, without spaces.
std::string PrintJsonCompact(const JsonValue& value);

}  // namespace dabble
