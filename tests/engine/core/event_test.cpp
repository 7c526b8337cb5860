/*
 * Checks the order, removal and lifetime rules of events whose handlers belong to a target
 * component. Listeners append to one shared log, so its contents show which handlers ran and in
 * what order. Changes made during a delivery affect the next one, except that handlers of
 * destroyed targets are skipped at once.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/scene.h"

namespace dabble::test {
namespace {

class Listener : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::string name;
  void Hit(int v) { log->push_back(name + std::to_string(v)); }
  void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
 protected:
  EventTest() { scene.GetLog().ClearSinks(); }
  Listener& Make(const std::string& name) {
    Listener& l = scene.CreateObject(name).AddComponent<Listener>();
    l.log = &log;
    l.name = name;
    return l;
  }
  // Declared before the scene so that it is destroyed after the listeners that point to it.
  std::vector<std::string> log;
  Scene scene;
};

TEST_F(EventTest, RaiseRunsInSubscriptionOrderAndDuplicatesRunTwice) {
  Event<int> e;
  e.Raise(0);  // no handlers: nothing happens
  Listener& a = Make("a");
  Listener& b = Make("b");
  e.Add(&a, &Listener::Hit);
  e.Add(&b, &Listener::Hit);
  e.Add(&a, &Listener::Hit);
  e.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));
}

TEST_F(EventTest, RemoveTakesTheMostRecentMatchingEntry) {
  Event<int> e;
  Listener& a = Make("a");
  Listener& b = Make("b");
  e.Add(&a, &Listener::Hit);
  e.Add(&b, &Listener::Hit);
  e.Add(&a, &Listener::Other);
  e.Add(&a, &Listener::Hit);
  // Taking the last match leaves a, b, other. Taking the first would have left b, other, a, and
  // the log would show a2 at the end.
  e.Remove(&a, &Listener::Hit);
  e.Remove(&b, &Listener::Other);  // no match: nothing removed
  e.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2", "aother2"}));
}

TEST_F(EventTest, DeliveryWorksOnASnapshot) {
  Event<int> e;
  Listener& a = Make("a");
  Listener& b = Make("b");
  Listener& c = Make("c");
  e.Add(&a, [&](int) {
    e.Remove(&b, &Listener::Hit);  // still runs in this delivery
    e.Add(&c, &Listener::Hit);     // does not run in this delivery
  });
  e.Add(&b, &Listener::Hit);
  e.Raise(3);
  EXPECT_EQ(log, (std::vector<std::string>{"b3"}));
  log.clear();
  // The lambda runs again and adds c a second time, but this delivery's snapshot holds c once, so
  // there is a single c4.
  e.Raise(4);
  EXPECT_EQ(log, (std::vector<std::string>{"c4"}));
}

TEST_F(EventTest, DestroyedTargetsAreSkippedAndDropped) {
  Event<int> e;
  Listener& a = Make("a");
  Listener& b = Make("b");
  e.Add(&a, &Listener::Hit);
  e.Add(&b, &Listener::Hit);
  scene.DestroyNow(&a.Owner());
  e.Raise(5);
  EXPECT_EQ(log, (std::vector<std::string>{"b5"}));
  // The entry of the destroyed target has been removed from the event by now, not just passed
  // over.
  EXPECT_EQ(e.Count(), 1u);
}

TEST_F(EventTest, RemoveAllDropsEveryHandlerOfATarget) {
  Event<int> e;
  Listener& a = Make("a");
  e.Add(&a, &Listener::Hit);
  // A lambda is registered under a target like a member function, so RemoveAll must find it by
  // target alone.
  e.Add(&a, [&](int) { log.push_back("fn"); });
  e.RemoveAll(&a);
  e.Raise(6);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace dabble::test
