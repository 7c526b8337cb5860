/*
 * Rebuilds the label from its fixed prefix and suffix whenever UpdateText is given a new middle
 * part.
 */
#include "game/ui/ui_button_text.h"

#include "engine/core/assert.h"
#include "engine/ui/label.h"
#include "game/ui/ui_text.h"

namespace dabble {

void UIButtonText::Reflect(Reflector& r) {
  UIButton::Reflect(r);
  r.Field("info", info, FieldFlags::Required);
  r.Field("preText", preText);
  r.Field("afterText", afterText);
}

void UIButtonText::UpdateText(std::string_view text) {
  DABBLE_ASSERT(info.Get(), "UIButtonText needs its label");
  // With the default settings, "12" becomes "ADD 12 <sprite index=0>".
  SetComposedText(info.Get(), preText, text, afterText);
}

}  // namespace dabble
