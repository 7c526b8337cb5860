#pragma once
// UIPanel: a full-screen UIElement, one per UI state, that knows whether it starts hidden.
#include "game/base/ui_element.h"

namespace dabble {

class UIPanel : public UIElement {
 public:
  // Settings.
  bool hideOnStart = true;

  void Reflect(Reflector& r) override;

  bool HideOnStart() const { return hideOnStart; }
};

}  // namespace dabble
