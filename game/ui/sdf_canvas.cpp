/*
 * Paints shapes and text into a float RGBA buffer on the CPU and copies the result into a texture.
 * Shapes are signed distances in pixels, negative inside; Fill samples them at pixel centres,
 * turns distance into coverage and leaves compositing to Blend. Shadow is a Fill of a widened
 * shape, while FillText takes its coverage from a font atlas. Each call paints over what is there,
 * so call order is layer order. The free functions at the end supply the distances and the
 * rotation.
 */
#include "game/ui/sdf_canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ui/font_atlas.h"

namespace dabble {

SdfCanvas::SdfCanvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height, RgbaF{1, 1, 1, 0}) {}

// Composites source over destination with straight alpha, hence the division by the resulting
// alpha. Alpha 0.5 over 0.5 gives 0.75, with the new colour weighing two thirds. The early return
// also keeps that divisor above zero.
void SdfCanvas::Blend(size_t index, RgbaF c, float coverage) {
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  RgbaF& d = pixels_[index];
  const float out = a + d.a * (1.0f - a);
  auto mix = [&](float src, float dst) { return (src * a + dst * d.a * (1.0f - a)) / out; };
  d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), out};
}

void SdfCanvas::Fill(const Distance& shape, const Paint& paint) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // The edge is smoothed over one pixel: distance -0.5 gives full coverage, 0 gives half and
      // 0.5 none.
      const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
      if (coverage > 0.0f)
        Blend(static_cast<size_t>(x) + static_cast<size_t>(y) * width_, paint(p), coverage);
    }
  }
}

void SdfCanvas::Fill(const Distance& shape, RgbaF colour) {
  Fill(shape, [colour](Vec2) { return colour; });
}

// The filled area reaches blur pixels past the shifted shape, where the alpha has faded out. With
// blur 4, distance -4 gets the full alpha, 0 half of it and 4 none. blur must be above 0 because
// it is a divisor.
void SdfCanvas::Shadow(const Distance& shape, Vec2 offset, float blur, float alpha) {
  Fill([&](Vec2 p) { return shape(p - offset) - blur; },
       [&](Vec2 p) {
         // A smooth falloff standing in for a Gaussian blur of the shape's mask.
         const float t = std::clamp((shape(p - offset) + blur) / (2.0f * blur), 0.0f, 1.0f);
         const float s = 1.0f - t * t * (3.0f - 2.0f * t);
         return RgbaF{0, 0, 0, alpha * s};
       });
}

void SdfCanvas::FillText(FontAtlas& font, const std::string& text, Vec2 centre, float pixelSize,
                         float degrees, RgbaF colour) {
  const float scale = pixelSize / static_cast<float>(font.PixelSize());
  struct Placed {
    FontAtlas::Glyph glyph;
    float x;
  };
  std::vector<Placed> placed;
  float pen = 0.0f;
  // Each byte is one code point from 0 to 255; without the unsigned char step, a negative char
  // would turn into a huge code.
  for (const char ch : text) {
    const FontAtlas::Glyph& g =
        font.GetGlyph(static_cast<char32_t>(static_cast<unsigned char>(ch)));
    placed.push_back({g, pen});
    pen += g.advance * scale;
  }
  // Baseline so the capitals sit centred.
  const Vec2 origin(centre.x - pen * 0.5f, centre.y - 0.36f * pixelSize);
  const Texture2D& atlas = *font.Texture();
  auto coverageAt = [&](float u, float v) {  // bilinear, in atlas pixels
    // Texel centres lie at half units, so u = 3.5 reads texel 3 alone and u = 4 mixes texels 3 and
    // 4 equally.
    const float x = u - 0.5f, y = v - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto a = [&](int px, int py) { return static_cast<float>(atlas.GetPixel(px, py).a) / 255.0f; };
    return (a(x0, y0) * (1 - fx) + a(x0 + 1, y0) * fx) * (1 - fy) +
           (a(x0, y0 + 1) * (1 - fx) + a(x0 + 1, y0 + 1) * fx) * fy;
  };
  // Half the diagonal of the text's box plus a margin covers the text at any angle: a 30 by 40 box
  // gives 27 pixels.
  const float reach = std::hypot(pen, pixelSize) * 0.5f + 2.0f;
  const int x0 = std::max(0, static_cast<int>(centre.x - reach)),
            x1 = std::min(width_, static_cast<int>(centre.x + reach) + 1);
  const int y0 = std::max(0, static_cast<int>(centre.y - reach)),
            y1 = std::min(height_, static_cast<int>(centre.y + reach) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // The pixel is turned back into the unrotated text's frame, so the glyph boxes below can
      // stay axis-aligned.
      const Vec2 q =
          Turn(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), centre, degrees) -
          origin;
      float coverage = 0.0f;
      for (const Placed& p : placed) {
        const FontAtlas::Glyph& g = p.glyph;
        // Glyph bottoms are measured from the baseline: bearing 16 with height 20 puts the bottom
        // 4 atlas pixels below it.
        const float left = p.x + g.bearing.x * scale, bottom = (g.bearing.y - g.size.y) * scale;
        const float gx = (q.x - left) / scale, gy = (q.y - bottom) / scale;  // glyph bitmap pixels
        if (gx < -1.0f || gy < -1.0f || gx > g.size.x + 1.0f || gy > g.size.y + 1.0f) continue;
        const float u = g.uv.x * static_cast<float>(atlas.Width()) + std::clamp(gx, 0.0f, g.size.x);
        const float v =
            g.uv.y * static_cast<float>(atlas.Height()) + std::clamp(gy, 0.0f, g.size.y);
        // Taking the maximum and blending once keeps overlapping glyph margins from building up a
        // denser seam.
        coverage = std::max(coverage, coverageAt(u, v));
      }
      if (coverage > 0.0f)
        Blend(static_cast<size_t>(x) + static_cast<size_t>(y) * width_, colour, coverage);
    }
  }
}

std::shared_ptr<Texture2D> SdfCanvas::ToTexture(const std::string& name) const {
  auto texture = std::make_shared<Texture2D>(width_, height_);
  texture->name = name;
  texture->Write(pixels_);
  return texture;
}

float CircleDistance(Vec2 p, Vec2 centre, float radius) { return glm::length(p - centre) - radius; }

// half includes the rounding: with half 10 and radius 3, a core of half size 7 grows back to 10.
// The first term measures outside the core, the second inside it.
float RoundedBoxDistance(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  const Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// h is the nearest point's position along the segment, clamped to its ends; a and b must differ,
// since the squared length divides.
float CapsuleDistance(Vec2 p, Vec2 a, Vec2 b, float radius) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - radius;
}

// s holds the winding, so the corners may come in either order. The radius grows the triangle
// outward beyond them.
float TriangleDistance(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float radius) {
  const Vec2 e0 = b - a, e1 = c - b, e2 = a - c;
  const Vec2 v0 = p - a, v1 = p - b, v2 = p - c;
  const Vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
  const Vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
  const Vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
  const float s = e0.x * e2.y - e0.y * e2.x > 0.0f ? 1.0f : -1.0f;
  const float d0 = glm::dot(pq0, pq0), d1 = glm::dot(pq1, pq1), d2 = glm::dot(pq2, pq2);
  const float c0 = s * (v0.x * e0.y - v0.y * e0.x), c1 = s * (v1.x * e1.y - v1.y * e1.x),
              c2 = s * (v2.x * e2.y - v2.y * e2.x);
  const float d = std::min({d0, d1, d2});
  const float inside = std::min({c0, c1, c2});
  return -std::sqrt(d) * (inside < 0.0f ? -1.0f : 1.0f) - radius;
}

float StarDistance(Vec2 p, Vec2 centre, float outer, float inner, float roundness) {
  // Five points, one straight up: the distance to the polygon of ten corners.
  Vec2 corners[10];
  for (int i = 0; i < 10; ++i) {
    const float a = 1.5707963f + static_cast<float>(i) * 0.62831853f;
    // Corners are pulled in by roundness and the final subtraction pushes the outline out again,
    // so a tip with outer 10 and roundness 2 still reaches 10.
    const float r = (i % 2 ? inner : outer) - roundness;
    corners[i] = centre + Vec2(std::cos(a), std::sin(a)) * r;
  }
  float d = 1e9f;
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    const Vec2 e = corners[j] - corners[i], w = p - corners[i];
    const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // Each edge crossed to the right of p flips inside. The first test also rules out level edges,
    // whose height difference would divide by zero.
    if ((corners[i].y > p.y) != (corners[j].y > p.y) &&
        p.x < (corners[j].x - corners[i].x) * (p.y - corners[i].y) / (corners[j].y - corners[i].y) +
                  corners[i].x) {
      inside = !inside;
    }
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d) - roundness;
}

float HeartDistance(Vec2 p, Vec2 centre, float size) {
  // The heart of two circles and a point, in units of `size` (about its width), point down.
  Vec2 q = (p - centre) / size;
  q.x = std::fabs(q.x);
  // In these units the heart runs from 0 at its point to about 1.10 at the top, so 0.55 centres it
  // vertically.
  q.y += 0.55f;
  float d;
  // Past this diagonal the outline is the lobe's circle; otherwise the nearest part is the notch
  // at (0, 1) or the straight side along x = y.
  if (q.y + q.x > 1.0f) {
    d = glm::length(q - Vec2(0.25f, 0.75f)) - 0.35355339f;
  } else {
    const Vec2 a = q - Vec2(0.0f, 1.0f);
    const float m = 0.5f * std::max(q.x + q.y, 0.0f);
    const Vec2 b = q - Vec2(m, m);
    d = std::sqrt(std::min(glm::dot(a, a), glm::dot(b, b))) * (q.x > q.y ? 1.0f : -1.0f);
  }
  return d * size;
}

// Positive degrees turn the point clockwise with y up: (1, 0) about the origin by 90 becomes (0,
// -1). Content sampled through it therefore appears turned counterclockwise.
Vec2 Turn(Vec2 p, Vec2 centre, float degrees) {
  const float a = -degrees * 0.017453293f;
  const Vec2 d = p - centre;
  return centre +
         Vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

}  // namespace dabble
