/*
 * Writes the frame rate to the label every frame, from that frame's duration alone and without
 * averaging.
 */
#include "game/ui/ui_counter_fps.h"

#include <charconv>
#include <string>

#include "engine/core/assert.h"
#include "engine/core/scene.h"
#include "engine/ui/label.h"

namespace dabble {

void UICounterFPS::Reflect(Reflector& r) { r.Field("info", info, FieldFlags::Required); }

void UICounterFPS::OnFrame() {
  Label* label = info.Get();
  DABBLE_ASSERT(label, "UICounterFPS needs its label");
  if (!label) return;
  // A frame of 0.25 s gives 4.
  const float fps = 1.0f / GetScene().GetTime().deltaTime;
  char text[32];
  // to_chars adds no terminator, so the string is cut at the returned end.
  const auto end = std::to_chars(text, text + sizeof(text), fps).ptr;
  label->SetText(std::string(text, end));
}

}  // namespace dabble
