// The game's callable operations as a scene file's authored calls reach them: the money
// service's through a button's click, with no target named, and every operation the content
// relies on registered with the arguments it is written with.
#include "game/registry/game_callables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/registry/component_types.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/economy/money_service.h"

namespace dabble {
namespace {

// Checks the callable operations from two sides: by clicking a button whose calls were read from a
// scene file, and by looking up registered operations by name. The first test loads three objects,
// sends one click and reads the combined effect from the money service, the store and another
// object. The second runs no operation; it compares each one's parameter kinds, and whether it can
// do without a target, with a table.
TEST(GameCallables, AButtonsCallsReachTheMoneyServiceAndObjects) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("dabble_game_callables_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The calls build on one another, so the totals below hold for this whole list. From zero,
  // adding 100 and spending 30 leaves 70; 50 goes to the bank; releasing 20 gives 90 with 30
  // banked; releasing the rest gives 120 and an empty bank.
  std::ofstream(folder / "scene.json") << R"({"objects": [
    {"name": "Services", "components": [{"component": "MoneyService"}]},
    {"name": "Lamp"},
    {"name": "Pay", "components": [{"component": "Button", "onClick": [
      {"call": "MoneyService.AddMoney", "args": [100]},
      {"call": "MoneyService.SpendMoney", "args": [30]},
      {"call": "MoneyService.AddBank", "args": [50]},
      {"call": "MoneyService.ReleaseBank", "args": [20]},
      {"call": "MoneyService.ReleaseWholeBank"},
      {"target": {"ref": "/Lamp"}, "call": "SceneObject.SetActive", "args": [false]}]}]}]})";
  const SceneTypes types = ContentSceneTypes();
  Scene scene;
  scene.GetLog().ClearSinks();
  SceneLoader loader(types, folder);
  loader.LoadAssetFiles();
  const auto roots = loader.LoadScene(scene, "scene.json");
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(loader.Problems().Empty()) << loader.Problems().Format();

  // Roots come back in file order: 0 is Services, 1 is Lamp and 2 is Pay.
  roots[2]->GetComponent<Button>()->OnPointerClick({});
  const MoneyService* money = MoneyService::Default();
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->GetMoney(), 120u);
  EXPECT_EQ(money->GetBank(), 0u);
  // The store keeps the amount as text, hence the comparison with a string.
  EXPECT_EQ(scene.Service<Store>().GetString("Money", ""), "120");
  EXPECT_FALSE(roots[1]->ActiveSelf());
  // The default service is reached through a static call, not through the scene, so it is reset
  // here to keep this balance out of later tests.
  MoneyService::ResetDefault();
}

TEST(GameCallables, EveryOperationTheContentUsesIsRegisteredWithItsArguments) {
  const SceneTypes types = ContentSceneTypes();
  const struct {
    const char* call;
    std::vector<ArgKind> args;
    bool needsTarget;
  } cases[] = {
      {"MoneyService.SpendMoney", {ArgKind::UInt}, false},
      {"MoneyAnimation.PlayMoneyUpAnim",
       {ArgKind::Float, ArgKind::Float, ArgKind::Float, ArgKind::Float, ArgKind::Bool,
        ArgKind::Bool},
       true},
      {"MoneyAnimation.PlayFrom",
       {ArgKind::Reference, ArgKind::Float, ArgKind::Bool, ArgKind::Bool},
       true},
      {"MoneyBankFlight.Play", {ArgKind::Reference}, true},
      {"SoundHolder.PlayFromSoundPack", {ArgKind::String, ArgKind::Int}, false},
      {"Animator.Play", {ArgKind::String}, true},
      {"Animator.CrossFade", {ArgKind::String, ArgKind::Float}, true},
      {"LevelManager.StartLevel", {}, false},
      {"LevelManager.RestartLevel", {}, false},
      {"LevelManager.NextLevel", {}, false},
      {"UIGallery.OpenPicture", {ArgKind::UInt}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const auto op = types.callables.Find(c.call);
    ASSERT_NE(op, nullptr);
    // Comparing whole lists checks the number, the order and the kind of the parameters at once;
    // UInt and Int count as different.
    std::vector<ArgKind> kinds;
    for (const ArgType& t : op->params) kinds.push_back(t.kind);
    EXPECT_EQ(kinds, c.args);
    // An operation with a fallback can find its own target when the call names none, so a missing
    // fallback means that the scene file has to give one.
    EXPECT_EQ(!op->fallback, c.needsTarget);
  }
}

}  // namespace
}  // namespace dabble
