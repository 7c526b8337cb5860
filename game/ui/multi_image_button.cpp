/*
 * Turns each state change of the button into a colour fade on every graphic in the list; the base
 * class's own transition is not called.
 */
#include "game/ui/multi_image_button.h"

#include <string>

#include "engine/core/validation_report.h"
#include "engine/ui/graphic.h"

namespace dabble {

void MultiImageButton::Reflect(Reflector& r) {
  Button::Reflect(r);
  r.Field("graphics", graphics);
}

void MultiImageButton::Validate(ValidationReport& report) const {
  for (size_t i = 0; i < graphics.size(); ++i) {
    // Names the exact entry: an empty second one is reported as graphics[1].
    if (!graphics[i]) report.Error(*this, "graphics[" + std::to_string(i) + "]", "is not set");
  }
}

void MultiImageButton::DoStateTransition(SelectionState state, bool instant) {
  const RgbaF& color = colors.ColorOf(state);
  // An instant change is a fade of zero length.
  const float duration = instant ? 0.0f : colors.fadeDuration;
  for (const Ref<Graphic>& entry : graphics) {
    if (Graphic* graphic = entry.Get()) graphic->CrossFadeColor(color, duration, true, true);
  }
}

}  // namespace dabble
