#pragma once
// The ranges the game's numeric settings accept from content files, each far wider than any
// level needs and narrow enough that no value in it breaks a step: a share outside 0..1 never
// completes, a huge speed or scale overflows what it multiplies, a far position is off every view.
#include "engine/core/field_range.h"

namespace dabble {

// A share of a whole: a completion target, a brush radius as a share of its canvas.
inline constexpr FieldRange kShareRange{0, 1};
// Units, degrees or volume per second (or per second squared).
inline constexpr FieldRange kSpeedRange{0, 10000};
// A multiplier of a speed, a size, a distance or the input.
inline constexpr FieldRange kScaleRange{0, 100};
// World units from an object's parent, a view or a surface.
inline constexpr FieldRange kLocalPositionRange{-1000, 1000};

}  // namespace dabble
