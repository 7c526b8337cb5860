// Replays the independent byte-exact vectors through the optimised canvas kernels and through
// the plain reference.
#include <gtest/gtest.h>

#include "canvas_test_support.h"
#include "game/painting/spilling_rings.h"
#include "json_lines.h"

namespace dabble {
namespace {

using test::Field;
using test::IntField;

// Replays recorded cases of canvas operations and compares the final pixels, as hex text, with the
// bytes stored in each case. LoadBoth puts a case's start into both the optimised canvas and the
// reference, then Replay runs the operations on one of them in file order, checking intermediate
// results on the way. Callbacks cover the two things the forms do differently, reading pixels and
// baking an overlay. The optimised form runs once per kernel path that the machine supports.
std::vector<Rgba32> OptionalPixels(const JsonValue& v) {
  return v.kind == JsonValue::Kind::Null ? std::vector<Rgba32>{} : test::HexPixels(v.text);
}

// Runs one case's operations on either canvas form; `pixels` reads its current bytes and
// `bake` shows an overlay with baking and starts a paint step.
template <class Canvas, class PixelsOf, class Bake>
void Replay(const JsonValue& c, Canvas& canvas, PixelsOf pixels, Bake bake) {
  // The rings live for one case, so those started by a spill go on growing in later frames
  // operations.
  SpillingRings rings;
  int n = 0;
  for (const JsonValue& op : Field(c, "ops").items) {
    SCOPED_TRACE("op " + std::to_string(n++) + " " + Field(op, "op").text);
    const std::string& kind = Field(op, "op").text;
    if (kind == "pixel") {
      // Floats are stored as hex bit patterns, which avoids any rounding from decimal text.
      canvas.SetCanvasPixel(IntField(op, "x"), IntField(op, "y"),
                            test::FloatBits(Field(op, "alpha").text));
    } else if (kind == "soft") {
      const bool ok = canvas.CanPaint(IntField(op, "x"), IntField(op, "y"));
      if (ok) {
        canvas.PaintSoftDisc(IntField(op, "x"), IntField(op, "y"), IntField(op, "w"));
      }
      EXPECT_EQ(ok, Field(op, "result").boolean);
    } else if (kind == "spill") {
      const auto stamp =
          rings.Paint(canvas, IntField(op, "x"), IntField(op, "y"), IntField(op, "w"),
                      test::FloatBits(Field(op, "overRadiusScale").text),
                      test::FloatBits(Field(op, "spillingSpeedScale").text),
                      test::FloatBits(Field(op, "dt").text));
      // Growing and Done both count as a stamp made; only Refused matches a recorded false.
      EXPECT_EQ(stamp != SpillingRings::Stamp::Refused, Field(op, "result").boolean);
    } else if (kind == "frames") {
      for (int f = 0; f < IntField(op, "count"); ++f)
        rings.Update(canvas, test::FloatBits(Field(op, "dt").text));
      EXPECT_EQ(static_cast<int>(rings.Count()), IntField(op, "ringsLeft"));
    } else if (kind == "canpaint") {
      EXPECT_EQ(canvas.CanPaint(IntField(op, "x"), IntField(op, "y")), Field(op, "result").boolean);
    } else if (kind == "fill") {
      canvas.SetAllCanvasPixels();
    } else if (kind == "bake") {
      bake(test::HexPixels(Field(op, "over").text));
    } else {
      // FAIL returns from Replay, so an unknown operation also skips the final comparison.
      FAIL() << "unknown op " << kind;
    }
  }
  EXPECT_EQ(test::PixelsHex(pixels()), Field(c, "expect").text);
}

class CanvasVectors : public ::testing::Test {
 protected:
  void SetUp() override {
    cases = test::LoadCanvasVectors();
    // Without this the loops over cases would pass having tested nothing.
    ASSERT_FALSE(cases.empty()) << "no vectors in " DABBLE_TEST_DATA "/canvas_vectors.jsonl";
  }
  void Load(const JsonValue& c) {
    // The brush colour is stored as a pixel string of one pixel, hence the index 0.
    test::LoadBoth(fast, ref, IntField(c, "size"), test::HexPixels(Field(c, "color").text)[0],
                   test::HexPixels(Field(c, "pixels").text), OptionalPixels(Field(c, "pattern")),
                   OptionalPixels(Field(c, "stencil")));
  }
  std::vector<JsonValue> cases;
  CanvasPixels fast;
  CanvasReference ref;
};

// Every form of the kernels the machine runs (the brush writes are the same in all of them; the
// fill and the bake differ).
class CanvasVectorsOnPath : public CanvasVectors, public ::testing::WithParamInterface<KernelPath> {
 protected:
  void SetUp() override {
    // The skip returns before the vectors are loaded, and the test body does not run.
    if (!CanvasKernels::Supports(GetParam())) GTEST_SKIP() << "path not available here";
    CanvasVectors::SetUp();
  }
};

TEST_P(CanvasVectorsOnPath, OptimisedKernelsMatchEveryCase) {
  for (const JsonValue& c : cases) {
    SCOPED_TRACE("case " + std::to_string(IntField(c, "case")));
    Load(c);
    // Must follow Load, which assigns a new CanvasPixels and so would discard a path chosen
    // earlier.
    fast.SetKernelPath(GetParam());
    Replay(
        c, fast, [&] { return test::Copy(fast.Pixels()); },
        [&](const std::vector<Rgba32>& over) {
          // Baking starts a new step from the present bytes, so earlier operations of the case
          // stay in the picture.
          EXPECT_TRUE(fast.Begin(test::Copy(fast.Pixels()), over));
        });
  }
}

TEST_F(CanvasVectors, ReferenceMatchesEveryCase) {
  for (const JsonValue& c : cases) {
    SCOPED_TRACE("case " + std::to_string(IntField(c, "case")));
    Load(c);
    Replay(
        c, ref, [&] { return ref.canvasPixels; },
        [&](const std::vector<Rgba32>& over) {
          // The reference has no overlay argument: Init reads the field, so it has to be filled
          // first.
          ref.overPixels = test::AsFloats(over);
          ref.Init();
        });
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, CanvasVectorsOnPath, test::AllKernelPaths(), test::KernelPathName);

}  // namespace
}  // namespace dabble
