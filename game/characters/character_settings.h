#pragma once
// What a level chooses about the character it builds.
#include "engine/math/color.h"

namespace dabble {

// Bits of CharacterSettings::paintLayers: the level textures a character's preparation makes.
enum PaintLayerBits : unsigned {
  kPatternLayer = 1u << 0,
  kPattern2Layer = 1u << 1,
  kStencilLayer = 1u << 2,
  kOverlayLayer = 1u << 3,
  kStencil2Layer = 1u << 4,
  kAllPaintLayers = kPatternLayer | kPattern2Layer | kStencilLayer | kOverlayLayer | kStencil2Layer,
};

struct CharacterSettings {
  int canvasSize = 1024;
  int layer = 8;  // physics layer of the paintable body
  Rgba32 brushColor{230, 57, 70, 255};
  unsigned paintLayers = kAllPaintLayers;  // the level textures the level uses

  // Whether any of `layers` (PaintLayerBits) is asked for.
  bool Wants(unsigned layers) const { return (paintLayers & layers) != 0; }
  bool operator==(const CharacterSettings&) const = default;
};

}  // namespace dabble
