/*
 * Turns a camera's settings and its object's transform into matrices, and converts between screen
 * pixels and world points. The same widened vertical field feeds both the projection matrix and
 * ScreenToWorldPoint, so the two directions stay inverse to each other. Nothing is cached: the
 * screen and the transform are read again on every call.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/render/render_world.h"

namespace dabble {

Camera* Camera::Main(Scene& scene) { return scene.Service<RenderWorld>().MainCamera(); }

void Camera::OnCreate() { GetScene().Service<RenderWorld>().AddCamera(*this); }

float Camera::Aspect() const {
  const Screen& screen = GetScene().GetScreen();
  return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height)
                           : 1.0f;
}

float Camera::VerticalFieldOfView() const {
  return VerticalFieldOfViewFor(fieldOfView, minAspect, Aspect());
}

float Camera::VerticalFieldOfViewFor(float fieldOfView, float minAspect, float aspect) {
  // The negated tests also send NaN down this path, and the division below then only sees a
  // positive aspect.
  if (!(minAspect > 0.0f) || !(aspect > 0.0f) || !(aspect < minAspect)) return fieldOfView;
  // Scaling the half height by minAspect / aspect keeps the width: 60 degrees with minAspect
  // 0.5625 at aspect 0.5 gives 0.577 * 1.125 = 0.65, about 66 degrees.
  const float halfTan = std::tan(glm::radians(fieldOfView) * 0.5f) * minAspect / aspect;
  return glm::degrees(2.0f * std::atan(halfTan));
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // The conjugate undoes the rotation only while the quaternion has unit length.
  const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t.Rotation()));
  // The translation is multiplied in on the right, so a point is moved first and turned second.
  return glm::translate(rotation, -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(VerticalFieldOfViewFor(fieldOfView, minAspect, aspect)),
                               aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return Projection().WorldToScreenPoint(world);
}

ScreenProjection Camera::Projection() const {
  const Screen& screen = GetScene().GetScreen();
  return {ViewMatrix(), ProjectionMatrix(), screen.width, screen.height};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const Screen& size = GetScene().GetScreen();
  // Pixels to -1..1: on a screen 540 wide, x = 270 gives 0. A screen without size counts as its
  // centre.
  const float nx = size.width > 0 ? screen.x / static_cast<float>(size.width) * 2.0f - 1.0f : 0.0f;
  const float ny =
      size.height > 0 ? screen.y / static_cast<float>(size.height) * 2.0f - 1.0f : 0.0f;
  const float halfHeight = std::tan(glm::radians(VerticalFieldOfView()) * 0.5f) * screen.z;
  const glm::vec3 view{nx * halfHeight * Aspect(), ny * halfHeight, screen.z};
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * view;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  // Both points lie under the same pixel, so their difference is the line of sight; the two clip
  // distances must differ for it to have a direction.
  const glm::vec3 nearPoint = ScreenToWorldPoint({screen, nearClipPlane});
  const glm::vec3 farPoint = ScreenToWorldPoint({screen, farClipPlane});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

void Camera::Reflect(Reflector& r) {
  r.Field("fieldOfView", fieldOfView);
  r.Field("minAspect", minAspect);
  r.Field("nearClipPlane", nearClipPlane);
  r.Field("farClipPlane", farClipPlane);
  r.Field("backgroundColor", backgroundColor);
  r.Field("clearMode", clearMode);
  r.Field("depth", depth);
  r.Field("cullingMask", cullingMask);
}

}  // namespace dabble
