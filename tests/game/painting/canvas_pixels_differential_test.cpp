// The optimised canvas kernels against the plain reference on random canvases: every operation
// must leave identical bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "canvas_test_support.h"
#include "game/painting/spilling_rings.h"

namespace dabble {
namespace {

using test::Copy;

// Drives the optimised canvas and the plain reference through the same random operations and
// compares what they hold as hex bytes. Load puts both into one state; from there each change must
// be made to both in the same order, because they carry their pixels from one operation to the
// next. The parameterised fixture repeats fill and bake with one chosen kernel path. Randomness
// comes from one seeded generator, so a failing case number can be reached again by rerunning the
// test.
class CanvasDifferential : public ::testing::Test {
 protected:
  // Each test gets a fresh fixture and so starts from this seed. A draw added or moved in a helper
  // shifts all later cases. The standard leaves the distributions' algorithms open, so another
  // library may give other cases.
  std::mt19937 rng{20240611};

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  // Half the calls return an edge: 0, 255 and the range 126 to 129 have one chance in six each.
  uint8_t Byte() {
    // Favour the values where rounding and clamping have their edges.
    switch (Int(0, 5)) {
      case 0: return 0;
      case 1: return 255;
      case 2: return static_cast<uint8_t>(Int(126, 129));
      default: return static_cast<uint8_t>(Int(0, 255));
    }
  }
  // Braces evaluate left to right, so the channels are drawn in the same order under each
  // compiler; a function call's arguments would not promise that.
  Rgba32 Pixel() { return {Byte(), Byte(), Byte(), Byte()}; }
  std::vector<Rgba32> Pixels(int n) {
    std::vector<Rgba32> v(n);
    for (auto& p : v) p = Pixel();
    return v;
  }
  // Stencil reds of exactly 0, exactly 1 and in between.
  std::vector<Rgba32> Stencil(int n) {
    std::vector<Rgba32> v = Pixels(n);
    // The three kinds of red are equally likely. Green, blue and alpha stay random, so a kernel
    // that read the wrong channel would differ from the reference.
    for (auto& p : v)
      p.r = Int(0, 2) == 0 ? 0 : (Int(0, 1) ? 255 : static_cast<uint8_t>(Int(1, 254)));
    return v;
  }
  float Alpha() {
    // Values at and outside the ends of 0 to 1, with negative zero, the largest float below 1, NaN
    // and infinity. NaN does not upset the checks, since they compare pixel bytes and not floats.
    static const float special[] = {0.0f,
                                    1.0f,
                                    -0.0f,
                                    0.5f,
                                    -1.0f,
                                    2.0f,
                                    1e-8f,
                                    0.99999994f,
                                    std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::infinity()};
    // The upper bound 9 is the table's last index and must follow its length.
    if (Int(0, 2) == 0) return special[Int(0, 9)];
    return std::uniform_real_distribution<float>(-0.5f, 1.5f)(rng);
  }

  // A random state in both forms: size up to 40 (1 included), colour alpha chosen by the caller.
  void Load(int size, uint8_t colorAlpha) {
    Rgba32 color = Pixel();
    // Replaces the random alpha, so a caller that passes c % 256 covers all 256 brush alphas.
    color.a = colorAlpha;
    const int n = size * size;
    // An empty vector means no pattern. Pattern and stencil are drawn separately, so all four
    // combinations turn up.
    const std::vector<Rgba32> pattern = Int(0, 1) ? Pixels(n) : std::vector<Rgba32>{};
    const std::vector<Rgba32> stencil = Int(0, 1) ? Stencil(n) : std::vector<Rgba32>{};
    test::LoadBoth(fast, ref, size, color, Pixels(n), pattern, stencil);
  }
  // A coordinate around the canvas, often on or just beyond its edges and corners.
  int Coord(int size) {
    // Half the draws stay near an edge. For size 8 the others run from -8 to 16, which reaches
    // both the wrap into a neighbouring row and the clamp at the ends.
    switch (Int(0, 3)) {
      case 0: return Int(-3, 2);
      case 1: return Int(size - 3, size + 2);
      default: return Int(-size, 2 * size);
    }
  }

  CanvasPixels fast;
  CanvasReference ref;
};

// Needs a case number c in the caller's scope, and a function returning void because ASSERT
// returns from it. The parameter is left without parentheses so that callers can chain text with
// <<. Comparing the whole canvas also catches writes outside the intended shape.
#define EXPECT_SAME_CANVAS(what)                                                     \
  ASSERT_EQ(test::PixelsHex(Copy(fast.Pixels())), test::PixelsHex(ref.canvasPixels)) \
      << what << " case " << c

TEST_F(CanvasDifferential, RandomOperationsGiveIdenticalBytes) {
  for (int c = 0; c < 4000; ++c) {
    // Every tenth case has a side of 1 to 3, where most discs are larger than the canvas.
    const int size = c % 10 == 0 ? Int(1, 3) : Int(4, 40);
    Load(size, static_cast<uint8_t>(c % 256));
    for (int op = 0; op < 10; ++op) {
      const int x = Coord(size), y = Coord(size);
      switch (Int(0, 6)) {
        case 0: {
          const float a = Alpha();
          fast.SetCanvasPixel(x, y, a);
          ref.SetCanvasPixel(x, y, a);
          EXPECT_SAME_CANVAS("pixel " << x << "," << y << " alpha " << a);
          break;
        }
        case 1: {
          const int w = Int(0, 14);
          fast.PaintSoftDisc(x, y, w);
          ref.PaintSoftDisc(x, y, w);
          EXPECT_SAME_CANVAS("soft " << x << "," << y << " w " << w);
          break;
        }
        case 2: {
          const int w = Int(-1, 14);
          fast.PaintHardDisc(x, y, w, 1.0f);
          ref.PaintHardDisc(x, y, w, 1.0f);
          EXPECT_SAME_CANVAS("hard " << x << "," << y << " w " << w);
          break;
        }
        case 3: {
          const int r = Int(-1, 20);
          const float a = Alpha();
          fast.DrawCircleOutline(x, y, r, a);
          ref.DrawCircleOutline(x, y, r, a);
          EXPECT_SAME_CANVAS("outline " << x << "," << y << " r " << r);
          break;
        }
        // CanPaint only gives an answer, so that is compared instead of the pixels.
        case 4: ASSERT_EQ(fast.CanPaint(x, y), ref.CanPaint(x, y)) << "canpaint case " << c; break;
        case 5:
          // Runs on a quarter of its draws, because a fill can wipe out what the earlier
          // operations left.
          if (Int(0, 3) == 0) {
            fast.SetAllCanvasPixels();
            ref.SetAllCanvasPixels();
            EXPECT_SAME_CANVAS("fill");
          }
          break;
        case 6: {
          // Equal bytes here also show that the strokes before it did not reach the backup.
          fast.Restore();
          ref.Restore();
          EXPECT_SAME_CANVAS("restore");
          break;
        }
      }
    }
  }
}

TEST_F(CanvasDifferential, OverlayBakeGivesIdenticalBytesInCanvasAndBackup) {
  for (int c = 0; c < 2000; ++c) {
    const int size = Int(1, 24);
    Load(size, static_cast<uint8_t>(c % 256));
    std::vector<Rgba32> over = Pixels(size * size);
    // A separate copy, so Begin is not handed a view of the pixels it is about to replace.
    const std::vector<Rgba32> current = Copy(fast.Pixels());
    EXPECT_TRUE(fast.Begin(current, over));
    ref.overPixels = test::AsFloats(over);
    ref.Init();
    EXPECT_SAME_CANVAS("bake");
    // Restore goes back to the backup, so the overlay has to be in there as well.
    ASSERT_EQ(test::PixelsHex(Copy(fast.Backup())), test::PixelsHex(ref.canvasPixelsBackup));
  }
}

TEST_F(CanvasDifferential, SpillingRingsGiveIdenticalBytes) {
  for (int c = 0; c < 400; ++c) {
    const int size = Int(8, 40);
    Load(size, static_cast<uint8_t>(Int(0, 255)));
    // One set per canvas form: Update moves the rings on, so a shared set would advance twice a
    // frame.
    SpillingRings fastRings, refRings;
    const float scales[] = {0.5f, 1.0f, 1.5f, 2.5f};
    const float over = scales[Int(0, 3)], speed = scales[Int(0, 3)];
    const float dt = Int(0, 1) ? 1.0f / 60.0f : 0.05f;
    for (int s = 0; s < 3; ++s) {
      const int x = Coord(size), y = Coord(size), w = Int(-1, 10);
      ASSERT_EQ(fastRings.Paint(fast, x, y, w, over, speed, dt),
                refRings.Paint(ref, x, y, w, over, speed, dt));
      // With 0 to 30 frames between strokes, a new stroke can begin while earlier rings are still
      // growing.
      for (int f = Int(0, 30); f > 0; --f) {
        fastRings.Update(fast, dt);
        refRings.Update(ref, dt);
      }
      ASSERT_EQ(fastRings.Count(), refRings.Count());
      EXPECT_SAME_CANVAS("spill " << x << "," << y << " w " << w);
    }
  }
}

// Each form of the whole-canvas loops the machine can run, against the reference.
class CanvasKernelPathDifferential : public CanvasDifferential,
                                     public ::testing::WithParamInterface<KernelPath> {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running and reports the path as skipped instead
    // of passed.
    if (!CanvasKernels::Supports(GetParam())) GTEST_SKIP() << "path not available here";
  }
  void FillBoth(const char* what, int c) {
    // Set before each fill because loading a case assigns a fresh canvas, which loses the earlier
    // choice.
    fast.SetKernelPath(GetParam());
    fast.SetAllCanvasPixels();
    ref.SetAllCanvasPixels();
    EXPECT_SAME_CANVAS(what);
  }
  void BakeBoth(const std::vector<Rgba32>& source, const std::vector<Rgba32>& over, int c) {
    fast.SetKernelPath(GetParam());
    EXPECT_TRUE(fast.Begin(source, over));
    // Init reads the source and the overlay from these fields, so both must be set before it.
    ref.canvasPixels = source;
    ref.overPixels = test::AsFloats(over);
    ref.Init();
    EXPECT_SAME_CANVAS("bake");
    ASSERT_EQ(test::PixelsHex(Copy(fast.Backup())), test::PixelsHex(ref.canvasPixelsBackup))
        << "backup case " << c;
  }
};

TEST_P(CanvasKernelPathDifferential, FillAndBakeOnRandomCanvases) {
  // Sizes from 1 on, so that every register width leaves every possible remainder.
  for (int c = 0; c < 1500; ++c) {
    const int size = Int(1, 40);
    Load(size, Byte());
    FillBoth("fill", c);
    // Overlays mixing alphas 0 and 255 (the whole-register shortcuts) with the rest.
    std::vector<Rgba32> over = Pixels(size * size);
    const int run = Int(0, 2);
    if (run > 0) {
      // Run 1 makes most alphas 0 and run 2 makes most 255, while about one pixel in six gets a
      // drawn byte that can break the run. Run 0 leaves the overlay fully random.
      for (auto& o : over) o.a = Int(0, 5) == 0 ? Byte() : (run == 1 ? 0 : 255);
    }
    BakeBoth(Copy(fast.Pixels()), over, c);
  }
}

// A 256 x 256 canvas where each row holds one stencil red (fill, stamps) or overlay alpha (bake)
// and each channel of the other inputs runs through all 256 bytes along the row: every pair of a
// channel byte with that byte is computed once, and a stamp over the whole canvas meets each
// pair with the alphas of its rim and of its solid middle.
TEST_P(CanvasKernelPathDifferential, EveryByteValueOfEveryChannel) {
  constexpr int kSize = 256;
  auto each = [](auto f) {
    std::vector<Rgba32> v(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) v[x + y * kSize] = f(x, y);
    }
    return v;
  };
  // Odd multipliers make each channel a different permutation of 0..255 along a row.
  auto perm = [](int x, int k, int y) { return static_cast<uint8_t>((x * k + y) & 255); };
  const auto pixels = each([&](int x, int y) {
    return Rgba32{perm(x, 37, y), perm(x, 101, 3 * y), perm(x, 59, 7 * y), perm(x, 1, 11 * y)};
  });
  const auto pattern = each([&](int x, int y) {
    return Rgba32{perm(x, 5, y), perm(x, 1, 0), perm(x, 77, 5 * y), perm(x, 211, 13 * y)};
  });
  const auto stencil = each([](int, int y) { return Rgba32{static_cast<uint8_t>(y), 0, 0, 255}; });
  const auto over = each([&](int x, int y) {
    return Rgba32{perm(x, 1, 0), perm(x, 13, y), perm(x, 91, 2 * y), static_cast<uint8_t>(y)};
  });
  const Rgba32 colors[] = {
      {200, 60, 30, 230}, {255, 255, 255, 255}, {0, 0, 0, 0}, {1, 128, 254, 127}};
  int c = 0;
  for (const Rgba32 color : colors) {
    for (const bool withPattern : {false, true}) {
      test::LoadBoth(fast, ref, kSize, color, pixels, withPattern ? pattern : std::vector<Rgba32>{},
                     stencil);
      FillBoth("every byte fill", c++);
      for (const bool soft : {false, true}) {
        test::LoadBoth(fast, ref, kSize, color, pixels,
                       withPattern ? pattern : std::vector<Rgba32>{}, stencil);
        fast.SetKernelPath(GetParam());
        if (soft) {
          fast.PaintSoftDisc(127, 127, 127);
          ref.PaintSoftDisc(127, 127, 127);
        } else {
          fast.PaintHardDisc(127, 127, 127, 0.7f);
          ref.PaintHardDisc(127, 127, 127, 0.7f);
        }
        EXPECT_SAME_CANVAS("every byte " << (soft ? "soft" : "hard") << " stamp");
        ++c;
      }
    }
  }
  BakeBoth(pixels, over, c);
}

// Stamps wholly on the canvas, which the vector forms write a row at a time: every radius up to
// 14 (rows of every length modulo four), repeated on the same spot so that pixels are written
// over again, with and without pattern and stencil.
TEST_P(CanvasKernelPathDifferential, StampsWhollyOnTheCanvas) {
  constexpr int kSize = 32;
  for (int c = 0; c < 120; ++c) {
    Load(kSize, Byte());
    fast.SetKernelPath(GetParam());
    const int w = c % 15, cx = Int(w, kSize - 1 - w), cy = Int(w, kSize - 1 - w);
    for (int k = 0; k < 3; ++k) {
      if (c % 2) {
        fast.PaintSoftDisc(cx, cy, w);
        ref.PaintSoftDisc(cx, cy, w);
      } else {
        const float a = Alpha();
        fast.PaintHardDisc(cx, cy, w, a);
        ref.PaintHardDisc(cx, cy, w, a);
      }
      EXPECT_SAME_CANVAS((c % 2 ? "soft" : "hard") << " stamp radius " << w);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, CanvasKernelPathDifferential, test::AllKernelPaths(),
                         test::KernelPathName);

}  // namespace
}  // namespace dabble
