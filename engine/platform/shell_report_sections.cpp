/*
 * Turns the store's entries and the log's lines into one JSON value each, appended to the caller's
 * string. Separators are written by hand from a `first` flag, so empty input still gives a valid
 * `{}` or `[]`.
 */
#include "engine/platform/shell_report_sections.h"

#include "engine/core/reflect.h"

namespace dabble {

void AppendStoreJson(std::string& out, const Store& store) {
  out += '{';
  bool first = true;
  for (const StoreEntry& e : store.Entries()) {
    if (!first) out += ", ";
    first = false;
    AppendJsonString(out, e.key);
    out += ": ";
    if (const auto* i = std::get_if<int64_t>(&e.value)) out += std::to_string(*i);
    else AppendJsonString(out, std::get<std::string>(e.value));
  }
  out += '}';
}

void AppendLogJson(std::string& out, const Log& log) {
  out += '[';
  bool first = true;
  for (const LogLine& line : log.Lines()) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    out += "{\"level\": ";
    AppendJsonString(out, LogLevelName(line.level));
    out += ", \"text\": ";
    AppendJsonString(out, line.text);
    out += '}';
  }
  // With no lines `first` is still true, so the bracket closes on the same line.
  out += first ? "]" : "\n  ]";
}

}  // namespace dabble
