/*
 * Tests reach by comparing squared distances, which avoids a square root.
 */
#include "game/decor/holder.h"

namespace dabble {

bool Holder::CanAffect(Vec3 target, Vec3 point, float radius) const {
  return SqrMagnitude(target - point) <= radius * radius;
}

}  // namespace dabble
