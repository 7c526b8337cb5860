#pragma once
// Spinner: turns its object about an axis at a steady rate (the demo scene's motion).
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace dabble {

class Spinner : public Component {
 public:
  glm::vec3 axis{0.0f, 1.0f, 0.0f};
  float degreesPerSecond = 30.0f;

  void Reflect(Reflector& r) override;

 protected:
  void OnFrame() override;
};

}  // namespace dabble
