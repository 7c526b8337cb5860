/*
 * Binds the character's four references by name and marks them Required, so the content check
 * reports one that is not set.
 */
#include "game/frame/character.h"

#include "engine/physics/collider.h"
#include "game/frame/character_animation.h"
#include "game/painting/paint_canvas.h"

namespace dabble {

void Character::Reflect(Reflector& r) {
  r.Field("paintCanvas", paintCanvas, FieldFlags::Required);
  r.Field("headBone", headBone, FieldFlags::Required);
  r.Field("coll", coll, FieldFlags::Required);
  r.Field("anim", anim, FieldFlags::Required);
}

}  // namespace dabble
