#pragma once
// ControllerOnActionSound: on its step event, plays one random option of the sound pack
// `sound`, not looped.
#include <string>

#include "game/steps/controller_on_action.h"

namespace dabble {

class ControllerOnActionSound : public ControllerOnAction {
 public:
  std::string sound;  // key of a sound pack

  void Reflect(Reflector& r) override;

  void OnFinish() override { Act(); }
  void OnHideHandleEnd() override { Act(); }
  void OnHide() override { Act(); }
  void OnAppearHandleEnd() override { Act(); }
  void OnAppear() override { Act(); }

 protected:
  // The one place every handler leads to: plays the sound.
  virtual void Act();
};

}  // namespace dabble
