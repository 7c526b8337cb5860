// The canvas and the paint actions as scene components: start-up on the material, the paint
// step's calls, uploads, overlay fades and the spilling action's own frames.
#include <gtest/gtest.h>

#include "canvas_test_support.h"
#include "engine/core/validation_report.h"
#include "paint_scene_fixture.h"
#include "tests/support/game_services.h"

namespace dabble {
namespace {

// Exercises a painted canvas through a real scene on null devices, so each check sees what a
// running game would show. Pixels pass through three places: the working copy that stamps write,
// the canvas texture that receives them late in the frame, and the device's upload list. A scene
// tick moves them along, which is why tests compare the states before and after one. The first
// tick runs start-up and Init then opens the working copy, so the order tick, Init, paint matters
// throughout.
constexpr int kComponentCanvasSize = 32;

// Searches the debug-level lines for `word` as a case-sensitive substring, so a test depends on
// one word of a message and not on its full wording.
bool LoggedDebug(Scene& scene, const std::string& word) {
  for (const LogLine& line : scene.GetLog().Lines()) {
    if (line.level == LogLevel::Debug && line.text.find(word) != std::string::npos) return true;
  }
  return false;
}

TEST(PaintCanvasStartUp, AuthoredTextureIsCopiedAndNeverWritten) {
  auto authored = test::UniformTexture(kComponentCanvasSize, {1, 2, 3, 4});
  authored->filter = FilterMode::Point;
  test::PaintScene s(kComponentCanvasSize, authored, {200, 100, 50, 255});
  // The first tick runs the canvas's start-up, which takes its private copy of the authored
  // texture.
  s.scene.Tick();
  ASSERT_TRUE(s.canvas->Canvas());
  EXPECT_NE(s.canvas->Canvas(), authored);
  EXPECT_EQ(s.Shown().GetTexture("_MainTex"), s.canvas->Canvas());
  EXPECT_EQ(s.shared->GetTexture("_MainTex"), authored) << "the shared material is not touched";
  EXPECT_EQ(s.canvas->Canvas()->filter, FilterMode::Point);
  EXPECT_TRUE(s.canvas->Canvas()->HasMipChain())
      << "a canvas has mips whether or not its source had";
  EXPECT_EQ(s.InTexture(),
            std::vector<Rgba32>(kComponentCanvasSize * kComponentCanvasSize, {1, 2, 3, 4}))
      << "not intColor";
  // Having a canvas texture is not the same as HasCanvas: start-up makes the texture, but
  // HasCanvas stays false until Init.
  EXPECT_FALSE(s.canvas->HasCanvas());
  s.canvas->Init();
  s.canvas->SetColor({255, 0, 0, 255});
  s.canvas->SetAllCanvasPixels();
  // Red at full strength over a red fill, so the canvas stays uniform while the single-pixel write
  // path also runs before the authored texture is compared.
  s.canvas->SetCanvasPixel(1, 1, 1.0f);
  s.scene.Tick();
  EXPECT_EQ(s.InTexture(),
            std::vector<Rgba32>(kComponentCanvasSize * kComponentCanvasSize, {255, 0, 0, 255}));
  EXPECT_EQ(test::Copy(authored->Pixels()),
            std::vector<Rgba32>(kComponentCanvasSize * kComponentCanvasSize, {1, 2, 3, 4}));
}

TEST(PaintCanvasStartUp, CreatedCanvasIsIntColorOnTheInstanceOnly) {
  // The alpha of 77 is neither 0 nor 255, so a start-up that forced the fill opaque or clear would
  // fail the comparisons below.
  const Rgba32 fill{200, 100, 50, 77};
  test::PaintScene s(kComponentCanvasSize, nullptr, fill);
  s.scene.Tick();
  ASSERT_TRUE(s.canvas->Canvas());
  EXPECT_EQ(s.Shown().GetTexture("_MainTex"), s.canvas->Canvas());
  EXPECT_FALSE(s.shared->HasTexture("_MainTex")) << "the shared material is not touched";
  EXPECT_EQ(s.canvas->Canvas()->Width(), kComponentCanvasSize);
  EXPECT_TRUE(s.canvas->Canvas()->HasMipChain()) << "drawn small, it is sampled through mips";
  EXPECT_EQ(s.InTexture(), std::vector<Rgba32>(kComponentCanvasSize * kComponentCanvasSize, fill));
  // The undo copy is already filled by start-up, before any Init.
  EXPECT_EQ(test::Copy(s.canvas->Pixels().Backup()),
            std::vector<Rgba32>(kComponentCanvasSize * kComponentCanvasSize, fill));
  EXPECT_FALSE(s.canvas->HasCanvas());
  s.canvas->SetCanvasPixel(3, 3, 1.0f);  // before the first Init: nothing
  EXPECT_FALSE(s.canvas->HasPixelChange());
}

TEST(PaintCanvasStartUp, TheTuningCanTurnTheMipChainOff) {
  GameServicesReset reset;
  auto data = std::make_shared<GameData>();
  // Nothing hands `data` to the scenes below, so the setting has to be in place through Init
  // before a scene's first tick creates its canvas.
  data->canvasMipmaps = false;
  data->Init();
  // Both start-up paths are covered: copying an authored texture and creating a filled one.
  for (const bool authored : {false, true}) {
    test::PaintScene s(
        kComponentCanvasSize,
        authored ? test::UniformTexture(kComponentCanvasSize, {1, 2, 3, 4}) : nullptr);
    s.scene.Tick();
    ASSERT_TRUE(s.canvas->Canvas());
    EXPECT_FALSE(s.canvas->Canvas()->HasMipChain()) << (authored ? "copied" : "created");
  }
}

TEST(PaintCanvasStartUp, AuthoredTextureOfAnotherSizeIsReplaced) {
  // A 16x16 texture under a 32x32 canvas. Validation reports it as an error, yet start-up still
  // goes on: it drops the texture, fills a canvas of the right size with intColor and leaves a
  // debug line.
  test::PaintScene s(kComponentCanvasSize,
                     test::UniformTexture(kComponentCanvasSize / 2, {1, 2, 3, 4}), {9, 9, 9, 9});
  ValidationReport report;
  s.canvas->Validate(report);
  EXPECT_TRUE(report.HasErrors());
  s.scene.Tick();
  EXPECT_EQ(s.canvas->Canvas()->Width(), kComponentCanvasSize);
  EXPECT_EQ(s.InTexture(),
            std::vector<Rgba32>(kComponentCanvasSize * kComponentCanvasSize, {9, 9, 9, 9}));
  EXPECT_TRUE(LoggedDebug(s.scene, "canvas texture"));
}

// Starts each test after start-up but before Init, with a blue canvas and a red brush, so a
// painted pixel can't be mistaken for an untouched one. Tests that paint must call Init
// themselves.
class PaintCanvasTest : public ::testing::Test {
 protected:
  PaintCanvasTest() : s(kComponentCanvasSize, nullptr, {0, 0, 255, 255}) {
    s.scene.Tick();
    s.canvas->SetColor({255, 0, 0, 255});
  }
  // Reads the working copy, row by row: (4, 5) is index 4 + 5 * 32 = 164. The copy is empty before
  // Init and after Clear, so call this only in between.
  Rgba32 At(int x, int y) const { return s.Working()[x + y * kComponentCanvasSize]; }
  test::PaintScene s;
};

TEST_F(PaintCanvasTest, InitAndClearSwitchTheColliderAndTheWorkingState) {
  s.canvas->Init();
  EXPECT_TRUE(s.collider->IsEnabled());
  EXPECT_TRUE(s.canvas->HasCanvas());
  EXPECT_EQ(s.canvas->CanvasLength(), kComponentCanvasSize * kComponentCanvasSize);
  // The fallback of -1 tells a property that was never set from one set to 0.
  EXPECT_EQ(s.Shown().GetFloat("_ShowOnlyMain", -1.0f), 0.0f);
  s.canvas->SetPattern(test::UniformTexture(kComponentCanvasSize, {255, 255, 255, 255}));
  s.canvas->Clear();
  EXPECT_FALSE(s.collider->IsEnabled());
  // Clear drops the working pixels and the pattern but leaves HasCanvas true, which is why the
  // Paint at the end still returns true with nothing to write to.
  EXPECT_TRUE(s.canvas->HasCanvas());
  EXPECT_FALSE(s.canvas->Pixels().HasPattern());
  EXPECT_TRUE(s.Working().empty());
  EXPECT_EQ(s.OverAlpha(), 0.0f) << "no overlay: hidden at once";
  s.canvas->Restore();  // no working copy: nothing
  EXPECT_TRUE(s.Working().empty());
  EXPECT_TRUE(s.soft->Paint(5, 5, 2, 2)) << "CanPaint stays hasCanvas";
}

TEST_F(PaintCanvasTest, UploadCarriesOnlyTheStampsRectangle) {
  s.canvas->Init();
  s.scene.Tick();  // the device sees the canvas for the first time: all of it
  ASSERT_FALSE(s.Device().Uploads().empty());
  // Drops the initial full upload, so the list holds just what later frames send.
  s.Device().ClearUploads();
  s.scene.Tick();
  EXPECT_TRUE(s.Device().Uploads().empty()) << "nothing changed, nothing sent";

  ASSERT_TRUE(s.soft->Paint(10, 12, 3, 3));
  EXPECT_TRUE(s.canvas->HasPixelChange());
  EXPECT_EQ(s.canvas->Canvas()->Pixels()[10 + 12 * kComponentCanvasSize], (Rgba32{0, 0, 255, 255}))
      << "the texture changes late in the frame";
  s.scene.Tick();
  ASSERT_EQ(s.Device().Uploads().size(), 1u);
  EXPECT_FALSE(s.Device().Uploads()[0].full);
  // A stamp of radius 3 at (10, 12) starts at 10 - 3 = 7 and 12 - 3 = 9 and spans 2 * 3 + 1 = 7
  // pixels each way.
  EXPECT_EQ(s.Device().Uploads()[0].rect, (RectInt{7, 9, 7, 7}));
  EXPECT_EQ(s.InTexture(), s.Working());
  EXPECT_FALSE(s.canvas->HasPixelChange());

  // A write off the left edge wraps into the row below: (-1, 10) is (size - 1, 9).
  s.Device().ClearUploads();
  // Only the linear index counts: -1 + 10 * 32 = 319, which is 31 + 9 * 32.
  s.canvas->SetCanvasPixel(-1, 10, 1.0f);
  s.scene.Tick();
  ASSERT_EQ(s.Device().Uploads().size(), 1u);
  EXPECT_EQ(s.Device().Uploads()[0].rect, (RectInt{kComponentCanvasSize - 1, 9, 1, 1}));
  EXPECT_EQ(At(kComponentCanvasSize - 1, 9), (Rgba32{255, 0, 0, 255}));
}

// Stamps of one frame far apart, or one over the top edge whose rows above clamp to the first
// pixel, are sent as their own rectangles: the bytes counted are those of the pixels written
// (each stamp's square), not of the rectangle spanning them.
TEST_F(PaintCanvasTest, StampsApartAreSentApart) {
  constexpr int k = kComponentCanvasSize;
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> stamps;  // radius 2
    // Pixels expected in the upload. Stamps at x 10 and 12 cover columns 8 to 14, so 7 * 5. The
    // corner stamps share nothing, so 25 each. The stamp at (20, 1) keeps rows 0 to 3, 5 * 4, and
    // its row -1 falls on the first pixel, adding 1.
    size_t pixels;
  } cases[] = {
      {"overlapping: one rectangle", {{10, 10}, {12, 10}}, 7 * 5},
      {"opposite corners", {{3, 3}, {k - 4, k - 4}}, 2 * 5 * 5},
      {"over the top edge of the texture (row 0), beside the clamped first pixel",
       {{20, 1}},
       5 * 4 + 1},
  };
  s.canvas->Init();
  // Sends the whole canvas once, so the first case is not charged for it.
  s.scene.Tick();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [x, y] : c.stamps) ASSERT_TRUE(s.soft->Paint(x, y, 2, 2));
    // Exactly one tick per case, because the byte count read next covers the last frame only.
    s.scene.Tick();
    EXPECT_EQ(s.Device().Stats().lastFrameUploadedBytes, c.pixels * sizeof(Rgba32));
    EXPECT_EQ(s.InTexture(), s.Working());
  }
}

TEST_F(PaintCanvasTest, ClearKeepsTheWritesOfItsOwnFrame) {
  s.canvas->Init();
  s.canvas->SetCanvasPixel(4, 4, 1.0f);
  // No tick has run since the write, so Clear itself must pass the pending pixel to the texture
  // before it empties the working copy. The next Init starts from that texture and finds the pixel
  // again.
  s.canvas->Clear();
  EXPECT_EQ(s.InTexture()[4 + 4 * kComponentCanvasSize], (Rgba32{255, 0, 0, 255}));
  s.canvas->Init();
  EXPECT_EQ(At(4, 4), (Rgba32{255, 0, 0, 255}));
}

// Restore and fill write the whole canvas; what is sent is what that changes in the texture.
TEST_F(PaintCanvasTest, RestoreAndFillUploadWhatTheyChange) {
  s.canvas->Init();
  // Discards the upload still pending from start-up; otherwise the check for an empty one after
  // Restore would see the whole canvas.
  s.canvas->Canvas()->TakePendingUpload();
  // Without a tick this paint stays in the working copy, so Restore leaves the texture as it was.
  s.soft->Paint(8, 8, 4, 4);
  s.canvas->Restore();
  EXPECT_FALSE(s.canvas->HasPixelChange());
  EXPECT_EQ(s.InTexture(),
            std::vector<Rgba32>(kComponentCanvasSize * kComponentCanvasSize, {0, 0, 255, 255}));
  EXPECT_TRUE(s.canvas->Canvas()->PendingUpload().Empty())
      << "the paint never reached the texture: nothing to send";

  s.canvas->SetColor({10, 20, 30, 40});
  s.canvas->SetAllCanvasPixels();
  EXPECT_EQ(s.InTexture(),
            std::vector<Rgba32>(kComponentCanvasSize * kComponentCanvasSize, {10, 20, 30, 40}));
  // The new colour differs from blue in every pixel, so the changed area is the full canvas.
  EXPECT_EQ(s.canvas->Canvas()->PendingUpload(), s.canvas->Canvas()->Bounds());
  EXPECT_EQ(s.canvas->GetColor().a, ToRgbaF(Rgba32{10, 20, 30, 40}).a);
}

TEST_F(PaintCanvasTest, FadesRunHalfASecondWithTheDefaultEase) {
  auto over = test::UniformTexture(kComponentCanvasSize, {0, 255, 0, 128});
  s.canvas->ShowOver(over, false);
  EXPECT_TRUE(s.canvas->HasOver());
  EXPECT_EQ(s.Shown().GetTexture("_OverTexture"), over);
  s.scene.Tick(15);  // 0.25 s of out-quad: 1 - 0.5²
  EXPECT_NEAR(s.OverAlpha(), 0.75f, 1e-5f);

  // Clear fades out from 1 even though the fade-in had not finished.
  s.canvas->Init();
  s.canvas->Clear();
  // HasOver turns false as soon as Clear is called, while the overlay is still visibly fading.
  EXPECT_FALSE(s.canvas->HasOver());
  s.scene.Tick();
  const float first = s.OverAlpha();
  // Fading out, alpha is (1 - t)², with t running over 30 frames. One frame gives (29/30)², about
  // 0.93; had the fade started from the unfinished 0.75, it would be below 0.9.
  EXPECT_GT(first, 0.9f);
  EXPECT_LT(first, 1.0f);
  s.scene.Tick(14);
  // Frame 15 of 30: (1 - 0.5)² = 0.25.
  EXPECT_NEAR(s.OverAlpha(), 0.25f, 1e-5f);
  s.scene.Tick(14);
  EXPECT_GT(s.OverAlpha(), 0.0f);
  // Frame 29 still leaves a trace of alpha. The fade is due to end at frame 30, and frame 31
  // absorbs rounding in the summed frame times.
  s.scene.Tick(2);
  EXPECT_EQ(s.OverAlpha(), 0.0f);
  EXPECT_FALSE(s.canvas->Tween().IsActive());
}

TEST_F(PaintCanvasTest, ShowOverIsIgnoredWhileShown) {
  auto first = test::UniformTexture(kComponentCanvasSize, {0, 255, 0, 255});
  s.canvas->ShowOver(first, false);
  s.scene.Tick(6);
  const float alpha = s.OverAlpha();
  // Kept to show that the ignored calls neither replace nor restart the running fade.
  const TweenHandle fade = s.canvas->Tween();
  s.canvas->ShowOver(test::UniformTexture(kComponentCanvasSize, {255, 255, 0, 255}), true);
  s.canvas->ShowOver(nullptr, true);
  EXPECT_EQ(s.Shown().GetTexture("_OverTexture"), first);
  EXPECT_TRUE(s.canvas->Tween() == fade);
  s.scene.Tick();
  EXPECT_GT(s.OverAlpha(), alpha) << "the first fade goes on";
  // Init bakes an overlay only if it was shown with `true`. The first was not, and the ignored
  // yellow one must not pass its flag on.
  s.canvas->Init();
  EXPECT_EQ(At(0, 0), (Rgba32{0, 0, 255, 255})) << "the ignored overlay is not baked";
}

TEST_F(PaintCanvasTest, BakedOverlaySurvivesRestore) {
  std::vector<Rgba32> px(kComponentCanvasSize * kComponentCanvasSize, {0, 0, 0, 0});
  // One opaque pixel in a clear overlay: baking must change (3, 5) and leave its neighbours blue.
  px[3 + 5 * kComponentCanvasSize] = {255, 255, 255, 255};
  s.canvas->ShowOver(test::TextureOf(kComponentCanvasSize, px), true);
  // Longer than the 30-frame fade, so the overlay is fully shown when Init bakes it.
  s.scene.Tick(40);
  s.canvas->Init();
  EXPECT_FALSE(s.canvas->HasOver());
  EXPECT_EQ(s.OverAlpha(), 0.0f);
  EXPECT_EQ(At(3, 5), (Rgba32{255, 255, 255, 255}));
  EXPECT_EQ(s.InTexture()[3 + 5 * kComponentCanvasSize], (Rgba32{255, 255, 255, 255}));
  s.soft->Paint(3, 5, 3, 3);
  EXPECT_EQ(At(3, 5), (Rgba32{255, 0, 0, 255}));
  // Init bakes into the undo copy too, so Restore brings back the white pixel rather than the blue
  // beneath it, while (4, 5), which was not covered, returns to blue.
  s.canvas->Restore();
  EXPECT_EQ(At(3, 5), (Rgba32{255, 255, 255, 255}));
  EXPECT_EQ(At(4, 5), (Rgba32{0, 0, 255, 255}));
}

TEST_F(PaintCanvasTest, TexturesOfAnotherSizeAreNotUsed) {
  s.canvas->Init();
  auto small = test::UniformTexture(kComponentCanvasSize / 2, {0, 0, 0, 0});
  // A valid pattern goes in first, to show that a wrong-sized one removes the current pattern
  // instead of leaving it in place.
  s.canvas->SetPattern(test::UniformTexture(kComponentCanvasSize, {255, 255, 255, 255}));
  s.canvas->SetPattern(small);
  EXPECT_FALSE(s.canvas->Pixels().HasPattern());
  EXPECT_TRUE(LoggedDebug(s.scene, "pattern"));
  s.canvas->SetStencil(small);
  EXPECT_FALSE(s.canvas->Pixels().HasStencil());
  EXPECT_TRUE(LoggedDebug(s.scene, "stencil"));
  s.canvas->ShowOver(small, true);  // shown, but not baked
  EXPECT_TRUE(LoggedDebug(s.scene, "overlay"));
  EXPECT_TRUE(s.canvas->HasOver());
  s.canvas->Init();
  EXPECT_EQ(At(0, 0), (Rgba32{0, 0, 255, 255}));
  EXPECT_TRUE(s.canvas->HasOver()) << "nothing was baked, so the overlay stays shown";
}

TEST_F(PaintCanvasTest, CoordinatesAreTruncatedTowardZero) {
  EXPECT_EQ(s.canvas->GetCanvasPixelCoord({0.99f, 0.5f}), (Vec2i{31, 16}));
  // -0.01 * 32 = -0.32 becomes 0, where rounding down would give -1. 1.0 gives 32, one past the
  // last column, so the result is not clamped and callers can receive an index outside the canvas.
  EXPECT_EQ(s.canvas->GetCanvasPixelCoord({-0.01f, 1.0f}), (Vec2i{0, 32}));
  // 0.037 * 32 = 1.184, cut to 1.
  EXPECT_EQ(s.canvas->ConvertPercentToPixel(0.037f), 1);
  EXPECT_EQ(s.canvas->ConvertPercentToPixel(0.5f), 16);
}

TEST_F(PaintCanvasTest, StencilZeroUnderTheCentreRefusesBothStamps) {
  s.canvas->Init();
  std::vector<Rgba32> stencil(kComponentCanvasSize * kComponentCanvasSize, {255, 0, 0, 0});
  // The centre is zero in red alone, and the other pixels are zero in all but red, so the refusal
  // shows that red is the channel tested.
  stencil[16 + 16 * kComponentCanvasSize] = {0, 255, 255, 255};
  s.canvas->SetStencil(test::TextureOf(kComponentCanvasSize, stencil));
  EXPECT_FALSE(s.soft->Paint(16, 16, 4, 4));
  EXPECT_FALSE(s.spilling->Paint(16, 16, 4, 4));
  EXPECT_FALSE(s.canvas->HasPixelChange());
  EXPECT_TRUE(s.spilling->Spillings().empty());
}

TEST_F(PaintCanvasTest, SpillingActionRunsOnlyWhileRingsGrow) {
  s.canvas->Init();
  // An action starts out enabled and switches itself off in its first update without rings; Paint
  // switches it on again.
  s.scene.Tick();
  EXPECT_FALSE(s.spilling->IsEnabled()) << "an empty list disables it";
  ASSERT_TRUE(s.spilling->Paint(16, 16, 4, 4));  // ring from 2 to 6 over about a second
  EXPECT_TRUE(s.spilling->IsEnabled());
  ASSERT_EQ(s.spilling->Spillings().size(), 1u);
  s.scene.Tick(30);
  EXPECT_EQ(s.spilling->Spillings().front().Radius(), 4);
  EXPECT_EQ(At(16 + 5, 16), (Rgba32{0, 0, 255, 255})) << "radius 4 plus its diagonal copy";
  // 90 frames in all, about 1.5 s, well past the ring's one second of growth.
  s.scene.Tick(60);
  EXPECT_TRUE(s.spilling->Spillings().empty());
  EXPECT_FALSE(s.spilling->IsEnabled());
  // The ring is finished once its radius passes 6 (before it reaches 7), so the last outline
  // drawn is radius 5.
  EXPECT_EQ(At(16 + 5, 16), (Rgba32{255, 0, 0, 255}));
  EXPECT_EQ(At(16 + 6, 16), (Rgba32{0, 0, 255, 255}));

  ASSERT_TRUE(s.spilling->Paint(8, 8, 4, 4));
  s.spilling->Stop();
  EXPECT_FALSE(s.spilling->IsEnabled());
  EXPECT_TRUE(s.spilling->Spillings().empty());
  // Taken after Stop, so anything Paint wrote at once is already included and only later ring
  // growth could make a difference.
  const std::vector<Rgba32> before = s.Working();
  s.scene.Tick(60);
  EXPECT_EQ(s.Working(), before) << "stopped rings paint nothing more";
}

TEST_F(PaintCanvasTest, ActionsWithoutACanvasPaintNothing) {
  // SetCanvas is never called on this action, so Paint must return false instead of reaching for a
  // canvas.
  PaintActionCircle& loose = s.scene.CreateObject("Loose").AddComponent<PaintActionCircle>();
  EXPECT_FALSE(loose.Paint(1, 1, 2, 2));
  s.canvas->Init();
  s.soft->Stop();  // nothing running: nothing changes
  EXPECT_FALSE(s.canvas->HasPixelChange());
}

}  // namespace
}  // namespace dabble
