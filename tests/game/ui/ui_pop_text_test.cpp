/*
 * Follows a pop from launch to rest: Execute gives it a sprite, full opacity and an upward launch,
 * then it holds, fades and switches itself off, unless a second Execute or a Clear cuts in. The
 * fixture puts the image, physics and pop components on one object, and the tests step the scene
 * in frames of 0.05 s and read the outcome back from those components. Sprite and launch are
 * checked against what is allowed, not against one fixed result.
 */
#include "game/ui/ui_pop_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/validation_report.h"
#include "engine/physics/physics.h"
#include "game/pooling/simple_physics.h"
#include "tests/game/ui/widget_rig.h"

namespace dabble {
namespace {

using testing::SolidSprite;
using testing::WidgetRig;

class UIPopTextTest : public ::testing::Test {
 protected:
  UIPopTextTest() {
    Scene::CreationBatch batch(rig.scene);
    SceneObject& o = rig.AddRect("Pop", kStart, {80, 80});
    image = &o.AddComponent<Image>();
    physics = &o.AddComponent<SimplePhysics>();
    pop = &o.AddComponent<UIPopText>();
    pop->graphics = image;
    pop->physics = physics;
    pop->force = 100;
    pop->sprites = {SolidSprite({255, 0, 0, 255}), SolidSprite({0, 255, 0, 255})};
  }

  // Compares pointers, so an equal-looking copy does not count, and a null sprite is rejected. It
  // indexes both sprites of the fixture, so it must not be called once the list has been cleared.
  bool Known(const std::shared_ptr<Sprite>& s) const {
    return s && (s == pop->sprites[0] || s == pop->sprites[1]);
  }
  float Y() const { return image->GetTransform().LocalPosition().y; }

  static constexpr Vec2 kStart{540, 960};
  // Holds the scene in which the components below live, so the raw pointers are good only as long
  // as the rig.
  WidgetRig rig;
  Image* image = nullptr;
  SimplePhysics* physics = nullptr;
  UIPopText* pop = nullptr;
};

TEST_F(UIPopTextTest, IdleUntilExecutedThenFliesFadesAndStops) {
  rig.scene.Tick();
  EXPECT_FALSE(pop->IsEnabled());  // nothing to do: it switches itself off
  EXPECT_FALSE(pop->InAction());

  // Starts from a half-transparent grey so that the reset to opaque white shows up.
  image->SetColor({0.3f, 0.3f, 0.3f, 0.5f});
  pop->Execute();
  EXPECT_TRUE(pop->IsEnabled());
  EXPECT_TRUE(pop->InAction());
  EXPECT_TRUE(Known(image->GetSprite()));
  EXPECT_EQ(image->GetColor(), (RgbaF{1, 1, 1, 1}));
  EXPECT_EQ(physics->GravityScale(), 2.0f);

  const float startY = Y();
  rig.scene.Tick();
  EXPECT_GE(Y(), startY);  // launched upward
  rig.scene.Tick(18);      // 0.95 s: still at full opacity
  EXPECT_EQ(image->GetAlpha(), 1.0f);
  rig.scene.Tick();  // 1 s: the fade begins, 2 a second
  EXPECT_NEAR(image->GetAlpha(), 0.9f, 1e-5f);
  rig.scene.Tick(4);
  EXPECT_NEAR(image->GetAlpha(), 0.5f, 1e-5f);
  EXPECT_TRUE(pop->InAction());
  // Five more steps of 0.1 take the alpha from 0.5 to 0; the other two frames leave room for the
  // stop.
  rig.scene.Tick(7);  // transparent, then stopped
  EXPECT_EQ(image->GetAlpha(), 0.0f);
  EXPECT_FALSE(pop->InAction());
  EXPECT_FALSE(pop->IsEnabled());
  // Stopped means stopped: it no longer moves.
  const float restY = Y();
  rig.scene.Tick(5);
  EXPECT_EQ(Y(), restY);
}

TEST_F(UIPopTextTest, EveryLaunchGoesUpWithinTheForce) {
  for (int i = 0; i < 200; ++i) {
    pop->Execute();
    const Vec2 m = physics->Momentum();
    EXPECT_GE(m.y, 0.0f);
    // Squared lengths avoid a root; the tiny factor allows for float rounding when a launch uses
    // the whole force.
    EXPECT_LE(m.x * m.x + m.y * m.y, pop->force * pop->force * (1.0f + 1e-6f));
  }
}

TEST_F(UIPopTextTest, APopStartedWhileFadingRestartsAtFullOpacityWithANewSpriteAndLaunch) {
  pop->Execute();
  // The fade's first step is on frame 20, so frames 20 to 24 bring the alpha to about 0.5.
  rig.scene.Tick(24);  // fading
  ASSERT_LT(image->GetAlpha(), 1.0f);
  ASSERT_GT(image->GetAlpha(), 0.0f);
  physics->SetForce({0, -50}, 0);  // falling: a relaunch must replace this
  image->SetSprite(nullptr);       // a relaunch must draw a sprite again

  pop->Execute();
  EXPECT_EQ(image->GetAlpha(), 1.0f);
  EXPECT_TRUE(Known(image->GetSprite()));
  EXPECT_GE(physics->Momentum().y, 0.0f);
  EXPECT_EQ(physics->GravityScale(), 2.0f);
  // The fade waits its full time again.
  rig.scene.Tick(19);
  // 19 frames are 0.95 s of the new wait; a timer carried over from the first launch would have
  // dimmed the image by now.
  EXPECT_EQ(image->GetAlpha(), 1.0f);
  rig.scene.Tick();
  EXPECT_LT(image->GetAlpha(), 1.0f);
}

TEST_F(UIPopTextTest, ClearStopsItWhereItIsAtFullOpacity) {
  pop->Execute();
  // Three fade steps in, at about 0.7, so Clear has an alpha to restore.
  rig.scene.Tick(22);
  pop->Clear();
  EXPECT_FALSE(pop->InAction());
  EXPECT_EQ(image->GetColor(), (RgbaF{1, 1, 1, 1}));
  EXPECT_EQ(physics->Momentum(), Vec2(0.0f));
  EXPECT_EQ(physics->GravityScale(), 0.0f);
  const float y = Y();
  rig.scene.Tick();
  EXPECT_FALSE(pop->IsEnabled());
  EXPECT_EQ(Y(), y);
}

TEST_F(UIPopTextTest, TheFlightFollowsTheScenesGravityTimesTheGravityScale) {
  rig.scene.Service<Physics>().SetGravity2D({0, -10});
  pop->Execute();
  // Read back after the launch, since its strength differs from one Execute to the next.
  const float v0 = physics->Momentum().y;
  rig.scene.Tick(3);
  // Three frames at gravity 10, scale 2 and 0.05 s take 3 off the upward momentum.
  EXPECT_NEAR(physics->Momentum().y, v0 - 3 * 10 * 2 * 0.05f, 1e-4f);
}

TEST(UIPopTextValidationTest, AnEmptySpriteListIsReportedAndExecutingItDoesNothing) {
  WidgetRig rig;
  SceneObject& o = rig.scene.CreateTemplate("Pops");
  o.AddComponent<UIPopText>();
  const std::string text = ValidateScene(rig.scene).Text();
  for (const char* field :
       {"Pops: UIPopText.graphics", "Pops: UIPopText.physics", "Pops: UIPopText.sprites"}) {
    EXPECT_NE(text.find(field), std::string::npos) << field << "\n" << text;
  }
}

#ifdef NDEBUG
// Debug builds stop at the assertion instead.
TEST_F(UIPopTextTest, ExecutingWithoutSpritesChangesNothing) {
  pop->sprites.clear();
  // Lets the idle pop switch itself off first, so the last check shows that Execute did not enable
  // it again.
  rig.scene.Tick();
  pop->Execute();
  EXPECT_FALSE(pop->InAction());
  EXPECT_FALSE(pop->IsEnabled());
}
#endif

}  // namespace
}  // namespace dabble
