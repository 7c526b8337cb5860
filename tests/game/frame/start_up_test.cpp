/*
 * Checks what happens while start-up components are created: which manager and data asset become
 * the defaults, in what order data assets and the publisher kit are set up, and what other
 * components can already see. Creation handlers run inside AddComponent, or at the end of the
 * scope when a CreationBatch is open. Tests that fill a component's fields first, or need several
 * components created together, therefore use a batch. A shared journal records the order of the
 * calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/platform/publisher_kit.h"
#include "engine/render/render_device.h"
#include "game/base/game_data.h"
#include "game/frame/level_manager.h"
#include "game/frame/scriptable_initializer.h"
#include "tests/game/frame/level_fixture.h"

namespace dabble::test {
namespace {

using Journal = std::vector<std::string>;

class JournalKit final : public PublisherKit {
 public:
  explicit JournalKit(Journal& journal) : journal_(journal) {}
  void Setup() override { journal_.push_back("kit.Setup"); }

 private:
  // Refers to the fixture's journal, which must outlive the kit.
  Journal& journal_;
};

// A data asset that writes its name into the journal, so that the order among several assets
// shows.
class JournalData final : public DataHolder {
 public:
  JournalData(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Init() override { journal_.push_back(name_ + ".Init"); }

 private:
  Journal& journal_;
  std::string name_;
};

// An ordinary component that reads the defaults in its creation handler, as panels do.
class EarlyReader final : public Component {
 public:
  // Both flags are taken at creation time; asking for the defaults later would not show whether
  // they existed early enough.
  bool sawManager = false;
  bool sawGameData = false;

 protected:
  void OnCreate() override {
    sawManager = LevelManager::Default() != nullptr;
    sawGameData = GameData::Default() != nullptr;
  }
};

class StartUpTest : public ::testing::Test {
 protected:
  StartUpTest() {
    scene.GetLog().ClearSinks();
    // Installed before a test adds any component, so the initializer finds this kit when it sets
    // one up.
    scene.SetService<PublisherKit>(std::make_unique<JournalKit>(journal));
  }
  // Declared before the scene, so it is destroyed after it and the kit's reference stays valid for
  // the scene's whole life.
  Journal journal;
  GameServicesReset defaults;
  Scene scene;
};

TEST_F(StartUpTest, SecondLevelManagerRemovesOnlyItsComponent) {
  LevelManager* first = nullptr;
  SceneObject* secondObject = nullptr;
  {
    Scene::CreationBatch batch(scene);
    first = &scene.CreateObject("First").AddComponent<LevelManager>();
    secondObject = &scene.CreateObject("Second");
    // Shares the object with the surplus manager, to show that the manager removes its own
    // component and leaves the object and its neighbours in place.
    secondObject->AddComponent<EarlyReader>();
    secondObject->AddComponent<LevelManager>();
  }
  EXPECT_EQ(LevelManager::Default(), first);
  EXPECT_TRUE(LevelManager::HasDefault());
  EXPECT_TRUE(secondObject->IsAlive());
  EXPECT_EQ(secondObject->GetComponent<LevelManager>(), nullptr);
  EXPECT_NE(secondObject->GetComponent<EarlyReader>(), nullptr);
  EXPECT_EQ(scene.FindRoot("First")->GetComponent<LevelManager>(), first);
}

TEST_F(StartUpTest, DefaultReadsEmptyOnceTheServiceIsGoneAndResetAllowsANewOne) {
  scene.CreateObject("First").AddComponent<LevelManager>();
  scene.DestroyNow(scene.FindRoot("First"));
  // Default() and HasDefault() differ here: the first gives null once the manager is destroyed,
  // the second still remembers that one was registered.
  EXPECT_EQ(LevelManager::Default(), nullptr);
  EXPECT_TRUE(LevelManager::HasDefault());
  // Still registered as had: a newcomer removes itself.
  SceneObject& late = scene.CreateObject("Late");
  // Without a batch the creation handler runs inside this call, so the component may be gone on
  // return; the returned reference is deliberately not kept.
  late.AddComponent<LevelManager>();
  EXPECT_EQ(late.GetComponent<LevelManager>(), nullptr);

  LevelManager::ResetDefault();
  EXPECT_FALSE(LevelManager::HasDefault());
  LevelManager& fresh = scene.CreateObject("Fresh").AddComponent<LevelManager>();
  EXPECT_EQ(LevelManager::Default(), &fresh);
}

// The panel comes first in the batch, so handlers run purely in content order would leave both of
// its flags false.
TEST_F(StartUpTest, ServicesAreCreatedBeforeComponentsThatComeEarlierInTheContent) {
  EarlyReader* reader = nullptr;
  {
    Scene::CreationBatch batch(scene);
    reader = &scene.CreateObject("Panel").AddComponent<EarlyReader>();
    scene.CreateObject("Levels").AddComponent<LevelManager>();
    auto& init = scene.CreateObject("Init").AddComponent<ScriptableInitializer>();
    // Can be added after AddComponent because the batch holds creation back until its scope ends.
    // The asset becomes the default when the initializer calls its Init.
    init._dataHolders.push_back(std::make_shared<GameData>());
  }
  EXPECT_TRUE(reader->sawManager);
  EXPECT_TRUE(reader->sawGameData);
}

TEST_F(StartUpTest, DataAssetsInitialiseInListOrderThenTheKitOnce) {
  auto data = std::make_shared<GameData>();
  {
    Scene::CreationBatch batch(scene);
    auto& init = scene.CreateObject("Init").AddComponent<ScriptableInitializer>();
    // The GameData sits between the two journalling assets and writes no entry itself; that it was
    // initialised shows in GameData::Default().
    init._dataHolders = {std::make_shared<JournalData>(journal, "a"), data,
                         std::make_shared<JournalData>(journal, "b")};
  }
  EXPECT_EQ(journal, (Journal{"a.Init", "b.Init", "kit.Setup"}));
  EXPECT_EQ(GameData::Default(), data.get());
}

TEST_F(StartUpTest, EmptyDataListRegistersNothingAndStillSetsUpTheKit) {
  // No batch is needed, as the list is meant to be empty when the handler runs, which is before
  // this statement ends.
  scene.CreateObject("Init").AddComponent<ScriptableInitializer>();
  EXPECT_EQ(journal, (Journal{"kit.Setup"}));
  EXPECT_EQ(GameData::Default(), nullptr);
}

TEST_F(StartUpTest, EmptyDataEntryIsSkippedAndReported) {
  SceneObject& o = scene.CreateObject("Init");
  {
    Scene::CreationBatch batch(scene);
    auto& init = o.AddComponent<ScriptableInitializer>();
    // The null comes first, so the test also shows that skipping it does not stop the entries
    // behind it. The report names it by its position, 0.
    init._dataHolders = {nullptr, std::make_shared<JournalData>(journal, "a")};
  }
  EXPECT_EQ(journal, (Journal{"a.Init", "kit.Setup"}));
  const ValidationReport report = ValidateScene(scene);
  EXPECT_NE(report.Text().find("Init: ScriptableInitializer._dataHolders[0] is not set"),
            std::string::npos)
      << report.Text();
}

TEST_F(StartUpTest, TheTuningsMultisamplingReachesTheRenderDevice) {
  auto data = std::make_shared<GameData>();
  data->antialiasSamples = 2;  // neither the device's nor the asset's default
  {
    Scene::CreationBatch batch(scene);
    // The list is assigned after AddComponent returns, so without the batch the initializer would
    // run with no data and the 2 would never reach the device.
    scene.CreateObject("Init").AddComponent<ScriptableInitializer>()._dataHolders = {data};
  }
  EXPECT_EQ(scene.Service<RenderDevice>().Multisampling(), 2);
}

TEST(GameDataTest, FreshAssetCarriesTheDefaults) {
  // Built without Init, so this test registers no default and needs no reset.
  const GameData d;
  EXPECT_EQ(d.startMoney, 0u);
  EXPECT_EQ(d.inputScale, 2.25f);
  EXPECT_EQ(d.toolMoveSpeed, 5.0f);
  EXPECT_EQ(d.toolLerpSpeed, 1.0f);
  EXPECT_EQ(d.toolRotateSpeed, 180.0f);
  EXPECT_TRUE(d.enableTutorial);
  EXPECT_FALSE(d.enableCursor);
  EXPECT_EQ(d.cursorAnimDurationScale, 1.0f);
  EXPECT_FALSE(d.enableLazyCursor);
  EXPECT_TRUE(d.lazyCursorUseLerp);
  EXPECT_EQ(d.lazyCursorSpeed, 5.0f);
  EXPECT_EQ(d.cursorToolSpeed, 15.0f);
  // The multisampling test uses 2 because it has to differ from this value.
  EXPECT_EQ(d.antialiasSamples, 4);
  EXPECT_TRUE(d.canvasMipmaps);
  for (const RgbaF& c : {d.UIColor, d.UITitleColor}) {
    EXPECT_EQ(c.r, 0.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 0.0f);
  }
}

TEST(GameDataTest, InitRegistersTheSharedAssetAndResetForgetsIt) {
  GameServicesReset defaults;
  auto data = std::make_shared<GameData>();
  data->Init();
  EXPECT_EQ(GameData::Default(), data.get());
  // The local pointer still holds the asset, so the null that follows comes from the reset and not
  // from the asset being freed.
  GameData::ResetDefault();
  EXPECT_EQ(GameData::Default(), nullptr);
}

}  // namespace
}  // namespace dabble::test
