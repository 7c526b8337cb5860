// Replays the independent byte-exact vectors through the optimised canvas kernels and through
// the plain reference.
#include <gtest/gtest.h>

#include "canvas_test_support.h"
#include "game/painting/spilling_rings.h"
#include "json_lines.h"

namespace dabble {
namespace {

using test::Json;

std::vector<Json> LoadVectors() {
  return test::LoadJsonLines(DABBLE_TEST_DATA "/canvas_vectors.jsonl");
}

std::vector<Rgba32> OptionalPixels(const Json& v) {
  return v.IsNull() ? std::vector<Rgba32>{} : test::HexPixels(v.text);
}

// Runs one case's operations on either canvas form; `pixels` reads its current bytes and
// `bake` shows an overlay with baking and starts a paint step.
template <class Canvas, class PixelsOf, class Bake>
void Replay(const Json& c, Canvas& canvas, PixelsOf pixels, Bake bake) {
  SpillingRings rings;
  int n = 0;
  for (const Json& op : c["ops"].items) {
    SCOPED_TRACE("op " + std::to_string(n++) + " " + op["op"].text);
    const std::string& kind = op["op"].text;
    if (kind == "pixel") {
      canvas.SetCanvasPixel(op["x"].Int(), op["y"].Int(), test::FloatBits(op["alpha"].text));
    } else if (kind == "soft") {
      const bool ok = canvas.CanPaint(op["x"].Int(), op["y"].Int());
      if (ok) canvas.PaintSoftDisc(op["x"].Int(), op["y"].Int(), op["w"].Int());
      EXPECT_EQ(ok, op["result"].boolean);
    } else if (kind == "spill") {
      const auto stamp = rings.Paint(canvas, op["x"].Int(), op["y"].Int(), op["w"].Int(),
                                     test::FloatBits(op["overRadiusScale"].text),
                                     test::FloatBits(op["spillingSpeedScale"].text),
                                     test::FloatBits(op["dt"].text));
      EXPECT_EQ(stamp != SpillingRings::Stamp::Refused, op["result"].boolean);
    } else if (kind == "frames") {
      for (int f = 0; f < op["count"].Int(); ++f)
        rings.Update(canvas, test::FloatBits(op["dt"].text));
      EXPECT_EQ(static_cast<int>(rings.Count()), op["ringsLeft"].Int());
    } else if (kind == "canpaint") {
      EXPECT_EQ(canvas.CanPaint(op["x"].Int(), op["y"].Int()), op["result"].boolean);
    } else if (kind == "fill") {
      canvas.SetAllCanvasPixels();
    } else if (kind == "bake") {
      bake(test::HexPixels(op["over"].text));
    } else {
      FAIL() << "unknown op " << kind;
    }
  }
  EXPECT_EQ(test::PixelsHex(pixels()), c["expect"].text);
}

class CanvasVectors : public ::testing::Test {
 protected:
  void SetUp() override {
    cases = LoadVectors();
    ASSERT_FALSE(cases.empty()) << "no vectors in " DABBLE_TEST_DATA "/canvas_vectors.jsonl";
  }
  void Load(const Json& c) {
    test::LoadBoth(fast, ref, c["size"].Int(), test::HexPixels(c["color"].text)[0],
                   test::HexPixels(c["pixels"].text), OptionalPixels(c["pattern"]),
                   OptionalPixels(c["stencil"]));
  }
  std::vector<Json> cases;
  CanvasPixels fast;
  CanvasReference ref;
};

TEST_F(CanvasVectors, OptimisedKernelsMatchEveryCase) {
  for (const Json& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c["case"].Int()));
    Load(c);
    Replay(
        c, fast, [&] { return test::Copy(fast.Pixels()); },
        [&](const std::vector<Rgba32>& over) {
          EXPECT_TRUE(fast.Begin(test::Copy(fast.Pixels()), over));
        });
  }
}

TEST_F(CanvasVectors, ReferenceMatchesEveryCase) {
  for (const Json& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c["case"].Int()));
    Load(c);
    Replay(
        c, ref, [&] { return ref.canvasPixels; },
        [&](const std::vector<Rgba32>& over) {
          ref.overPixels = test::AsFloats(over);
          ref.Init();
        });
  }
}

}  // namespace
}  // namespace dabble
