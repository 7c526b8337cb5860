/*
 * Passes one colour on to a list of material targets, which OnCreate must first resolve on the
 * renderer for SetColor to have any effect.
 */
#include "game/casting/tool_color.h"

#include <string>

#include "engine/core/validation_report.h"

namespace dabble {

void ToolColor::Reflect(Reflector& r) {
  r.Field("targetRenderer", targetRenderer, FieldFlags::Required);
  r.Field("targets", targets);
}

void ToolColor::Validate(ValidationReport& report) const {
  const Renderer* renderer = targetRenderer.Get();
  if (!renderer) return;  // the required reference is reported already
  for (size_t i = 0; i < targets.size(); ++i) {
    const int id = targets[i].materialId;
    // With 2 materials, ids 0 and 1 pass and 2 is reported.
    if (id < 0 || static_cast<size_t>(id) >= renderer->MaterialCount()) {
      report.Error(*this, "targets[" + std::to_string(i) + "].materialId",
                   "no such material on targetRenderer");
    }
  }
}

void ToolColor::OnCreate() {
  Renderer* renderer = targetRenderer.Get();
  if (!renderer) return;
  // Looped by reference because Define stores the material in the target; a copy would lose it.
  for (MaterialTarget& target : targets) target.Define(*renderer);
}

void ToolColor::SetColor(RgbaF color) {
  for (MaterialTarget& target : targets) target.SetColor(color);
}

}  // namespace dabble
