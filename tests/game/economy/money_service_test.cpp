/*
 * Exercises the money service from two sides: the static functions that shorten amounts to text,
 * and a live service working on a balance, a bank and a key-value store. A helper builds one game
 * start over chosen store entries and counts change events; the start tests read the balance, the
 * stored text and the warnings from it. Arithmetic tests share a fixture that holds such a start
 * with a balance of 3, and check balance, bank, events and stored text after each step. The
 * service registers itself as a global default, so the helper and the registration test clear that
 * default when they end.
 */
#include "game/economy/money_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/scene.h"
#include "engine/store/memory_store.h"
#include "game/base/game_data.h"

namespace dabble {
namespace {

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

TEST(MoneyFormatTest, ShortFormsCutDigitsAndUseACommaForDecimals) {
  struct Case {
    uint64_t amount;
    const char* withDimension;
    const char* plain;
  };
  // At most two decimals survive and trailing zeros are dropped: 1050 gives "1,05K", 1500 gives
  // "1,5K", and 1005 has decimals 00 after the cut, so the comma goes too. The plain form keeps
  // only the whole part, and the largest 64-bit amount still fits the last unit used here.
  const Case cases[] = {
      {0, "0", "0"},
      {7, "7", "7"},
      {999, "999", "999"},
      {1000, "1K", "1K"},
      {1005, "1K", "1K"},
      {1050, "1,05K", "1K"},
      {1234, "1,23K", "1K"},
      {1500, "1,5K", "1K"},
      {1999, "1,99K", "1K"},  // cut, not rounded
      {9999, "9,99K", "9K"},
      {12300, "12,3K", "12K"},
      {12345, "12,34K", "12K"},
      {100500, "100,5K", "100K"},
      {999999, "999,99K", "999K"},
      {1000000, "1M", "1M"},
      {1234567, "1,23M", "1M"},
      {123456789, "123,45M", "123M"},
      {1234567890, "1,23B", "1B"},
      {1000000000000, "1T", "1T"},
      {1500000000000000, "1,5Q", "1Q"},
      {1000000000000000000, "1S", "1S"},
      {kMax, "18,44S", "18S"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoneyService::ToStringWithDimension(c.amount), c.withDimension) << c.amount;
    EXPECT_EQ(MoneyService::ToString(c.amount), c.plain) << c.amount;
  }
}

// One start of the game: a fresh scene over a store holding `stored`, the tuning data with
// `startMoney`, a money service created and one frame run.
struct Start {
  // Order matters here: the store and the tuning data are in place before the service is created,
  // and the service does its start work against them.
  Start(const std::vector<StoreEntry>& stored, uint64_t startMoney) {
    scene.GetLog().ClearSinks();
    auto store = std::make_unique<MemoryStore>();
    for (const StoreEntry& e : stored) {
      if (const auto* text = std::get_if<std::string>(&e.value)) {
        store->SetString(e.key, *text);
      } else {
        store->SetInt(e.key, std::get<int64_t>(e.value));
      }
    }
    scene.SetService<Store>(std::move(store));
    data = std::make_shared<GameData>();
    data->startMoney = startMoney;
    data->Init();
    service = &scene.CreateObject("Money").AddComponent<MoneyService>();
    // Attached after creation but before the first frame, so the count covers what the service
    // raises during the tick; an event raised inside AddComponent would be missed. The listener
    // holds this object's address, so a Start has to stay where it was built.
    service->OnMoneyChanged.Add([this] { ++events; });
    scene.Tick();
  }
  // The body runs before the members are destroyed, so the global defaults are cleared while the
  // service and the data still exist, and the next start begins without them.
  ~Start() {
    GameData::ResetDefault();
    MoneyService::ResetDefault();
  }
  // Tells a missing key (nullopt) from a stored text, which a fallback string alone could not do.
  std::optional<std::string> Stored(std::string_view key) {
    Store& store = scene.Service<Store>();
    if (!store.Has(key)) return std::nullopt;
    return store.GetString(key, "?");
  }
  // Counts warnings from the whole scene, not just from the service, so a new warning elsewhere
  // during start-up would also change the expected numbers.
  size_t Warnings() {
    size_t n = 0;
    for (const LogLine& line : scene.GetLog().Lines()) n += line.level == LogLevel::Warning;
    return n;
  }

  Scene scene;
  std::shared_ptr<GameData> data;
  MoneyService* service = nullptr;
  int events = 0;
};

TEST(MoneyServiceStartTest, StartMoneyIsGrantedOnlyToAZeroBalance) {
  struct Case {
    const char* name;
    std::vector<StoreEntry> stored;
    uint64_t startMoney;
    uint64_t balance;
    int events;
  };
  // A stored "0" is treated like no entry: the start money is granted again and one event is
  // raised. A readable balance above zero loads without an event, whatever the start money is.
  const Case cases[] = {
      {"first start, no start money", {}, 0, 0, 1},
      {"first start", {}, 500, 500, 1},
      {"next start", {{"Money", "500"}}, 500, 500, 0},
      {"spent everything", {{"Money", "0"}}, 500, 500, 1},
      {"leading zeros", {{"Money", "0042"}}, 500, 42, 0},
      {"largest balance", {{"Money", "18446744073709551615"}}, 500, kMax, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start start(c.stored, c.startMoney);
    EXPECT_EQ(MoneyService::Default(), start.service);
    EXPECT_EQ(start.service->GetMoney(), c.balance);
    EXPECT_EQ(start.events, c.events);
    EXPECT_EQ(start.service->PrefsMoney(), c.balance);
    // Without an event the stored text may differ from the canonical form: "0042" loads as 42, and
    // this test does not require it to be rewritten as "42".
    if (c.events) {
      EXPECT_EQ(start.Stored("Money"), std::to_string(c.balance));
    }
    EXPECT_FALSE(start.Stored(MoneyService::kUnreadableMoneyKey));
    EXPECT_EQ(start.Warnings(), 0u);
  }
}

TEST(MoneyServiceStartTest, AnUnreadableBalanceIsKeptAsideAndStartsFromZero) {
  // Only plain digits within 64 bits count as a balance. 18446744073709551616 is one more than the
  // largest value and must be refused rather than wrap to 0.
  const char* texts[] = {"",
                         "abc",
                         "12a",
                         "-5",
                         "+5",
                         " 5",
                         "5 ",
                         "1e3",
                         "1,000",
                         "18446744073709551616",
                         "100000000000000000000"};
  for (const char* text : texts) {
    SCOPED_TRACE(std::string("\"") + text + "\"");
    Start start({{"Money", text}}, 500);
    EXPECT_EQ(start.service->GetMoney(), 500u);
    EXPECT_EQ(start.events, 1);
    EXPECT_EQ(start.Stored("Money"), "500");
    EXPECT_EQ(start.Stored(MoneyService::kUnreadableMoneyKey), text);
    EXPECT_EQ(start.Warnings(), 1u);
  }
}

// An integer under "Money" (not the decimal text it should be) is unreadable too: kept aside in
// its own type, never silently replaced by the start money.
TEST(MoneyServiceStartTest, AnIntegerBalanceIsKeptAsideInItsOwnType) {
  for (const int64_t stored :
       {int64_t{500}, int64_t{0}, int64_t{-5}, std::numeric_limits<int64_t>::min()}) {
    SCOPED_TRACE(stored);
    Start start({{"Money", stored}}, 500);
    EXPECT_EQ(start.service->GetMoney(), 500u);
    EXPECT_EQ(start.Stored("Money"), "500");
    Store& store = start.scene.Service<Store>();
    // The fallback 1 is none of the stored values, so a missing key cannot pass for a kept one.
    EXPECT_EQ(store.GetInt(MoneyService::kUnreadableMoneyKey, 1), stored);
    EXPECT_EQ(start.Warnings(), 1u);
  }
}

// Each start that finds the balance damaged again keeps the new value beside the earlier ones;
// a value already kept is not kept twice.
TEST(MoneyServiceStartTest, EveryUnreadableBalanceIsKeptUnderAKeyOfItsOwn) {
  using Value = std::variant<int64_t, std::string>;
  // The first three values take three separate keys. The second "abc" matches the one already kept
  // and adds no key, yet still logs its warning and restarts from 500.
  const Value damages[] = {std::string("abc"), std::string("xyz"), int64_t{7}, std::string("abc")};
  std::vector<StoreEntry> stored;
  for (const Value& damage : damages) {
    // Replaces the "500" written by the previous start with the next damage, leaving the kept
    // entries as they were.
    std::erase_if(stored, [](const StoreEntry& e) { return e.key == "Money"; });
    stored.push_back({"Money", damage});
    Start start(stored, 500);
    EXPECT_EQ(start.service->GetMoney(), 500u);
    EXPECT_EQ(start.Warnings(), 1u);
    // Carries the store's contents into the next round, and has to happen while this start still
    // owns the store.
    stored = start.scene.Service<Store>().Entries();
  }
  const std::vector<StoreEntry> expected = {
      {"Money", std::string("500")},
      {"MoneyUnreadable", std::string("abc")},
      {"MoneyUnreadable2", std::string("xyz")},
      {"MoneyUnreadable3", int64_t{7}},
  };
  EXPECT_EQ(stored, expected);
}

class MoneyServiceTest : public ::testing::Test {
 protected:
  // A stored 3 with no start money gives a balance that differs from both zero and a fresh grant;
  // clearing the counter keeps start-up out of the first check.
  MoneyServiceTest() : start({{"Money", "3"}}, 0) { start.events = 0; }

  MoneyService& Service() { return *start.service; }
  // Balance, bank, events since the last check and the stored text, after `op`.
  void Expect(uint64_t money, uint64_t bank, int events, const char* what) {
    EXPECT_EQ(Service().GetMoney(), money) << what;
    EXPECT_EQ(Service().GetBank(), bank) << what;
    EXPECT_EQ(start.events, events) << what;
    // No frame runs between an operation and this check, so the service has to write the balance
    // during the call itself.
    EXPECT_EQ(start.Stored("Money"), std::to_string(money)) << what;
    start.events = 0;
  }

  Start start;
};

TEST_F(MoneyServiceTest, SubtractionsStopAtZeroAndBankReleasesCreditTheFullCount) {
  Service().SpendMoney(10);
  Expect(0, 0, 1, "spend more than the balance");
  Service().AddMoney(20);
  Service().SpendMoney(5);
  Expect(15, 0, 2, "add, spend");
  Service().AddBank(3);
  Expect(15, 3, 1, "AddBank raises the event with the balance unchanged");
  // The bank holds 3 but the full 10 are credited, 15 + 10 = 25, while the bank stops at 0. A
  // caller that wants no more than the bank must limit the count itself.
  Service().ReleaseBank(10);
  Expect(25, 0, 1, "release more than the bank");
  Service().AddBank(4);
  Service().ReleaseBank(1);
  Expect(26, 3, 2, "release part of the bank");
  Service().ReleaseBank();
  Expect(29, 0, 1, "release the whole bank");
  Service().AddBank(8);
  // Drops the event of AddBank, so the zero expected next speaks for RemoveBank alone.
  start.events = 0;
  Service().RemoveBank();
  Expect(29, 0, 0, "RemoveBank raises nothing");
  // With nothing to credit the balance stays at 29, but the event is still raised.
  Service().ReleaseBank();
  Expect(29, 0, 1, "an empty bank releases nothing");
}

TEST_F(MoneyServiceTest, AdditionsStopAtTheLargestValue) {
  Service().AddMoney(kMax - 5);
  Expect(kMax - 2, 0, 1, "up to just below the largest value");
  // Plain unsigned addition would wrap here: the largest value minus 2, plus 10, comes out as 7.
  // The event is raised even when the balance is already at the limit and cannot change.
  Service().AddMoney(10);
  Expect(kMax, 0, 1, "past it");
  Service().AddMoney(kMax);
  Expect(kMax, 0, 1, "far past it");
  Service().AddBank(kMax);
  Service().AddBank(1);
  Expect(kMax, kMax, 2, "the bank likewise");
  Service().SpendMoney(kMax);
  Service().ReleaseBank(kMax);
  Expect(kMax, 0, 2, "release into an empty balance");
}

TEST(MoneyServiceRegistrationTest, ALaterServiceReplacesTheRegistration) {
  Scene scene;
  scene.GetLog().ClearSinks();
  MoneyService& first = scene.CreateObject("A").AddComponent<MoneyService>();
  EXPECT_EQ(MoneyService::Default(), &first);
  MoneyService& second = scene.CreateObject("B").AddComponent<MoneyService>();
  EXPECT_EQ(MoneyService::Default(), &second);
  // The first service is still alive, but the registration does not fall back to it: removing the
  // registered one leaves none.
  scene.DestroyNow(&second.Owner());
  EXPECT_EQ(MoneyService::Default(), nullptr);
  MoneyService::ResetDefault();
}

}  // namespace
}  // namespace dabble
