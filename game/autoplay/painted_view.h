#pragma once
// Whether the view shows what a step paints: the texels a step changed are found on the mesh
// they are drawn on (through its texture coordinates) and projected by the camera.
#include <cstdint>
#include <optional>
#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/mesh.h"
#include "engine/render/screen_projection.h"

namespace dabble {

class Camera;
class MeshRenderer;

// Where a mesh stands and how a camera sees it, taken at one moment: what the share below needs
// of the scene, so that it can be worked out later or on another thread.
struct MeshView {
  glm::mat4 toWorld;  // the mesh's local space to the world
  glm::vec3 eye;      // the camera's position
  ScreenProjection projection;
  int width = 0, height = 0;  // the screen's pixels

  static MeshView Of(const MeshRenderer& renderer, const Camera& camera);
};

// The share of the `texels` marked (non-zero; a `size` x `size` canvas, bottom row first) whose
// place on `mesh` (its bind pose, placed as `view` says) projects inside the screen less
// `inset` (a share of its width and height) on every side. With `facingOnly` only the places
// whose surface faces the camera count (the side of the figure a view can show at all).
// Nothing when no marked texel lies on the mesh. A texel two triangles share counts once,
// placed by the first.
std::optional<float> PaintedShareInView(const Mesh& mesh, const MeshView& view, int size,
                                        std::span<const uint8_t> texels, float inset,
                                        bool facingOnly = false);

}  // namespace dabble
