#pragma once
// Camera: a perspective view along its object's +Z (world space is left-handed: +X right, +Y up,
// +Z forward). Screen positions are pixels of scene.GetScreen(), origin bottom-left, y up.
// Every enabled camera renders each frame, in `depth` order (lower first).
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/render/render_frame.h"
#include "engine/render/screen_projection.h"

namespace dabble {

class Scene;

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  // On a screen narrower than this aspect (width / height) the vertical field widens so that the
  // view keeps the width it has at this aspect: a framing made for one portrait shape holds on
  // taller phones. 0 keeps the vertical field at every shape.
  float minAspect = 0.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  RgbaF backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  ClearMode clearMode = ClearMode::Color;
  float depth = 0.0f;                  // render order; the main camera is the lowest
  uint32_t cullingMask = 0xffffffffu;  // layers this camera draws (bit per layer)

  // The active, enabled camera of lowest depth (first created on ties), or nullptr.
  static Camera* Main(Scene& scene);

  float Aspect() const;  // screen width / height
  // The vertical field of view in degrees this frame renders with (fieldOfView, widened on a
  // screen narrower than minAspect).
  float VerticalFieldOfView() const;
  static float VerticalFieldOfViewFor(float fieldOfView, float minAspect, float aspect);
  // World to view space: the camera at the origin looking along +Z, +Y up (left-handed).
  glm::mat4 ViewMatrix() const;
  // View space to GL clip space (z -1 at the near plane, +1 at the far plane).
  glm::mat4 ProjectionMatrix() const;
  // The same for a picture of this aspect (width / height) instead of the screen's.
  glm::mat4 ProjectionMatrix(float aspect) const;

  // (pixels x, pixels y, depth): depth is the distance in front of the camera along its forward.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // WorldToScreenPoint for many points while the camera and the screen stay as they are.
  ScreenProjection Projection() const;
  // Inverse of WorldToScreenPoint: `screen.z` is the depth in world units in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // From the point on the near plane under `screen` away from the camera.
  Ray ScreenPointToRay(const glm::vec2& screen) const;

  void Reflect(Reflector& r) override;

 protected:
  void OnCreate() override;
};

}  // namespace dabble
