#include "game/ui/ui_button_text.h"

#include "engine/core/assert.h"
#include "engine/ui/label.h"

namespace dabble {

void UIButtonText::Reflect(Reflector& r) {
  UIButton::Reflect(r);
  r.Field("info", info, FieldFlags::Required);
  r.Field("preText", preText);
  r.Field("afterText", afterText);
}

void UIButtonText::UpdateText(std::string_view text) {
  Label* label = info.Get();
  DABBLE_ASSERT(label, "UIButtonText needs its label");
  if (!label) return;
  std::string composed = preText;
  composed += text;
  composed += afterText;
  label->SetText(std::move(composed));
}

}  // namespace dabble
