/*
 * Checks which handlers a component receives, in what order and in which frame, as objects are
 * created, activated, disabled and ticked. Recorders write to a journal that the tests compare
 * with an exact sequence. Creation and enabling happen within the activating call or when a
 * creation batch closes, while first-frame, physics, frame and late handlers wait for a tick.
 * Tests pick the clock step to decide whether physics runs at all.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/engine/core/recorder.h"

namespace dabble::test {
namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() { scene.GetLog().ClearSinks(); }
  // Entries of the journal that begin with `prefix`, in order.
  Journal Only(const std::string& prefix) const {
    Journal out;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    for (const auto& e : journal)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
  Journal journal;  // outlives the scene, whose destruction still writes to it
  Scene scene;
};

TEST_F(LifecycleTest, HandlersRunInFrameOrderAcrossFrames) {
  // One step of 0.02 is exactly one physics step, so each of the two frames has one physics entry.
  scene.SetClock(std::make_unique<FixedClock>(0.02));
  {
    // The batch holds creation back until its scope closes. Without it, creation would run inside
    // AddComponent, before the recorder has a journal, and leave no entry.
    Scene::CreationBatch batch(scene);
    AddRecorder(scene.CreateObject("a"), "a", journal);
  }
  scene.Tick(2);
  EXPECT_EQ(journal, (Journal{"a.create", "a.enable",                       // at creation
                              "a.first", "a.physics", "a.frame", "a.late",  // frame 1
                              "a.physics", "a.frame", "a.late"}));          // frame 2
}

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrderWithinEachPhase) {
  {
    Scene::CreationBatch batch(scene);
    SceneObject& o = scene.CreateObject("o");
    AddRecorder(o, "late", journal, 10);
    AddRecorder(o, "plain", journal);
    AddRecorder(o, "service", journal, ExecutionOrder::Service);
  }
  EXPECT_EQ(Only("service.create").size(), 1u);
  EXPECT_EQ(journal.front(), "service.create");
  // Every component is enabled right after its own creation, so the create entries sit at indices
  // 0, 2 and 4.
  EXPECT_EQ(journal[2], "plain.create");
  EXPECT_EQ(journal[4], "late.create");
  journal.clear();
  scene.SetClock(std::make_unique<FixedClock>(0.001));  // no physics step
  scene.Tick();
  EXPECT_EQ(journal,
            (Journal{"service.first", "plain.first", "late.first", "service.frame", "plain.frame",
                     "late.frame", "service.late", "plain.late", "late.late"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringFrameGetsFirstFrameNextFrame) {
  scene.SetClock(std::make_unique<FixedClock>(0.001));
  SceneObject& host = scene.CreateObject("host");
  Recorder& spawner = AddRecorder(host, "spawner", journal);
  bool spawned = false;
  spawner.onEvent = [&](Recorder&, const std::string& what) {
    // The flag limits this to one spawn; otherwise another child would appear in every frame.
    if (what != "frame" || spawned) return;
    spawned = true;
    SceneObject& child = scene.CreateObject("child");
    child.SetActive(false);  // configure before its creation handler runs
    AddRecorder(child, "child", journal);
    child.SetActive(true);
  };
  scene.Tick();
  // The late phase of this frame is still to come when the child appears, yet the child gets no
  // late call until it has had its first frame.
  EXPECT_EQ(Only("child"), (Journal{"child.create", "child.enable"}));
  journal.clear();
  scene.Tick();
  EXPECT_EQ(Only("child"), (Journal{"child.first", "child.frame", "child.late"}));
  // The callback refers to a local that is gone before the scene is destroyed, and destruction
  // writes entries that would call it.
  spawner.onEvent = nullptr;
}

TEST_F(LifecycleTest, ObjectCreatedInactiveIsCreatedAtFirstActivation) {
  SceneObject& parent = scene.CreateObject("parent");
  parent.SetActive(false);
  SceneObject& child = scene.CreateObject("child", &parent);
  // The object's own flag is on, but its parent is inactive, so no handler runs here or in the
  // tick below.
  Recorder& r = AddRecorder(child, "c", journal);
  scene.Tick();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(journal, (Journal{"c.create", "c.enable"}));
  scene.Tick();
  EXPECT_EQ(journal.back(), "c.late");
  parent.SetActive(false);
  EXPECT_EQ(journal.back(), "c.disable");
  parent.SetActive(true);
  EXPECT_EQ(journal.back(), "c.enable");
  // Switching off and on again repeats the enable handler but not creation.
  EXPECT_EQ(Only("c.create").size(), 1u);
  EXPECT_TRUE(r.IsActiveAndEnabled());
}

// Creation handlers of a newly active subtree run in execution order whatever order the
// components were added in; enable and disable handlers run in tree order. A handler may
// activate or deactivate another object in the middle: that one's handlers run right there,
// and the outer activation goes on with its own list.
TEST_F(LifecycleTest, ActivationOrderHoldsWhenHandlersActivateOtherObjects) {
  SceneObject& first = scene.CreateObject("first");
  first.SetActive(false);
  SceneObject& child = scene.CreateObject("child", &first);
  AddRecorder(first, "late", journal, 10);
  Recorder& service = AddRecorder(child, "service", journal, ExecutionOrder::Service);
  Recorder& plain = AddRecorder(child, "plain", journal);
  SceneObject& second = scene.CreateObject("second");
  second.SetActive(false);
  AddRecorder(second, "s1", journal);
  AddRecorder(scene.CreateObject("secondChild", &second), "s2", journal);

  service.onEvent = [&](Recorder&, const std::string& what) {
    if (what == "create") second.SetActive(true);
  };
  // The service is created first because of its order, though it sits on the child. Its callback
  // activates the second tree, so s1 and s2 finish completely before the service itself is
  // enabled.
  first.SetActive(true);
  EXPECT_EQ(journal, (Journal{"service.create", "s1.create", "s1.enable", "s2.create", "s2.enable",
                              "service.enable", "plain.create", "plain.enable", "late.create",
                              "late.enable"}));

  service.onEvent = nullptr;
  plain.onEvent = [&](Recorder&, const std::string& what) {
    if (what == "enable") second.SetActive(false);
  };
  journal.clear();
  first.SetActive(false);
  // These components were created earlier, so only enable handlers run. They follow the tree,
  // which puts late first despite its order of 10, and plain then switches off the second tree.
  first.SetActive(true);
  EXPECT_EQ(journal, (Journal{"late.disable", "service.disable", "plain.disable", "late.enable",
                              "service.enable", "plain.enable", "s1.disable", "s2.disable"}));
  plain.onEvent = nullptr;
}

TEST_F(LifecycleTest, EnabledFlagGatesFrameHandlersAndFiresEnableDisable) {
  scene.SetClock(std::make_unique<FixedClock>(0.02));
  Recorder* r;
  {
    Scene::CreationBatch batch(scene);
    r = &AddRecorder(scene.CreateObject("o"), "r", journal);
  }
  scene.Tick();
  journal.clear();
  r->SetEnabled(false);
  r->SetEnabled(false);  // no change, no handler
  scene.Tick();
  EXPECT_EQ(journal, (Journal{"r.disable"}));
  journal.clear();
  r->SetEnabled(true);
  scene.Tick();
  // There is no first entry, because that handler already ran before the component was disabled.
  EXPECT_EQ(journal, (Journal{"r.enable", "r.physics", "r.frame", "r.late"}));
}

TEST_F(LifecycleTest, DisabledComponentWaitsForItsFirstFrameUntilEnabled) {
  SceneObject& o = scene.CreateObject("o");
  o.SetActive(false);
  Recorder& r = AddRecorder(o, "r", journal);
  // Disabling before activation separates the two steps: creation still runs when the object
  // becomes active, but enabling waits.
  r.SetEnabled(false);
  o.SetActive(true);
  EXPECT_EQ(journal, (Journal{"r.create"}));
  scene.Tick(3);
  EXPECT_EQ(journal, (Journal{"r.create"}));
  r.SetEnabled(true);
  // The three earlier frames total 0.05, which leaves 0.01 after two physics steps. Adding 0.001
  // stays below 0.02, so no physics entry is expected.
  scene.SetClock(std::make_unique<FixedClock>(0.001));
  scene.Tick();
  EXPECT_EQ(journal, (Journal{"r.create", "r.enable", "r.first", "r.frame", "r.late"}));
}

TEST_F(LifecycleTest, TemplatesRunNoHandlers) {
  SceneObject& tpl = scene.CreateTemplate("tpl");
  AddRecorder(tpl, "t", journal);
  scene.Tick(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(tpl.IsTemplate());
}

TEST_F(LifecycleTest, FrameTimeIsCappedAndScaledAndPhysicsStepsAccumulate) {
  struct Case {
    double realDelta;
    float scale;
    float expectDelta;
    int expectSteps;
  };
  // A physics step is 0.02. The capped frame of 1/3 s holds 16.67 steps, so 16 run; 0.1 at half
  // speed is 0.05 and gives 2.
  const Case cases[] = {
      {1.0 / 60.0, 1.0f, 1.0f / 60.0f, 0},  // not yet a whole step
      {0.05, 1.0f, 0.05f, 2},               // two steps, 0.01 carried over
      {1.0, 1.0f, 1.0f / 3.0f, 16},         // capped at a third of a second
      {0.1, 0.5f, 0.05f, 2},                // scaled
      {0.1, 0.0f, 0.0f, 0},                 // paused
  };
  for (const Case& c : cases) {
    Journal j;
    // A fresh scene for each case keeps time carried over from one case out of the next.
    Scene s;
    s.GetLog().ClearSinks();
    {
      Scene::CreationBatch batch(s);
      AddRecorder(s.CreateObject("o"), "o", j);
    }
    s.SetTimeScale(c.scale);
    // The real frame time is passed in directly, so no clock has to be set up for the case.
    s.TickWith(c.realDelta);
    int steps = 0;
    for (const auto& e : j) steps += e == "o.physics";
    EXPECT_FLOAT_EQ(s.GetTime().deltaTime, c.expectDelta) << c.realDelta;
    EXPECT_EQ(steps, c.expectSteps) << c.realDelta;
    EXPECT_FLOAT_EQ(s.GetTime().now, c.expectDelta);
  }
}

TEST_F(LifecycleTest, NowIsFixedForTheWholeFrame) {
  std::vector<float> seen;
  SceneObject& o = scene.CreateObject("o");
  o.SetActive(false);
  Recorder& r = AddRecorder(o, "r", journal);
  r.onEvent = [&](Recorder& self, const std::string&) {
    seen.push_back(self.GetScene().GetTime().now);
  };
  o.SetActive(true);
  // Creation and enabling have already recorded the time before the first frame, which would
  // differ from the values seen during the tick.
  seen.clear();
  scene.Tick();
  ASSERT_FALSE(seen.empty());
  for (float t : seen) EXPECT_EQ(t, seen.front());
  EXPECT_FLOAT_EQ(seen.front(), 1.0f / 60.0f);
  // Cleared because the callback writes to a local vector that no longer exists when the scene is
  // destroyed.
  r.onEvent = nullptr;
}

}  // namespace
}  // namespace dabble::test
