/*
 * Checks how the scene duplicates an object tree and how validation reports unset required
 * references. Both rest on the fields a component lists in Reflect: a copy takes over the listed
 * values, references into the copied tree are redirected to the matching copies, and other
 * references stay as they are. The tests fill a source tree, copy it, then compare the two sides.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "tests/engine/core/recorder.h"

namespace dabble::test {
namespace {

struct Waypoint {
  float weight = 0;
  Ref<SceneObject> spot;
  // Listing the reference here lets it be redirected even though it sits in a struct inside a
  // vector.
  void Reflect(Reflector& r) {
    r.Field("weight", weight);
    r.Field("spot", spot);
  }
};

class Linker : public Component {
 public:
  int count = 0;
  std::string label;
  Ref<SceneObject> inside;   // points into the copied tree
  Ref<SceneObject> outside;  // points elsewhere
  Ref<Linker> peer;
  std::vector<Waypoint> waypoints;
  std::shared_ptr<int> asset;
  int runtimeOnly = 0;  // not a setting: a copy starts at its initial value
  std::vector<std::string>* createLog = nullptr;

  void Reflect(Reflector& r) override {
    r.Field("count", count);
    r.Field("label", label);
    r.Field("inside", inside);
    // Required makes an unset reference a validation issue. The other references carry no such
    // flag and may stay empty.
    r.Field("outside", outside, FieldFlags::Required);
    r.Field("peer", peer);
    r.Field("waypoints", waypoints);
    r.Field("asset", asset);
    // The pointer is listed so that a copy already has it when OnCreate runs; otherwise the log
    // would stay empty.
    r.Field("createLog", createLog);
  }

 protected:
  void OnCreate() override {
    // The log is null when a component is added straight to a live object, since creation runs
    // before the caller can set it.
    if (createLog) createLog->push_back(Owner().Name());
  }
};

class CopyTest : public ::testing::Test {
 protected:
  CopyTest() { scene.GetLog().ClearSinks(); }
  Scene scene;
};

TEST_F(CopyTest, CopyRemapsInternalReferencesAndKeepsOutsideOnes) {
  SceneObject& elsewhere = scene.CreateObject("elsewhere");
  SceneObject& tpl = scene.CreateTemplate("tpl");
  SceneObject& child = scene.CreateObject("child", &tpl);
  std::vector<std::string> created;
  Linker& root = tpl.AddComponent<Linker>();
  Linker& leaf = child.AddComponent<Linker>();
  root.count = 7;
  root.label = "root";
  root.inside = &child;
  root.outside = &elsewhere;
  root.peer = &leaf;
  // One waypoint points into the tree and one outside it, so the copied vector must hold one
  // redirected and one unchanged reference.
  root.waypoints = {{0.5f, &child}, {1.5f, &elsewhere}};
  root.asset = std::make_shared<int>(42);
  root.runtimeOnly = 99;
  root.createLog = &created;
  leaf.createLog = &created;
  // Together with root.peer this forms a cycle, so references must resolve whichever component is
  // copied first.
  leaf.peer = &root;

  SceneObject* copy = scene.Copy(&tpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->IsTemplate());
  EXPECT_LT(copy->InstanceId(), 0);
  Linker* c = copy->GetComponent<Linker>();
  ASSERT_NE(c, nullptr);
  SceneObject* copiedChild = copy->FindChild("child");
  ASSERT_NE(copiedChild, nullptr);
  Linker* cl = copiedChild->GetComponent<Linker>();
  EXPECT_LT(c->InstanceId(), 0);
  EXPECT_EQ(c->count, 7);
  EXPECT_EQ(c->label, "root");
  EXPECT_EQ(c->inside.Get(), copiedChild);
  EXPECT_EQ(c->outside.Get(), &elsewhere);
  EXPECT_EQ(c->peer.Get(), cl);
  EXPECT_EQ(cl->peer.Get(), c);
  ASSERT_EQ(c->waypoints.size(), 2u);
  EXPECT_EQ(c->waypoints[0].spot.Get(), copiedChild);
  EXPECT_EQ(c->waypoints[1].spot.Get(), &elsewhere);
  EXPECT_EQ(c->asset, root.asset);  // assets are shared, never copied
  EXPECT_EQ(c->runtimeOnly, 0);
  // Creation handlers ran inside Copy, parents before children; none ran on the template.
  EXPECT_EQ(created, (std::vector<std::string>{"tpl", "child"}));
}

TEST_F(CopyTest, CopyUnderParentAtPlacement) {
  SceneObject& parent = scene.CreateObject("parent");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  SceneObject& tpl = scene.CreateTemplate("tpl");
  // The placement is in world space. If it were taken relative to the parent at x = 10, the
  // position read below would have x = 11.
  SceneObject* copy = scene.Copy(&tpl, &parent, {1, 2, 3}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), &parent);
  const glm::vec3 p = copy->GetTransform().Position();
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, 2);
  EXPECT_FLOAT_EQ(p.z, 3);
  EXPECT_EQ(tpl.GetTransform().LocalPosition(), glm::vec3(0));
}

TEST_F(CopyTest, LiveObjectsServeAsTemplatesToo) {
  SceneObject& live = scene.CreateObject("live");
  live.AddComponent<Linker>().count = 3;
  SceneObject* copy = scene.Copy(&live);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Linker>()->count, 3);
  // The two roots are the source and its copy, since a copy made without a parent becomes a root.
  EXPECT_EQ(scene.RootCount(), 2u);
}

TEST_F(CopyTest, CopyingAnEmptyTemplateIsANoOp) {
  // In debug builds the statement runs in a child process that must die with this message. With
  // NDEBUG it runs in place, and the null result is what gets checked.
  EXPECT_DEBUG_DEATH(
      {
        SceneObject* copy = scene.Copy(nullptr);
        EXPECT_EQ(copy, nullptr);
      },
      "Copy needs a live source");
  EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(CopyTest, ValidationNamesObjectComponentAndField) {
  SceneObject& tpl = scene.CreateTemplate("Level");
  SceneObject& child = scene.CreateObject("Character", &tpl);
  // The component is left with its defaults, so inside, peer and outside are all empty. Just one
  // issue is expected because outside alone is required.
  child.AddComponent<Linker>();
  const ValidationReport report = ValidateScene(scene);
  ASSERT_EQ(report.Issues().size(), 1u);
  EXPECT_TRUE(report.HasErrors());
  EXPECT_EQ(report.Issues()[0].where, "Level/Character: Linker.outside");
  EXPECT_NE(report.Text().find("Level/Character: Linker.outside is not set"), std::string::npos);
}

}  // namespace
}  // namespace dabble::test
