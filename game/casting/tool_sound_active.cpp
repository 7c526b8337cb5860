/*
 * Fades a looping sound in while the tool is held and out after it is let go. OnFirstFrame
 * prepares the source and picks one random variant, whose volume becomes the fade-in goal.
 * SetIsActive starts playback, and OnLateFrame moves the volume until the fade is done.
 */
#include "game/casting/tool_sound_active.h"

#include "engine/core/scene.h"
#include "engine/math/move.h"
#include "game/audio/sound_holder.h"
#include "game/base/field_ranges.h"
#include "game/casting/tool_sound_action.h"

namespace dabble {

void ToolSoundActive::Reflect(Reflector& r) {
  ToolActive::Reflect(r);
  r.Field("source", source, FieldFlags::Required);
  r.Field("soundPackName", soundPackName);
  r.Field("riseSpeed", riseSpeed, kSpeedRange);
  r.Field("fadeSpeed", fadeSpeed, kSpeedRange);
}

void ToolSoundActive::Validate(ValidationReport& report) const {
  CheckToolSoundPack(*this, "soundPackName", soundPackName, report);
}

void ToolSoundActive::OnFirstFrame() {
  AudioSource* s = source.Get();
  if (!s) return;
  s->loop = true;
  s->volume = 0;
  const SoundHolder* sounds = SoundHolder::Default();
  const SoundPack* pack = sounds ? sounds->GetSoundPack(soundPackName) : nullptr;
  if (!pack || pack->sounds.empty()) return;
  const int count = static_cast<int>(pack->sounds.size());
  const SoundOption& variant =
      pack->sounds[static_cast<size_t>(GetScene().GetRandom().Range(0, count))];
  s->clip = variant.clip;
  maxVolume = variant.volume;
}

void ToolSoundActive::SetIsActive(bool value) {
  ToolActive::SetIsActive(value);
  // A source that is still playing is not restarted, so selecting again during a fade-out carries
  // on from the current volume.
  if (AudioSource* s = source.Get(); s && !s->IsPlaying()) s->Play();
}

void ToolSoundActive::OnLateFrame() {
  AudioSource* s = source.Get();
  if (!s) {
    SetEnabled(false);
    return;
  }
  const float dt = GetScene().GetTime().deltaTime;
  if (isActive) {
    s->volume = MoveTowards(s->volume, maxVolume, riseSpeed * dt);
    // Only the fade is over here; the source keeps looping at full volume with no per-frame work.
    if (maxVolume <= s->volume) SetEnabled(false);
  } else {
    s->volume = MoveTowards(s->volume, 0.0f, fadeSpeed * dt);
    if (s->volume <= 0.0f) {
      SetEnabled(false);
      // Stopping waits for zero volume so that the sound is not cut off while audible.
      s->Stop();
    }
  }
}

}  // namespace dabble
