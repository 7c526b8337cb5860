#pragma once
// MoneyService: the player's coin balance, kept in the scene's store under "Money" as the plain
// decimal text of the unsigned 64-bit value, and a bank of coins earned but not yet credited
// (never stored). OnMoneyChanged is raised after every change of the balance and after AddBank
// (not after RemoveBank), synchronously inside the changing operation.
//
// The balance is loaded when the service is created; before its first frame the start money of
// the tuning data is added when the loaded balance is 0, so a player who spent everything gets
// it again at the next start. Subtractions stop at 0; additions stop at the largest value
// instead of wrapping round, so no coin vanishes by overflow.
//
// A stored value that is not a plain decimal text that fits (a damaged or edited save: other
// text, or an integer instead of a text) loads as 0, so the start money is granted; the value is
// kept, in its own type, under "MoneyUnreadable", or "MoneyUnreadable2", "MoneyUnreadable3", ...
// when that key already holds an earlier one (a value already kept is not kept twice), and one
// warning line says so. Nothing the player had is lost.
//
// Short forms by the number of digits L: below 4 the plain digits; from 4 on the leading digits
// and a letter K, M, B, T, Q, S for every further three digits (S from 19 digits on). ToString
// keeps whole units; ToStringWithDimension keeps two more digits as decimals after a comma,
// dropping trailing zero decimals (1K, 1,5K, 1,05K). Digits are cut, never rounded.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/execution_order.h"
#include "engine/core/ref.h"

namespace dabble {

class MoneyService : public Component {
 public:
  static constexpr std::string_view PREFS_MONEY = "Money";
  // Where the first unreadable stored balance is kept; later ones add 2, 3, ...
  static constexpr std::string_view kUnreadableMoneyKey = "MoneyUnreadable";

  Event<> OnMoneyChanged;

  // The registered instance (the last one created), or nullptr.
  static MoneyService* Default() { return _default.Get(); }
  // For test fixtures that build a fresh scene.
  static void ResetDefault() { _default.Reset(); }
  int ExecutionOrder() const override { return ExecutionOrder::Service; }

  // The stored balance; 0 when absent or unreadable.
  uint64_t PrefsMoney() const;
  void SetPrefsMoney(uint64_t value);

  uint64_t GetMoney() const { return money; }
  uint64_t GetBank() const { return bank; }
  void AddMoney(uint64_t count);
  // Stops at 0.
  void SpendMoney(uint64_t count);
  void AddBank(uint64_t count);
  // The bank loses count (stopping at 0); the balance gains the full count.
  void ReleaseBank(uint64_t count);
  // The whole bank goes to the balance.
  void ReleaseBank();
  // Empties the bank without an event.
  void RemoveBank();

  static std::string ToStringWithDimension(uint64_t amount);
  static std::string ToString(uint64_t amount);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  // The stored balance, keeping an unreadable value aside first.
  uint64_t LoadMoney();

  static inline Ref<MoneyService> _default;
  uint64_t bank = 0;
  uint64_t money = 0;
};

}  // namespace dabble
