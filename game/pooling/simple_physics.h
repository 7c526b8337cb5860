#pragma once
// SimplePhysics: moves its object by a momentum under the scene's 2D gravity. Its owner calls
// Execute once per frame: the object moves by momentum x frame time along its own x and y
// axes, then the momentum gains gravity x gravityScale x frame time.
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace dabble {

class SimplePhysics : public Component {
 public:
  Vec2 Momentum() const { return momentum; }
  float GravityScale() const { return gravityScale; }

  void SetForce(Vec2 value, float gSacle);
  void Execute();
  // Stops where it is: no momentum, no gravity.
  void Clear();

 private:
  Vec2 momentum{0.0f};  // units per second
  float gravityScale = 0;
};

}  // namespace dabble
