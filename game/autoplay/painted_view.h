#pragma once
// Whether the view shows what a step paints: the texels a step changed are found on the mesh
// they are drawn on (through its texture coordinates) and projected by the camera.
#include <cstdint>
#include <optional>
#include <span>

namespace dabble {

class Camera;
class MeshRenderer;

// The share of the `texels` marked (non-zero; a `size` x `size` canvas, bottom row first) whose
// place on the renderer's mesh `camera` projects inside the screen less `inset` (a share of its
// width and height) on every side. With `facingOnly` only the places whose surface faces the
// camera count (the side of the figure a view can show at all). Nothing when no marked texel
// lies on the mesh. A texel two triangles share counts once, placed by the first.
std::optional<float> PaintedShareInView(const MeshRenderer& renderer, int size,
                                        std::span<const uint8_t> texels, const Camera& camera,
                                        float inset, bool facingOnly = false);

}  // namespace dabble
