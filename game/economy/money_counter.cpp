/*
 * Writes the balance into the label on the same object, once on enabling and then on each
 * OnMoneyChanged, and drops the subscription on disabling.
 */
#include "game/economy/money_counter.h"

#include <string>

#include "engine/core/scene_object.h"

namespace dabble {

void MoneyCounter::Reflect(Reflector& r) { r.Field("_coinRight", _coinRight); }

std::string MoneyCounter::Text(uint64_t money) const {
  const std::string n = std::to_string(money);
  return _coinRight ? n + std::string(kCoinTag) : std::string(kCoinTag) + n;
}

void MoneyCounter::HandleOnMoneyUpdated() {
  const MoneyService* service = MoneyService::Default();
  Label* label = _tmp.Get();
  if (service && label) label->SetText(Text(service->GetMoney()));
}

void MoneyCounter::OnCreate() { _tmp = Owner().GetComponent<Label>(); }

void MoneyCounter::OnEnabled() {
  // Catches up with changes made while disabled.
  HandleOnMoneyUpdated();
  MoneyService* service = MoneyService::Default();
  if (!service) return;
  service->OnMoneyChanged.Add(this, &MoneyCounter::HandleOnMoneyUpdated);
  // Remembers which service took the handler, so OnDisabled removes it from that one even if
  // Default() has changed since.
  subscribed_ = service;
}

void MoneyCounter::OnDisabled() {
  if (MoneyService* service = subscribed_.Get()) {
    service->OnMoneyChanged.Remove(this, &MoneyCounter::HandleOnMoneyUpdated);
  }
  subscribed_.Reset();
}

}  // namespace dabble
