#pragma once
// CharacterPicture: a square picture of the level's character as it stands now, painted canvas,
// decorations and all: drawn alone by the render device into an offscreen target, lit by the
// scene's light, on a plain background, framed whole by a camera of the given rotation and field
// of view (the win view's, which faces the player) with a margin kept clear on every side.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"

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

  // Draws the picture, `size` pixels square, bottom row first, with `camera` (which it places and
  // sets up; one the screen does not draw with). False, with `pixels` empty, when there is
  // nothing to draw (no meshes) or the device has no pixels to give (the null device).
  static bool Render(Camera& camera, const Character& character, const View& view, int size,
                     std::vector<Rgba32>& pixels);
};

}  // namespace dabble
