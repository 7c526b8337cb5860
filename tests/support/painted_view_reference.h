#pragma once
// PaintedShareInView written the plain way: every marked texel's place on the mesh projected
// through the camera one at a time. Tests require the game's version to give the same share.
#include <cstdint>
#include <optional>
#include <span>

namespace dabble {

class Camera;
class MeshRenderer;

std::optional<float> PaintedShareInViewReference(const MeshRenderer& renderer, int size,
                                                 std::span<const uint8_t> texels,
                                                 const Camera& camera, float inset,
                                                 bool facingOnly = false);

}  // namespace dabble
