// The world values a transform keeps between reads must be, bit for bit, what the plain
// computation up the parent chain gives after any change of a local value, a parent or a
// parent's life.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/random.h"
#include "engine/core/scene.h"

namespace dabble::test {
namespace {

namespace ref = transform_reference;

// Unlike ==, this tells -0 from +0 and accepts a NaN with the same bits. T must have no padding,
// whose bytes could differ between equal values.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Every world value of `t` against the plain computation, bit for bit.
void ExpectWorldValuesMatchReference(const Transform& t) {
  const std::string& name = t.Owner().Name();
  EXPECT_TRUE(SameBits(t.LocalToWorld(), ref::LocalToWorld(t))) << name << " LocalToWorld";
  EXPECT_TRUE(SameBits(t.WorldToLocal(), ref::WorldToLocal(t))) << name << " WorldToLocal";
  EXPECT_TRUE(SameBits(t.Position(), ref::Position(t))) << name << " Position";
  EXPECT_TRUE(SameBits(t.Rotation(), ref::Rotation(t))) << name << " Rotation";
  EXPECT_TRUE(SameBits(t.LossyScale(), ref::LossyScale(t))) << name << " LossyScale";
  // Three different non-zero components, so a swapped or dropped axis changes the result.
  const glm::vec3 probe(0.3f, -1.7f, 2.9f);
  EXPECT_TRUE(SameBits(t.InverseTransformPoint(probe), ref::InverseTransformPoint(t, probe)))
      << name << " InverseTransformPoint";
  // Built from the reference rotation in the same steps as the value under test, because a formula
  // that is equal only on paper could differ in the last bit.
  EXPECT_TRUE(SameBits(t.InverseTransformDirection(probe),
                       glm::vec3(glm::inverse(ref::Rotation(t)) * probe)))
      << name << " InverseTransformDirection";
  EXPECT_TRUE(SameBits(t.Up(), glm::vec3(ref::Rotation(t) * glm::vec3(0, 1, 0)))) << name << " Up";
}

// Walks the children as they are now, so an object that was moved to another parent is checked in
// its new place.
void ExpectTreeMatchesReference(const SceneObject& o) {
  ExpectWorldValuesMatchReference(o.GetTransform());
  for (size_t i = 0; i < o.ChildCount(); ++i) ExpectTreeMatchesReference(o.Child(i));
}

// The axis may have any length but zero, which cannot be normalised.
glm::quat Turn(float degrees, glm::vec3 axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// root -> mid -> leaf -> tip, and root -> side, with turns and uneven scales everywhere, so no
// world value is trivially the local one.
struct Tree {
  // Each object needs its parent's reference, so the parents must be initialised first. C++
  // follows the order of the member declarations below, not the order of this list.
  explicit Tree(Scene& scene)
      : root(scene.CreateObject("root")),
        mid(scene.CreateObject("mid", &root)),
        leaf(scene.CreateObject("leaf", &mid)),
        tip(scene.CreateObject("tip", &leaf)),
        side(scene.CreateObject("side", &root)),
        other(scene.CreateObject("other")) {
    Place(root, {1, 2, 3}, Turn(30, {0, 1, 0}), {2, 2, 2});
    Place(mid, {-0.5f, 0.25f, 4}, Turn(-47, {1, 0.2f, 0}), {1, 0.5f, 3});
    Place(leaf, {0.1f, 0.2f, 0.3f}, Turn(12, {0, 0.4f, 1}), {0.7f, 1.3f, 0.9f});
    Place(tip, {3, -1, 0.5f}, Turn(80, {1, 1, 1}), {1.1f, 1.1f, 0.6f});
    Place(side, {0, 5, -2}, Turn(-90, {0, 0, 1}), {1, 1, 1});
    Place(other, {-7, 0.5f, 1}, Turn(135, {0.3f, 1, 0}), {0.5f, 4, 1});
  }
  static void Place(SceneObject& o, glm::vec3 p, glm::quat r, glm::vec3 s) {
    o.GetTransform().SetLocalPosition(p);
    o.GetTransform().SetLocalRotation(r);
    o.GetTransform().SetLocalScale(s);
  }
  // The results are thrown away because the reading itself is the point: a value that was never
  // read before a change cannot be found stale after it. It touches all six objects, so it must
  // not be called once one of them has been freed.
  void ReadAll() const {
    for (const SceneObject* o : {&root, &mid, &leaf, &tip, &side, &other}) {
      const Transform& t = o->GetTransform();
      (void)t.LocalToWorld();
      (void)t.WorldToLocal();
      (void)t.Rotation();
      (void)t.InverseTransformDirection({1, 0, 0});
      (void)t.LossyScale();
    }
  }
  // Starts from the two original roots only. An object that has become a root of its own is not
  // reached and needs a separate check.
  void ExpectAllMatchReference() const {
    ExpectTreeMatchesReference(root);
    ExpectTreeMatchesReference(other);
  }
  // Keep parents above their children here, since this order decides which object is created
  // first.
  SceneObject& root;
  SceneObject& mid;
  SceneObject& leaf;
  SceneObject& tip;
  SceneObject& side;
  SceneObject& other;
};

TEST(TransformWorldValuesTest, EveryChangeReachesTheKeptValuesOfAllDescendants) {
  // Each change runs on a new scene with a fully read tree, so no case depends on another.
  struct Case {
    const char* name;
    std::function<void(Scene&, Tree&)> change;
  };
  const std::vector<Case> cases = {
      {"parent's local position",
       [](Scene&, Tree& t) {
         t.mid.GetTransform().SetLocalPosition({9, -3, 0.5f});
       }},
      {"parent's local rotation",
       [](Scene&, Tree& t) {
         t.mid.GetTransform().SetLocalRotation(Turn(61, {0, 1, 1}));
       }},
      {"parent's local scale",
       [](Scene&, Tree& t) {
         t.mid.GetTransform().SetLocalScale({0.25f, 5, 1.5f});
       }},
      {"root's world position",
       [](Scene&, Tree& t) {
         t.root.GetTransform().SetPosition({-4, 4, 4});
       }},
      {"parent's world rotation",
       [](Scene&, Tree& t) {
         // Here the parent is the leaf, and the tip is the descendant that must follow.
         t.leaf.GetTransform().SetRotation(Turn(-33, {1, 0, 1}));
       }},
      {"parent's world position and rotation",
       [](Scene&, Tree& t) {
         t.mid.GetTransform().SetPositionAndRotation({2, 2, 2}, Turn(10, {0, 0, 1}));
       }},
      {"reparent keeping the world placement",
       [](Scene&, Tree& t) { t.mid.GetTransform().SetParent(&t.other.GetTransform(), true); }},
      {"reparent keeping the local values",
       [](Scene&, Tree& t) { t.mid.GetTransform().SetParent(&t.side.GetTransform(), false); }},
      {"reparent to the scene root",
       [](Scene&, Tree& t) { t.leaf.GetTransform().SetParent(nullptr, false); }},
      {"a grandparent moved after a reparent",
       [](Scene&, Tree& t) {
         // After the move and the second read, the root's turn has to reach the leaf through side.
         // A link still leading through mid would miss the new chain.
         t.leaf.GetTransform().SetParent(&t.side.GetTransform(), true);
         t.ReadAll();
         t.root.GetTransform().SetLocalRotation(Turn(5, {1, 0, 0}));
       }},
      {"parent destroyed at the end of the frame, read within it",
       [](Scene& s, Tree& t) {
         // The object stays in the tree until the frame ends, so the root's new scale must still
         // reach it and everything below it.
         s.Destroy(&t.mid);
         t.root.GetTransform().SetLocalScale({3, 1, 1});
       }},
      {"destroyed parent whose handler moves the child out first",
       [](Scene& s, Tree& t) {
         // Sets the leaf free from inside the parent's destroy handlers; the leaf outlives it.
         struct Release : Component {
           // Must be set before the parent is destroyed, as the handler uses it without a check.
           SceneObject* child = nullptr;
           void OnDestroyed() override { child->GetTransform().SetParent(nullptr, true); }
         };
         t.mid.AddComponent<Release>().child = &t.leaf;
         // The handler runs during this call and makes the leaf a root with its world placement
         // kept. From the tick below on, t.mid refers to a freed object and must not be used.
         s.DestroyNow(&t.mid);
         s.TickWith(1.0 / 60.0);  // frees the parent
         // A failed ASSERT in a lambda leaves only the lambda, so the comparisons after the change
         // still run.
         ASSERT_TRUE(t.leaf.IsAlive());
         EXPECT_EQ(t.leaf.Parent(), nullptr);
         // The leaf no longer hangs below the root, so this move must leave it where it is.
         t.root.GetTransform().SetLocalPosition({0, 0, 0});
       }},
      {"a live object copied at a placement under a moved parent",
       [](Scene& s, Tree& t) {
         // Side was read before this move, so the copy is placed under a parent whose earlier
         // world values no longer hold.
         t.side.GetTransform().SetLocalPosition({1, 1, 1});
         SceneObject* copy = s.Copy(&t.mid, &t.side, {4, 5, 6}, Turn(20, {0, 1, 0}));
         ASSERT_NE(copy, nullptr);
         ExpectTreeMatchesReference(*copy);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    scene.GetLog().ClearSinks();
    Tree tree(scene);
    tree.ReadAll();  // every world value kept before the change
    c.change(scene, tree);
    tree.ExpectAllMatchReference();
    // A leaf without a parent is reached from neither root nor other. IsAlive is asked first,
    // before its parent is looked at.
    if (tree.leaf.IsAlive() && !tree.leaf.Parent()) ExpectTreeMatchesReference(tree.leaf);
  }
}

TEST(TransformWorldValuesTest, SettersWriteTheLocalValuesOfThePlainComputation) {
  Scene scene;
  scene.GetLog().ClearSinks();
  Tree tree(scene);
  tree.ReadAll();
  Transform& t = tree.tip.GetTransform();
  const glm::vec3 world(5, -2, 7);
  const glm::quat rotation = Turn(72, {0.2f, 1, -0.4f});
  // Both expected values are taken before the setters run, because the reference works from the
  // transform's current state and its parents.
  const glm::vec3 expectedPos = ref::LocalPositionFor(t, world);
  const glm::quat expectedRot = ref::LocalRotationFor(t, rotation);
  t.SetPosition(world);
  t.SetRotation(rotation);
  EXPECT_TRUE(SameBits(t.LocalPosition(), expectedPos));
  EXPECT_TRUE(SameBits(t.LocalRotation(), expectedRot));
}

// Random changes and reads in any order over a random forest: after each change, every world
// value of every object is what the plain computation gives.
TEST(TransformWorldValuesTest, RandomChangesAndReadsAgreeWithThePlainComputation) {
  Scene scene;
  scene.GetLog().ClearSinks();
  // A fixed seed gives the same walk on each run, so a failing step can be met again.
  Random random(20261224);
  std::vector<SceneObject*> objects;
  // Needs at least one object. The upper bound is exclusive, so size() itself is never used as an
  // index.
  auto pick = [&]() -> SceneObject& {
    return *objects[static_cast<size_t>(random.Range(0, static_cast<int>(objects.size())))];
  };
  for (int i = 0; i < 24; ++i) {
    // The empty test comes first and keeps pick() from indexing an empty list. Later objects
    // become roots about one time in four; the others hang below an earlier object, so no cycle
    // can arise here.
    SceneObject* parent = objects.empty() || random.Range(0, 4) == 0 ? nullptr : &pick();
    objects.push_back(&scene.CreateObject(std::to_string(i), parent));
  }
  auto any = [&]() -> Transform& { return pick().GetTransform(); };
  auto vec = [&](float lo, float hi) {
    return glm::vec3(random.Range(lo, hi), random.Range(lo, hi), random.Range(lo, hi));
  };
  // Axis components start at 0.1, so the axis never has zero length.
  auto turn = [&] { return Turn(random.Range(-180.0f, 180.0f), vec(0.1f, 1.0f)); };
  // Scales from 0.5 to 2 stay away from zero, which would leave the matrices without an inverse.
  for (SceneObject* o : objects) Tree::Place(*o, vec(-3, 3), turn(), vec(0.5f, 2));

  for (int step = 0; step < 600; ++step) {
    Transform& t = any();
    // Draws 0 to 8: seven kinds of change, while 7 and 8 both fall to the default, so about two
    // steps in nine only read.
    switch (random.Range(0, 9)) {
      case 0: t.SetLocalPosition(vec(-3, 3)); break;
      case 1: t.SetLocalRotation(turn()); break;
      case 2: t.SetLocalScale(vec(0.5f, 2)); break;
      case 3: t.SetPosition(vec(-5, 5)); break;
      case 4: t.SetRotation(turn()); break;
      case 5: {
        Transform& parent = any();
        bool cycle = false;  // SetParent refuses to make an object its own ancestor
        // Climbs from the new parent to its root. The walk starts at the parent itself, so picking
        // the same object twice also counts as a cycle.
        for (const Transform* p = &parent; p; p = p->Parent()) cycle |= p == &t;
        if (!cycle) t.SetParent(&parent, random.Range(0, 2) == 0);
        break;
      }
      case 6: t.SetParent(nullptr, random.Range(0, 2) == 0); break;
      default: {  // reads only: fills kept values in a random order
        (void)any().InverseTransformPoint(vec(-1, 1));
        (void)any().Forward();
        (void)any().LossyScale();
        break;
      }
    }
    SCOPED_TRACE(testing::Message() << "step " << step);
    // Checks all objects, not only those below t, so a change that disturbs an unrelated branch
    // shows too.
    for (SceneObject* o : objects) ExpectWorldValuesMatchReference(o->GetTransform());
    // Stops at the first bad step, since the steps after it would mostly repeat the same failure.
    if (testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace dabble::test
