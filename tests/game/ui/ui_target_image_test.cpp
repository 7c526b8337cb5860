/*
 * Runs a UITargetImage in a headless scene and checks its picture, its slide and its level
 * listener. The fixture builds two levels and a holder with a picture inside it; a first tick
 * loads the stored level, after which Show and Hide move the holder's x. A frame lasts 0.05 s and
 * a slide takes ten of them, so tick counts stand for fractions of a slide.
 */
#include "game/ui/ui_target_image.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/validation_report.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_manager.h"
#include "tests/game/ui/widget_rig.h"

namespace dabble {
namespace {

using testing::WidgetRig;

class UITargetImageTest : public ::testing::Test {
 protected:
  UITargetImageTest() {
    levels = &rig.AddLevels(2);
    // The batch lasts until the constructor returns, so both references below are set before it
    // closes.
    Scene::CreationBatch batch(rig.scene);
    SceneObject& holder = rig.scene.CreateObject("Holder", rig.canvasObject);
    holder.GetTransform().SetLocalPosition(Vec3(kOut, 300, 2));
    // The picture is a child of the holder, so moving the holder carries it along.
    image = &rig.AddRect("Picture", {0, 0}, {300, 300}, &holder).AddComponent<Image>();
    widget = &holder.AddComponent<UITargetImage>();
    widget->targetTransform = &holder.GetTransform();
    widget->target = image;
  }
  float X() const { return widget->targetTransform->LocalPosition().x; }
  static float Slide(float from, float to, float t) {
    return from + (to - from) * EaseValue(Ease::OutBack, t);
  }

  static constexpr float kOut = 800;
  WidgetRig rig;
  LevelManager* levels = nullptr;
  Image* image = nullptr;
  UITargetImage* widget = nullptr;
};

TEST_F(UITargetImageTest, EachLoadedLevelShowsItsTargetPicture) {
  // The authored place is known before any frame has run.
  EXPECT_EQ(widget->TargetPos(), Vec3(kOut, 300, 2));
  rig.scene.Tick();  // the stored level loads
  EXPECT_EQ(image->GetSprite(), rig.levelTemplates[0]->TargetImage());
  levels->NextLevel();
  EXPECT_EQ(image->GetSprite(), rig.levelTemplates[1]->TargetImage());
}

TEST_F(UITargetImageTest, ShowSlidesInToZeroAndHideBackOutWithAnOutBackEase) {
  rig.scene.Tick();
  widget->Show();
  rig.scene.Tick(4);
  // Four frames of ten put the ease at 0.4. The tolerance covers float rounding on the way; the
  // end values are compared exactly.
  EXPECT_NEAR(X(), Slide(kOut, 0, 0.4f), 1e-3f);
  rig.scene.Tick(6);
  EXPECT_EQ(X(), 0.0f);
  const Vec3 p = widget->targetTransform->LocalPosition();
  EXPECT_EQ(p.y, 300.0f);
  EXPECT_EQ(p.z, 2.0f);
  widget->Hide();
  rig.scene.Tick(10);
  EXPECT_EQ(X(), kOut);
}

TEST_F(UITargetImageTest, HideSoonAfterShowDoesNotStopItBothRunToTheirEnds) {
  rig.scene.Tick();
  TweenManager& tweens = rig.scene.Service<TweenManager>();
  const size_t before = tweens.ActiveCount();
  widget->Show();
  rig.scene.Tick(4);  // 0.2 s into the slide in
  widget->Hide();
  // Two more tweens: Hide adds its own and leaves the running slide in alone.
  EXPECT_EQ(tweens.ActiveCount(), before + 2);
  rig.scene.Tick();
  // Both write x, the slide in first: the slide out starts from the x the slide in has just
  // written, and its own value stands.
  EXPECT_NEAR(X(), Slide(Slide(kOut, 0, 0.5f), kOut, 0.1f), 1e-2f);
  // 4 + 1 + 5 frames complete the slide in, while the slide out has run 6 of its 10.
  rig.scene.Tick(5);  // the slide in has ended
  EXPECT_EQ(tweens.ActiveCount(), before + 1);
  rig.scene.Tick(4);  // and so has the slide out, at the authored place
  EXPECT_EQ(tweens.ActiveCount(), before);
  EXPECT_EQ(X(), kOut);
}

TEST_F(UITargetImageTest, DestroyedItStopsListeningForLevels) {
  rig.scene.Tick();
  // Compared by difference, since other objects may listen to the same event.
  const size_t listening = levels->OnLevelLoaded.Count();
  rig.scene.DestroyNow(widget);
  EXPECT_EQ(levels->OnLevelLoaded.Count(), listening - 1);
  levels->NextLevel();  // nothing to update, nothing to crash
}

TEST(UITargetImageValidationTest, MissingReferencesAreReported) {
  WidgetRig rig;
  SceneObject& o = rig.scene.CreateTemplate("Targets");
  o.AddComponent<UITargetImage>();
  const std::string text = ValidateScene(rig.scene).Text();
  for (const char* field :
       {"Targets: UITargetImage.targetTransform", "Targets: UITargetImage.target"}) {
    EXPECT_NE(text.find(field), std::string::npos) << field << "\n" << text;
  }
}

}  // namespace
}  // namespace dabble
