#include "engine/platform/pointer_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace dabble {
namespace {

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

template <class T>
bool ParseWhole(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

PointerScript::ParseResult PointerScript::Parse(std::string_view text) {
  ParseResult result;
  std::set<int> down;
  int64_t lastFrame = 0;
  int lineNumber = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t eol = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNumber;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    const auto words = SplitWords(line);
    if (words.empty()) continue;

    auto fail = [&](const std::string& why) {
      result.error = "line " + std::to_string(lineNumber) + ": " + why;
      result.script.events_.clear();
      return result;
    };
    if (words.size() < 4 || words.size() > 5) {
      return fail("expected '<frame> down|move|up <x> <y> [pointer-id]', got " +
                  std::to_string(words.size()) + " fields");
    }
    ScriptedPointer p;
    p.line = lineNumber;
    if (!ParseWhole(words[0], p.frame) || p.frame < 0) {
      return fail("frame '" + std::string(words[0]) + "' is not a whole number of at least 0");
    }
    if (p.frame < lastFrame) {
      return fail("frame " + std::to_string(p.frame) + " comes after frame " +
                  std::to_string(lastFrame) + "; frames must not decrease");
    }
    if (words[1] == "down") p.event.action = PointerAction::Down;
    else if (words[1] == "move") p.event.action = PointerAction::Move;
    else if (words[1] == "up") p.event.action = PointerAction::Up;
    else return fail("action '" + std::string(words[1]) + "' is not down, move or up");
    for (int axis = 0; axis < 2; ++axis) {
      float v = 0;
      if (!ParseWhole(words[2 + axis], v) || !std::isfinite(v)) {
        return fail(std::string(axis == 0 ? "x" : "y") + " '" + std::string(words[2 + axis]) +
                    "' is not a finite number of pixels");
      }
      p.event.position[axis] = v;
    }
    if (words.size() == 5 && (!ParseWhole(words[4], p.event.pointerId) || p.event.pointerId < 0)) {
      return fail("pointer id '" + std::string(words[4]) + "' is not a whole number of at least 0");
    }
    const int id = p.event.pointerId;
    if (p.event.action == PointerAction::Down) {
      if (!down.insert(id).second) return fail("pointer " + std::to_string(id) + " is already down");
    } else if (!down.count(id)) {
      return fail(std::string(words[1]) + " of pointer " + std::to_string(id) + ", which is not down");
    } else if (p.event.action == PointerAction::Up) {
      down.erase(id);
    }
    lastFrame = p.frame;
    result.script.events_.push_back(p);
  }
  return result;
}

PointerScript::ParseResult PointerScript::Load(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    ParseResult result;
    result.error = "cannot read pointer script " + path.string();
    return result;
  }
  std::ostringstream text;
  text << file.rdbuf();
  ParseResult result = Parse(text.str());
  if (!result.Ok()) result.error = path.string() + ": " + result.error;
  return result;
}

void PointerScript::PushFrame(int64_t frame, Input& input) {
  while (next_ < events_.size() && events_[next_].frame < frame) ++next_;
  while (next_ < events_.size() && events_[next_].frame == frame) {
    input.PushPointer(events_[next_++].event);
  }
}

}  // namespace dabble
