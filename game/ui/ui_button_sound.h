#pragma once
// UIButtonSound: plays a random sound of the pack `sound` (not looped) on every click of its
// button, through the sound holder.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dabble {

class UIButton;

class UIButtonSound : public Component {
 public:
  // Settings.
  Ref<UIButton> button;
  std::string sound = "UIClick";  // key of a sound pack

  void Reflect(Reflector& r) override;

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void Clicked();
};

}  // namespace dabble
