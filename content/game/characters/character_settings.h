#pragma once
// What a level chooses about the character it builds.
#include "engine/math/color.h"

namespace dabble {

struct CharacterSettings {
  int canvasSize = 1024;
  int layer = 8;  // physics layer of the paintable body
  Rgba32 brushColor{230, 57, 70, 255};
};

}  // namespace dabble
