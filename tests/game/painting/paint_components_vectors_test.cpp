// Replays the independent byte-exact vectors through the scene components: the canvas on a
// material, the soft and the spilling action, with frames run by the scene's own clock.
#include <gtest/gtest.h>

#include "canvas_test_support.h"
#include "json_lines.h"
#include "paint_scene_fixture.h"

namespace dabble {
namespace {

using test::Field;
using test::IntField;

// A frame of `dt` in which the spilling action's own update does not run: it sets the frame
// time a stamp reads, and uploads the pixels written so far.
void FrameWithoutRings(test::PaintScene& s, double dt) {
  const bool enabled = s.spilling->IsEnabled();
  s.spilling->SetEnabled(false);
  s.scene.TickWith(dt);
  s.spilling->SetEnabled(enabled);
}

void ReplayCase(const JsonValue& c) {
  const int size = IntField(c, "size");
  test::PaintScene s(size, test::TextureOf(size, test::HexPixels(Field(c, "pixels").text)));
  s.scene.Tick();  // start-up takes the authored texture
  s.canvas->Init();
  s.canvas->SetColor(test::HexPixels(Field(c, "color").text)[0]);
  if (Field(c, "pattern").kind != JsonValue::Kind::Null)
    s.canvas->SetPattern(test::TextureOf(size, test::HexPixels(Field(c, "pattern").text)));
  if (Field(c, "stencil").kind != JsonValue::Kind::Null)
    s.canvas->SetStencil(test::TextureOf(size, test::HexPixels(Field(c, "stencil").text)));

  int n = 0;
  for (const JsonValue& op : Field(c, "ops").items) {
    SCOPED_TRACE("op " + std::to_string(n++) + " " + Field(op, "op").text);
    const std::string& kind = Field(op, "op").text;
    const auto x = [&] { return IntField(op, "x"); };
    const auto y = [&] { return IntField(op, "y"); };
    if (kind == "pixel") {
      s.canvas->SetCanvasPixel(x(), y(), test::FloatBits(Field(op, "alpha").text));
    } else if (kind == "soft") {
      EXPECT_EQ(s.soft->Paint(x(), y(), IntField(op, "w"), IntField(op, "w")),
                Field(op, "result").boolean);
    } else if (kind == "spill") {
      s.spilling->overRadiusScale = test::FloatBits(Field(op, "overRadiusScale").text);
      s.spilling->spillingSpeedScale = test::FloatBits(Field(op, "spillingSpeedScale").text);
      FrameWithoutRings(s, test::FloatBits(Field(op, "dt").text));
      EXPECT_EQ(s.spilling->Paint(x(), y(), IntField(op, "w"), IntField(op, "w")),
                Field(op, "result").boolean);
    } else if (kind == "frames") {
      for (int f = 0; f < IntField(op, "count"); ++f)
        s.scene.TickWith(test::FloatBits(Field(op, "dt").text));
      EXPECT_EQ(static_cast<int>(s.spilling->Spillings().size()), IntField(op, "ringsLeft"));
    } else if (kind == "canpaint") {
      EXPECT_EQ(s.canvas->CanPaint(x(), y()), Field(op, "result").boolean);
    } else if (kind == "fill") {
      s.canvas->SetAllCanvasPixels();
    } else if (kind == "bake") {
      // Init starts from the texture, so what was written must be uploaded first.
      FrameWithoutRings(s, s.scene.GetTime().deltaTime);
      s.canvas->ShowOver(test::TextureOf(size, test::HexPixels(Field(op, "over").text)), true);
      s.canvas->Init();
      EXPECT_EQ(test::PixelsHex(test::Copy(s.canvas->Pixels().Backup())),
                test::PixelsHex(s.Working()));
    } else {
      FAIL() << "unknown op " << kind;
    }
  }
  EXPECT_EQ(test::PixelsHex(s.Working()), Field(c, "expect").text);
  FrameWithoutRings(s, s.scene.GetTime().deltaTime);
  EXPECT_EQ(test::PixelsHex(s.InTexture()), Field(c, "expect").text)
      << "the texture after the upload";
}

TEST(PaintComponentVectors, EveryCaseThroughCanvasAndActions) {
  const std::vector<JsonValue> cases = test::LoadCanvasVectors();
  ASSERT_FALSE(cases.empty()) << "no vectors in " DABBLE_TEST_DATA "/canvas_vectors.jsonl";
  for (const JsonValue& c : cases) {
    SCOPED_TRACE("case " + std::to_string(IntField(c, "case")));
    ReplayCase(c);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace dabble
