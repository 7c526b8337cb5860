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

 protected:
  void Act() override;
};

}  // namespace dabble
