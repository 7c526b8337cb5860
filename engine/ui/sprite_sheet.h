#pragma once
// SpriteSheet: the sprites a label can draw inline with <sprite index=N> (an asset, held
// through std::shared_ptr).
#include <memory>
#include <vector>

#include "engine/render/sprite.h"

namespace dabble {

struct SpriteSheet {
  std::vector<std::shared_ptr<Sprite>> sprites;
};

}  // namespace dabble
