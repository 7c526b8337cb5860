/*
 * Ties a sound to the button's OnClickAction from creation to destruction, so a click that raises
 * no such event stays silent.
 */
#include "game/ui/ui_button_sound.h"

#include "engine/core/assert.h"
#include "game/audio/sound_holder.h"
#include "game/ui/ui_button.h"

namespace dabble {

void UIButtonSound::Reflect(Reflector& r) {
  r.Field("button", button, FieldFlags::Required);
  r.Field("sound", sound);
}

void UIButtonSound::OnCreate() {
  UIButton* b = button.Get();
  DABBLE_ASSERT(b, "UIButtonSound needs its button");
  if (b) b->OnClickAction.Add(this, &UIButtonSound::Clicked);
}

void UIButtonSound::OnDestroyed() {
  // The button may already be gone, in which case there is nothing to unsubscribe from.
  if (UIButton* b = button.Get()) b->OnClickAction.Remove(this, &UIButtonSound::Clicked);
}

void UIButtonSound::Clicked() {
  // Looked up on each click; without a holder the click makes no sound.
  if (SoundHolder* holder = SoundHolder::Default()) {
    holder->PlayFromSoundPack(GetScene(), sound, false);
  }
}

}  // namespace dabble
