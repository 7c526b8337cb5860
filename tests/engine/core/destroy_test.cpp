/*
 * Checks when destruction takes effect, which handlers it runs and what happens when it is
 * requested in the middle of a frame or an event. Recorders write their handlers into the
 * fixture's shared journal, and the tests compare that journal or look at references that empty on
 * destruction. DestroyNow acts within the call, while Destroy waits for the end of a frame or for
 * a delay.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "tests/engine/core/recorder.h"

namespace dabble::test {
namespace {

class DestroyTest : public ::testing::Test {
 protected:
  DestroyTest() {
    scene.GetLog().ClearSinks();
    // Steps this short do not add up to a physics step in these tests, which keeps physics entries
    // out of the journal.
    scene.SetClock(std::make_unique<FixedClock>(0.001));
  }
  Recorder& Make(const std::string& tag, SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(tag, parent);
    // The object is inactive while the recorder gets its tag and journal, so creation is held back
    // until both are set and its entry is not lost.
    o.SetActive(false);
    Recorder& r = AddRecorder(o, tag, journal);
    o.SetActive(true);
    return r;
  }
  Journal journal;  // outlives the scene, whose destruction still writes to it
  Scene scene;
};

TEST_F(DestroyTest, DestroyNowRunsHandlersComponentsThenChildrenAndEmptiesRefs) {
  Recorder& parent = Make("p");
  Recorder& child = Make("c", &parent.Owner());
  Ref<SceneObject> parentRef(&parent.Owner());
  Ref<Recorder> childRef(&child);
  // Drops the create and enable entries written by Make, leaving what destruction itself writes.
  journal.clear();
  scene.DestroyNow(&parent.Owner());
  EXPECT_EQ(journal, (Journal{"p.disable", "p.destroy", "c.disable", "c.destroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(scene.RootCount(), 0u);
  scene.Tick();  // memory is released at the end of the frame; nothing runs
  EXPECT_EQ(journal.size(), 4u);
}

TEST_F(DestroyTest, DeferredDestroyHappensAtEndOfFrameOrAfterDelay) {
  Recorder& a = Make("a");
  Recorder& b = Make("b");
  Ref<Recorder> aRef(&a), bRef(&b);
  scene.Destroy(&a.Owner());
  scene.Destroy(&b.Owner(), 0.5f);
  // Destroy merely schedules, so the reference still holds until a tick has run.
  EXPECT_TRUE(aRef);
  scene.SetClock(std::make_unique<FixedClock>(0.1));
  scene.Tick();
  EXPECT_FALSE(aRef);
  EXPECT_TRUE(bRef);
  // Four steps of 0.1 fall short of the 0.5 delay; the fifth passes it.
  scene.Tick(3);  // now = 0.401
  EXPECT_TRUE(bRef);
  scene.Tick();  // 0.501
  EXPECT_FALSE(bRef);
}

TEST_F(DestroyTest, HandlerDestroyingItsOwnObjectStopsItsLaterHandlers) {
  Recorder& self = Make("self");
  Recorder& other = Make("other");
  Ref<Recorder> selfRef(&self);
  self.onEvent = [&](Recorder& r, const std::string& what) {
    if (what == "frame") r.GetScene().DestroyNow(&r.Owner());
  };
  scene.Tick();  // first frame
  EXPECT_FALSE(selfRef);
  Journal frame;
  // Entries for creation, the first frame and destruction are in the journal too, so only frame
  // and late ones are kept for comparison.
  for (const auto& e : journal)
    if (e.find(".frame") != std::string::npos || e.find(".late") != std::string::npos)
      frame.push_back(e);
  EXPECT_EQ(frame, (Journal{"self.frame", "other.frame", "other.late"}));
  (void)other;
}

TEST_F(DestroyTest, DestroyingLaterComponentInsideIterationSkipsIt) {
  Recorder& first = Make("first");
  Recorder& second = Make("second");
  Recorder& third = Make("third");
  // Fetched before the tick because the component will be gone afterwards, while its object lives
  // on without components.
  SceneObject& secondObject = second.Owner();
  first.onEvent = [&](Recorder&, const std::string& what) {
    if (what == "frame") scene.DestroyNow(&second);
  };
  journal.clear();
  scene.Tick();
  Journal frames;
  for (const auto& e : journal)
    if (e.find(".frame") != std::string::npos) frames.push_back(e);
  EXPECT_EQ(frames, (Journal{"first.frame", "third.frame"}));
  EXPECT_EQ(secondObject.ComponentCount(), 0u);
  (void)third;
}

TEST_F(DestroyTest, DestroyingTwiceIsANoOp) {
  Recorder& a = Make("a");
  SceneObject* object = &a.Owner();
  // The raw pointer may be passed repeatedly because the memory stays until the end of the frame.
  // All four calls therefore come before the tick, which must also cope with the deferred requests
  // still pending.
  scene.Destroy(object);
  scene.Destroy(object);
  scene.DestroyNow(object);
  scene.DestroyNow(object);
  scene.Tick();
  int destroyed = 0;
  for (const auto& e : journal) destroyed += e == "a.destroy";
  EXPECT_EQ(destroyed, 1);
}

TEST_F(DestroyTest, DestroyingFromInsideAnEventHandler) {
  Recorder& a = Make("a");
  Recorder& b = Make("b");
  Event<> event;
  int bRuns = 0;
  event.Add(&a, [&] { scene.DestroyNow(&b.Owner()); });
  event.Add(&b, [&] { ++bRuns; });
  event.Raise();  // the snapshot still holds b's handler, but b is gone: skipped and dropped
  EXPECT_EQ(bRuns, 0);
  EXPECT_EQ(event.Count(), 1u);
}

TEST_F(DestroyTest, DestroyNowOfComponentKeepsObjectAndSiblings) {
  SceneObject& o = scene.CreateObject("o");
  o.SetActive(false);
  Recorder& x = AddRecorder(o, "x", journal);
  Recorder& y = AddRecorder(o, "y", journal);
  o.SetActive(true);
  // Given a component, DestroyNow removes that one alone. Both recorders have the same type, so
  // the lookup below must now find the second.
  scene.DestroyNow(&x);
  EXPECT_TRUE(o.IsAlive());
  EXPECT_EQ(o.ComponentCount(), 1u);
  EXPECT_EQ(o.GetComponent<Recorder>(), &y);
}

}  // namespace
}  // namespace dabble::test
