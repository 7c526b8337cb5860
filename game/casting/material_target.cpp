/*
 * Picks one material by index and writes a colour into it.
 */
#include "game/casting/material_target.h"

#include "engine/render/renderer.h"

namespace dabble {

void MaterialTarget::Reflect(Reflector& r) {
  r.Field("materialId", materialId);
  r.Field("colorPropertyName", colorPropertyName);
}

void MaterialTarget::Define(Renderer& renderer) {
  // The sign is tested before the cast, since -1 as size_t would become a huge index.
  material = materialId < 0 ? nullptr : renderer.GetMaterial(static_cast<size_t>(materialId));
}

void MaterialTarget::SetColor(RgbaF color) {
  if (material) material->SetColor(colorPropertyName, color);
}

}  // namespace dabble
