/*
 * Checks the geometry and colour that images put into the overlay quad batch, and the way canvases
 * and groups change them. Each test sets image fields, calls Draw and reads the resulting vertices
 * or draw commands, so results are judged by what would reach the screen. Two helpers measure the
 * area of the quads and test whether a point is covered, which lets the fill tests ignore how a
 * shape is split into quads. The last test also sends a press, to show that a disabled nested
 * canvas takes no pointers either.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dabble {
namespace {

// Area covered by the quads (each a convex outline, possibly with a repeated corner).
float CoveredArea(const QuadBatch2D& batch) {
  float area = 0;
  const auto& v = batch.Vertices();
  // Every four vertices form one quad. Writing the bound as q + 3 < size also handles an empty
  // batch, where size - 3 would wrap around.
  for (size_t q = 0; q + 3 < v.size(); q += 4) {
    float twice = 0;
    for (size_t i = 0; i < 4; ++i) {
      const glm::vec2 a = v[q + i].position, b = v[q + (i + 1) % 4].position;
      // Shoelace formula: the cross products of neighbouring corners add up to twice the signed
      // area. A repeated corner adds zero, and the fabs below makes the winding direction
      // irrelevant.
      twice += a.x * b.y - b.x * a.y;
    }
    area += std::fabs(twice) * 0.5f;
  }
  return area;
}

// A point is inside a convex outline when it lies on the same side of every edge. Mixed signs mean
// outside, and comparing signs with each other lets quads of either winding work.
bool Covers(const QuadBatch2D& batch, glm::vec2 p) {
  const auto& v = batch.Vertices();
  for (size_t q = 0; q + 3 < v.size(); q += 4) {
    bool pos = false, neg = false;
    for (size_t i = 0; i < 4; ++i) {
      const glm::vec2 a = v[q + i].position, b = v[q + (i + 1) % 4].position;
      if (a == b) continue;
      const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
      // The small tolerance makes a point on an edge count as covered instead of depending on
      // rounding.
      pos = pos || cross > 1e-3f;
      neg = neg || cross < -1e-3f;
    }
    if (!(pos && neg)) return true;
  }
  return false;
}

TEST_F(UiTest, FilledImagesCoverTheirShare) {
  Image& image = AddImage("bar", {540, 960}, {400, 200});
  image.type = Image::Type::Filled;
  struct Case {
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float fill;
  };
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, true, 0.25f},
      {Image::FillMethod::Horizontal, 1, true, 0.6f},
      {Image::FillMethod::Radial360, 0, true, 0.1f},
      {Image::FillMethod::Radial360, 2, true, 0.125f},
      {Image::FillMethod::Radial360, 2, false, 0.5f},
      {Image::FillMethod::Radial360, 3, true, 0.8f},
      {Image::FillMethod::Radial360, 1, false, 0.3f},
      {Image::FillMethod::Radial360, 0, true, 0.0f},
      {Image::FillMethod::Radial360, 0, true, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "method " << int(c.method) << " origin " << c.origin << " fill " << c.fill);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.SetFillAmount(c.fill);
    const QuadBatch2D& batch = Draw();
    // Radial shares are angles of the normalised square; an area match holds for the
    // quadrant-aligned and diagonal cases, and the triangles stay inside the rectangle.
    if (c.method == Image::FillMethod::Horizontal || std::fmod(c.fill * 8.0f, 1.0f) == 0.0f) {
      // The full image is 400 x 200 = 80000. For origin 2 and fill 0.125 the sweep is the triangle
      // from the centre to the top middle and the top-right corner, 200 x 100 / 2 = 10000, which
      // is 80000 x 0.125. A fill of 0.1 ends between such lines, so its area is not compared.
      EXPECT_NEAR(CoveredArea(batch), 400.0f * 200.0f * c.fill, 1.0f);
    }
    for (const auto& v : batch.Vertices()) {
      // The image spans 540 +/- 200 by 960 +/- 100; the margin allows for float rounding.
      EXPECT_GE(v.position.x, 340.0f - 1e-3f);
      EXPECT_LE(v.position.x, 740.0f + 1e-3f);
      EXPECT_GE(v.position.y, 860.0f - 1e-3f);
      EXPECT_LE(v.position.y, 1060.0f + 1e-3f);
    }
  }
  // Where the sweep goes: from the top, clockwise, a tenth covers just right of the top centre.
  image.fillMethod = Image::FillMethod::Radial360;
  image.fillOrigin = 2;
  image.fillClockwise = true;
  image.SetFillAmount(0.1f);
  // The two probes mirror each other 20 px to either side of the top centre, so reversing the
  // direction must swap which one is covered.
  EXPECT_TRUE(Covers(Draw(), {560, 1050}));
  EXPECT_FALSE(Covers(Draw(), {520, 1050}));
  image.fillClockwise = false;
  EXPECT_TRUE(Covers(Draw(), {520, 1050}));
  // From the left, horizontally: the left part.
  image.fillMethod = Image::FillMethod::Horizontal;
  image.fillOrigin = 0;
  image.SetFillAmount(0.5f);
  // Half of the width from the left covers 340..540, which holds x = 400 but not x = 700.
  EXPECT_TRUE(Covers(Draw(), {400, 960}));
  EXPECT_FALSE(Covers(Draw(), {700, 960}));
}

TEST_F(UiTest, FillAmountIsClamped) {
  Image& image = AddImage("bar", {540, 960}, {400, 200});
  // NaN has its own case because it compares false with both ends of the range; it has to become
  // 0.
  for (auto [in, out] :
       {std::pair{-1.0f, 0.0f}, {2.0f, 1.0f}, {std::nanf(""), 0.0f}, {0.3f, 0.3f}}) {
    image.SetFillAmount(in);
    EXPECT_EQ(image.FillAmount(), out);
  }
}

TEST_F(UiTest, DrawnColourMultipliesNestedGroupAlphas) {
  SceneObject& outer = scene.CreateObject("outer", canvasObject);
  outer.AddComponent<RectTransform>();
  outer.AddComponent<CanvasGroup>().alpha = 0.5f;
  SceneObject& inner = scene.CreateObject("inner", &outer);
  inner.AddComponent<RectTransform>();
  auto& innerGroup = inner.AddComponent<CanvasGroup>();
  innerGroup.alpha = 0.5f;
  Image& image = AddImage("img", {0, 0}, {10, 10}, &inner);
  image.color = {1.0f, 0.5f, 0.25f, 0.8f};

  const auto drawnAlpha = [&] {
    const QuadBatch2D& b = Draw();
    // Returns -1 when nothing was drawn, which keeps that apart from a quad drawn with alpha 0.
    return b.Vertices().empty() ? -1.0f : b.Vertices()[0].color.a;
  };
  // Both groups apply: 0.8 x 0.5 x 0.5 = 0.2. They scale alpha alone, so green stays 0.5.
  EXPECT_FLOAT_EQ(drawnAlpha(), 0.8f * 0.5f * 0.5f);
  EXPECT_EQ(Draw().Vertices()[0].color.g, 0.5f);
  // The inner group now cuts off the outer one, leaving 0.8 x 0.5 = 0.4.
  innerGroup.ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(drawnAlpha(), 0.8f * 0.5f);
  innerGroup.ignoreParentGroups = false;
  outer.GetComponent<CanvasGroup>()->alpha = 0.0f;
  EXPECT_EQ(drawnAlpha(), -1.0f);  // nothing drawn at zero alpha
}

TEST_F(UiTest, DrawOrderAndBatchesFollowCanvasesAndHierarchy) {
  auto texture = std::make_shared<Texture2D>(8, 8);
  auto sprite = Sprite::Create(texture);
  Image& a = AddImage("a", {100, 100}, {10, 10});
  Image& b = AddImage("b", {200, 100}, {10, 10});
  Image& c = AddImage("c", {300, 100}, {10, 10});
  a.sprite = b.sprite = sprite;
  SceneObject& top = scene.CreateObject("top");
  top.AddComponent<Canvas>().sortOrder = 1;
  AddImage("d", {400, 100}, {10, 10}, &top).sprite = sprite;
  (void)c;
  const QuadBatch2D& batch = Draw();
  ASSERT_EQ(batch.QuadCount(), 4u);
  ASSERT_EQ(batch.Commands().size(), 3u);  // a+b share the sprite texture, c is plain, d again
  EXPECT_EQ(batch.Commands()[0].quadCount, 2u);
  EXPECT_EQ(batch.Commands()[0].texture, texture);
  EXPECT_EQ(batch.Commands()[1].texture, nullptr);
  // With four vertices per quad, vertex 12 opens the fourth quad, "d", which comes last because
  // its canvas sorts higher. Its left edge is 400 - 5 = 395.
  EXPECT_FLOAT_EQ(batch.Vertices()[12].position.x, 395.0f);
  // Screen positions follow the screen scale.
  scene.GetScreen() = {540, 960};
  // At scale 0.5 the corners of "a" are (100 - 5) x 0.5 = 47.5 and, for the opposite corner at
  // vertex 2, (100 + 5) x 0.5 = 52.5.
  EXPECT_FLOAT_EQ(Draw().Vertices()[0].position.x, 47.5f);
  EXPECT_FLOAT_EQ(Draw().Vertices()[2].position.y, 52.5f);
}

}  // namespace
}  // namespace dabble

namespace dabble {
namespace {

TEST_F(UiTest, DisabledNestedCanvasHidesItsSubtree) {
  SceneObject& panel = scene.CreateObject("panel", canvasObject);
  auto& nested = panel.AddComponent<Canvas>();
  Image& inside = AddImage("inside", {540, 960}, {100, 100}, &panel);
  inside.Owner().AddComponent<CanvasGroup>().alpha = 0.5f;  // a group on the image's own object
  AddImage("outside", {100, 100}, {10, 10});
  ASSERT_EQ(Draw().QuadCount(), 2u);
  // The panel was created before "outside", so the first vertex belongs to the inner image.
  EXPECT_EQ(frame.overlay.Vertices()[0].color.a, 0.5f);
  nested.SetEnabled(false);
  EXPECT_EQ(Draw().QuadCount(), 1u);
  AddRecorder(inside.Owner());
  Frame({Down({540, 960}), Up({540, 960})});
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace dabble
