#include "game/ui/ui_progress_bar_text.h"

#include <cmath>
#include <string>

#include "engine/core/assert.h"
#include "engine/ui/label.h"

namespace dabble {

void UIProgressBarText::Reflect(Reflector& r) {
  UIProgressBar::Reflect(r);
  r.Field("progressInfo", progressInfo, FieldFlags::Required);
}

namespace {

// "12%" for 0.125: the nearest integer to value x 100 taken in single precision, ties to even
// (nearbyint rounds in the current mode, which is to nearest, ties to even).
std::string PercentText(float value) {
  const float hundredths = value * 100.0f;
  return std::to_string(static_cast<long>(std::nearbyint(hundredths))) + "%";
}

}  // namespace

void UIProgressBarText::SetPercent(float value) {
  UIProgressBar::SetPercent(value);
  Label* label = progressInfo.Get();
  DABBLE_ASSERT(label, "UIProgressBarText needs its label");
  if (label) label->SetText(PercentText(Percent()));
}

}  // namespace dabble
