/*
 * Drives a progress bar through its setters and through scene frames, and reads the result from
 * the filled image, the percent label, the colour and the transform's scale. SetProgress only sets
 * a target that the shown value approaches frame by frame, while SetProgressDirect and SetPercent
 * show their value at once, so tests using those need no tick. The bubble is a separate tween on
 * the bar's own scale. The fixture's bar is the text variant, with its label a child of the bar.
 */
#include "game/ui/ui_progress_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/validation_report.h"
#include "engine/math/gradient.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/label.h"
#include "game/ui/ui_progress_bar_text.h"
#include "tests/game/ui/widget_rig.h"

namespace dabble {
namespace {

using testing::WidgetRig;

class UIProgressBarTest : public ::testing::Test {
 protected:
  UIProgressBarTest() {
    Scene::CreationBatch batch(rig.scene);
    SceneObject& o = rig.AddRect("Bar", {540, 960}, {400, 40});
    image = &o.AddComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    label = &rig.AddRect("Percent", {0, 0}, {200, 40}, &o).AddComponent<Label>();
    bar = &o.AddComponent<UIProgressBarText>();
    bar->progress = image;
    bar->progressInfo = label;
  }

  WidgetRig rig;
  Image* image = nullptr;
  Label* label = nullptr;
  UIProgressBarText* bar = nullptr;
};

TEST_F(UIProgressBarTest, TheShownValueMovesTowardTheTargetAtItsSpeed) {
  bar->SetProgressDirect(0);
  EXPECT_EQ(label->GetText(), "0%");
  bar->SetProgress(0.5f);
  // 4 units a second at 0.05 s a frame: 0.2 a frame, and the last step lands on the target.
  for (const float shown : {0.2f, 0.4f, 0.5f, 0.5f}) {
    rig.scene.Tick();
    EXPECT_FLOAT_EQ(bar->Percent(), shown);
    EXPECT_FLOAT_EQ(image->FillAmount(), shown);
  }
  EXPECT_EQ(label->GetText(), "50%");
  bar->SetProgress(0.05f);
  // Downward steps are 0.2 too: 0.5, 0.3, 0.1, and then only the 0.05 that is left, without
  // passing the target.
  for (const float shown : {0.3f, 0.1f, 0.05f}) {
    rig.scene.Tick();
    EXPECT_NEAR(bar->Percent(), shown, 1e-6f);
  }
  // The label is written every frame, even when nothing moves.
  label->SetText("stale");
  rig.scene.Tick();
  EXPECT_EQ(label->GetText(), "5%");
  // Disabled, it stays where it is.
  bar->SetEnabled(false);
  bar->SetProgress(1);
  rig.scene.Tick(3);
  EXPECT_NEAR(bar->Percent(), 0.05f, 1e-6f);
}

TEST_F(UIProgressBarTest, ATargetOutsideZeroToOneStopsAtTheClamp) {
  struct Case {
    float start;
    float target;
    float shown;
    const char* text;
  };
  // The far target 7 must not carry the shown value past 1, and a NaN target must end at 0 instead
  // of spreading into the fill and the label. Each start differs from the expected end, so a bar
  // that never moved would fail.
  const Case cases[] = {
      {0.9f, 1.5f, 1.0f, "100%"},
      {0.1f, -0.5f, 0.0f, "0%"},
      {0.5f, 7.0f, 1.0f, "100%"},
      {0.5f, std::numeric_limits<float>::quiet_NaN(), 0.0f, "0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    bar->SetProgressDirect(c.start);
    bar->SetProgress(c.target);
    // 20 frames at 0.2 allow 4 units of travel, more than the whole range, so the bar has settled
    // whatever its start.
    rig.scene.Tick(20);
    EXPECT_EQ(bar->Percent(), c.shown);
    EXPECT_EQ(label->GetText(), c.text);
  }
  // A direct write out of range is clamped as well.
  bar->SetProgressDirect(3);
  EXPECT_EQ(bar->Percent(), 1.0f);
  EXPECT_EQ(label->GetText(), "100%");
}

// The label rounds value x 100 taken in single precision, ties to even: 0.745f x 100 is 74.5
// exactly in floats (74.5000005 in doubles, which would give 75).
TEST_F(UIProgressBarTest, TheLabelRoundsTheSinglePrecisionProductTiesToEven) {
  struct Case {
    float shown;
    const char* text;
  };
  // Ties go to the even neighbour: 12.5 becomes 12 but 1.5 becomes 2, so rounding halves up would
  // fail on the first case. Truncating would fail on 0.996, which must show 100%.
  const Case cases[] = {
      {0.125f, "12%"},  {0.745f, "74%"}, {0.755f, "76%"}, {0.135f, "14%"},
      {0.025f, "2%"},   {0.015f, "2%"},  {0.5f, "50%"},   {0.004f, "0%"},
      {0.996f, "100%"}, {1.0f, "100%"},  {0.0f, "0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    bar->SetPercent(c.shown);
    EXPECT_EQ(label->GetText(), c.text);
  }
}

TEST_F(UIProgressBarTest, TheGradientColoursTheBarByTheShownValue) {
  bar->useGradient = true;
  // Red at 0 blends into blue at 1, so a shown value of 0.25 gives 0.75 red and 0.25 blue.
  bar->gradient = std::make_shared<Gradient>(
      std::vector<GradientColorKey>{{{1, 0, 0, 1}, 0.0f}, {{0, 0, 1, 1}, 1.0f}},
      std::vector<GradientAlphaKey>{{1.0f, 0.0f}});
  bar->SetPercent(0.25f);
  EXPECT_FLOAT_EQ(image->GetColor().r, 0.75f);
  EXPECT_FLOAT_EQ(image->GetColor().b, 0.25f);
  bar->SetPercent(4.0f);  // coloured at the clamped value
  EXPECT_FLOAT_EQ(image->GetColor().r, 0.0f);
  EXPECT_FLOAT_EQ(image->GetColor().b, 1.0f);

  bar->useGradient = false;
  // Green lies nowhere on the gradient, so its survival shows that the bar leaves the image's
  // colour alone while the gradient is off.
  image->SetColor({0, 1, 0, 1});
  bar->SetPercent(0.5f);
  EXPECT_EQ(image->GetColor(), (RgbaF{0, 1, 0, 1}));
}

TEST_F(UIProgressBarTest, TheBubblePopsTheBarsOwnScaleWithEaseParameterAQuarter) {
  bar->ease = Ease::OutBack;
  bar->animDur = 0.5f;
  // The expected curve needs the same overshoot as the bar's tween; with the ease's default one
  // the values in between would differ.
  EaseParams quarter;
  quarter.overshoot = UIProgressBar::kBubbleEaseParameter;
  Transform& own = bar->GetTransform();
  bar->PlayBubble();
  for (int frame = 1; frame <= 10; ++frame) {
    rig.scene.Tick();
    // The scale runs from 0.5 to 1 over 0.5 s, which is ten frames: frame 1 is at 0.1 of the ease,
    // frame 10 at its end.
    const float expected = 0.5f + 0.5f * EaseValue(Ease::OutBack, frame * 0.05f / 0.5f, quarter);
    EXPECT_NEAR(own.LocalScale().x, expected, 1e-5f) << frame;
    EXPECT_EQ(own.LocalScale().x, own.LocalScale().z);
  }
  EXPECT_FLOAT_EQ(own.LocalScale().y, 1.0f);

  // Played again half way: it starts over from 0.5, the first one stopped.
  bar->PlayBubble();
  rig.scene.Tick(5);
  // The first bubble is at half its time here; one frame after the restart the scale must match
  // 0.1 of the ease, not 0.6.
  bar->PlayBubble();
  rig.scene.Tick();
  EXPECT_NEAR(own.LocalScale().x, 0.5f + 0.5f * EaseValue(Ease::OutBack, 0.1f, quarter), 1e-5f);
  // Two live tweens would both write the scale, so replaying must stop the old one and leave a
  // single tween.
  EXPECT_EQ(rig.scene.Service<TweenManager>().ActiveCount(), 1u);
}

TEST(UIProgressBarValidationTest, MissingReferencesAndAMissingGradientInUseAreReported) {
  WidgetRig rig;
  SceneObject& o = rig.scene.CreateTemplate("Bars");
  o.AddComponent<UIProgressBarText>();
  // A second, plain bar on the same object turns the gradient on without supplying one, while the
  // text bar keeps its defaults. The dot after the type name in the searched strings keeps the two
  // bars' entries apart.
  o.AddComponent<UIProgressBar>().useGradient = true;
  const std::string text = ValidateScene(rig.scene).Text();
  for (const char* field :
       {"Bars: UIProgressBarText.progress", "Bars: UIProgressBarText.progressInfo",
        "Bars: UIProgressBar.progress", "Bars: UIProgressBar.gradient"}) {
    EXPECT_NE(text.find(field), std::string::npos) << field << "\n" << text;
  }
  // A missing gradient matters only when it is used, so the text bar must not be reported for it.
  EXPECT_EQ(text.find("UIProgressBarText.gradient"), std::string::npos) << text;
}

}  // namespace
}  // namespace dabble
