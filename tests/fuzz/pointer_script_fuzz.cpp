// Fuzz target: PointerScript::Parse on arbitrary text. A parsed script keeps the rules its parser
// promises (frames never decrease, finite positions, a pointer moves or lifts only while down);
// a refused one carries no events and a short "line N: ..." message.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "engine/platform/pointer_script.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dabble;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  PointerScript::ParseResult parsed = PointerScript::Parse(text);
  if (!parsed.Ok()) {
    DABBLE_FUZZ_CHECK(parsed.script.Events().empty());
    DABBLE_FUZZ_CHECK(parsed.error.starts_with("line "));
    // Quoted fields are cut short, so a hostile line cannot make a long message.
    DABBLE_FUZZ_CHECK(parsed.error.size() < 256);
    return 0;
  }

  std::set<int> down;
  int64_t lastFrame = 0;
  int lastLine = 0;
  for (const ScriptedPointer& p : parsed.script.Events()) {
    DABBLE_FUZZ_CHECK(p.frame >= lastFrame);
    DABBLE_FUZZ_CHECK(p.line > lastLine);
    DABBLE_FUZZ_CHECK(std::isfinite(p.event.position.x) && std::isfinite(p.event.position.y));
    DABBLE_FUZZ_CHECK(p.event.pointerId >= 0);
    if (p.event.action == PointerAction::Down) {
      DABBLE_FUZZ_CHECK(down.insert(p.event.pointerId).second);
    } else {
      DABBLE_FUZZ_CHECK(down.count(p.event.pointerId) == 1);
      if (p.event.action == PointerAction::Up) down.erase(p.event.pointerId);
    }
    lastFrame = p.frame;
    lastLine = p.line;
  }

  // Replayed frame by frame, every event of a pointer that found one of the input's pointers
  // free reaches the input exactly once; every other press is counted as dropped.
  std::set<int> held;
  size_t expected = 0;
  size_t expectedDropped = 0;
  for (const ScriptedPointer& p : parsed.script.Events()) {
    const int id = p.event.pointerId;
    if (p.event.action == PointerAction::Down && !held.count(id) &&
        held.size() >= Input::kMaxPointersDown) {
      ++expectedDropped;
      continue;
    }
    if (p.event.action == PointerAction::Down) held.insert(id);
    if (!held.count(id)) continue;
    ++expected;
    if (p.event.action == PointerAction::Up) held.erase(id);
  }
  Input input;
  size_t delivered = 0;
  size_t dropped = 0;
  const auto& events = parsed.script.Events();
  for (size_t i = 0; i < events.size(); ++i) {
    if (i > 0 && events[i].frame == events[i - 1].frame) continue;
    parsed.script.PushFrame(events[i].frame, input);
    input.BeginFrame();
    delivered += input.FramePointerEvents().size();
    dropped += input.FramePressesDropped();
  }
  DABBLE_FUZZ_CHECK(delivered == expected);
  DABBLE_FUZZ_CHECK(dropped == expectedDropped);
  return 0;
}
