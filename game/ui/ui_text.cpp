#include "game/ui/ui_text.h"

#include "engine/core/assert.h"
#include "engine/ui/label.h"

namespace dabble {

void UIText::Reflect(Reflector& r) {
  r.Field("info", info, FieldFlags::Required);
  r.Field("preText", preText);
  r.Field("afterText", afterText);
}

void UIText::SetText(std::string_view text) {
  Label* label = info.Get();
  DABBLE_ASSERT(label, "UIText needs its label");
  if (!label) return;
  std::string composed = preText;
  composed += text;
  composed += afterText;
  label->SetText(std::move(composed));
}

}  // namespace dabble
