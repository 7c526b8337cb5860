#pragma once
// UIBonusBrush: a brush of the tray that coins unlock for good. Locked, it shows its swatch
// dimmed and its price; a press with a balance of at least the price spends it, stores the
// unlock under `key` (1) and paints with the brush at once. A press with too few coins changes
// nothing and logs why. Unlocked, a press paints with the brush in the current brush step,
// like the level's own brushes.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/painting/paint_tool.h"
#include "game/ui/ui_button.h"

namespace dabble {

class Image;
class Label;

class UIBonusBrush : public UIButton {
 public:
  static constexpr float kLockedAlpha = 0.45f;

  // Settings.
  std::string key;                   // the store key of the unlock, one a brush
  uint64_t price = 100;              // coins
  std::shared_ptr<PaintTool> brush;  // required
  Ref<Image> image;                  // the swatch, dimmed while locked
  Ref<SceneObject> priceTag;         // shown while locked
  Ref<Label> priceLabel;             // the price, after the coin

  // Raised once the unlock is stored and paid for.
  Event<> OnUnlocked;

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  bool Unlocked() const;
  // Spends the price and stores the unlock; false (nothing changes) when already unlocked or
  // the balance is short.
  bool Unlock();
  void Click() override;

 protected:
  void OnEnabled() override;

 private:
  void Refresh();
  // Paints with the brush in the brush step on show, if any.
  void Apply();
};

}  // namespace dabble
