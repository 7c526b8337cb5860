/*
 * Sets a label's opacity from a curve sampled at the time since Execute, which has to run first
 * because it records the start.
 */
#include "game/pooling/effect_dynamic_text_fade_action.h"

#include "engine/core/scene.h"

namespace dabble {

void EffectDynamicTextFadeAction::Reflect(Reflector& r) {
  r.Field("text", text, FieldFlags::Required);
  r.Field("fadeCurve", fadeCurve, FieldFlags::Required);
}

void EffectDynamicTextFadeAction::Execute() {
  SetEnabled(true);
  if (WorldLabel* label = text.Get(); label && fadeCurve) label->SetAlpha(fadeCurve->Evaluate(0));
  // Started at time 10, a frame at 10.5 samples the curve at 0.5.
  startTime = GetScene().GetTime().now;
}

void EffectDynamicTextFadeAction::Stop() {
  if (WorldLabel* label = text.Get()) label->SetAlpha(1);
}

void EffectDynamicTextFadeAction::OnLateFrame() {
  WorldLabel* label = text.Get();
  if (!label || !fadeCurve) return;
  label->SetAlpha(fadeCurve->Evaluate(GetScene().GetTime().now - startTime));
}

}  // namespace dabble
