#include "engine/ui/image.h"

#include <cmath>

#include <glm/mat4x4.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/quad_batch_2d.h"
#include "engine/render/sprite.h"

namespace dabble {

void Image::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("sprite", sprite);
  r.Field("type", type);
  r.Field("fillMethod", fillMethod);
  r.Field("fillOrigin", fillOrigin);
  r.Field("fillAmount", fillAmount);
  r.Field("fillClockwise", fillClockwise);
}

void Image::SetFillAmount(float value) {
  fillAmount = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

namespace {

// Maps normalised rectangle coordinates (0..1 on both axes) to world positions and uvs.
struct RectMapping {
  glm::mat4 toWorld;
  UIRect rect;
  glm::vec4 uv;  // u0 v0 u1 v1
  RgbaF color;
  std::shared_ptr<Texture2D> texture;

  Vec2 Position(Vec2 n) const {
    const Vec2 local = rect.min + rect.size * n;
    const glm::vec4 w = toWorld * glm::vec4(local.x, local.y, 0.0f, 1.0f);
    return {w.x, w.y};
  }
  Vec2 Uv(Vec2 n) const { return {uv.x + (uv.z - uv.x) * n.x, uv.y + (uv.w - uv.y) * n.y}; }
  // A quad through four normalised points, in outline order.
  void Add(QuadBatch2D& batch, Vec2 a, Vec2 b, Vec2 c, Vec2 d) const {
    batch.AddQuad(texture, {Position(a), Position(b), Position(c), Position(d)},
                  {Uv(a), Uv(b), Uv(c), Uv(d)}, {color, color, color, color});
  }
};

// Rotates an axis direction a quarter turn (clockwise when `cw`, y up).
Vec2 QuarterTurn(Vec2 d, bool cw) { return cw ? Vec2(d.y, -d.x) : Vec2(-d.y, d.x); }

}  // namespace

void Image::PopulateAt(QuadBatch2D& batch, float groupAlpha, const UIPlacement& placement) {
  if (!placement.hasRect) return;
  const RgbaF c = DrawColor(groupAlpha);
  if (!(c.a > 0.0f)) return;
  RectMapping m{placement.toWorld, placement.rect, {0, 0, 1, 1}, c, nullptr};
  if (sprite && sprite->texture) {
    m.texture = sprite->texture;
    m.uv = sprite->UvRect();
  }
  const float fill = fillAmount > 0.0f ? (fillAmount < 1.0f ? fillAmount : 1.0f) : 0.0f;
  if (type == Type::Simple || fill >= 1.0f) {
    m.Add(batch, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    return;
  }
  if (!(fill > 0.0f)) return;
  if (fillMethod == FillMethod::Horizontal) {
    const float x0 = fillOrigin == 1 ? 1.0f - fill : 0.0f;
    const float x1 = fillOrigin == 1 ? 1.0f : fill;
    m.Add(batch, {x0, 0}, {x1, 0}, {x1, 1}, {x0, 1});
    return;
  }
  // Radial: four quadrants around the centre, in sweep order. In each, u runs along the
  // quadrant's start axis and v along its end axis (both 0..1 from the centre to the edge).
  static constexpr Vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  Vec2 axisA = kStart[fillOrigin >= 0 && fillOrigin < 4 ? fillOrigin : 0];
  const Vec2 centre(0.5f, 0.5f);
  for (int q = 0; q < 4; ++q) {
    const Vec2 axisB = QuarterTurn(axisA, fillClockwise);
    const float share = fill * 4.0f - static_cast<float>(q);
    if (share <= 0.0f) break;
    const auto point = [&](float u, float v) { return centre + (axisA * u + axisB * v) * 0.5f; };
    if (share >= 1.0f) {
      m.Add(batch, point(0, 0), point(1, 0), point(1, 1), point(0, 1));
    } else {
      // Angle of the sweep within this quadrant; the ray from the centre meets the edge u = 1
      // below the diagonal and v = 1 above it.
      const float angle = share * 1.57079632679f;
      const float tangent = std::tan(angle);
      if (tangent <= 1.0f) {
        const Vec2 hit = point(1, tangent);
        m.Add(batch, point(0, 0), point(1, 0), hit, hit);
      } else {
        m.Add(batch, point(0, 0), point(1, 0), point(1, 1), point(1.0f / tangent, 1));
      }
    }
    axisA = axisB;
  }
}

}  // namespace dabble
