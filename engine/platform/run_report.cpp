/*
 * Holds named sections in a list and joins them into one JSON object, calling each section's
 * writer only when ToJson runs. Names stay unique because adding a section first removes its
 * namesake, which also moves a replaced section to the end of the output.
 */
#include "engine/platform/run_report.h"

#include <algorithm>

#include "engine/core/reflect.h"

namespace dabble {

void RunReport::AddSection(std::string name, Writer writer) {
  RemoveSection(name);
  sections_.push_back({std::move(name), std::move(writer), false, {}});
}

void RunReport::AddSection(std::string name, const Object& owner, Writer writer) {
  RemoveSection(name);
  // The token lets ToJson notice that the owner is gone and skip a writer that may refer to it.
  sections_.push_back({std::move(name), std::move(writer), true, owner.LifeToken()});
}

void RunReport::RemoveSection(std::string_view name) {
  std::erase_if(sections_, [&](const Section& s) { return s.name == name; });
}

bool RunReport::HasSection(std::string_view name) const {
  return std::any_of(sections_.begin(), sections_.end(),
                     [&](const Section& s) { return s.name == name; });
}

std::string RunReport::ToJson() const {
  std::string out = "{";
  bool first = true;
  for (const Section& s : sections_) {
    if (s.owned && s.owner.expired()) continue;
    out += first ? "\n  " : ",\n  ";
    first = false;
    AppendJsonString(out, s.name);
    out += ": ";
    // The writer appends straight to the output after the key, so it has to produce exactly one
    // complete JSON value.
    s.writer(out);
  }
  // With no section written the result is "{}" and a newline; otherwise the brace goes on its own
  // line.
  out += first ? "}\n" : "\n}\n";
  return out;
}

}  // namespace dabble
