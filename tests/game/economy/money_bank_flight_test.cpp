// The bank flying into the balance: a few coins, each landing credits its share, the last one
// the rest; the balance counts up as they land and no coin is credited twice.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/money_animation.h"
#include "game/economy/money_bank_flight.h"
#include "game/economy/money_service.h"

namespace dabble {
namespace {

class MoneyBankFlightTest : public ::testing::Test {
 protected:
  MoneyBankFlightTest() {
    scene.GetLog().ClearSinks();
    scene.GetScreen() = {1080, 1920};
    scene.CreateObject("Main Camera").AddComponent<Camera>();
    money = &scene.CreateObject("Money").AddComponent<MoneyService>();
    SceneObject& coin = scene.CreateTemplate("Coin");
    coin.AddComponent<RectTransform>();
    coin.AddComponent<Image>();
    SceneObject& target = scene.CreateObject("Target");
    target.GetTransform().SetPosition({900, 1700, 0});
    SceneObject& anchor = scene.CreateObject("Anchor");
    SceneObject& flying = scene.CreateObject("Coins");
    auto& anim = flying.AddComponent<MoneyAnimation>();
    anim._moneyTarget = target.AddComponent<RectTransform>();
    anim._arcAnchor = anchor.AddComponent<RectTransform>();
    anim._moneyImage = *coin.GetComponent<Image>();
    anim._scaleOverLifetime = std::make_shared<Curve>(Curve::Linear(0, 1, 1, 1));
    anim._alphaOverLifetime = std::make_shared<Curve>(Curve::Linear(0, 1, 1, 1));
    flight = &flying.AddComponent<MoneyBankFlight>();
    flight->animation = anim;
    flight->maxCoins = 4;
    from = &scene.CreateObject("Card").GetTransform();
    from->SetPosition({500, 1000, 0});
  }
  ~MoneyBankFlightTest() override { MoneyService::ResetDefault(); }

  // Ticks until every coin has landed, recording the balance each time it changes.
  std::vector<uint64_t> Balances() {
    std::vector<uint64_t> seen;
    for (int frame = 0; frame < 600 && flight->CoinsInFlight() > 0; ++frame) {
      scene.Tick();
      if (seen.empty() || seen.back() != money->GetMoney()) seen.push_back(money->GetMoney());
    }
    return seen;
  }

  Scene scene;
  MoneyService* money = nullptr;
  MoneyBankFlight* flight = nullptr;
  Transform* from = nullptr;
};

TEST_F(MoneyBankFlightTest, EachCoinThatLandsCreditsItsShareAndTheLastTheRest) {
  struct Case {
    uint64_t bank;
    std::vector<uint64_t> balances;  // after the first frame, then at each landing
  };
  for (const Case& c : {Case{10, {100, 102, 104, 106, 110}}, Case{3, {100, 101, 102, 103}}}) {
    SCOPED_TRACE(c.bank);
    money->SpendMoney(money->GetMoney());
    money->AddMoney(100);
    money->AddBank(c.bank);
    flight->Play(from);
    EXPECT_EQ(flight->CoinsInFlight(), MoneyBankFlight::CoinCount(c.bank, 4));
    EXPECT_EQ(Balances(), c.balances);
    EXPECT_EQ(money->GetBank(), 0u);
    EXPECT_EQ(flight->CoinsInFlight(), 0);
  }
}

TEST_F(MoneyBankFlightTest, NothingFliesForAnEmptyBankAndNothingIsCreditedTwice) {
  money->AddMoney(100);
  flight->Play(from);
  EXPECT_EQ(flight->CoinsInFlight(), 0);

  money->AddBank(40);
  flight->Play(from);
  scene.Tick();
  money->ReleaseBank();  // the whole bank goes in at once while the coins fly
  EXPECT_EQ(money->GetMoney(), 140u);
  Balances();
  EXPECT_EQ(money->GetMoney(), 140u);
  EXPECT_EQ(money->GetBank(), 0u);
}

}  // namespace
}  // namespace dabble
