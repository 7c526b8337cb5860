/*
 * Measures a character's drawn geometry vertex by vertex into a world-space box, and projects such
 * a box to a screen rectangle. Nothing is cached, so each measurement walks the vertices again.
 */
#include "game/frame/character_bounds.h"

#include <glm/common.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/frame/character.h"

namespace dabble {

WorldBox CharacterBounds(const Character& character) {
  WorldBox box;
  // Inverted infinities let the first vertex set both ends without a special case.
  box.min = Vec3(INFINITY);
  box.max = Vec3(-INFINITY);
  for (const MeshRenderer* r : character.Owner().GetComponentsInChildren<MeshRenderer>()) {
    if (!r->IsEnabled() || !r->mesh || r->mesh->positions.empty()) continue;
    const glm::mat4 toWorld = r->GetTransform().LocalToWorld();
    for (const glm::vec3& p : r->mesh->positions) {
      const Vec3 w(toWorld * glm::vec4(p, 1.0f));
      box.min = glm::min(box.min, w);
      box.max = glm::max(box.max, w);
    }
    box.valid = true;
  }
  // With no vertex seen the box still holds infinities, so it goes back to zeros.
  if (!box.valid) box = {};
  return box;
}

ScreenBox ProjectBox(const Camera& camera, const WorldBox& box) {
  ScreenBox out{Vec2(INFINITY), Vec2(-INFINITY)};
  // Bits 0, 1 and 2 of i pick max over min in x, y and z: i = 5 is max x, min y, max z.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                      (i & 4) ? box.max.z : box.min.z);
    const Vec2 s(camera.WorldToScreenPoint(corner));
    out.min = glm::min(out.min, s);
    out.max = glm::max(out.max, s);
  }
  return out;
}

}  // namespace dabble
