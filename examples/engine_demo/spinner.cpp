/*
 * Advances the object's rotation every frame by an angle proportional to the frame time.
 */
#include "examples/engine_demo/spinner.h"

#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"

namespace dabble {

void Spinner::Reflect(Reflector& r) {
  r.Field("axis", axis);
  r.Field("degreesPerSecond", degreesPerSecond);
}

void Spinner::OnFrame() {
  Transform& t = GetTransform();
  const float step = degreesPerSecond * GetScene().GetTime().deltaTime;
  // Multiplying on the left turns about the axis in the parent's space, unaffected by the object's
  // own tilt.
  t.SetLocalRotation(AngleAxis(step, axis) * t.LocalRotation());
}

}  // namespace dabble
