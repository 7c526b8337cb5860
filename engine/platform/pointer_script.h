#pragma once
// A scripted pointer stream: one event a line, `<frame> down|move|up <x> <y> [pointer-id]`,
// positions in pixels from the bottom-left, `#` starts a comment (to the end of the line).
// Frames count from 0: the events of frame F are queued just before the scene runs its frame F
// (the frame whose GetTime().frameCount becomes F + 1), through the same Input as the mouse.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"

namespace dabble {

struct ScriptedPointer {
  int64_t frame = 0;
  PointerEvent event;
  int line = 0;  // 1-based line of the script it came from
};

class PointerScript {
 public:
  struct ParseResult;

  // Parses the script text. Refused, with a message "line N: ...": a line that does not match
  // the format, a negative frame, a frame earlier than the line before it, a position that is not
  // a finite number, a negative pointer id, `down` for a pointer that is already down, and
  // `move`/`up` for a pointer that is not down.
  static ParseResult Parse(std::string_view text);
  // Reads and parses a file; an unreadable file, a folder, a device, a FIFO and a file larger
  // than kMaxScriptBytes are refused, before reading, with a message naming it. A UTF-8
  // byte-order mark at the start is skipped. Messages quote at most a short, escaped prefix of
  // a bad field.
  static ParseResult Load(const std::filesystem::path& path);

  static constexpr uintmax_t kMaxScriptBytes = uintmax_t{256} << 20;

  const std::vector<ScriptedPointer>& Events() const { return events_; }
  // Pushes the events of `frame` into `input`, in script order. Frames must be asked for in
  // increasing order; events of frames that were skipped are not replayed.
  void PushFrame(int64_t frame, Input& input);

 private:
  std::vector<ScriptedPointer> events_;
  size_t next_ = 0;
};

struct PointerScript::ParseResult {
  PointerScript script;
  std::string error;  // empty on success
  bool Ok() const { return error.empty(); }
};

}  // namespace dabble
