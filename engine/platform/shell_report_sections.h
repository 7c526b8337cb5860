#pragma once
// The run report sections the shell itself contributes (see RunReport).
#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace dabble {

// {"<key>": <integer> | "<string>", ...} in the store's key order. Integers are written in full
// (no rounding through double).
void AppendStoreJson(std::string& out, const Store& store);
// [{"level": "info", "text": "..."}, ...] in the order the lines were written.
void AppendLogJson(std::string& out, const Log& log);

}  // namespace dabble
