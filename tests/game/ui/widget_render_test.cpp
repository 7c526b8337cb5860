// The buttons and widgets drawn by the real GLES device offscreen, checked by pixels: buttons in
// their pressed tint and pulse, a bar half full with its label, labels with an inline sprite,
// and the pictures coloured and slid in.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/gradient.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_sheet.h"
#include "game/ui/multi_image_button.h"
#include "game/ui/ui_button_animation.h"
#include "game/ui/ui_button_switch_panel.h"
#include "game/ui/ui_button_text.h"
#include "game/ui/ui_counter_fps.h"
#include "game/ui/ui_image_color.h"
#include "game/ui/ui_progress_bar_text.h"
#include "game/ui/ui_target_image.h"
#include "game/ui/ui_text_level.h"
#include "tests/game/ui/widget_render_rig.h"

namespace dabble {
namespace {

using testing::IsBackground;
using testing::IsInk;
using testing::kBackground;
using testing::Near;
using testing::Shot;
using testing::SolidSprite;
using testing::WidgetRenderTest;
using testing::WidgetRig;

// Reads one shot with the buttons idle and one with two of them held. The sample points lie where
// a wrong size or a tint on the wrong graphic would change the colour.
TEST_F(WidgetRenderTest, ButtonsShowTheirPressedTintAndTheirPulse) {
  Scene& scene = rig->scene;
  // Far enough apart not to overlap: even at 1.5 times its size the pulsing button covers only y
  // 550 to 850, and the other two start at y 1400.
  const Vec2 plain{300, 1500}, multi{780, 1500}, pulsing{540, 700};
  // AddButton sets the fade to 0, so the pressed tint is complete in the frame that handles the
  // touch.
  UIButtonSwitchPanel& button = rig->AddButton<UIButtonSwitchPanel>("Switch", plain, {300, 200});
  button.Button()->colors.pressedColor = {0, 1, 0, 1};
  button.Owner().GetComponent<Image>()->sprite = SolidSprite({255, 255, 255, 255});

  MultiImageButton* tinted = nullptr;
  {
    Scene::CreationBatch batch(scene);
    Image& own = AddImage("Multi", multi, {300, 200});
    tinted = &own.Owner().AddComponent<MultiImageButton>();
    tinted->colors.pressedColor = {1, 0, 0, 1};
    // This button is not made by AddButton, so its fade has to be switched off here.
    tinted->colors.fadeDuration = 0;
    // Child places count from the parent's bottom-left corner: x 75 and 225 in a 300 wide parent,
    // which is 75 to either side of its centre. Each part is 100 wide, leaving a gap of 50 between
    // them.
    for (const float dx : {-75.0f, 75.0f}) {
      Image& part = AddImage("Part", {150 + dx, 100}, {100, 100}, &own.Owner());
      // The touch is meant for the button's own image, so the parts take no part in pointer hits.
      part.pointerTarget = false;
      tinted->graphics.emplace_back(&part);
    }
  }

  UIButton& pulse = rig->AddButton<UIButton>("Pulse", pulsing, {200, 200});
  pulse.Owner().GetComponent<Image>()->sprite = SolidSprite({255, 255, 0, 255});
  {
    Scene::CreationBatch batch(scene);
    UIButtonAnimation& anim = pulse.Owner().AddComponent<UIButtonAnimation>();
    anim.button = &pulse;
    anim.target = &pulse.GetTransform();
    anim.idleEase = Ease::Linear;
    anim.idleScale = 1.5f;
  }

  // 20 frames of 0.05 s make 1 s. The half width is then 100 * 1.5 = 150, so the samples at 140
  // and 160 lie on either side of the edge.
  scene.Tick(20);  // the pulse at its peak: 1.5 times as large
  const Shot idle = Read("widget_buttons_idle.png");
  EXPECT_PIXEL(idle, plain, (Rgba32{255, 255, 255, 255}));
  EXPECT_PIXEL(idle, multi + Vec2(-75, 0), (Rgba32{255, 255, 255, 255}));
  EXPECT_PIXEL(idle, pulsing, (Rgba32{255, 255, 0, 255}));
  EXPECT_PIXEL(idle, pulsing + Vec2(140, 0), (Rgba32{255, 255, 0, 255}));  // past 100 at scale 1
  EXPECT_PIXEL(idle, pulsing + Vec2(160, 0), kBackground);                 // past 150

  // Two fingers hold both buttons down.
  scene.GetInput().PushPointer({PointerAction::Down, 1, ToScreen(plain)});
  // Pointer events are in screen pixels: (780, 1500) becomes (195, 375). The second finger needs
  // its own id, and both go in before the tick so that one frame handles them.
  scene.GetInput().PushPointer({PointerAction::Down, 2, ToScreen(multi)});
  scene.Tick();
  const Shot pressed = Read("widget_buttons_pressed.png");
  EXPECT_PIXEL(pressed, plain, (Rgba32{0, 255, 0, 255}));
  // The parts take the pressed colour; the multi button's own graphic stays untinted.
  EXPECT_PIXEL(pressed, multi + Vec2(-75, 0), (Rgba32{255, 0, 0, 255}));
  EXPECT_PIXEL(pressed, multi + Vec2(75, 0), (Rgba32{255, 0, 0, 255}));
  // 80 above the centre is past the parts, which reach 50, but still on the button's own image,
  // which reaches 100.
  EXPECT_PIXEL(pressed, multi + Vec2(0, 80), (Rgba32{255, 255, 255, 255}));
}

// Moves the bar to one half, then checks the fill edge, the gradient colour and the label in a
// single shot.
TEST_F(WidgetRenderTest, ABarHalfFullWithItsGradientColourAndPercentLabel) {
  Scene& scene = rig->scene;
  const Vec2 centre{540, 1200}, size{800, 160}, labelAt{540, 900};
  UIProgressBarText* bar = nullptr;
  {
    Scene::CreationBatch batch(scene);
    Image& image = AddImage("Bar", centre, size);
    // A horizontal fill from origin 0 grows from the left, which is why the samples left of the
    // centre expect colour and those right of it the background.
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Horizontal;
    image.fillOrigin = 0;
    bar = &image.Owner().AddComponent<UIProgressBarText>();
    bar->progress = &image;
    bar->progressInfo = &AddLabel("Percent", labelAt, {600, 200});
    // The colour follows the progress; the single alpha key keeps it opaque, so no blue shines
    // through.
    bar->useGradient = true;
    bar->gradient = std::make_shared<Gradient>(
        std::vector<GradientColorKey>{{{1, 0, 0, 1}, 0.0f}, {{0, 1, 0, 1}, 1.0f}},
        std::vector<GradientAlphaKey>{{1.0f, 0.0f}});
  }
  // Fixes the start at 0, so that SetProgress has a known way to go: 0.2, 0.4, then 0.5, stopping
  // at the goal instead of reaching 0.6.
  bar->SetProgressDirect(0);
  bar->SetProgress(0.5f);
  scene.Tick(5);  // 0.2 a frame at speed 4: there after three frames
  ASSERT_FLOAT_EQ(bar->Percent(), 0.5f);
  const Shot shot = Read("widget_bar_half.png");
  const Rgba32 half{128, 128, 0, 255};  // the gradient half way from red to green
  EXPECT_PIXEL(shot, centre + Vec2(-390, 0), half);
  EXPECT_PIXEL(shot, centre + Vec2(-200, 0), half);
  // The bar spans x 140 to 940 and the fill ends at 540. Ten reference pixels are 2.5 on screen,
  // enough to stay off the edge itself.
  EXPECT_PIXEL(shot, centre + Vec2(-10, 0), half);
  EXPECT_PIXEL(shot, centre + Vec2(10, 0), kBackground);
  EXPECT_PIXEL(shot, centre + Vec2(390, 0), kBackground);
  // Filled up to the middle and no further, over the whole height.
  EXPECT_EQ(shot.Count(centre + Vec2(-200, 0), {400, 140}, [&](Rgba32 p) { return Near(p, half); }),
            100 * 35);
  // 400 by 140 reference pixels are 100 by 35 on screen. The exact count means that not one pixel
  // of the right half is filled.
  EXPECT_EQ(shot.Count(centre + Vec2(200, 0), {400, 140}, IsBackground), 100 * 35);
  // "50%" is drawn.
  EXPECT_GT(shot.Count(labelAt, {600, 200}, IsInk), 100);
}

// Checks the label strings first and their pixels after, so a failed pixel count points at the
// drawing and not at the text.
TEST_F(WidgetRenderTest, LabelsDrawTheirTextAndTheInlineSprite) {
  Scene& scene = rig->scene;
  rig->AddLevels(1);
  const Vec2 buttonAt{540, 1600}, levelAt{540, 1100}, fpsAt{540, 600}, emptyAt{540, 200};
  auto sheet = std::make_shared<SpriteSheet>();
  sheet->sprites = {SolidSprite({255, 0, 255, 255}, 8)};

  UIButtonText& buy = rig->AddButton<UIButtonText>("Buy", buttonAt, {1000, 300});
  // An image is white by default, and white glyphs could not be told from it.
  buy.Owner().GetComponent<Image>()->color = {0, 0, 0, 1};
  UITextLevel* level = nullptr;
  UICounterFPS* fps = nullptr;
  {
    Scene::CreationBatch batch(scene);
    // Placed from the parent's bottom-left corner, so (500, 150) is the middle of the 1000 by 300
    // button.
    Label& buyLabel = AddLabel("BuyLabel", {500, 150}, {1000, 300}, &buy.Owner());
    buyLabel.spriteSheet = sheet;
    buy.info = &buyLabel;
    level = &rig->AddRect("Level", levelAt, {1000, 300}).AddComponent<UITextLevel>();
    level->info = &AddLabel("LevelLabel", {500, 150}, {1000, 300}, &level->Owner());
    level->preText = "LEVEL ";
    level->panel = &rig->Panel(UIState::Start);
    fps = &rig->AddRect("Fps", fpsAt, {1000, 300}).AddComponent<UICounterFPS>();
    fps->info = &AddLabel("FpsLabel", {500, 150}, {1000, 300}, &fps->Owner());
    // The control: a label without text must add no ink.
    AddLabel("Empty", emptyAt, {1000, 300});
  }
  // Called after the batch, when `info` and its sprite sheet are in place.
  buy.UpdateText("100");
  scene.Tick();
  ASSERT_EQ(level->info->GetText(), "LEVEL 1");
  // One frame of 0.05 s reads as 20.
  ASSERT_EQ(fps->info->GetText(), "20");
  const Shot shot = Read("widget_labels.png");

  const Rgba32 magenta{255, 0, 255, 255};
  const int spritePixels =
      shot.Count(buttonAt, {1000, 300}, [&](Rgba32 p) { return Near(p, magenta); });
  // Font size 96 is 24 pixels on screen, so a square sprite of about that height has far more than
  // 50.
  EXPECT_GT(spritePixels, 50);  // about the font's height, square
  // The magenta sprite has no green, so it is not counted as text.
  const int textPixels = shot.Count(buttonAt, {1000, 300}, [&](Rgba32 p) {
    return p.g > 128 && p.r > 128;  // white glyphs over the black button
  });
  EXPECT_GT(textPixels, 100);
  EXPECT_GT(shot.Count(levelAt, {1000, 300}, IsInk), 100);
  EXPECT_GT(shot.Count(fpsAt, {1000, 300}, IsInk), 50);
  EXPECT_EQ(shot.Count(emptyAt, {1000, 300}, IsInk), 0);
}

TEST_F(WidgetRenderTest, PicturesTakeTheUIColourAndSlideIn) {
  Scene& scene = rig->scene;
  auto data = std::make_shared<GameData>();
  data->UIColor = {1.0f, 0.5f, 0.0f, 1.0f};
  data->Init();
  rig->AddLevels(1);
  // Replaced before the first tick, because the level loaded there brings the picture.
  rig->levelTemplates[0]->targetImage = SolidSprite({255, 255, 0, 255});

  const Vec2 colouredAt{270, 1600}, targetAt{540, 800};
  Image& coloured = AddImage("Coloured", colouredAt, {300, 300});
  scene.CreateObject("Colour").AddComponent<UIImageColor>().images = {&coloured};

  UITargetImage* target = nullptr;
  {
    Scene::CreationBatch batch(scene);
    // The canvas is 1080 wide, and a holder centred at x 2540 lies wholly outside it.
    SceneObject& holder = rig->AddRect("Holder", targetAt + Vec2(2000, 0), {400, 400});
    target = &holder.AddComponent<UITargetImage>();
    target->targetTransform = &holder.GetTransform();
    // The middle of the 400 by 400 holder, which the picture covers completely.
    target->target = &AddImage("Target", {200, 200}, {400, 400}, &holder);
  }
  scene.Tick();  // the level loads; the picture is out of view
  const Shot before = Read("widget_pictures_before.png");
  EXPECT_PIXEL(before, targetAt, kBackground);
  // White times the UI colour; 0.5 in green comes out as about 128.
  EXPECT_PIXEL(before, colouredAt, (Rgba32{255, 128, 0, 255}));

  target->Show();
  scene.Tick(10);  // the slide's 0.5 s
  const Shot after = Read("widget_pictures_after.png");
  // The holder came to local x 0: the level's yellow picture at the canvas's centre.
  EXPECT_EQ(target->targetTransform->LocalPosition().x, 0.0f);
  EXPECT_PIXEL(after, targetAt, (Rgba32{255, 255, 0, 255}));
  EXPECT_PIXEL(after, targetAt + Vec2(190, 190), (Rgba32{255, 255, 0, 255}));
  // The picture reaches 200 from its centre, so 190 is inside and 210 outside.
  EXPECT_PIXEL(after, targetAt + Vec2(210, 0), kBackground);
  EXPECT_PIXEL(after, colouredAt, (Rgba32{255, 128, 0, 255}));
}

}  // namespace
}  // namespace dabble
