/*
 * Checks UI layout and drawing against numbers worked out by hand, from the canvas scale factor up
 * to the quads of a finished frame. The scale tests call static canvas functions with no scene;
 * the others build objects in the fixture's scene, then tick or draw it before reading results.
 * Layout is therefore observed after a pass, and a changed screen, alignment or active flag shows
 * up in the positions only once the scene has ticked again.
 */
#include "engine/ui/horizontal_layout_group.h"

#include "engine/render/camera.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/world_label.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dabble {
namespace {

TEST(CanvasScaleTest, ScalesFromTheReferenceResolution) {
  struct Case {
    Screen screen;
    float match;
    float expected;
  };
  // Match 0 takes the width ratio and 1 the height ratio. Between them the blend is geometric: at
  // 540 x 1920 the ratios are 0.5 and 1, so 0.5 gives sqrt(0.5 * 1) = 0.7071, not 0.75. An empty
  // screen gives 1 instead of a zero scale.
  const Case cases[] = {
      {{1080, 1920}, 0, 1},
      {{540, 960}, 0, 0.5f},
      {{540, 1920}, 0, 0.5f},
      {{540, 1920}, 1, 1},
      {{540, 1920}, 0.5f, 0.70710677f},
      {{0, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(c.screen, {1080, 1920}, c.match), c.expected);
  }
}

TEST(CanvasScaleTest, MatchingByAspectFitsTheWholeReferenceOnEveryShape) {
  struct Case {
    Screen screen;
    float scale;  // the smaller of width / 1080 and height / 1920
  };
  const Case cases[] = {
      {{540, 960}, 0.5f},     // the reference shape
      {{1080, 2400}, 1.0f},   // taller: by the width
      {{1024, 768}, 0.4f},    // wider: by the height
      {{1920, 1080}, 0.5625f},
  };
  for (const Case& c : cases) {
    // The authored 0.3 must have no effect while matching by aspect. At 1024 x 768 the ratios are
    // about 0.948 and 0.4, so any blend of the two would exceed 0.4 and overflow the height.
    const float match = Canvas::MatchFor(c.screen, {1080, 1920}, 0.3f, true);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(c.screen, {1080, 1920}, match), c.scale)
        << c.screen.width << "x" << c.screen.height;
  }
  EXPECT_EQ(Canvas::MatchFor({1920, 1080}, {1080, 1920}, 0.3f, false), 0.3f);
}

TEST_F(UiTest, RectTransformsFollowAnchorsAndScreen) {
  SceneObject& o = scene.CreateObject("corner", canvasObject);
  auto& rt = o.AddComponent<RectTransform>();
  rt.SetAnchors({1, 1}, {1, 1});  // top-right corner
  rt.SetPivot({1, 1});
  rt.sizeDelta = {100, 50};
  rt.SetAnchoredPosition({-10, -20});
  SceneObject& stretch = scene.CreateObject("stretch", canvasObject);
  auto& full = stretch.AddComponent<RectTransform>();
  full.SetAnchors({0, 0}, {1, 1});
  full.sizeDelta = {-40, -40};
  full.SetAnchoredPosition({0, 0});
  scene.Tick();
  const auto corners = rt.WorldCorners();
  // With pivot and anchors both at the top right, the offset places that corner itself: 1080 - 10
  // and 1920 - 20. The size then extends left and down, to 970 and 1850.
  EXPECT_EQ(corners[2], Vec3(1070, 1900, 0));  // top-right
  EXPECT_EQ(corners[0], Vec3(970, 1850, 0));
  EXPECT_EQ(full.Size(), Vec2(1040, 1880));
  EXPECT_TRUE(rt.ContainsWorldPoint({1000, 1870}));
  EXPECT_FALSE(rt.ContainsWorldPoint({900, 1870}));

  // A screen of another shape: the anchored position is kept in reference pixels.
  scene.GetScreen() = {540, 1200};  // scale 0.5, canvas 1080 x 2400 reference pixels
  scene.Tick();
  EXPECT_EQ(rt.AnchoredPosition(), Vec2(-10, -20));
  // Offsets shrink with the scale: 540 - 10 * 0.5 and 1200 - 20 * 0.5.
  EXPECT_EQ(rt.WorldCorners()[2], Vec3(535, 1190, 0));
  EXPECT_EQ(full.Size(), Vec2(1040, 2360));

  // Moving the transform directly moves the anchored position with it.
  o.GetTransform().SetPosition({270, 600, 0});
  // Read without another tick. The point is (-270, -600) screen pixels from the corner, divided by
  // the scale 0.5.
  EXPECT_EQ(rt.AnchoredPosition(), Vec2(-540, -1200));
}

TEST_F(UiTest, HorizontalLayoutPlacesActiveChildren) {
  SceneObject& row = scene.CreateObject("row", canvasObject);
  auto& rt = row.AddComponent<RectTransform>();
  rt.sizeDelta = {1000, 200};
  auto& layout = row.AddComponent<HorizontalLayoutGroup>();
  layout.spacing = 20;
  layout.padding = {10, 30, 5, 15};
  std::vector<RectTransform*> children;
  for (float w : {100.0f, 200.0f, 50.0f}) {
    SceneObject& c = scene.CreateObject("c", &row);
    auto& crt = c.AddComponent<RectTransform>();
    crt.sizeDelta = {w, 40};
    children.push_back(&crt);
  }
  // Row rect: x -500..500, y -100..100. Left edges of the children:
  const auto lefts = [&] {
    // The tick applies the latest alignment, so lefts() has to run before bottom() is read.
    scene.Tick();
    std::vector<float> out;
    for (RectTransform* c : children) {
      if (c->Owner().ActiveSelf())
        out.push_back(c->GetTransform().LocalPosition().x - c->Size().x / 2);
    }
    return out;
  };
  // Half of the children's height of 40, as the position is their centre.
  const auto bottom = [&](RectTransform* c) { return c->GetTransform().LocalPosition().y - 20; };
  layout.childAlignment = TextAnchor::UpperLeft;
  EXPECT_EQ(lefts(), (std::vector<float>{-490, -370, -150}));
  EXPECT_EQ(bottom(children[0]), 100 - 5 - 40);
  layout.childAlignment = TextAnchor::LowerRight;
  // Widths and two gaps take 390, and the right padding ends the row at 470, so it starts at 80.
  EXPECT_EQ(lefts(), (std::vector<float>{80, 200, 420}));
  EXPECT_EQ(bottom(children[0]), -100 + 15);
  layout.childAlignment = TextAnchor::MiddleCenter;
  children[1]->Owner().SetActive(false);  // inactive children take no room
  // The two remaining children take 170, centred on -10, the middle of the padded span -490..470:
  // -10 - 85 = -95.
  EXPECT_EQ(lefts(), (std::vector<float>{-95, 25}));
}

TEST_F(UiTest, TweenShortcutsDriveGroupAlphaAndImageColour) {
  auto& tweens = scene.Service<TweenManager>();
  auto& group = canvasObject->AddComponent<CanvasGroup>();
  Image& image = AddImage("img", {10, 10}, {10, 10});
  TweenAlpha(tweens, group, 0.0f, 0.5f).SetEase(Ease::Linear);
  TweenColor(tweens, image, {0, 0, 0, 0}, 0.5f).SetEase(Ease::Linear);
  // Half of the 0.5 seconds, so both linear tweens are midway from 1 to 0.
  scene.Tick(15);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-5f);
  EXPECT_NEAR(image.color.r, 0.5f, 1e-5f);
  // Killing by target stops the group's one tween where it stands, while the image's tween runs on
  // to its end.
  EXPECT_EQ(tweens.KillTarget(group), 1);
  scene.Tick(15);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-5f);
  EXPECT_EQ(image.color, (RgbaF{0, 0, 0, 0}));
}

TEST_F(UiTest, WorldLabelDrawsWithTheSprites) {
  SceneObject& cam = scene.CreateObject("camera");
  cam.AddComponent<Camera>();
  SceneObject& o = scene.CreateObject("world label");
  o.GetTransform().SetLocalPosition({0, 0, 5});
  auto& label = o.AddComponent<WorldLabel>();
  label.font = FontAtlas::Load(FontAtlas::kDefaultFontPath, 32, 512);
  label.text = "Hi";
  label.color = {1, 0, 0, 1};
  Draw();
  ASSERT_EQ(frame.cameras.size(), 1u);
  ASSERT_EQ(frame.cameras[0].transparent.size(), 1u);
  const DrawItem& item = frame.cameras[0].transparent[0];
  EXPECT_EQ(item.count, 2u);
  EXPECT_EQ(item.texture, label.font->Texture());
  // Four vertices for each of the two glyphs.
  EXPECT_EQ(frame.quads.size(), 8u);
  EXPECT_EQ(frame.quads[0].position.z, 5.0f);
  EXPECT_EQ(frame.quads[0].color, (RgbaF{1, 0, 0, 1}));
}

}  // namespace
}  // namespace dabble
