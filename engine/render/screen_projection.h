#pragma once
// ScreenProjection: a camera's world-to-screen mapping as it stands at one moment, for code that
// projects many points (Camera::WorldToScreenPoint rebuilds the camera's matrices on each call).
// It gives the same bits as the camera would for every point.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace dabble {

class ScreenProjection {
 public:
  // `view` and `projection` as Camera::ViewMatrix and ProjectionMatrix give them, on a screen of
  // `width` x `height` pixels.
  ScreenProjection(const glm::mat4& view, const glm::mat4& projection, int width, int height);

  // (pixels x, pixels y, depth): depth is the distance in front of the camera along its forward.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 view = view_ * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection_ * view;
    if (clip.w == 0.0f) return {0.0f, 0.0f, view.z};
    const float nx = clip.x / clip.w;
    const float ny = clip.y / clip.w;
    return {(nx * 0.5f + 0.5f) * width_, (ny * 0.5f + 0.5f) * height_, view.z};
  }

 private:
  glm::mat4 view_;
  glm::mat4 projection_;
  float width_;
  float height_;
};

}  // namespace dabble
