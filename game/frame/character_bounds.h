#pragma once
// The room a character takes: the world box around its drawn meshes, and that box as the
// camera sees it. The views that show a whole character frame it by this, and the checks of
// the screen layout look at the same box.
#include "engine/math/vec.h"

namespace dabble {

class Camera;
class Character;

struct WorldBox {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  bool valid = false;
};

// Screen pixels, origin bottom-left.
struct ScreenBox {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
};

// The world box of every enabled mesh renderer at or under the character's object (a skinned
// mesh in its bind pose, placed by its renderer's transform); not valid without any.
WorldBox CharacterBounds(const Character& character);

// The screen rectangle around the eight corners of `box` as `camera` projects them now.
ScreenBox ProjectBox(const Camera& camera, const WorldBox& box);

}  // namespace dabble
