/*
 * Turns the text of a pointer script into a checked list of events and feeds them to the input
 * frame by frame. Load vets the file and hands its whole text to Parse, which goes line by line,
 * splits off the fields, converts them and tracks which pointers are down. The first bad line ends
 * parsing with an error and an empty script. PushFrame relies on the frame order Parse enforces,
 * since it walks the list once with a cursor that never moves back.
 */
#include "engine/platform/pointer_script.h"

#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace dabble {
namespace {

// The words are views into the line, so they are valid only while the script text lives. A
// carriage return counts as a blank, which keeps Windows line ends out of the last field.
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

enum class Whole { ok, notANumber, tooLarge };

// The number must fill the whole field: 12x stops at the x and is refused. That test comes before
// the range test, so a huge number with letters after it is reported as not a number. Coordinates
// use the same template with a float.
template <class T>
Whole ParseWhole(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ptr != end) return Whole::notANumber;
  if (ec == std::errc::result_out_of_range) return Whole::tooLarge;
  return ec == std::errc() ? Whole::ok : Whole::notANumber;
}

// A field as it may be quoted in a message: at most a short prefix, with control bytes, NUL and
// the quote escaped, so a hostile script can neither flood nor drive the terminal.
std::string Quoted(std::string_view field) {
  // The limit counts bytes of the field, not of the output: an escaped byte takes four characters,
  // as 0x1b becomes \x1b, so up to 96 can stand between the quotes.
  constexpr size_t kMaxShown = 24;
  static const char digits[] = "0123456789abcdef";
  std::string text = "'";
  for (size_t i = 0; i < field.size() && i < kMaxShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (c >= 0x20 && c != 0x7f && c != '\\' && c != '\'') {
      text += static_cast<char>(c);
    } else {
      text += "\\x";
      text += digits[c >> 4];
      text += digits[c & 15];
    }
  }
  if (field.size() > kMaxShown) text += "...";
  return text + "'";
}

}  // namespace

PointerScript::ParseResult PointerScript::Parse(std::string_view text) {
  ParseResult result;
  std::set<int> down;
  int64_t lastFrame = 0;
  int lineNumber = 0;
  size_t pos = 0;
  if (text.starts_with("\xEF\xBB\xBF")) pos = 3;  // a UTF-8 byte-order mark from an editor
  // With 10 bytes and no final newline, eol is 10 and pos becomes 11, which ends the loop. With a
  // newline as the last byte, one more pass sees an empty line and skips it.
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

    // Events already accepted are dropped, so a refused script never comes back half filled.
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
    if (const Whole frame = ParseWhole(words[0], p.frame); frame == Whole::tooLarge) {
      return fail("frame " + Quoted(words[0]) + " is too large");
    } else if (frame != Whole::ok || p.frame < 0) {
      return fail("frame " + Quoted(words[0]) + " is not a whole number of at least 0");
    }
    // Equal frames are allowed, so several events can share one frame and keep their script order.
    if (p.frame < lastFrame) {
      return fail("frame " + std::to_string(p.frame) + " comes after frame " +
                  std::to_string(lastFrame) + "; frames must not decrease");
    }
    if (words[1] == "down") p.event.action = PointerAction::Down;
    else if (words[1] == "move") p.event.action = PointerAction::Move;
    else if (words[1] == "up") p.event.action = PointerAction::Up;
    else return fail("action " + Quoted(words[1]) + " is not down, move or up");
    for (int axis = 0; axis < 2; ++axis) {
      float v = 0;
      // from_chars also accepts inf and nan for a float, hence the separate finite test below.
      if (const Whole w = ParseWhole(words[2 + axis], v); w == Whole::tooLarge) {
        return fail(std::string(axis == 0 ? "x " : "y ") + Quoted(words[2 + axis]) +
                    " is too large");
      } else if (w != Whole::ok || !std::isfinite(v)) {
        return fail(std::string(axis == 0 ? "x " : "y ") + Quoted(words[2 + axis]) +
                    " is not a finite number of pixels");
      }
      p.event.position[axis] = v;
    }
    if (words.size() == 5) {
      if (const Whole id = ParseWhole(words[4], p.event.pointerId); id == Whole::tooLarge) {
        return fail("pointer id " + Quoted(words[4]) + " is too large");
      } else if (id != Whole::ok || p.event.pointerId < 0) {
        return fail("pointer id " + Quoted(words[4]) + " is not a whole number of at least 0");
      }
    }
    // Without a fifth field the id keeps the default of PointerEvent. The set holds the pointers
    // now down: after down, move and up of pointer 2 it is gone again, so a second up is refused
    // and a new down is accepted.
    const int id = p.event.pointerId;
    if (p.event.action == PointerAction::Down) {
      if (!down.insert(id).second)
        return fail("pointer " + std::to_string(id) + " is already down");
    } else if (!down.count(id)) {
      return fail(std::string(words[1]) + " of pointer " + std::to_string(id) +
                  ", which is not down");
    } else if (p.event.action == PointerAction::Up) {
      down.erase(id);
    }
    lastFrame = p.frame;
    result.script.events_.push_back(p);
  }
  return result;
}

PointerScript::ParseResult PointerScript::Load(const std::filesystem::path& path) {
  ParseResult result;
  // Checked before reading: a device or FIFO could feed bytes for ever, a folder reads as empty.
  std::error_code ec;
  // status follows links, so a link to a regular file is accepted. If the query fails, the size
  // check is skipped too and the attempt to open the file decides.
  const auto status = std::filesystem::status(path, ec);
  if (!ec && status.type() != std::filesystem::file_type::regular) {
    result.error = "pointer script " + path.string() + " is not a regular file";
    return result;
  }
  if (!ec) {
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxScriptBytes) {
      result.error = "pointer script " + path.string() + " is larger than " +
                     std::to_string(kMaxScriptBytes >> 20) + " MiB";
      return result;
    }
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    result.error = "cannot read pointer script " + path.string() + ": " + std::strerror(errno);
    return result;
  }
  std::ostringstream text;
  text << file.rdbuf();
  result = Parse(text.str());
  // The path goes in front of the line message, since Parse knows only the text.
  if (!result.Ok()) result.error = path.string() + ": " + result.error;
  return result;
}

// For events at frames 0, 0 and 3, a call with 0 pushes two, a call with 1 pushes none and a call
// with 3 pushes the last. Asking for 3 again pushes nothing, as the cursor has moved past it.
void PointerScript::PushFrame(int64_t frame, Input& input) {
  while (next_ < events_.size() && events_[next_].frame < frame) ++next_;
  while (next_ < events_.size() && events_[next_].frame == frame) {
    input.PushPointer(events_[next_++].event);
  }
}

}  // namespace dabble
