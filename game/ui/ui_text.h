#pragma once
// UIText: a label that reads preText + a value + afterText.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dabble {

class Label;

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
