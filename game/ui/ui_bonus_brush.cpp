/*
 * Sells a brush once for coins and applies it to the step being painted. A press first reads the
 * stored flag; if that is not 1 a purchase is tried, and the brush is applied only when one of the
 * two succeeds. The look is worked out again from the store on enabling and after a purchase, so
 * the object keeps no unlocked flag of its own.
 */
#include "game/ui/ui_bonus_brush.h"

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/base/ui_manager.h"
#include "game/economy/money_counter.h"
#include "game/economy/money_service.h"
#include "game/painting/controller_selector.h"
#include "game/ui/ui_panel_select.h"

namespace dabble {

void UIBonusBrush::Reflect(Reflector& r) {
  UIButton::Reflect(r);
  r.Field("key", key);
  r.Field("price", price);
  r.Field("brush", brush, FieldFlags::Required);
  r.Field("image", image, FieldFlags::Required);
  r.Field("priceTag", priceTag);
  r.Field("priceLabel", priceLabel);
}

void UIBonusBrush::Validate(ValidationReport& report) const {
  if (key.empty()) report.Error(*this, "key", "names no store key for the unlock");
}

bool UIBonusBrush::Unlocked() const {
  // A missing entry reads as 0 and so as locked; with an empty key the store is not asked at all.
  return !key.empty() && GetScene().Service<Store>().GetInt(key, 0) == 1;
}

bool UIBonusBrush::Unlock() {
  if (Unlocked() || key.empty()) return false;
  MoneyService* money = MoneyService::Default();
  // The price itself is enough: at price 100 a balance of 100 buys and 99 does not.
  if (!money || money->GetMoney() < price) {
    GetScene().GetLog().Info("bonus brush " + key + ": " + std::to_string(price) +
                             " coins needed, " + std::to_string(money ? money->GetMoney() : 0) +
                             " held");
    return false;
  }
  // Stored first: a store that cannot keep the unlock takes no coins.
  if (!GetScene().Service<Store>().SetInt(key, 1)) return false;
  money->SpendMoney(price);
  GetScene().GetLog().Info("bonus brush " + key + " unlocked for " + std::to_string(price));
  // Refreshed before the event, so listeners find the button already in its unlocked look.
  Refresh();
  OnUnlocked.Raise();
  return true;
}

void UIBonusBrush::Click() {
  UIButton::Click();
  if (!Unlocked() && !Unlock()) return;
  Apply();
}

void UIBonusBrush::OnEnabled() { Refresh(); }

void UIBonusBrush::Refresh() {
  const bool unlocked = Unlocked();
  if (Image* swatch = image.Get()) swatch->SetAlpha(unlocked ? 1.0f : kLockedAlpha);
  if (SceneObject* tag = priceTag.Get()) tag->SetActive(!unlocked);
  if (Label* label = priceLabel.Get()) {
    label->SetText(std::string(MoneyCounter::kCoinTag) + std::to_string(price));
  }
}

void UIBonusBrush::Apply() {
  const UIManager* ui = UIManager::Default();
  const auto* panel =
      ui ? dynamic_cast<const UIPanelSelect*>(ui->PanelOf(UIState::Select)) : nullptr;
  ControllerSelector* step = panel ? panel->Controller() : nullptr;
  // With no step on show only the painting is skipped; an unlock just bought stands.
  if (step && brush) step->AppyTool(*brush);
}

}  // namespace dabble
