#pragma once
// MoneyBankFlight: shows the money service's bank going into the balance. Play flies coins
// through `animation` from a point of the screen to its counter, one every `coinInterval`
// seconds, at most `maxCoins`, and each coin that lands releases its share of the bank into the
// balance (the last coin whatever is left), so the counter counts up as they land. A coin that
// lands after the bank was emptied elsewhere releases nothing: no coin is ever credited twice.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vec.h"

namespace dabble {

class MoneyAnimation;
class Transform;

class MoneyBankFlight : public Component {
 public:
  // Settings.
  Ref<MoneyAnimation> animation;  // required
  int maxCoins = 10;
  float coinInterval = 0.08f;  // seconds between two coins' starts
  float scale = 1.0f;
  bool arcTrajectory = true;

  void Reflect(Reflector& r) override;

  // Flies the whole bank from `from`'s position (UI objects sit at their screen position);
  // nothing when the bank is empty or there is no money service.
  void Play(const Transform* from);
  // Coins started and not landed yet.
  int CoinsInFlight() const { return inFlight_; }

  // How many coins carry a bank of `bank`: one a coin, at most maxCoins (at least 1).
  static int CoinCount(uint64_t bank, int maxCoins);

 private:
  Routine Fly(Vec3 from, int coins, uint64_t share);
  void Landed(bool last, uint64_t share);

  int inFlight_ = 0;
};

}  // namespace dabble
