/*
 * Feeds scripted pointer input to the UI event system and checks which objects hear about it and
 * in what order. Each test builds images on the fixture's canvas and attaches recorders, which add
 * entries such as "front:down" to one shared log. Pointer actions are then played frame by frame
 * and the log is compared with the expected sequence. The log grows across frames and recorders,
 * so a test either clears it before a new gesture or compares the whole history so far. Some tests
 * also ask the event system directly about the primary pointer or whether an id is pressed.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace dabble {
namespace {

using Log = std::vector<std::string>;

TEST_F(UiTest, PressGoesToTopmostTargetAndIsConsumed) {
  AddRecorder(AddImage("back", {540, 960}, {1080, 1920}).Owner());
  AddRecorder(AddImage("front", {540, 960}, {200, 200}).Owner());
  // A later canvas with a lower sort order draws below, so it never takes the press.
  SceneObject& lowObject = scene.CreateObject("Low");
  lowObject.AddComponent<Canvas>().sortOrder = -1;
  AddRecorder(AddImage("low", {540, 960}, {1080, 1920}, &lowObject).Owner());

  Frame({Down({540, 960}), Up({540, 960})});
  EXPECT_EQ(log, (Log{"front:down", "front:up", "front:click"}));
  log.clear();
  // (100, 100) lies outside the 200 by 200 front image around (540, 960), so the full-size back
  // image takes this press.
  Frame({Down({100, 100}), Up({100, 100})});
  EXPECT_EQ(log, (Log{"back:down", "back:up", "back:click"}));
  log.clear();

  // A higher sort order puts the other canvas on top.
  lowObject.GetComponent<Canvas>()->sortOrder = 5;
  Frame({Down({540, 960}), Up({540, 960})});
  EXPECT_EQ(log, (Log{"low:down", "low:up", "low:click"}));
}

TEST_F(UiTest, PressBubblesToNearestHandlerAboveTheTarget) {
  Image& parent = AddImage("button", {540, 960}, {400, 200});
  AddRecorder(parent.Owner());
  Image& child = AddImage("icon", {200, 100}, {50, 50}, &parent.Owner());
  // With both anchors on the parent's zero corner, (200, 100) is the middle of the 400 by 200
  // button, which puts the icon right under the press at (540, 960). The icon has no recorder, so
  // the events have to climb to the button.
  child.GetRectTransform()->anchorMin = child.GetRectTransform()->anchorMax = Vec2(0.0f);
  Frame({Down({540, 960}), Up({540, 960})});
  EXPECT_EQ(log, (Log{"button:down", "button:up", "button:click"}));
  // The button handles the event, but currentTarget still names the icon that was hit.
  EXPECT_EQ(parent.Owner().GetComponent<PointerRecorder>()->events[0].currentTarget,
            &child.Owner());
}

TEST_F(UiTest, GroupsDecideWhatTakesPointers) {
  AddRecorder(AddImage("under", {540, 960}, {1080, 1920}).Owner());
  SceneObject& panel = scene.CreateObject("panel", canvasObject);
  panel.AddComponent<RectTransform>();
  auto& group = panel.AddComponent<CanvasGroup>();
  AddRecorder(AddImage("over", {540, 960}, {1080, 1920}, &panel).Owner());
  // This image has a recorder of its own, so a press that wrongly hit it would show up as
  // "blind:down". It sits around (100, 100), away from the presses at (540, 960) in the cases
  // below.
  AddRecorder(AddImage("blind", {100, 100}, {100, 100}).Owner())
      .Owner()
      .GetComponent<Image>()
      ->pointerTarget = false;

  struct Case {
    const char* name;
    bool blocks, interactable, active;
    float alpha;
    const char* expected;
  };
  // Only blocksPointer and the active flag change who gets the press; alpha and interactable leave
  // the receiver as it was.
  const Case cases[] = {
      {"blocking group", true, true, true, 1.0f, "over:down"},
      {"non-interactable group still blocks", true, false, true, 1.0f, "over:down"},
      {"transparent group still blocks", true, true, true, 0.0f, "over:down"},
      {"group that lets pointers through", false, true, true, 1.0f, "under:down"},
      {"inactive panel", true, true, false, 1.0f, "under:down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    group.blocksPointer = c.blocks;
    group.interactable = c.interactable;
    group.alpha = c.alpha;
    panel.SetActive(c.active);
    log.clear();
    // Releasing in the same frame keeps a held pointer from leaking into the next case.
    Frame({Down({540, 960}), Up({540, 960})});
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], c.expected);
  }
  // An image that is not a pointer target lets the press through to what lies below.
  panel.SetActive(false);
  log.clear();
  Frame({Down({100, 100}), Up({100, 100})});
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "under:down");
  // A disabled canvas takes nothing.
  canvas->SetEnabled(false);
  log.clear();
  Frame({Down({100, 100}), Up({100, 100})});
  EXPECT_TRUE(log.empty());
}

TEST_F(UiTest, DragBeginsAtThresholdAndEndsAfterRelease) {
  auto& rec = AddRecorder(AddImage("surface", {540, 960}, {1080, 1920}).Owner());
  Frame({Down({500, 500})});
  Frame({Move({509, 500})});  // 9 px: inside the threshold
  EXPECT_EQ(log, (Log{"surface:down"}));
  // The offset from the press is (6, 8), and sqrt(36 + 64) = 10, so the threshold itself already
  // counts as a drag.
  Frame({Move({506, 508})});  // exactly 10 px from the press point
  EXPECT_EQ(log, (Log{"surface:down", "surface:begin", "surface:drag"}));
  EXPECT_EQ(rec.events.back().position, Vec2(506, 508));
  EXPECT_EQ(rec.events.back().pressPosition, Vec2(500, 500));
  // The delta runs from the previous move at (509, 500), not from the press, although that move
  // sent no event.
  EXPECT_EQ(rec.events.back().delta, Vec2(-3, 8));
  Frame({Move({600, 700}), Move({610, 700})});
  Frame({Up({620, 700})});
  // A drag does not cancel the click when the release is still over the pressed object; the end of
  // the drag comes after both.
  EXPECT_EQ(log, (Log{"surface:down", "surface:begin", "surface:drag", "surface:drag",
                      "surface:drag", "surface:up", "surface:click", "surface:end"}));
  EXPECT_EQ(rec.events.back().position, Vec2(620, 700));

  // The threshold is in reference pixels: on a half-size screen 5 screen pixels start a drag.
  log.clear();
  scene.GetScreen() = {540, 960};
  Frame({Down({100, 100})});
  // The screen is half the 1080 by 1920 reference size, so 4 screen pixels are 8 reference pixels,
  // still too few, and the next move makes 5, which are 10.
  Frame({Move({104, 100})});
  Frame({Move({105, 100})});
  EXPECT_EQ(log, (Log{"surface:down", "surface:begin", "surface:drag"}));
}

TEST_F(UiTest, ReleaseGoesToPressedTargetAndClickNeedsTheSameTarget) {
  AddRecorder(AddImage("a", {200, 200}, {100, 100}).Owner());
  AddRecorder(AddImage("b", {800, 200}, {100, 100}).Owner());
  Frame({Down({200, 200})});
  Frame({Move({800, 200})});
  Frame({Up({800, 200})});
  // The release happens over b, yet a gets the up because it took the press. Neither is clicked,
  // and b hears nothing.
  EXPECT_EQ(log, (Log{"a:down", "a:begin", "a:drag", "a:up", "a:end"}));
}

TEST_F(UiTest, TwoTouchesAreSeparatePointers) {
  auto& a = AddRecorder(AddImage("a", {200, 200}, {300, 300}).Owner());
  AddRecorder(AddImage("b", {800, 1500}, {300, 300}).Owner());
  Frame({Down({200, 200}, 1), Down({800, 1500}, 2)});
  // Pointer 1 moves 60 px and starts a drag, while pointer 2 lifts where it went down and only
  // clicks. (260, 200) is still inside a, so its later release clicks too.
  Frame({Move({260, 200}, 1), Up({800, 1500}, 2)});
  Frame({Up({260, 200}, 1)});
  EXPECT_EQ(log, (Log{"a:down", "b:down", "a:begin", "a:drag", "b:up", "b:click", "a:up", "a:click",
                      "a:end"}));
  for (const PointerEventData& e : a.events) EXPECT_EQ(e.pointerId, 1);
}

TEST_F(UiTest, BadPointerInputChangesNothing) {
  AddRecorder(AddImage("surface", {540, 960}, {1080, 1920}).Owner());
  auto& events = scene.Service<EventSystem>();
  // Covers releases and a move without a press, then presses left of the screen, below its 1920 px
  // height and at a NaN coordinate.
  Frame({Up({100, 100}), Move({100, 100}, 7), Up({100, 100}, 7), Down({-5, 100}), Down({100, 2000}),
         Down({std::nanf(""), 100})});
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(events.IsPointerPressed(0));
  EXPECT_FALSE(events.Primary().isPressed);

  // A move off the screen is ignored; a release off the screen still ends the press where the
  // pointer was last seen.
  Frame({Down({100, 100})});
  Frame({Move({100, -300})});
  // The move would be 400 px long, far past the drag threshold, so the missing begin shows it was
  // dropped.
  EXPECT_EQ(log, (Log{"surface:down"}));
  Frame({Up({100, -300})});
  EXPECT_EQ(log, (Log{"surface:down", "surface:up", "surface:click"}));
  EXPECT_FALSE(events.IsPointerPressed(0));
}

TEST_F(UiTest, PrimaryPointerIsTheFirstTouch) {
  auto& events = scene.Service<EventSystem>();
  // The test adds no image, so the primary pointer is tracked without a target to receive the
  // press.
  Frame({Down({10, 20}, 3)});
  EXPECT_TRUE(events.Primary().pressedThisFrame);
  EXPECT_TRUE(events.Primary().isPressed);
  Frame({Down({500, 500}, 4), Move({30, 40}, 3), Move({600, 600}, 4)});
  EXPECT_FALSE(events.Primary().pressedThisFrame);
  EXPECT_EQ(events.Primary().position, Vec2(30, 40));
  // Finger 4 is still down, but it does not take over as primary when finger 3 lifts.
  Frame({Up({35, 45}, 3)});
  EXPECT_TRUE(events.Primary().releasedThisFrame);
  EXPECT_FALSE(events.Primary().isPressed);
  EXPECT_EQ(events.Primary().position, Vec2(35, 45));
  scene.Tick();
  EXPECT_FALSE(events.Primary().releasedThisFrame);
  EXPECT_EQ(events.Primary().position, Vec2(35, 45));
  // A tap within one frame reads as both.
  Frame({Down({1, 1}, 5), Up({1, 1}, 5)});
  // Finger 4 was never lifted, and still the new press with id 5 becomes the primary one.
  EXPECT_TRUE(events.Primary().pressedThisFrame);
  EXPECT_TRUE(events.Primary().releasedThisFrame);
}

TEST_F(UiTest, DestroyedPressTargetGetsNothingMore) {
  SceneObject& o = AddImage("gone", {540, 960}, {1080, 1920}).Owner();
  AddRecorder(o);
  Frame({Down({540, 960})});
  scene.DestroyNow(&o);
  // The 160 px move would have begun a drag, so both the pending drag and the release must be
  // forgotten with the object.
  Frame({Move({700, 960}), Up({700, 960})});
  EXPECT_EQ(log, (Log{"gone:down"}));
}

// A frame of many pointer ids routes only the first kMaxPointers that are down at once, and one
// log line names how many presses it dropped; a frame within the bound logs nothing.
TEST_F(UiTest, AFrameRoutesAtMostTenPointersAndSaysHowManyItDropped) {
  AddRecorder(AddImage("surface", {540, 960}, {1080, 1920}).Owner());
  struct Case {
    const char* name;
    int ids;  // each pressed, moved and released in one frame
    size_t routed;
    const char* logged;  // the one warning of the frame, or null
  };
  const Case cases[] = {
      {"ten fingers", 10, 10, nullptr},
      {"eleven", 11, 10, "Input: 1 presses dropped: at most 10 pointers are down at once"},
      {"a hundred thousand", 100000, 10,
       "Input: 99990 presses dropped: at most 10 pointers are down at once"},
  };
  // The scene's log keeps lines from earlier cases, so each case compares against the count taken
  // before it.
  const auto dropLines = [this] {
    std::vector<std::string> out;
    for (const LogLine& line : scene.GetLog().Lines()) {
      if (line.text.find("presses dropped") != std::string::npos) out.push_back(line.text);
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t linesBefore = dropLines().size();
    log.clear();
    // All presses are queued before any release, so every id wants to be down at once; pairing
    // each press with its release would free slots in between.
    for (int id = 0; id < c.ids; ++id) Push(PointerAction::Down, {100, 100}, id);
    for (int id = 0; id < c.ids; ++id) Push(PointerAction::Move, {300, 300}, id);
    for (int id = 0; id < c.ids; ++id) Push(PointerAction::Up, {300, 300}, id);
    scene.Tick();
    EXPECT_EQ(std::count(log.begin(), log.end(), "surface:down"), static_cast<long>(c.routed));
    EXPECT_EQ(std::count(log.begin(), log.end(), "surface:up"), static_cast<long>(c.routed));
    const std::vector<std::string> lines = dropLines();
    if (c.logged) {
      ASSERT_EQ(lines.size(), linesBefore + 1);
      EXPECT_EQ(lines.back(), c.logged);
    } else {
      EXPECT_EQ(lines.size(), linesBefore);
    }
  }
}

// Held fingers count across frames: an eleventh press waits for a free slot, and neither its
// moves nor its release reach anything.
TEST_F(UiTest, AnEleventhFingerIsIgnoredUntilOneLifts) {
  AddRecorder(AddImage("surface", {540, 960}, {1080, 1920}).Owner());
  auto& events = scene.Service<EventSystem>();
  for (int id = 0; id < 10; ++id) Push(PointerAction::Down, {100, 100}, id);
  scene.Tick();
  Frame({Down({200, 200}, 42), Move({250, 250}, 42), Up({250, 250}, 42)});
  EXPECT_FALSE(events.IsPointerPressed(42));
  EXPECT_EQ(std::count(log.begin(), log.end(), "surface:down"), 10);
  EXPECT_EQ(std::count(log.begin(), log.end(), "surface:up"), 0);
  // The release comes first in the frame and frees its slot in time for the press behind it. Id 42
  // is fine, since the limit is on how many are down, not on the id's value.
  Frame({Up({100, 100}, 3), Down({200, 200}, 42)});
  EXPECT_TRUE(events.IsPointerPressed(42));
  EXPECT_FALSE(events.IsPointerPressed(3));
}

}  // namespace
}  // namespace dabble
