/*
 * Integrates a simple 2D motion step by step; SetForce replaces the momentum rather than adding to
 * it.
 */
#include "game/pooling/simple_physics.h"

#include "engine/core/scene.h"
#include "engine/physics/physics.h"

namespace dabble {

void SimplePhysics::SetForce(Vec2 value, float gSacle) {
  momentum = value;
  gravityScale = gSacle;
}

void SimplePhysics::Execute() {
  Scene& scene = GetScene();
  const float dt = scene.GetTime().deltaTime;
  Transform& transform = GetTransform();
  const Vec3 step(momentum.x * dt, momentum.y * dt, 0.0f);
  transform.SetPosition(transform.Position() + transform.TransformDirection(step));
  // Updated after the move, so gravity shows one step later: from rest, with gravity -10, scale 1
  // and frames of 0.1 s, the first step moves 0 and the second -0.1.
  momentum += scene.Service<Physics>().Gravity2D() * gravityScale * dt;
}

void SimplePhysics::Clear() {
  momentum = Vec2(0.0f);
  gravityScale = 0;
}

}  // namespace dabble
