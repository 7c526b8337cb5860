/*
 * Small scenes of sprites, masks, overlays and a skinned mesh are turned into a RenderFrame, and
 * the draw data in it is checked: which items were collected, in what order, and with which depth,
 * stencil mode or bone matrices. Each test calls BuildFrame or BuildView itself. Two tests also go
 * through the null device, which records what it was asked to draw, so no pixels are compared.
 * Some tests build into the same frame again and rely on the new build replacing the old contents.
 */
#include "engine/render/render_world.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_device.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"

namespace dabble {
namespace {

// An overlay that adds `quads` identical quads with no texture, so a test can tell from the totals
// which panels drew. It registers itself with RenderWorld when it is created, and `quads` is read
// at each DrawOverlay call, so a test may still change it after AddComponent.
class Panel final : public Component, public OverlayDrawer {
 public:
  int order = 0;
  int quads = 1;
  int OverlayOrder() const override { return order; }
  void DrawOverlay(QuadBatch2D& batch) override {
    for (int i = 0; i < quads; ++i)
      batch.AddQuad(nullptr, {0, 0}, {10, 10}, {0, 0, 1, 1}, {1, 1, 1, 1});
  }

 protected:
  void OnCreate() override { GetScene().Service<RenderWorld>().AddOverlay(*this); }
};

// The camera stands at z = -10, so a sprite at height z in MakeSprite has a depth of z + 10. All
// these sprites share one 8 x 8 texture.
class RenderWorldTest : public ::testing::Test {
 protected:
  RenderWorldTest() {
    scene.GetLog().ClearSinks();
    SceneObject& c = scene.CreateObject("Camera");
    c.GetTransform().SetPosition({0, 0, -10});
    camera = &c.AddComponent<Camera>();
    texture = std::make_shared<Texture2D>(8, 8);
  }
  SpriteRenderer& MakeSprite(const char* name, float z, int order) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition({0, 0, z});
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite = Sprite::Create(texture);
    s.sortingOrder = order;
    return s;
  }
  Scene scene;
  Camera* camera = nullptr;
  std::shared_ptr<Texture2D> texture;
  RenderFrame frame;
};

TEST_F(RenderWorldTest, TransparentItemsSortByOrderThenFarToNear) {
  MakeSprite("near", 1, 0);
  MakeSprite("far", 5, 0);
  MakeSprite("front", 9, 1);  // a higher order draws later even though it is farthest
  scene.Service<RenderWorld>().BuildFrame(frame);
  ASSERT_EQ(frame.cameras.size(), 1u);
  const auto& items = frame.cameras[0].transparent;
  ASSERT_EQ(items.size(), 3u);
  // Depths are 5 + 10 = 15 and 1 + 10 = 11. The "front" sprite has 9 + 10 = 19 and would come
  // first if depth were compared before order.
  EXPECT_FLOAT_EQ(items[0].sortDepth, 15.0f);
  EXPECT_FLOAT_EQ(items[1].sortDepth, 11.0f);
  EXPECT_EQ(items[2].sortingOrder, 1);
  // Four vertices for each of the three sprites.
  EXPECT_EQ(frame.quads.size(), 12u);
}

TEST_F(RenderWorldTest, MasksAndMaskInteractions) {
  // Sorting orders 0, 1 and 2 fix the place of each sprite in the transparent list, so the stencil
  // checks below can go by index. The mask lands in its own list and does not add to the three.
  MakeSprite("plain", 0, 0);
  MakeSprite("inside", 0, 1).maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  MakeSprite("outside", 0, 2).maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  auto& mask = scene.CreateObject("Mask").AddComponent<SpriteMask>();
  mask.sprite = Sprite::Create(texture);
  mask.alphaCutoff = 0.4f;
  scene.Service<RenderWorld>().BuildFrame(frame);
  const CameraPass& pass = frame.cameras[0];
  ASSERT_EQ(pass.masks.size(), 1u);
  EXPECT_EQ(pass.masks[0].stencil, StencilMode::WriteMask);
  EXPECT_EQ(pass.masks[0].alphaCutoff, 0.4f);
  ASSERT_EQ(pass.transparent.size(), 3u);
  EXPECT_EQ(pass.transparent[0].stencil, StencilMode::None);
  EXPECT_EQ(pass.transparent[1].stencil, StencilMode::InsideMask);
  EXPECT_EQ(pass.transparent[2].stencil, StencilMode::OutsideMask);
}

// Four sprites drop out, each for its own reason: disabled component, inactive object, a layer the
// camera does not draw, and a destroyed owner. One sprite is left to draw.
TEST_F(RenderWorldTest, OnlyActiveEnabledRenderersOnDrawnLayersAndOverlaysInOrder) {
  SpriteRenderer& hidden = MakeSprite("hidden", 0, 0);
  hidden.SetEnabled(false);
  MakeSprite("inactive", 0, 0).Owner().SetActive(false);
  SpriteRenderer& layered = MakeSprite("layer 5", 0, 0);
  layered.Owner().SetLayer(5);
  // Clears bit 5 alone, so the other layers are still drawn.
  camera->cullingMask = ~(1u << 5);
  MakeSprite("shown", 0, 0);
  SpriteRenderer& destroyed = MakeSprite("destroyed", 0, 0);
  // The `destroyed` reference dangles from here on and must not be used again.
  scene.DestroyNow(&destroyed.Owner());

  // Created in the reverse of their overlay order, with different quad counts: 3 + 1 = 4 quads, or
  // 16 vertices.
  Panel& late = scene.CreateObject("Late").AddComponent<Panel>();
  late.order = 2;
  late.quads = 3;
  Panel& early = scene.CreateObject("Early").AddComponent<Panel>();
  early.order = 1;

  scene.Tick();
  // The cast is unchecked; it holds because this scene has had no other device installed.
  const auto& device = static_cast<NullRenderDevice&>(scene.Service<RenderDevice>());
  ASSERT_EQ(device.LastFrame().draws.size(), 1u);
  EXPECT_EQ(device.LastFrame().draws[0].shader, Shader::Sprite);
  EXPECT_EQ(device.LastFrame().overlayQuads, 4u);
  EXPECT_EQ(device.LastFrame().overlayCommands, 1u);  // same texture and clip: one run

  scene.Service<RenderWorld>().BuildFrame(frame);
  EXPECT_EQ(frame.overlay.Vertices().size(), 16u);
  // With the early panel gone, 3 quads remain. A build that added to the old frame would give 4 +
  // 3 = 7.
  early.Owner().SetActive(false);
  scene.Service<RenderWorld>().BuildFrame(frame);
  EXPECT_EQ(frame.overlay.QuadCount(), 3u);
}

// Each bone matrix is the bone's transform times its bind pose. The rig stays at the origin, so
// the expected translations follow from the local y offsets alone.
TEST_F(RenderWorldTest, SkinnedMeshesGetBoneTimesBindPose) {
  SceneObject& rig = scene.CreateObject("Rig");
  SceneObject& hip = scene.CreateObject("Hip", &rig);
  SceneObject& head = scene.CreateObject("Head", &hip);
  hip.GetTransform().SetLocalPosition({0, 1, 0});
  head.GetTransform().SetLocalPosition({0, 2, 0});
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->indices = {0, 1, 2};
  mesh->boneIndices = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
  mesh->boneWeights.assign(3, {1, 0, 0, 0});
  mesh->bindPoses = {glm::mat4(1.0f), glm::mat4(1.0f)};
  // Column 3 of a glm matrix is its translation. The bind pose undoes the rest position, hence -3
  // for a head resting at 1 + 2 = 3.
  mesh->bindPoses[1][3] = glm::vec4(0, -3, 0, 1);  // the head's bind pose sits at y = 3
  auto& renderer = rig.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.boneNames = {"Hip", "Head"};
  renderer.sharedMaterials = {std::make_shared<Material>()};

  scene.Service<RenderWorld>().BuildFrame(frame);
  const DrawItem& item = frame.cameras[0].opaque.at(0);
  // For this item, first and count mark its run in frame.bones, with one matrix per bone name in
  // the same order. Index through first rather than assuming the run starts at 0.
  ASSERT_EQ(item.count, 2u);
  EXPECT_EQ(frame.bones[item.first + 0][3], glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(frame.bones[item.first + 1][3], glm::vec4(0, 0, 0, 1));  // at its bind pose

  // The head now stands at 1 + 4 = 5, and 5 - 3 leaves an offset of 2 from its bind pose.
  head.GetTransform().SetLocalPosition({0, 4, 0});
  scene.Service<RenderWorld>().BuildFrame(frame);
  EXPECT_EQ(frame.bones[frame.cameras[0].opaque[0].first + 1][3], glm::vec4(0, 2, 0, 1));

  ValidationReport report;
  renderer.Validate(report);
  EXPECT_FALSE(report.HasErrors()) << report.Text();
  // No object under the rig is called "Neck". The report is reused, so the check above that it
  // holds no errors is what ties the error below to this change.
  renderer.boneNames = {"Hip", "Neck"};
  renderer.Validate(report);
  EXPECT_TRUE(report.HasErrors());
}

// A picture apart from the screen: the view of one object's renderers through a camera that the
// screen does not use, with the picture's own aspect. The null device keeps what it would have
// drawn into the target and has no pixels to give.
TEST_F(RenderWorldTest, AViewOfOneSubtreeForAPictureOnTheNullDevice) {
  SceneObject& subject = scene.CreateObject("Subject");
  MakeSprite("child", 0, 0).Owner().GetTransform().SetParent(&subject.GetTransform());
  subject.AddComponent<SpriteRenderer>().sprite = Sprite::Create(texture);
  SpriteRenderer& hidden = MakeSprite("hidden child", 0, 0);
  hidden.Owner().GetTransform().SetParent(&subject.GetTransform());
  hidden.SetEnabled(false);
  MakeSprite("bystander", 0, 0);
  SceneObject& p = scene.CreateObject("Picture Camera");
  Camera& picture = p.AddComponent<Camera>();
  // Disabling keeps the camera out of BuildFrame, yet BuildView still accepts it because it is
  // passed in explicitly.
  picture.SetEnabled(false);

  scene.Service<RenderWorld>().BuildView(frame, picture, subject, 200, 100);
  ASSERT_EQ(frame.cameras.size(), 1u);
  // The subject's own sprite and its enabled child; the hidden child and the bystander are left
  // out.
  EXPECT_EQ(frame.cameras[0].transparent.size(), 2u);
  // The aspect comes from the requested size, 200 / 100 = 2, not from the screen.
  EXPECT_EQ(frame.cameras[0].projection, picture.ProjectionMatrix(2.0f));
  EXPECT_EQ(frame.width, 200);
  // The disabled camera stays off the screen's frames.
  RenderFrame screen;
  // Built into a second frame because `frame` still has to hold the picture's view for RenderTo
  // below.
  scene.Service<RenderWorld>().BuildFrame(screen);
  EXPECT_EQ(screen.cameras.size(), 1u);

  RenderDevice& device = scene.Service<RenderDevice>();
  EXPECT_FALSE(device.CreateRenderTarget(0, 10));
  std::unique_ptr<RenderTarget> target = device.CreateRenderTarget(200, 100);
  ASSERT_TRUE(target);
  const uint64_t frames = device.Stats().frames;
  device.RenderTo(frame, *target);
  EXPECT_EQ(NullRenderDevice::LastFrameOf(*target).draws.size(), 2u);
  // Drawing into a target does not count as a frame of the screen.
  EXPECT_EQ(device.Stats().frames, frames);
  std::vector<Rgba32> pixels;
  EXPECT_FALSE(target->Read(pixels));
  EXPECT_EQ(target->Samples(), 0);
}

}  // namespace
}  // namespace dabble
