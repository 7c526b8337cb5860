/*
 * Exercises the pool manager's Pop and Push. A pop hands out the object that has been parked
 * longest, or copies the pool's template when none is parked; a push resets the object and parks
 * it under the pool's root. Pools are found by a key made of class name and specifier, and are
 * created on demand if the caller allows it. Most tests drive the manager directly with the shard
 * template, while the last one goes through a real level change to see that objects still out are
 * returned.
 */
#include "game/pooling/pool_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/rotation.h"
#include "game/pooling/pool_object.h"
#include "tests/game/frame/level_fixture.h"
#include "tests/game/pooling/pool_fixture.h"

namespace dabble {
namespace {

using test::As;

class PoolManagerTest : public test::PoolFixture {
 protected:
  // The base fixture is constructed first, so the scene and the manager exist by the time the
  // template is made.
  PoolManagerTest() : shard(&Template<PoolObject>("Shard")) {}

  PoolObject* PopShard(Vec3 at = Vec3(0.0f), Quat rotation = IdentityRotation(),
                       bool addPoolOnFailure = true) {
    // The cast passes a null from Pop through, so a refused pop shows up as nullptr here.
    return As<PoolObject>(manager->Pop(shard, at, rotation, addPoolOnFailure));
  }
  // Parked: queued, inactive, under the pool's root, at the origin with identity rotation.
  static void ExpectParked(const PoolObject& o, const PoolManager::Pool& pool) {
    EXPECT_TRUE(o.InPool());
    EXPECT_FALSE(o.Owner().ActiveSelf());
    EXPECT_EQ(o.Owner().Parent(), &pool.Root()->Owner());
    EXPECT_EQ(o.GetTransform().Position(), Vec3(0.0f));
    EXPECT_EQ(o.GetTransform().Rotation(), IdentityRotation());
    EXPECT_EQ(o.GetTransform().LocalScale(), Vec3(1.0f));
  }

  PoolObject* shard;
};

TEST_F(PoolManagerTest, TheFirstPopOfAKindCreatesItsPoolAndHandsOutAPlacedCopy) {
  const Vec3 at(1, 2, 3);
  const Quat turned = AngleAxis(30, {0, 1, 0});
  PoolObject* copy = PopShard(at, turned);
  ASSERT_NE(copy, nullptr);
  // The template itself is never given away while it serves as the source; the caller gets a copy.
  EXPECT_NE(copy, shard);

  ASSERT_EQ(manager->pools.size(), 1u);
  PoolManager::Pool* pool = PoolOf("PoolObjectbase");
  ASSERT_NE(pool, nullptr);
  SceneObject& root = pool->Root()->Owner();
  EXPECT_EQ(root.Name(), "PoolObjectbase");
  EXPECT_EQ(root.Parent(), &manager->Owner());
  EXPECT_EQ(pool->Template(), &shard->Owner());

  EXPECT_EQ(copy->Owner().Parent(), &root);
  // The name is the template's name followed by the instance id, so an id of -12 would give
  // Shard-12.
  EXPECT_EQ(copy->Owner().Name(), "Shard" + std::to_string(copy->Owner().InstanceId()));
  EXPECT_LT(copy->Owner().InstanceId(), 0);  // a run-time copy: the name carries the minus
  EXPECT_TRUE(copy->Owner().ActiveInHierarchy());
  EXPECT_FALSE(copy->InPool());
  EXPECT_EQ(copy->GetTransform().Position(), at);
  EXPECT_NEAR(Angle(copy->GetTransform().Rotation(), turned), 0.0f, 1e-3f);
  // A fresh copy goes straight to the caller without passing through the queue.
  EXPECT_EQ(pool->ParkedCount(), 0u);
}

TEST_F(PoolManagerTest, WithoutAPoolAndNoneToBeCreatedNothingIsHandedOut) {
  EXPECT_EQ(PopShard({}, IdentityRotation(), false), nullptr);
  // A null template has no key, so nothing is created even though creation is allowed.
  EXPECT_EQ(manager->Pop(nullptr, {}, IdentityRotation(), true), nullptr);
  EXPECT_TRUE(manager->pools.empty());
  EXPECT_FALSE(manager->AddPool(nullptr));
  // Adding a pool by hand succeeds once per key. The second call is refused and leaves the
  // existing pool in place.
  EXPECT_TRUE(manager->AddPool(shard));
  EXPECT_FALSE(manager->AddPool(shard));  // the key exists
  EXPECT_EQ(manager->pools.size(), 1u);
}

TEST_F(PoolManagerTest, AReturnedObjectIsResetParkedAndHandedOutAgainAtTheNewPlace) {
  PoolObject* first = PopShard({5, 0, 0});
  ASSERT_NE(first, nullptr);
  // Scale and rotation are changed while the object is out, so that the checks after the return
  // can tell a reset from values nobody touched.
  first->GetTransform().SetLocalScale({3, 3, 3});
  first->GetTransform().SetRotation(AngleAxis(90, {0, 0, 1}));
  // The pop above has already created the pool, so the return can park the object without
  // permission to create one.
  manager->Push(first, false);
  PoolManager::Pool& pool = *PoolOf("PoolObjectbase");
  ExpectParked(*first, pool);
  EXPECT_EQ(pool.ParkedCount(), 1u);

  const Quat turned = AngleAxis(45, {1, 0, 0});
  PoolObject* again = PopShard({0, 4, 0}, turned);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->Owner().ActiveSelf());
  EXPECT_FALSE(again->InPool());
  EXPECT_EQ(again->GetTransform().Position(), Vec3(0, 4, 0));
  EXPECT_NEAR(Angle(again->GetTransform().Rotation(), turned), 0.0f, 1e-3f);
  EXPECT_EQ(again->GetTransform().LocalScale(), Vec3(1.0f));
  EXPECT_EQ(again->Owner().Parent(), &pool.Root()->Owner());
  EXPECT_EQ(pool.ParkedCount(), 0u);
}

TEST_F(PoolManagerTest, ParkedObjectsAreReusedFirstInFirstOutAndThePoolGrowsWhenEmpty) {
  PoolObject* a = PopShard();
  PoolObject* b = PopShard();
  PoolObject* c = PopShard();
  // The return order differs from the order of creation, so neither a last-in first-out queue nor
  // one sorted by age would pass: they would give b, a, c and a, b, c.
  for (PoolObject* o : {c, a, b}) manager->Push(o, true);
  EXPECT_EQ(PopShard(), c);
  EXPECT_EQ(PopShard(), a);
  EXPECT_EQ(PopShard(), b);
  PoolObject* d = PopShard();
  ASSERT_NE(d, nullptr);
  EXPECT_NE(d, a);
  EXPECT_NE(d, b);
  EXPECT_NE(d, c);
  // Objects stay children of the root whether parked or out, so this counts the copies ever made:
  // three, plus the one made once the queue was empty.
  EXPECT_EQ(PoolOf("PoolObjectbase")->Root()->ChildCount(), 4u);
}

TEST_F(PoolManagerTest, ASecondReturnOfAParkedObjectIsIgnored) {
  PoolObject* a = PopShard();
  manager->Push(a, true);
  manager->Push(a, true);
  PoolManager::Pool& pool = *PoolOf("PoolObjectbase");
  EXPECT_EQ(pool.ParkedCount(), 1u);
  // The pool reports the refusal, while the manager's Push above ignores it quietly.
  EXPECT_FALSE(pool.Push(*a));
  EXPECT_EQ(PopShard(), a);
  // A double entry would hand one object to two users at the same time.
  EXPECT_NE(PopShard(), a);  // not queued twice: the next one is a new copy
}

TEST_F(PoolManagerTest, ReturningAnObjectNeverHandedOutMakesItTheTemplateOfANewPool) {
  SceneObject& live = scene.CreateObject("Loose");
  auto& loose = live.AddComponent<PoolObject>();
  live.GetTransform().SetPosition({7, 7, 7});
  // The object has no pool yet, so this push creates one and uses the object both as its template
  // and as its first parked entry.
  manager->Push(&loose, true);
  PoolManager::Pool* pool = PoolOf("PoolObjectbase");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Template(), &live);
  ExpectParked(loose, *pool);
  EXPECT_EQ(pool->ParkedCount(), 1u);

  // Served from the queue first, then copied from itself.
  EXPECT_EQ(As<PoolObject>(manager->Pop(&loose, {1, 0, 0}, IdentityRotation(), false)), &loose);
  // The queue is empty now, so the pool copies its template, which is in use at (1, 0, 0). The
  // copy must take the requested position and not that of its source.
  PoolObject* copy = As<PoolObject>(manager->Pop(&loose, {2, 0, 0}, IdentityRotation(), false));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &loose);
  EXPECT_EQ(copy->GetTransform().Position(), Vec3(2, 0, 0));
}

TEST_F(PoolManagerTest, AReturnWithoutAPoolAndNoneToBeCreatedOnlySwitchesOffAndResets) {
  SceneObject& live = scene.CreateObject("Loose");
  auto& loose = live.AddComponent<PoolObject>();
  live.GetTransform().SetLocalScale({2, 2, 2});
  live.GetTransform().SetRotation(AngleAxis(10, {0, 1, 0}));
  manager->Push(&loose, false);
  EXPECT_TRUE(manager->pools.empty());
  EXPECT_FALSE(live.ActiveSelf());
  // The object is inactive but in no queue, so no pop can hand it out again. It also keeps its
  // place at the top of the scene, as there is no pool root to move it under.
  EXPECT_FALSE(loose.InPool());
  EXPECT_EQ(live.Parent(), nullptr);
  EXPECT_EQ(live.GetTransform().LocalScale(), Vec3(1.0f));
  EXPECT_EQ(live.GetTransform().Rotation(), IdentityRotation());
}

TEST_F(PoolManagerTest, KindsArePooledByClassAndSpecifier) {
  auto& big = Template<PoolObject>("BigShard");
  big.specifier = "big";
  // Two templates with the same key share one pool, so the twin's own object is never copied here.
  auto& twin = Template<PoolObject>("Twin");  // same class and specifier as shard
  EXPECT_EQ(big.PoolTag(), "PoolObjectbig");
  EXPECT_EQ(twin.PoolTag(), "PoolObjectbase");
  // The shard has to be popped first, because the first object to ask for a key becomes the
  // template of its pool.
  PoolObject* s = PopShard();
  PoolObject* b = As<PoolObject>(manager->Pop(&big, {}, IdentityRotation(), true));
  PoolObject* t = As<PoolObject>(manager->Pop(&twin, {}, IdentityRotation(), true));
  ASSERT_TRUE(s && b && t);
  EXPECT_EQ(manager->pools.size(), 2u);
  EXPECT_EQ(b->Owner().Parent(), &PoolOf("PoolObjectbig")->Root()->Owner());
  // The pool's template is the object that created it.
  EXPECT_EQ(PoolOf("PoolObjectbase")->Template(), &shard->Owner());
  // Searching backwards from position 0 tests whether the name starts with Shard: popping the twin
  // yields a copy of the shard.
  EXPECT_EQ(t->Owner().Name().rfind("Shard", 0), 0u);
  // The key follows a changed specifier.
  big.specifier = "huge";
  // The key is worked out from the current specifier and not remembered from an earlier call.
  EXPECT_EQ(big.PoolTag(), "PoolObjecthuge");
}

TEST_F(PoolManagerTest, AParkedObjectDestroyedMeanwhileIsSkipped) {
  PoolObject* a = PopShard();
  PoolObject* b = PopShard();
  manager->Push(a, true);
  manager->Push(b, true);
  // The destroyed object is at the head of the queue. The next pop has to drop that entry and go
  // on to b instead of failing or making a copy.
  scene.DestroyNow(&a->Owner());
  EXPECT_EQ(PopShard(), b);
  // With b out the queue is empty, so this pop copies the template.
  PoolObject* fresh = PopShard();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->Owner().ActiveSelf());
  scene.DestroyNow(&shard->Owner());  // the template gone too: nothing more to hand out
  EXPECT_EQ(PopShard(), nullptr);
}

// The level flow: a level load returns every handed-out pool object, whatever pool it is in.
class PoolLevelLoadTest : public test::LevelFixture {
 protected:
  PoolLevelLoadTest() {
    // The level fixture knows nothing of pools, so the registered default manager is cleared here
    // and again in the destructor, which runs before the base fixture's scene is destroyed.
    PoolManager::ResetDefault();
    AddTemplate(1);
    AddTemplate(1);
    Scene::CreationBatch batch(scene);
    pools = &scene.CreateObject("Pools").AddComponent<PoolManager>();
  }
  ~PoolLevelLoadTest() override { PoolManager::ResetDefault(); }

  PoolManager* pools = nullptr;
};

TEST_F(PoolLevelLoadTest, ALevelLoadReturnsHandedOutObjectsAndLeavesParkedOnesAlone) {
  LevelManager& levels = AddManager();
  // An object authored into the first level: it goes with the level unless it is returned.
  SceneObject& levelTemplate = templates[0].master->Owner();
  // Its own specifier gives the authored object a key apart from the shards, so the two kinds can
  // be checked separately.
  scene.CreateObject("Authored", &levelTemplate).AddComponent<PoolObject>().specifier = "level";
  auto& shard = scene.CreateTemplate("Shard").AddComponent<PoolObject>();
  scene.Tick();  // the first frame loads level 0
  ASSERT_NE(levels.CurrentLevel(), nullptr);

  PoolObject* a = As<PoolObject>(pools->Pop(&shard, {1, 0, 0}, IdentityRotation(), true));
  PoolObject* b = As<PoolObject>(pools->Pop(&shard, {2, 0, 0}, IdentityRotation(), true));
  PoolObject* c = As<PoolObject>(pools->Pop(&shard, {3, 0, 0}, IdentityRotation(), true));
  ASSERT_TRUE(a && b && c);
  // One object is parked already, so the load meets both states and must not queue this one twice.
  pools->Push(b, true);  // parked before the load

  levels.SelectLevel(1, false);
  PoolManager::Pool& pool = *pools->FindPool("PoolObjectbase");
  // Three entries are a, b and c, one each; a second entry for b would make four.
  EXPECT_EQ(pool.ParkedCount(), 3u);
  for (PoolObject* o : {a, b, c}) {
    EXPECT_TRUE(o->InPool());
    EXPECT_FALSE(o->Owner().ActiveSelf());
  }
  // b was parked first and is handed out first; a and c follow in subscription order.
  EXPECT_EQ(pools->Pop(&shard, {}, IdentityRotation(), false), b);
  EXPECT_EQ(pools->Pop(&shard, {}, IdentityRotation(), false), a);
  EXPECT_EQ(pools->Pop(&shard, {}, IdentityRotation(), false), c);

  // The level's own pool object became the template of its kind's pool and outlived the level.
  PoolManager::Pool* authored = pools->FindPool("PoolObjectlevel");
  ASSERT_NE(authored, nullptr);
  // The level that held the object is gone. The template is still there because the return moved
  // it under the pool's root first.
  ASSERT_NE(authored->Template(), nullptr);
  EXPECT_EQ(authored->Template()->Name(), "Authored");
  // The authored object is also parked, so the first pop of its kind would get the object itself
  // and not a copy.
  EXPECT_EQ(authored->ParkedCount(), 1u);
}

}  // namespace
}  // namespace dabble
