#pragma once
// The bonus brushes' pictures, drawn at start-up: the patterns the paint is multiplied by
// ("brush.pattern": {"pattern": "glitter" or "rainbow", "size": n}, a texture the canvas's size)
// and their swatches on the tray ("ui.patternSwatch": {"pattern": ..., "diameter": n}, a disc of
// the same pattern with a white rim).
#include "engine/math/color.h"
#include "engine/scene/asset_types.h"

namespace dabble {

enum class BonusPattern { Glitter, Rainbow };

// The pattern's pixel (x, y) on a texture `size` pixels wide.
Rgba32 BonusPatternPixel(BonusPattern pattern, int x, int y, int size);

void RegisterBonusBrushArt(AssetTypes& assets);

}  // namespace dabble
