#pragma once
// UIButtonText: a button with a composed label, preText + text + afterText; by default
// "ADD <text>" followed by sprite 0 of the label's sprite sheet.
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "game/ui/ui_button.h"

namespace dabble {

class Label;

class UIButtonText : public UIButton {
 public:
  // Settings.
  Ref<Label> info;
  std::string preText = "ADD ";
  std::string afterText = " <sprite index=0>";

  void Reflect(Reflector& r) override;

  void UpdateText(std::string_view text);
};

}  // namespace dabble
