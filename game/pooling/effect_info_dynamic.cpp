/*
 * Passes text to a referenced label, dropping it when the reference is empty, and extends the base
 * effect's reflected fields.
 */
#include "game/pooling/effect_info_dynamic.h"

namespace dabble {

void EffectInfoDynamic::Reflect(Reflector& r) {
  EffectDynamic::Reflect(r);
  r.Field("info", info, FieldFlags::Required);
}

void EffectInfoDynamic::SetText(std::string text) {
  if (WorldLabel* label = info.Get()) label->SetText(std::move(text));
}

}  // namespace dabble
