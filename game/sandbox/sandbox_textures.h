#pragma once
// Procedural textures of the paint sandbox, all size x size for a canvas of that size.
#include <memory>

#include "engine/render/texture_2d.h"

namespace dabble {

// The figure's unpainted skin: warm cream with a paler belly patch on the front.
std::shared_ptr<Texture2D> MakeBodyCanvasTexture(int size);
// Diagonal stripes of white and mid grey, multiplied into the brush colour.
std::shared_ptr<Texture2D> MakeStripePattern(int size);
// Red 1 inside a heart on the figure's belly, 0 elsewhere, with a one-texel soft rim.
std::shared_ptr<Texture2D> MakeHeartStencil(int size);
// The level's target picture: the finished look, a red heart on a cream disc (size x size).
std::shared_ptr<Texture2D> MakeTargetPicture(int size);

}  // namespace dabble
