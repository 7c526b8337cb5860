/*
 * Stores content problems and turns them into text, one line each. Parts are shortened as they are
 * added, so formatting later works on bounded strings. Both shortening functions cut through one
 * prefix helper and append the same size marker, which comes on top of the byte limit.
 */
#include "engine/scene/scene_problems.h"

#include <algorithm>

#include "engine/core/utf8.h"

namespace dabble {

std::string SceneProblem::Format() const {
  std::string out = file;
  if (line > 0) out += ':' + std::to_string(line) + ':' + std::to_string(column);
  out += ": ";
  if (!object.empty()) out += object + ": ";
  if (!field.empty()) out += field + ": ";
  out += message;
  return out;
}

void SceneProblems::Add(SceneProblem problem) {
  for (std::string* part : {&problem.file, &problem.object, &problem.field, &problem.message}) {
    if (part->size() > kMaxPartBytes) *part = ShortForMessage(*part, kMaxPartBytes);
  }
  problems_.push_back(std::move(problem));
}

std::string SceneProblems::Format() const {
  std::string out;
  for (const auto& p : problems_) {
    out += p.Format();
    out += '\n';
  }
  return out;
}

namespace {

// The end of the longest prefix of `text` within `maxBytes` that cuts no character in two.
size_t PrefixEnd(std::string_view text, size_t maxBytes) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t next = end + ReadUtf8(text, end).length;
    // A character that would cross the limit is left out whole: with 59 bytes taken and a limit of
    // 60, a two-byte character ends the prefix at 59.
    if (next > maxBytes) break;
    end = next;
  }
  return end;
}

std::string Elided(size_t bytes) { return "... (" + std::to_string(bytes) + " bytes)"; }

}  // namespace

std::string ShortForMessage(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  return std::string(text.substr(0, PrefixEnd(text, maxBytes))) + Elided(text.size());
}

std::string QuoteForMessage(std::string_view text, size_t maxBytes) {
  const bool cut = text.size() > maxBytes;
  std::string out;
  // The extra 24 bytes hold two quotes and the marker, whose fixed text takes 12, leaving room for
  // a ten-digit size.
  out.reserve(std::min(text.size(), maxBytes) + 24);
  out += '"';
  out.append(cut ? text.substr(0, PrefixEnd(text, maxBytes)) : text);
  out += '"';
  if (cut) out += Elided(text.size());
  return out;
}

}  // namespace dabble
