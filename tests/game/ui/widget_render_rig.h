#pragma once
// The widget scene drawn by the real GLES device offscreen, at a quarter of the reference
// resolution, with helpers to read pixels at reference-pixel places of the canvas. Tests skip
// where no GLES context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/label.h"
#include "tests/game/ui/widget_rig.h"
#include "tests/support/offscreen_rig_test.h"

namespace dabble::testing {

inline constexpr int kWidth = 270, kHeight = 480;     // a quarter of the reference resolution
inline constexpr float kScale = 0.25f;                // screen pixels per reference pixel
inline constexpr Rgba32 kBackground{0, 0, 255, 255};  // the camera's clear colour

struct Shot {
  std::vector<Rgba32> pixels;
  int width = 0, height = 0;
  // The pixel under a reference-pixel point of the canvas.
  Rgba32 At(Vec2 ref) const {
    const int x = static_cast<int>(ref.x * kScale), y = static_cast<int>(ref.y * kScale);
    return pixels[static_cast<size_t>(x + y * width)];
  }
  // Pixels inside the reference rectangle (centre, size) for which `test` holds.
  int Count(Vec2 centre, Vec2 size, const std::function<bool(Rgba32)>& test) const {
    int n = 0;
    const int x0 = static_cast<int>((centre.x - size.x / 2) * kScale);
    const int x1 = static_cast<int>((centre.x + size.x / 2) * kScale);
    const int y0 = static_cast<int>((centre.y - size.y / 2) * kScale);
    const int y1 = static_cast<int>((centre.y + size.y / 2) * kScale);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(pixels[static_cast<size_t>(x + y * width)]);
    }
    return n;
  }
};

inline bool Near(Rgba32 a, Rgba32 b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}
inline bool IsBackground(Rgba32 p) { return Near(p, kBackground); }
// Glyph pixels: white text over the blue clear colour (anti-aliased edges included).
inline bool IsInk(Rgba32 p) { return p.r > 128 && p.g > 128; }

#define EXPECT_PIXEL(shot, ref, expected)                                             \
  EXPECT_TRUE(::dabble::testing::Near((shot).At(ref), (expected)))                    \
      << #ref << ": " << int((shot).At(ref).r) << "," << int((shot).At(ref).g) << "," \
      << int((shot).At(ref).b)

class WidgetRenderTest : public test::OffscreenRigTest<WidgetRig> {
 protected:
  WidgetRenderTest() : OffscreenRigTest(kWidth, kHeight) {}

  Shot Read(const std::string& png) {
    Shot shot = ReadShot<Shot>(png);
    EXPECT_EQ(shot.width, kWidth);
    EXPECT_EQ(shot.height, kHeight);
    return shot;
  }
  static Vec2 ToScreen(Vec2 ref) { return ref * kScale; }
  // A white image of `size` reference pixels at `centre`.
  Image& AddImage(const std::string& name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
    Image& image = rig->AddRect(name, centre, size, parent).AddComponent<Image>();
    image.sprite = SolidSprite({255, 255, 255, 255});
    return image;
  }
  Label& AddLabel(const std::string& name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
    Label& label = rig->AddRect(name, centre, size, parent).AddComponent<Label>();
    label.fontSize = 96;
    label.alignment = TextAnchor::MiddleCenter;
    label.wordWrap = false;
    return label;
  }
};

}  // namespace dabble::testing
