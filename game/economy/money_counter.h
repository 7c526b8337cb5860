#pragma once
// MoneyCounter: a label that shows the coin balance with the coin sprite (sprite 0 of the
// label's sprite set) right of the number or left of it, no space between, and refreshes on
// every change of the balance while it is enabled.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"
#include "game/economy/money_service.h"

namespace dabble {

class MoneyCounter : public Component {
 public:
  static constexpr std::string_view kCoinTag = "<sprite index=0>";

  // Settings.
  bool _coinRight = false;  // the coin stands right of the number

  void Reflect(Reflector& r) override;

  // The label's text for this balance.
  std::string Text(uint64_t money) const;
  void HandleOnMoneyUpdated();

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Ref<Label> _tmp;                // the label on the same object
  Ref<MoneyService> subscribed_;  // the service listened to while enabled
};

}  // namespace dabble
