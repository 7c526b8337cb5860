/*
 * Drives a transition frame by frame and checks its state in numbers rather than pixels. In the
 * timing tests the mask's scale tells how open the view is, from 1 for open to 0 for covered, and
 * a fixture logs the frame and the scale at which OnFill and the actions run. The placement tests
 * build a new rig for each case, set the window before the first tick, and then check the cover's
 * projected corners or whether cover and mask are enabled.
 */
#include "game/base/ui_transition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "tests/game/base/ui_transition_rig.h"

namespace dabble {
namespace {

using testing::TransitionRig;

constexpr int kHalf = 30;  // 0.5 s of 1/60 s frames

// "name@frame"
std::string At(std::string name, int64_t frame) {
  name += '@';
  name += std::to_string(frame);
  return name;
}

class UITransitionTest : public ::testing::Test {
 protected:
  UITransitionTest() {
    rig.scene.Tick();  // placement
    transition.OnFill.Add([this] { Note("fill"); });
  }
  void Note(const std::string& what) {
    notes.push_back(At(what, Frames()));
    maskScaleAtNote.push_back(rig.MaskScale());
  }
  int64_t Frames() const { return rig.scene.GetTime().frameCount; }
  // The name is captured by copy, since the action runs long after the call that made it has
  // returned.
  std::function<void()> Action(const std::string& name) {
    return [this, name] { Note(name); };
  }

  // Must stay the first member: the two references below bind to parts of it during construction.
  TransitionRig rig;
  Scene& scene = rig.scene;
  UITransition& transition = *rig.transition;
  std::vector<std::string> notes;
  // Parallel to notes: entry i is the mask's scale at the moment note i was taken.
  std::vector<float> maskScaleAtNote;
};

TEST_F(UITransitionTest, ActionRunsHalfASecondAfterTheCallRightAfterOnFill) {
  const double calledAt = scene.GetTime().nowPrecise;
  const int64_t start = Frames();
  // Stays negative if the action never runs, so the half-second check then fails.
  double ranAt = -1;
  transition.Execute([&] {
    ranAt = scene.GetTime().nowPrecise;
    Note("action");
  });
  // One frame short of covered, an opening of (1/30)^2, about 0.001, is left, so the scale must
  // still be above zero.
  scene.Tick(kHalf - 1);
  EXPECT_TRUE(notes.empty());
  EXPECT_GT(rig.MaskScale(), 0.0f);
  scene.Tick();
  const int64_t covered = start + kHalf;
  EXPECT_EQ(notes, (std::vector<std::string>{At("fill", covered), At("action", covered)}));
  EXPECT_NEAR(ranAt - calledAt, 0.5, 1e-6);
  EXPECT_EQ(maskScaleAtNote, (std::vector<float>{0.0f, 0.0f}));
  EXPECT_TRUE(transition.IsRunning());
  scene.Tick(kHalf);
  EXPECT_EQ(rig.MaskScale(), 1.0f);
  EXPECT_FALSE(transition.IsRunning());
  EXPECT_EQ(notes.size(), 2u);
}

TEST_F(UITransitionTest, ClosingEasesOutAndOpeningEasesIn) {
  transition.Execute();
  scene.Tick(kHalf / 2);
  // Out-quad has covered three quarters of the way at half time, in-quad one quarter.
  EXPECT_NEAR(rig.MaskScale(), 0.25f, 1e-5f);
  // Fifteen frames finish the closing and fifteen take the opening halfway: 0.5 squared is 0.25,
  // the same scale as on the way down.
  scene.Tick(kHalf / 2 + kHalf / 2);
  EXPECT_NEAR(rig.MaskScale(), 0.25f, 1e-5f);
  EXPECT_EQ(notes.size(), 1u);  // OnFill alone
}

TEST_F(UITransitionTest, OverlappingCallsEachRunTheirOwnActionOnceWhileCovered) {
  const int64_t start = Frames();
  transition.Execute(Action("first"));
  scene.Tick(12);
  transition.Execute(Action("second"));
  // Reaches frame 30 after the first call. The second call, made at frame 12, is due at frame 42
  // and must not have run yet.
  scene.Tick(kHalf - 12);
  const int64_t first = start + kHalf;
  const int64_t second = start + 12 + kHalf;
  EXPECT_EQ(notes, (std::vector<std::string>{At("fill", first), At("first", first)}));
  scene.Tick(12);
  // The view stayed covered between the two moments.
  EXPECT_EQ(rig.MaskScale(), 0.0f);
  EXPECT_EQ(notes, (std::vector<std::string>{At("fill", first), At("first", first),
                                             At("fill", second), At("second", second)}));
  for (float s : maskScaleAtNote) EXPECT_EQ(s, 0.0f);
  scene.Tick(kHalf);
  EXPECT_EQ(rig.MaskScale(), 1.0f);
  // Another half second with nothing pending shows that no fill or action repeats.
  scene.Tick(kHalf);
  EXPECT_EQ(notes.size(), 4u);
}

TEST_F(UITransitionTest, CallWhileOpeningClosesAgainFromWhereTheMaskIs) {
  transition.Execute(Action("first"));
  scene.Tick(kHalf + 15);
  const float opened = rig.MaskScale();
  ASSERT_GT(opened, 0.0f);
  ASSERT_LT(opened, 1.0f);
  const int64_t again = Frames();
  transition.Execute(Action("second"));
  scene.Tick();
  // The scale was 0.25 at the call. Had the opening gone on, this frame would have raised it to
  // (16/30)^2, about 0.28.
  EXPECT_LT(rig.MaskScale(), opened);  // closing, not still opening
  scene.Tick(kHalf - 1);
  // Closing takes the full 30 frames even though the mask started only a quarter open.
  EXPECT_EQ(notes.back(), At("second", again + kHalf));
  EXPECT_EQ(maskScaleAtNote.back(), 0.0f);
  scene.Tick(kHalf);
  EXPECT_EQ(rig.MaskScale(), 1.0f);
}

TEST_F(UITransitionTest, ActionThatStartsATransitionKeepsTheViewCovered) {
  transition.Execute([this] {
    Note("first");
    transition.Execute(Action("second"));
  });
  // Ten frames past the first covered moment, where an opening would already show a scale of
  // (10/30)^2, about 0.11.
  scene.Tick(kHalf + 10);
  EXPECT_EQ(rig.MaskScale(), 0.0f);
  scene.Tick(kHalf - 10);
  EXPECT_EQ(notes.size(), 4u);
  EXPECT_EQ(maskScaleAtNote.back(), 0.0f);
  scene.Tick(kHalf);
  EXPECT_EQ(rig.MaskScale(), 1.0f);
}

// The cover's corners, projected by the camera, lie outside the screen on every side, for
// portrait, landscape and odd windows and several lenses, also after a resize.
TEST(UITransitionPlacement, CoverEnclosesTheViewAtAnyWindowSize) {
  struct Case {
    int width, height;
    float fieldOfView;
  };
  const Case cases[] = {{1080, 1920, 60}, {1920, 1080, 60}, {540, 960, 40},
                        {3000, 400, 90},  {400, 3000, 25},  {1000, 1000, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " fov " +
                 std::to_string(c.fieldOfView));
    TransitionRig rig;
    rig.camera->fieldOfView = c.fieldOfView;
    rig.scene.GetScreen() = Screen{c.width, c.height};
    rig.scene.Tick();
    Transform& t = rig.transition->GetTransform();
    ASSERT_EQ(t.Parent(), &rig.camera->GetTransform());
    EXPECT_EQ(t.LocalPosition(), Vec3(0.0f, 0.0f, rig.camera->nearClipPlane + 0.01f));
    // glm takes w first, so this is the identity: the cover faces along the camera's own axes
    // although the rig's camera is turned.
    EXPECT_EQ(t.LocalRotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(rig.CoverEnclosesScreen());
    // Just enough: 2% past the tighter edge.
    const glm::vec3 corner = rig.camera->WorldToScreenPoint(rig.CoverCorner(1, 1));
    // A half-size of 0.5 grown by 2% is 0.51, which puts the corner at 0.5 + 0.51 = 1.01 of the
    // tighter side. For 1080x1920 that is the height, while x lands near 1.41 of the width.
    const float overX = corner.x / c.width, overY = corner.y / c.height;
    EXPECT_NEAR(std::min(overX, overY), 1.01f, 1e-3f);

    rig.scene.GetScreen() = Screen{c.height, c.width};
    rig.scene.Tick();
    EXPECT_TRUE(rig.CoverEnclosesScreen()) << "after turning the window";
  }
}

// Cover and mask are drawn only when something of the cover can show: not while the opening
// (the rig's circle, 1.5 times the cover at scale 1) holds the whole view. A square view reaches
// further into the corners than a tall one.
TEST(UITransitionPlacement, CoverAndMaskAreOffWhileTheOpeningHoldsTheView) {
  struct Case {
    int width, height;
    float maskScale;
    bool drawn;
  };
  // With L the longer side, the cover spans 1.02 L and the circle's radius at scale 1 is 1.5 *
  // 0.51 L = 0.765 L. The view's half diagonal is 0.707 L for the square and 0.574 L for 540x960.
  // At 0.9 the radius is 0.689 L, which holds the tall view but not the square one; at 0.7 it is
  // 0.536 L and holds neither.
  const Case cases[] = {{540, 960, 1.0f, false}, {1000, 1000, 1.0f, false},
                        {540, 960, 0.9f, false}, {1000, 1000, 0.9f, true},
                        {540, 960, 0.7f, true},  {540, 960, 0.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " mask at " +
                 std::to_string(c.maskScale));
    TransitionRig rig;
    rig.scene.GetScreen() = Screen{c.width, c.height};
    rig.mask->GetTransform().SetLocalScale(Vec3(c.maskScale));
    rig.scene.Tick();
    EXPECT_EQ(rig.cover->IsEnabled(), c.drawn);
    EXPECT_EQ(rig.mask->IsEnabled(), c.drawn);
  }

  TransitionRig rig;
  rig.scene.GetScreen() = Screen{540, 960};
  rig.scene.Tick();
  rig.transition->Execute();
  rig.scene.Tick(kHalf - 5);
  EXPECT_TRUE(rig.cover->IsEnabled()) << "closing";
  // Five frames finish the closing, thirty open the view again, and thirty more are to spare.
  rig.scene.Tick(2 * kHalf + 5);
  EXPECT_FALSE(rig.cover->IsEnabled()) << "open again";
}

}  // namespace
}  // namespace dabble
