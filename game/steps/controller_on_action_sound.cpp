#include "game/steps/controller_on_action_sound.h"

namespace dabble {

void ControllerOnActionSound::Reflect(Reflector& r) {
  ControllerOnAction::Reflect(r);
  r.Field("sound", sound);
}

void ControllerOnActionSound::Act() {
  // Not yet connected: the sound packs do not exist yet. This becomes
  // SoundHolder::Default()->PlaySound(sound).
}

}  // namespace dabble
