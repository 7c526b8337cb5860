#pragma once
// A small raster for UI art drawn from signed distances: shapes are functions giving the
// distance (in pixels, negative inside) from a pixel centre to their edge, and each fill blends
// by the covered share of the pixel, so edges are smooth at any size. Straight (not
// premultiplied) alpha, composited "over".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/render/texture_2d.h"

namespace dabble {

class FontAtlas;

using Distance = std::function<float(Vec2 pixel)>;
using Paint = std::function<RgbaF(Vec2 pixel)>;

class SdfCanvas {
 public:
  SdfCanvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixel (x, y) has its centre at (x + 0.5, y + 0.5); y grows upward (row 0 is the bottom).
  void Fill(const Distance& shape, const Paint& paint);
  void Fill(const Distance& shape, RgbaF colour);
  // A soft shadow of `shape`: `alpha` fading out over `blur` pixels around its edge, moved by
  // `offset`.
  void Shadow(const Distance& shape, Vec2 offset, float blur, float alpha);
  // A line of text centred on `centre`, turned by `degrees` (counter-clockwise), its glyphs
  // taken from `font` and scaled to `pixelSize`, sampled smoothly.
  void FillText(FontAtlas& font, const std::string& text, Vec2 centre, float pixelSize,
                float degrees, RgbaF colour);
  std::shared_ptr<Texture2D> ToTexture(const std::string& name) const;

 private:
  void Blend(size_t index, RgbaF colour, float coverage);
  int width_, height_;
  std::vector<RgbaF> pixels_;
};

// ---- distances ----
float CircleDistance(Vec2 p, Vec2 centre, float radius);
float RoundedBoxDistance(Vec2 p, Vec2 centre, Vec2 half, float radius);
float CapsuleDistance(Vec2 p, Vec2 a, Vec2 b, float radius);
// A triangle with corners a, b, c, rounded by `radius`.
float TriangleDistance(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float radius);
float StarDistance(Vec2 p, Vec2 centre, float outer, float inner, float roundness);
float HeartDistance(Vec2 p, Vec2 centre, float size);
// p turned by -degrees about centre (to draw a shape turned by +degrees).
Vec2 Turn(Vec2 p, Vec2 centre, float degrees);

}  // namespace dabble
