/*
 * Plays from a sound pack through the default sound holder when the watched step event fires;
 * without a holder nothing plays.
 */
#include "game/steps/controller_on_action_sound.h"

#include "game/audio/sound_holder.h"

namespace dabble {

void ControllerOnActionSound::Reflect(Reflector& r) {
  ControllerOnAction::Reflect(r);
  r.Field("sound", sound);
}

void ControllerOnActionSound::Act() {
  if (SoundHolder* holder = SoundHolder::Default())
    holder->PlayFromSoundPack(GetScene(), sound, false);
}

}  // namespace dabble
