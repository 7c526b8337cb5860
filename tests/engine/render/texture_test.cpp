/*
 * A texture's pixel memory is checked first, then the path its changes take to the device. Changed
 * rectangles are marked dirty, Upload moves them to a pending list, and the next frame or
 * SyncTexture sends them. The UploadTest cases follow that path through the null device, which
 * records the rectangle and byte count of each upload. Skipping the Upload step means that nothing
 * is sent.
 */
#include "engine/render/texture_2d.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_device.h"

namespace dabble {
namespace {

TEST(TextureTest, ReadWriteAndLayout) {
  Texture2D texture(4, 3);
  EXPECT_EQ(texture.Pixels().size(), 12u);
  EXPECT_EQ(texture.GetPixel(1, 1), (Rgba32{0, 0, 0, 0}));
  texture.SetPixel(3, 2, {255, 128, 0, 51});
  EXPECT_EQ(texture.Pixels()[3 + 2 * 4], (Rgba32{255, 128, 0, 51}));  // x + y * width
  // Index 11 is the pixel set above, 3 + 2 * 4, now as floats: each channel divided by 255.
  const RgbaF f = texture.GetPixels()[11];
  EXPECT_EQ(f.r, 1.0f);
  EXPECT_EQ(f.g, 128.0f / 255.0f);
  EXPECT_EQ(f.a, 51.0f / 255.0f);

  // Write takes exactly width * height pixels, here 12, and refuses other counts.
  std::vector<Rgba32> wrong(5);
  EXPECT_FALSE(texture.Write(std::span<const Rgba32>(wrong)));
  std::vector<RgbaF> floats(12, RgbaF{0.5f, 0.25f, 1.0f, 1.0f});
  EXPECT_TRUE(texture.Write(std::span<const RgbaF>(floats)));
  EXPECT_EQ(texture.GetPixel(0, 0), ToRgba32(floats[0]));

  const std::vector<Rgba32> block(4, Rgba32{9, 9, 9, 9});
  // Columns 3 and 4 are asked for, but the last column is 3.
  EXPECT_FALSE(texture.SetPixels({3, 2, 2, 2}, block));  // outside
  EXPECT_FALSE(texture.SetPixels({0, 0, 2, 1}, block));  // wrong block size
  // Covers x and y from 1 to 2, so (2, 2) changes while (0, 1), just left of the block, keeps its
  // earlier value.
  EXPECT_TRUE(texture.SetPixels({1, 1, 2, 2}, block));
  EXPECT_EQ(texture.GetPixel(2, 2), (Rgba32{9, 9, 9, 9}));
  EXPECT_EQ(texture.GetPixel(0, 1), ToRgba32(floats[0]));

  // Pixels handed over at construction are the texture's; the wrong number of them is refused.
  const Texture2D given(2, 2, std::vector<Rgba32>(4, Rgba32{1, 2, 3, 4}));
  EXPECT_EQ(given.GetPixel(1, 1), (Rgba32{1, 2, 3, 4}));
  const Texture2D refused(2, 2, std::vector<Rgba32>(3, Rgba32{1, 2, 3, 4}));
  // The refused texture still has its full 2 x 2 size, filled with zeros, so it can be read like
  // any other.
  EXPECT_EQ(refused.Pixels().size(), 4u);
  EXPECT_EQ(refused.GetPixel(1, 1), (Rgba32{0, 0, 0, 0}));
}

TEST(TextureTest, DirtyRectanglesStayApartUntilSentAndClip) {
  Texture2D texture(64, 64);
  EXPECT_TRUE(texture.DirtyRect().Empty());
  texture.MarkDirty({10, 10, 4, 4});
  texture.MarkDirty({20, 5, 2, 2});
  // The span runs from x = 10 to 22 and y = 5 to 14, hence 12 x 9.
  EXPECT_EQ(texture.DirtyRect(), (RectInt{10, 5, 12, 9}));
  texture.MarkDirty({60, 60, 10, 10});  // clipped to the texture
  // Only 4 x 4 of the last rectangle lies inside, so the span ends at 64: 64 - 10 = 54 wide and 64
  // - 5 = 59 high.
  EXPECT_EQ(texture.DirtyRect(), (RectInt{10, 5, 54, 59}));
  texture.Upload();
  EXPECT_TRUE(texture.DirtyRect().Empty());
  EXPECT_EQ(texture.PendingUpload(), (RectInt{10, 5, 54, 59}));
  // SetPixel marks its own pixel dirty, so no MarkDirty is needed before Upload.
  texture.SetPixel(0, 0, {1, 2, 3, 4});
  texture.Upload();  // joins the ones not yet sent
  const RectList sent = texture.TakePendingUpload();
  EXPECT_EQ(sent.Rects().size(), 4u);
  // 37 pixels in all, where the bounds would cost 64 * 64 = 4096.
  EXPECT_EQ(sent.Area(), 16 + 4 + 16 + 1) << "the four rectangles, not the span of them";
  EXPECT_EQ(sent.Bounds(), (RectInt{0, 0, 64, 64}));
  EXPECT_TRUE(texture.PendingUpload().Empty());
}

// One mesh is drawn with `canvas` as its main texture, so a Tick makes the device look at that
// texture. The canvas is made by its member initializer, which runs before the constructor body
// that hands it to the material.
class UploadTest : public ::testing::Test {
 protected:
  UploadTest() {
    scene.GetLog().ClearSinks();
    scene.GetScreen() = {64, 64};
    scene.CreateObject("Camera").AddComponent<Camera>();
    auto& renderer = scene.CreateObject("Body").AddComponent<MeshRenderer>();
    renderer.mesh = std::make_shared<Mesh>();
    renderer.mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    renderer.mesh->indices = {0, 1, 2};
    auto material = std::make_shared<Material>(Shader::Character, "Body");
    material->SetTexture("_MainTex", canvas);
    renderer.sharedMaterials = {material};
    canvas->name = "canvas";
  }
  NullRenderDevice& Device() {
    return static_cast<NullRenderDevice&>(scene.Service<RenderDevice>());
  }

  Scene scene;
  std::shared_ptr<Texture2D> canvas = std::make_shared<Texture2D>(1024, 1024);
};

TEST_F(UploadTest, SendsTheWholeTextureOnceThenOnlyTheChangedRectangle) {
  ASSERT_FALSE(Device().DrawsPixels());
  scene.Tick();
  ASSERT_EQ(Device().Uploads().size(), 1u);
  EXPECT_TRUE(Device().Uploads()[0].full);
  // Four bytes per pixel.
  EXPECT_EQ(Device().Uploads()[0].bytes, 1024u * 1024u * 4u);
  EXPECT_EQ(Device().LastFrame().draws.size(), 1u);
  Device().ClearUploads();

  scene.Tick();  // nothing changed: nothing sent
  EXPECT_TRUE(Device().Uploads().empty());

  // The canvas writes straight into the pixel memory, marks its stamp and uploads.
  auto pixels = canvas->MutablePixels();
  for (int y = 300; y < 376; ++y) {
    for (int x = 500; x < 576; ++x) pixels[x + y * 1024] = {255, 0, 0, 255};
  }
  // The mark covers the same 76 x 76 block that the loop wrote.
  canvas->MarkDirty({500, 300, 76, 76});
  scene.Tick();  // marked but not uploaded: nothing sent
  EXPECT_TRUE(Device().Uploads().empty());
  canvas->Upload();
  scene.Tick();
  ASSERT_EQ(Device().Uploads().size(), 1u);
  EXPECT_FALSE(Device().Uploads()[0].full);
  EXPECT_EQ(Device().Uploads()[0].textureName, "canvas");
  EXPECT_EQ(Device().Uploads()[0].rect, (RectInt{500, 300, 76, 76}));
  EXPECT_EQ(Device().Uploads()[0].bytes, 76u * 76u * 4u);
  // Counts the last frame alone; the whole canvas sent in the first frame is not part of it.
  EXPECT_EQ(Device().Stats().lastFrameUploadedBytes, 76u * 76u * 4u);
}

TEST_F(UploadTest, AReplacedTextureIsSentWhole) {
  scene.Tick();
  Device().ClearUploads();
  // Root 1 is "Body", since the fixture creates the camera first.
  auto* renderer = scene.Root(1).GetComponent<MeshRenderer>();
  canvas = std::make_shared<Texture2D>(32, 32);
  renderer->GetMaterial(0)->SetTexture("_MainTex", canvas);
  scene.Tick();
  ASSERT_EQ(Device().Uploads().size(), 1u);
  // The new texture goes whole although nothing in it was marked dirty, because the device has not
  // had it before.
  EXPECT_TRUE(Device().Uploads()[0].full);
  EXPECT_EQ(Device().Uploads()[0].bytes, 32u * 32u * 4u);
}

TEST_F(UploadTest, KeepsOnlyTheMostRecentUploadsButCountsThemAll) {
  scene.Tick();  // the whole canvas, once
  // Forty more than the device keeps, so that old records must be dropped. The total has to stay
  // within the canvas width of 1024, because i is used as an x position.
  const size_t sent = NullRenderDevice::kKeptUploads + 40;
  for (size_t i = 0; i < sent; ++i) {
    canvas->MarkDirty({static_cast<int>(i), 7, 1, 1});
    canvas->Upload();
    // Syncing inside the loop gives each pixel its own upload record. Left until later, the
    // pending rectangles would be joined and sent together.
    Device().SyncTexture(canvas);
  }
  const auto& kept = Device().Uploads();
  ASSERT_EQ(kept.size(), NullRenderDevice::kKeptUploads);
  // With the whole canvas, sent + 1 uploads were made, so 41 records are dropped: the canvas and
  // those for x = 0 to 39.
  EXPECT_EQ(kept.front().rect, (RectInt{40, 7, 1, 1})) << "the oldest ones go first";
  EXPECT_EQ(kept.back().rect, (RectInt{static_cast<int>(sent - 1), 7, 1, 1}));
  EXPECT_EQ(Device().Stats().textureUploads, sent + 1);
  // The totals still include the dropped records: the full canvas plus 4 bytes for each single
  // pixel.
  EXPECT_EQ(Device().Stats().uploadedBytes, 1024u * 1024u * 4u + sent * 4u);
}

}  // namespace
}  // namespace dabble
