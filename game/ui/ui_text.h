#pragma once
// UIText: a label that reads preText + a value + afterText.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dabble {

class Label;

// Writes preText + text + afterText into `label`; nothing without a label.
void SetComposedText(Label* label, std::string_view preText, std::string_view text,
                     std::string_view afterText);

class UIText : public Component {
 public:
  // Settings.
  Ref<Label> info;
  std::string preText;
  std::string afterText;

  void Reflect(Reflector& r) override;

  void SetText(std::string_view text);
};

}  // namespace dabble
