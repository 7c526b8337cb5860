/*
 * Plays the tracks of a sound pack in turn on one audio source. OnFirstFrame copies the pack and
 * calls Play, which picks a track and works out where its fade begins; OnLateFrame waits for that
 * position, lowers the volume and calls Play again.
 */
#include "game/audio/music.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "game/audio/sound_holder.h"
#include "game/base/field_ranges.h"

namespace dabble {

void Music::Reflect(Reflector& r) {
  r.Field("percentToFade", percentToFade, kShareRange);
  r.Field("lerpScale", lerpScale, kSpeedRange);
}

void Music::OnCreate() { source = Owner().GetComponent<AudioSource>(); }

void Music::OnFirstFrame() {
  const SoundHolder* holder = SoundHolder::Default();
  const SoundPack* pack = holder ? holder->GetSoundPack("Music") : nullptr;
  if (pack) musics = *pack;
  Play();
}

void Music::Play() {
  AudioSource* s = source.Get();
  if (!s) return;
  s->Stop();
  if (!musics || musics->sounds.empty()) return;
  const int n = static_cast<int>(musics->sounds.size());
  int index = GetScene().GetRandom().Range(0, n);
  // A repeated pick moves to the next index and wraps at the end: with two tracks, 1 after 1
  // becomes 0.
  if (index == current) index = index + 1 < n ? index + 1 : 0;
  current = index;
  const SoundOption& option = musics->sounds[static_cast<size_t>(index)];
  s->SetPlaybackTime(0);
  s->clip = option.clip;
  s->volume = option.volume;
  timeToFade = option.clip ? option.clip->Length() * percentToFade : 0.0f;
  s->Play();
}

void Music::OnLateFrame() {
  AudioSource* s = source.Get();
  if (!s || !musics || musics->sounds.empty()) return;
  // A track that ended before its fade reached the hand-over volume has rewound to 0: it hands
  // over too, instead of leaving the music silent for good.
  if (s->IsPlaying() && s->PlaybackTime() < timeToFade) return;
  // The clamp keeps a long frame from pushing the volume below zero: 0.5 s at scale 5 gives 2.5,
  // cut to 1.
  const float f = std::clamp(GetScene().GetTime().deltaTime * lerpScale, 0.0f, 1.0f);
  s->volume = s->volume - s->volume * f;
  if (s->volume <= 0.01f || !s->IsPlaying()) Play();
}

}  // namespace dabble
