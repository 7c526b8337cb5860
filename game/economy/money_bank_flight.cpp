/*
 * Turns the bank into a series of coin flights and credits it piece by piece as they land. Play
 * fixes the number of coins and the share of each, the Fly routine starts them at intervals, and
 * the landing callback releases the money through the money service. The bank keeps its amount
 * until a coin lands.
 */
#include "game/economy/money_bank_flight.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "game/economy/money_animation.h"
#include "game/economy/money_service.h"

namespace dabble {

void MoneyBankFlight::Reflect(Reflector& r) {
  r.Field("animation", animation, FieldFlags::Required);
  r.Field("maxCoins", maxCoins);
  r.Field("coinInterval", coinInterval);
  r.Field("scale", scale);
  r.Field("arcTrajectory", arcTrajectory);
}

int MoneyBankFlight::CoinCount(uint64_t bank, int maxCoins) {
  if (bank == 0) return 0;
  return static_cast<int>(std::min<uint64_t>(bank, static_cast<uint64_t>(std::max(maxCoins, 1))));
}

void MoneyBankFlight::Play(const Transform* from) {
  const MoneyService* money = MoneyService::Default();
  if (!money || !from || !animation) return;
  const uint64_t bank = money->GetBank();
  const int coins = CoinCount(bank, maxCoins);
  if (coins == 0) return;
  // The whole batch is counted at once, so coins still waiting for their start count as in flight.
  inFlight_ += coins;
  StartRoutine(Fly(from->Position(), coins, bank / static_cast<uint64_t>(coins)));
}

Routine MoneyBankFlight::Fly(Vec3 from, int coins, uint64_t share) {
  // A coin can land after this component is gone, so the callback holds a Ref and checks it
  // instead of using `this`.
  const Ref<MoneyBankFlight> self(this);
  for (int i = 0; i < coins; ++i) {
    const bool last = i + 1 == coins;
    if (MoneyAnimation* a = animation.Get()) {
      a->PlayMoneyUpAnim(
          from, scale,
          [self, last, share] {
            if (MoneyBankFlight* f = self.Get()) f->Landed(last, share);
          },
          false, arcTrajectory);
    } else {
      --inFlight_;
    }
    if (!last) co_await WaitForSeconds{coinInterval};
  }
}

void MoneyBankFlight::Landed(bool last, uint64_t share) {
  inFlight_ = std::max(inFlight_ - 1, 0);
  MoneyService* money = MoneyService::Default();
  if (!money) return;
  // ReleaseBank credits the full count it is given, hence the limit to what the bank still holds.
  // The last coin takes the remainder of the division: a bank of 23 with 10 coins has a share of
  // 2, so nine coins release 18 and the last 5.
  const uint64_t release = last ? money->GetBank() : std::min(share, money->GetBank());
  if (release > 0) money->ReleaseBank(release);
}

}  // namespace dabble
