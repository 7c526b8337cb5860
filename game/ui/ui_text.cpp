/*
 * Joins prefix, value and suffix into one string and writes it to the label in a single call.
 */
#include "game/ui/ui_text.h"

#include "engine/core/assert.h"
#include "engine/ui/label.h"

namespace dabble {

void UIText::Reflect(Reflector& r) {
  r.Field("info", info, FieldFlags::Required);
  r.Field("preText", preText);
  r.Field("afterText", afterText);
}

void SetComposedText(Label* label, std::string_view preText, std::string_view text,
                     std::string_view afterText) {
  // A missing label is skipped silently here; UIText::SetText asserts before it calls.
  if (!label) return;
  std::string composed(preText);
  composed += text;
  composed += afterText;
  label->SetText(std::move(composed));
}

void UIText::SetText(std::string_view text) {
  DABBLE_ASSERT(info.Get(), "UIText needs its label");
  SetComposedText(info.Get(), preText, text, afterText);
}

}  // namespace dabble
