#pragma once
// CharacterPicture: a square picture of the level's character as it stands now, painted canvas,
// decorations and all: drawn alone by the render device into an offscreen target, lit by the
// scene's light, on a plain background, framed whole by a camera of the given rotation and field
// of view (the win view's, which faces the player) with a margin kept clear on every side.
#include <memory>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/render/render_target.h"

namespace dabble {

class Camera;
class Character;

class CharacterPicture {
 public:
  struct View {
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    RgbaF background{1.0f, 1.0f, 1.0f, 1.0f};
    float margin = 0.06f;  // share of the picture's side kept clear on every side
  };

  // Draws the picture, `size` pixels square, into a new target of the scene's render device, with
  // `camera` (which it places and sets up; one the screen does not draw with); its pixels are
  // read from the target (RenderTarget::Read, bottom row first), at once or a few frames later,
  // when the device has long finished drawing it and reading costs no wait. nullptr when there
  // is nothing to draw (no meshes) or the device draws nothing (the null device).
  static std::unique_ptr<RenderTarget> Draw(Camera& camera, const Character& character,
                                            const View& view, int size);
};

}  // namespace dabble
