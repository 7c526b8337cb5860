/*
 * Checks how a touch surface turns pointer events into one press record: whether a finger is down,
 * where it is, where the drag began and how far it has gone. The fixture sends one event per frame
 * through the scene's input and notes the points that the down and up events report, and the tests
 * compare these with the record. They cover a tap, a real drag, two fingers and a surface disabled
 * while pressed.
 */
#include "game/base/ui_drag.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace dabble {
namespace {

// A full-screen touch surface on an overlay canvas, fed by the engine's pointer routing. The
// screen is 1080 x 1920 pixels at the reference resolution, so the drag threshold is 10 pixels.
class UIDragTest : public ::testing::Test {
 protected:
  UIDragTest() {
    scene.GetLog().ClearSinks();
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& surface = scene.CreateObject("Touch", &canvas);
    RectTransform& rect = surface.AddComponent<RectTransform>();
    rect.anchorMin = Vec2(0.0f);
    rect.anchorMax = Vec2(1.0f);
    rect.sizeDelta = Vec2(0.0f);
    surface.AddComponent<Image>();
    drag = &surface.AddComponent<UIDrag>();
    // The record is filled in before the event goes out, so a listener can read the press from the
    // surface as well as from the argument.
    drag->PointerDown.Add([this](Vec3 p) {
      downs.push_back(p);
      EXPECT_TRUE(drag->Has());
      EXPECT_EQ(drag->Position(), Vec2(p));
    });
    // At this moment Has is already false while Position still holds its last value. Position is
    // zero by the end of the frame, so it has to be saved here.
    drag->PointerUp.Add([this](Vec3 p) {
      ups.push_back(p);
      EXPECT_FALSE(drag->Has());
      positionAtUp = drag->Position();
    });
  }
  void Frame(PointerAction action, Vec2 p, int id = 0) {
    scene.GetInput().PushPointer({action, id, p});
    scene.Tick();
  }

  Scene scene;
  UIDrag* drag = nullptr;
  std::vector<Vec3> downs, ups;
  // Differs from the cleared zero and from the points the tests use, so a match proves that the up
  // event ran.
  Vec2 positionAtUp{-1.0f};
};

TEST_F(UIDragTest, TapKeepsThePressPointAndReportsTheReleasePoint) {
  Frame(PointerAction::Down, {500, 800});
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0], Vec3(500, 800, 0));
  // Inside the drag threshold nothing moves.
  Frame(PointerAction::Move, {505, 803});
  EXPECT_TRUE(drag->Has());
  // The move of (5, 3) is about 5.8 pixels long, under the threshold of 10, so the press point
  // stays.
  EXPECT_EQ(drag->Position(), Vec2(500, 800));
  EXPECT_EQ(drag->Delta(), Vec2(0.0f));
  Frame(PointerAction::Up, {505, 803});
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0], Vec3(505, 803, 0));
  EXPECT_EQ(positionAtUp, Vec2(500, 800));
  EXPECT_FALSE(drag->Has());
  EXPECT_EQ(drag->Position(), Vec2(0.0f));
  EXPECT_EQ(drag->Delta(), Vec2(0.0f));
}

TEST_F(UIDragTest, DragIsMeasuredFromThePressAndClearedByTheEndOfDrag) {
  Frame(PointerAction::Down, {100, 100});
  Frame(PointerAction::Move, {150, 100});
  EXPECT_EQ(drag->Position(), Vec2(150, 100));
  EXPECT_EQ(drag->Delta(), Vec2(50, 0));
  Frame(PointerAction::Move, {200, 300});
  EXPECT_EQ(drag->Delta(), Vec2(100, 200));
  EXPECT_EQ(drag->StartPosition(), Vec2(100, 100));
  Frame(PointerAction::Up, {210, 310});
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0], Vec3(210, 310, 0));
  EXPECT_EQ(positionAtUp, Vec2(200, 300));  // the last drag position, not the release point
  EXPECT_EQ(drag->Position(), Vec2(0.0f));
  EXPECT_EQ(drag->Delta(), Vec2(0.0f));
  EXPECT_EQ(drag->StartPosition(), Vec2(0.0f));
}

TEST_F(UIDragTest, TwoFingersShareOneRecord) {
  Frame(PointerAction::Down, {100, 100}, 0);
  Frame(PointerAction::Down, {800, 900}, 1);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(drag->Position(), Vec2(800, 900));
  EXPECT_EQ(drag->StartPosition(), Vec2(800, 900));
  // The second press has overwritten the first, yet the release of finger 0 still ends the shared
  // record.
  Frame(PointerAction::Up, {100, 100}, 0);
  EXPECT_FALSE(drag->Has());  // although finger 1 is still down
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0], Vec3(100, 100, 0));
}

TEST_F(UIDragTest, DisablingDuringAPressClearsTheRecordSilently) {
  Frame(PointerAction::Down, {300, 400});
  Frame(PointerAction::Move, {400, 400});
  ASSERT_EQ(drag->Delta(), Vec2(100, 0));
  drag->SetEnabled(false);
  EXPECT_FALSE(drag->Has());
  EXPECT_EQ(drag->Position(), Vec2(0.0f));
  EXPECT_EQ(drag->Delta(), Vec2(0.0f));
  EXPECT_EQ(drag->StartPosition(), Vec2(0.0f));
  // A release after disabling raises no up event, so a listener that waits for one has to handle
  // disabling by itself.
  Frame(PointerAction::Up, {400, 400});
  EXPECT_TRUE(ups.empty());
}

}  // namespace
}  // namespace dabble
