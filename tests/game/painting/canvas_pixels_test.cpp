// Behaviour of the canvas kernels on small hand-made canvases.
#include <gtest/gtest.h>

#include "canvas_test_support.h"
#include "game/painting/spilling_rings.h"

namespace dabble {
namespace {

// Writes single pixels, fills, discs and spilling rings into a small canvas and compares the
// resulting bytes with values worked out by hand or with CanvasReference. The fixture holds one
// canvas. Start gives it a size, a brush colour and a uniform picture, and pattern or stencil
// follow as a test needs them. Loops over cases assign a fresh CanvasPixels first, because
// texture, stencil and change marks would otherwise carry over. Ring tests add a SpillingRings
// object that keeps its own state between Paint and Update, so it needs its own Clear.
constexpr int kSize = 8;

class CanvasPixelsTest : public ::testing::Test {
 protected:
  void Start(Rgba32 fill, Rgba32 brush) {
    canvas.SetCanvasSize(kSize);
    canvas.SetColor(brush);
    canvas.Begin(std::vector<Rgba32>(kSize * kSize, fill));
  }
  // Reads in row order, so (3, 4) is index 35. There is no clamping here: callers must pass
  // coordinates inside the 8 x 8 canvas, and the canvas must still have its working copy.
  Rgba32 At(int x, int y) const { return canvas.Pixels()[x + y * kSize]; }
  std::vector<Rgba32> Uniform(Rgba32 c) const { return std::vector<Rgba32>(kSize * kSize, c); }
  // Counts the pixels that differ from the starting fill. Paired with a check of one pixel, it
  // proves that a write landed nowhere else.
  int Changed(Rgba32 fill) const {
    int n = 0;
    for (const Rgba32& p : canvas.Pixels()) n += !(p == fill);
    return n;
  }
  CanvasPixels canvas;
};

// One write and its expected result. usePattern alone decides whether the pattern is loaded, since
// a fully clear pattern is a case of its own and has the same bytes as an unset one.
struct WriteCase {
  const char* name;
  Rgba32 pixel, brush;
  float alpha;
  Rgba32 pattern;  // alpha 0 with r == 1: no pattern
  bool usePattern;
  int stencilRed;  // -1: no stencil
  Rgba32 expect;
};

// Alpha 0 is not a no-op: it keeps the colour but doubles the stored alpha up to 255, so 40
// becomes 80, 77 becomes 154 and 128 becomes 255. A pattern scales the brush, as in 200 x 128 /
// 255 = 100.4, stored as 100. The stencil weighs the whole write: red 128 takes black to 128 under
// a white brush.
TEST_F(CanvasPixelsTest, SingleWritesFollowTheBlendRules) {
  const WriteCase cases[] = {
      {"alpha 0 keeps colour, transparent stays",
       {10, 20, 30, 0},
       {200, 0, 0, 255},
       0.0f,
       {},
       false,
       -1,
       {10, 20, 30, 0}},
      {"alpha 0 doubles half alpha",
       {10, 20, 30, 128},
       {200, 0, 0, 255},
       0.0f,
       {},
       false,
       -1,
       {10, 20, 30, 255}},
      {"alpha 0 doubles small alpha",
       {10, 20, 30, 40},
       {200, 0, 0, 255},
       0.0f,
       {},
       false,
       -1,
       {10, 20, 30, 80}},
      {"opaque brush gives its colour",
       {10, 20, 30, 77},
       {200, 100, 50, 255},
       1.0f,
       {},
       false,
       -1,
       {200, 100, 50, 255}},
      {"white pattern changes nothing",
       {10, 20, 30, 77},
       {200, 100, 50, 255},
       1.0f,
       {255, 255, 255, 255},
       true,
       -1,
       {200, 100, 50, 255}},
      {"clear pattern lays no colour, as alpha 0",
       {10, 20, 30, 77},
       {200, 100, 50, 255},
       1.0f,
       {0, 0, 0, 0},
       true,
       -1,
       {10, 20, 30, 154}},
      {"grey pattern tints a full write",
       {10, 20, 30, 77},
       {200, 100, 50, 255},
       1.0f,
       {128, 128, 128, 255},
       true,
       -1,
       {100, 50, 25, 255}},
      {"pattern does not darken the old pixel under a zero write",
       {200, 200, 200, 255},
       {200, 200, 200, 255},
       0.0f,
       {128, 128, 128, 255},
       true,
       -1,
       {200, 200, 200, 255}},
      {"stencil 0 leaves the pixel",
       {10, 20, 30, 77},
       {200, 100, 50, 255},
       1.0f,
       {},
       false,
       0,
       {10, 20, 30, 77}},
      {"stencil 1 paints fully",
       {10, 20, 30, 77},
       {200, 100, 50, 255},
       1.0f,
       {},
       false,
       255,
       {200, 100, 50, 255}},
      {"stencil half goes halfway",
       {0, 0, 0, 255},
       {255, 255, 255, 255},
       1.0f,
       {},
       false,
       128,
       {128, 128, 128, 255}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    canvas = CanvasPixels();
    Start(c.pixel, c.brush);
    if (c.usePattern) {
      ASSERT_TRUE(canvas.SetPattern(Uniform(c.pattern)));
    }
    if (c.stencilRed >= 0) {
      // The 9s in the other channels would show up as a faint write in the stencil 0 row if
      // anything but red were read.
      ASSERT_TRUE(canvas.SetStencil(Uniform({uint8_t(c.stencilRed), 9, 9, 9})));
    }
    canvas.SetCanvasPixel(3, 4, c.alpha);
    EXPECT_EQ(At(3, 4), c.expect);
    // Rows whose expected value equals the start must count no change at all, so the count depends
    // on the row.
    EXPECT_EQ(Changed(c.pixel), c.expect == c.pixel ? 0 : 1);
  }
}

// The offset x + 8y is clamped to 0..63 as one number, so x outside the row moves to a
// neighbouring row. (-1, 4) gives 31, which is (7, 3), and (3, -1) gives -5, clamped to 0. In the
// last row the sum is 9 x 2^30, more than a 32-bit int holds, and the write must still end on
// pixel 63.
TEST_F(CanvasPixelsTest, IndexIsClampedLinearlyNotPerAxis) {
  struct Case {
    int x, y, hitX, hitY;
  } cases[] = {
      {-1, 10 - 8 + 2, kSize - 1, 3},  // left of the row: end of the row above
      {kSize, 2, 0, 3},                // right of the row: start of the next row
      {3, -1, 0, 0},                   // before the first pixel
      {-50, -50, 0, 0},
      {3, kSize, kSize - 1, kSize - 1},  // after the last pixel
      {1 << 30, 1 << 30, kSize - 1, kSize - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    canvas = CanvasPixels();
    Start({0, 0, 0, 0}, {255, 0, 0, 255});
    canvas.SetCanvasPixel(c.x, c.y, 1.0f);
    EXPECT_EQ(At(c.hitX, c.hitY), (Rgba32{255, 0, 0, 255}));
    EXPECT_EQ(Changed({0, 0, 0, 0}), 1);
    // The change mark must name the pixel really written, not the coordinates asked for, or the
    // changed pixel would be missed by whoever reads the marks.
    EXPECT_EQ(canvas.Dirty().Bounds(), (RectInt{c.hitX, c.hitY, 1, 1}));
  }
}

TEST_F(CanvasPixelsTest, StencilDecidesWhereAStrokeMayStart) {
  Start({0, 0, 0, 0}, {255, 0, 0, 255});
  EXPECT_TRUE(canvas.CanPaint(-100, 100));  // no stencil: any pixel
  std::vector<Rgba32> stencil = Uniform({255, 0, 0, 0});
  stencil[2 + 2 * kSize] = {0, 255, 255, 255};  // only red counts
  // Red 1 is the smallest value above zero and is already enough to let a stroke start.
  stencil[5 + 5 * kSize] = {1, 0, 0, 0};
  ASSERT_TRUE(canvas.SetStencil(stencil));
  EXPECT_FALSE(canvas.CanPaint(2, 2));
  EXPECT_TRUE(canvas.CanPaint(5, 5));
  // 10 + 1 x 8 = 18 = 2 + 2 x 8: the check has to resolve coordinates just as a write does,
  // otherwise a stroke could start on a closed pixel.
  EXPECT_FALSE(canvas.CanPaint(kSize + 2, 1));  // wraps onto (2, 2)
  CanvasPixels idle;
  idle.SetCanvasSize(kSize);
  idle.SetStencil(stencil);
  // The stencil is open at (5, 5), so the refusal comes only from the missing Begin.
  EXPECT_FALSE(idle.CanPaint(5, 5));  // not started
}

// The brush replaces all four bytes, its alpha of 60 included, where a blended write would mix
// with the old pixel.
TEST_F(CanvasPixelsTest, FillReplacesWithoutCompositing) {
  Start({10, 20, 30, 200}, {100, 150, 200, 60});
  ASSERT_TRUE(canvas.SetAllCanvasPixels());
  EXPECT_EQ(Changed({100, 150, 200, 60}), 0);
  // A fill leaves no change marks behind, unlike the brush writes.
  EXPECT_FALSE(canvas.HasPixelChange());
  std::vector<Rgba32> stencil = Uniform({255, 0, 0, 0});
  stencil[0] = {0, 0, 0, 0};
  canvas.SetColor({0, 0, 0, 255});
  canvas.SetStencil(stencil);
  canvas.SetAllCanvasPixels();
  // A closed stencil pixel keeps the result of the first fill, while its open neighbour takes the
  // new black.
  EXPECT_EQ(At(0, 0), (Rgba32{100, 150, 200, 60}));
  EXPECT_EQ(At(1, 0), (Rgba32{0, 0, 0, 255}));
}

TEST_F(CanvasPixelsTest, RestoreBringsBackTheStartAndNothingAfterClear) {
  Start({1, 2, 3, 4}, {255, 0, 0, 255});
  canvas.PaintSoftDisc(4, 4, 3);
  ASSERT_GT(Changed({1, 2, 3, 4}), 0);
  EXPECT_TRUE(canvas.Restore());
  EXPECT_EQ(Changed({1, 2, 3, 4}), 0);
  EXPECT_FALSE(canvas.HasPixelChange());
  // Clear drops both the working copy and the backup, so there is nothing left to restore, yet the
  // canvas itself still counts as present.
  canvas.Clear();
  EXPECT_FALSE(canvas.Restore());
  EXPECT_TRUE(canvas.Pixels().empty());
  EXPECT_TRUE(canvas.HasCanvas());
  canvas.SetCanvasPixel(1, 1, 1.0f);  // no working copy: ignored
  canvas.PaintSoftDisc(1, 1, 2);
  EXPECT_FALSE(canvas.SetAllCanvasPixels());
  EXPECT_FALSE(canvas.HasPixelChange());
}

TEST_F(CanvasPixelsTest, BakedOverlaySurvivesRestore) {
  canvas.SetCanvasSize(kSize);
  std::vector<Rgba32> over = Uniform({0, 0, 0, 0});
  // Index 9 is (1, 1), the pixel the red write below goes over.
  over[9] = {255, 255, 255, 255};
  EXPECT_TRUE(canvas.Begin(Uniform({0, 0, 255, 255}), over));
  EXPECT_EQ(canvas.Pixels()[9], (Rgba32{255, 255, 255, 255}));
  canvas.SetColor({255, 0, 0, 255});
  canvas.SetCanvasPixel(1, 1, 1.0f);
  // Restore goes back to the picture with the overlay already laid in. If the backup were taken
  // before baking, pixel 9 would come back blue.
  canvas.Restore();
  EXPECT_EQ(canvas.Pixels()[9], (Rgba32{255, 255, 255, 255}));
  EXPECT_EQ(canvas.Pixels()[8], (Rgba32{0, 0, 255, 255}));
}

TEST_F(CanvasPixelsTest, TexturesOfAnotherSizeAreRefused) {
  Start({0, 0, 0, 0}, {255, 0, 0, 255});
  const std::vector<Rgba32> small(kSize * (kSize - 1), {255, 255, 255, 255});
  // A valid pattern goes in first, to show that a refused one also removes its predecessor instead
  // of leaving it active.
  EXPECT_TRUE(canvas.SetPattern(Uniform({255, 255, 255, 255})));
  EXPECT_FALSE(canvas.SetPattern(small));
  EXPECT_FALSE(canvas.HasPattern());
  EXPECT_FALSE(canvas.SetStencil(small));
  EXPECT_FALSE(canvas.HasStencil());
  const std::vector<Rgba32> before = test::Copy(canvas.Pixels());
  // False reports only that the overlay was refused: the canvas has started all the same, with the
  // given pixels unchanged.
  EXPECT_FALSE(canvas.Begin(before, small));  // not baked: the plain start
  EXPECT_EQ(test::Copy(canvas.Pixels()), before);
  EXPECT_TRUE(canvas.SetPattern({}));  // empty: the feature off, not an error
  canvas.SetCanvasPixel(0, 0, 1.0f);
  EXPECT_EQ(At(0, 0), (Rgba32{255, 0, 0, 255}));
}

TEST_F(CanvasPixelsTest, SoftStampRimAndCentre) {
  // The rim pixel gets alpha 0: colour kept, alpha doubled (twice, it lies on a centre line).
  Start({10, 20, 30, 20}, {255, 0, 0, 255});
  canvas.PaintSoftDisc(3, 3, 3);
  // Two writes at alpha 0 take the stored alpha from 20 to 40 to 80. The colour stays, so the rim
  // alone shows how often it was written.
  EXPECT_EQ(At(6, 3), (Rgba32{10, 20, 30, 80}));
  EXPECT_EQ(At(3, 3), (Rgba32{255, 0, 0, 255}));
  EXPECT_EQ(canvas.Dirty().Bounds(), (RectInt{0, 0, 7, 7}));

  // Radius 0: one write of the centre at full strength, nothing else.
  canvas = CanvasPixels();
  // With brush alpha 128 a second write would change the bytes again, so equality with a single
  // reference write proves there was just one.
  Start({0, 0, 0, 0}, {255, 0, 0, 128});
  canvas.PaintSoftDisc(2, 5, 0);
  CanvasReference once;
  once.canvasSize = kSize;
  once.color = {255, 0, 0, 128};
  once.canvasPixels = Uniform({0, 0, 0, 0});
  // The reference takes its size, colour and pixels as plain fields, which have to be set before
  // Init.
  once.Init();
  once.SetCanvasPixel(2, 5, 1.0f);
  EXPECT_EQ(test::Copy(canvas.Pixels()), once.canvasPixels);
  EXPECT_EQ(Changed({0, 0, 0, 0}), 1);

  canvas.PaintSoftDisc(2, 5, -1);  // negative radius: nothing
  EXPECT_EQ(Changed({0, 0, 0, 0}), 1);
}

// A stamp over an edge writes pixels that wrap into the row before or clamp to the first pixel:
// they are marked as rectangles of their own, not as the span from the stamp to them.
TEST_F(CanvasPixelsTest, StampAtTheEdgeMarksTheWrappedAndClampedPixelsApart) {
  // In the first case (-1, 4) is offset 31, which is (7, 3); in the second (6, -1) is -2, clamped
  // to 0. What remains of the stamp covers 2 x 3 or 3 x 2 pixels, so the marked area is 6 + 1 = 7,
  // where one joined rectangle would be far larger.
  const struct {
    const char* what;
    int cx, cy;
    RectInt stamp, apart;
  } cases[] = {
      {"(-1, 4) wraps to (7, 3)", 0, 4, {0, 3, 2, 3}, {kSize - 1, 3, 1, 1}},
      {"(6, -1) clamps to (0, 0)", 6, 0, {5, 0, 3, 2}, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    canvas = CanvasPixels();
    Start({0, 0, 0, 0}, {255, 0, 0, 255});
    canvas.PaintHardDisc(c.cx, c.cy, 1, 1.0f);
    EXPECT_EQ(At(c.apart.x, c.apart.y), (Rgba32{255, 0, 0, 255}));
    const RectList dirty = canvas.TakeDirty();
    ASSERT_EQ(dirty.Rects().size(), 2u);
    EXPECT_EQ(dirty.Area(), c.stamp.Area() + 1);
    for (const RectInt& r : {c.stamp, c.apart}) {
      // The order of the two rectangles is left open, so either position is accepted.
      EXPECT_TRUE(dirty.Rects()[0] == r || dirty.Rects()[1] == r) << r.x << "," << r.y;
    }
    // TakeDirty hands over the marks and empties them in the canvas.
    EXPECT_FALSE(canvas.HasPixelChange());
  }
}

class SpillingRingsTest : public CanvasPixelsTest {
 protected:
  SpillingRings rings;
};

TEST_F(SpillingRingsTest, RadiusZeroOutlinesTheCentreOnly) {
  // A half-transparent brush shows how often a pixel was written.
  Start({0, 0, 0, 0}, {255, 0, 0, 128});
  // Copied before anything is painted, so both canvases start from the same bytes.
  CanvasPixels fourTimes = canvas;
  for (int k = 0; k < 4; ++k) fourTimes.SetCanvasPixel(4, 4, 1.0f);
  // With dt 0 and no Update yet, the comparison sees only what Paint itself writes.
  EXPECT_EQ(rings.Paint(canvas, 4, 4, 0, 1.5f, 1.0f, 0.0f), SpillingRings::Stamp::Growing);
  EXPECT_EQ(test::Copy(canvas.Pixels()), test::Copy(fourTimes.Pixels()));
  for (int f = 0; f < 10; ++f) rings.Update(canvas, 0.5f);
  EXPECT_TRUE(rings.Empty());
  // Radius 0 outline: its offset copy reaches the four diagonal neighbours.
  EXPECT_NE(At(5, 5), (Rgba32{0, 0, 0, 0}));
  EXPECT_EQ(At(6, 4), (Rgba32{0, 0, 0, 0}));
}

// Growing means an accepted stamp whose ring goes on, and Done one that is complete within the
// call. A negative radius is accepted too, although it writes no pixel.
TEST_F(SpillingRingsTest, RingLifecycle) {
  struct Case {
    const char* name;
    int w;
    float over, dt;
    SpillingRings::Stamp stamp;
  } cases[] = {
      {"negative radius still counts as a stamp", -1, 1.5f, 0.1f, SpillingRings::Stamp::Growing},
      {"final radius below the start finishes at once", 3, 0.1f, 0.1f, SpillingRings::Stamp::Done},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas = CanvasPixels();
    rings.Clear();
    Start({0, 0, 0, 0}, {255, 0, 0, 255});
    EXPECT_EQ(rings.Paint(canvas, 4, 4, c.w, c.over, 1.0f, c.dt), c.stamp);
    if (c.w < 0) {
      EXPECT_EQ(Changed({0, 0, 0, 0}), 0);
    }
  }
  // Refused centre: nothing written, no ring.
  canvas = CanvasPixels();
  rings.Clear();
  Start({0, 0, 0, 0}, {255, 0, 0, 255});
  canvas.SetStencil(Uniform({0, 0, 0, 0}));
  EXPECT_EQ(rings.Paint(canvas, 4, 4, 2, 1.5f, 1.0f, 0.1f), SpillingRings::Stamp::Refused);
  EXPECT_TRUE(rings.Empty());
}

TEST_F(SpillingRingsTest, RingDrawsOnlyWhenItCrossesAWholeRadius) {
  // The fixture's At and Changed index with kSize and do not fit this 32-pixel canvas, so the test
  // looks at the change marks instead.
  canvas.SetCanvasSize(32);
  canvas.SetColor({255, 0, 0, 255});
  canvas.Begin(std::vector<Rgba32>(32 * 32, {0, 0, 0, 0}));
  // w = 4: ring from 2 to 6 at speed 4 px/s.
  ASSERT_EQ(rings.Paint(canvas, 16, 16, 4, 1.5f, 1.0f, 0.1f), SpillingRings::Stamp::Growing);
  // Drops the marks of the stamp itself, so that those seen below can come only from the ring.
  canvas.TakeDirty();
  rings.Update(canvas, 0.1f);  // 2.4 -> 2.8: no whole radius crossed
  EXPECT_FALSE(canvas.HasPixelChange());
  rings.Update(canvas, 0.1f);  // 2.8 -> 3.2: radius 2 outlined
  EXPECT_TRUE(canvas.HasPixelChange());
  // Radius 2 plus one pixel for the offset copy reaches 3 from the centre: 16 - 3 = 13, and 2 x 3
  // + 1 = 7 wide.
  EXPECT_EQ(canvas.Dirty().Bounds(), (RectInt{13, 13, 7, 7}));
  for (int f = 0; f < 30; ++f) rings.Update(canvas, 0.1f);
  EXPECT_TRUE(rings.Empty());
}

// Check moves the radius by speed times dt but returns whether it was past the maximum before the
// move, so the end is reported one call late and the last step can still be drawn. Different
// counts whole radii: from 3.5 to the cap of 6 it is 6 - 3 = 3.
TEST(SpillingCircleTest, AdvancesAndReportsTheWholePixelsCrossed) {
  SpillingCircle s(3, 4, 2, 5, 10.0f);
  EXPECT_EQ(s.Radius(), 2);
  EXPECT_EQ(s.LastRadius(), 0);
  EXPECT_FALSE(s.Check(0.15f));  // 2 -> 3.5
  EXPECT_EQ(s.Different(), 1);
  EXPECT_FALSE(s.Check(1.0f));  // capped at 6
  EXPECT_EQ(s.Radius(), 6);
  EXPECT_EQ(s.Different(), 3);
  EXPECT_TRUE(s.Check(1.0f));  // was past 5 already
  EXPECT_EQ(s.MaxRadius(), 5);
}

TEST(CanvasMemoryTest, CompactArraysForAFullCanvas) {
  CanvasPixels c;
  c.SetCanvasSize(1024);
  const std::vector<Rgba32> px(1024 * 1024, {1, 2, 3, 4});
  c.Begin(px);
  c.SetPattern(px);
  c.SetStencil(px);
  // Working copy, backup and pattern at 4 bytes a pixel, stencil at 1; the overlay is read
  // from its texture.
  EXPECT_EQ(c.MemoryBytes(), size_t(1024) * 1024 * 13);
  // The pattern and the stencil must go as well as the pixel copies, or the count would stay above
  // zero.
  c.Clear();
  EXPECT_EQ(c.MemoryBytes(), 0u);
}

TEST(PatternedDabTest, RepeatedDabsNeverDarkenThePixelsUnderTheRim) {
  // The same soft dab fifty times at one place, a mid-grey pattern on a mid-grey canvas: pixels
  // beyond the dab's reach keep their bytes, and no pixel the dab reaches ends darker than one
  // full-strength write of the patterned brush makes it.
  constexpr int kDabCanvas = 32, kCx = 16, kCy = 15, kW = 9;
  const Rgba32 grey{128, 128, 128, 255}, brush{255, 255, 255, 255};
  const std::vector<Rgba32> fill(kDabCanvas * kDabCanvas, grey);
  CanvasPixels fast, single;
  CanvasReference ref, unused;
  // The second fill is the pattern, and the empty list means no stencil.
  test::LoadBoth(fast, ref, kDabCanvas, brush, fill, fill, {});
  test::LoadBoth(single, unused, kDabCanvas, brush, fill, fill, {});
  single.SetCanvasPixel(0, 0, 1.0f);
  // The white brush times the grey pattern gives 255 x 128 / 255 = 128, the lower bound for the
  // pixels the dab reaches.
  const Rgba32 once = single.Pixels()[0];
  for (int k = 0; k < 50; ++k) {
    fast.PaintSoftDisc(kCx, kCy, kW);
    ref.PaintSoftDisc(kCx, kCy, kW);
  }
  ASSERT_EQ(test::Copy(fast.Pixels()), ref.canvasPixels);
  for (int y = 0; y < kDabCanvas; ++y) {
    for (int x = 0; x < kDabCanvas; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
      const Rgba32 p = fast.Pixels()[x + y * kDabCanvas];
      const int d = (x - kCx) * (x - kCx) + (y - kCy) * (y - kCy);
      // The dab covers columns 7 to 25 and rows 6 to 24, so nothing wraps and distance alone tells
      // which pixels it reaches. The rim, at exactly 81, belongs to the reached ones.
      if (d > kW * kW) {
        EXPECT_EQ(p, grey);
      } else {
        EXPECT_GE(p.r, once.r);
        EXPECT_GE(p.g, once.g);
        EXPECT_GE(p.b, once.b);
      }
    }
  }
}

}  // namespace
}  // namespace dabble
