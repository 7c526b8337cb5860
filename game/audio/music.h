#pragma once
// Music: background music from the sound pack "Music" on the audio source beside it. A random
// track plays; after percentToFade of its length it fades out and another track follows (never
// the same one twice in a row when the pack has two or more). Without a "Music" pack, or with an
// empty one, it stays silent.
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/audio/sound_pack.h"

namespace dabble {

class Music : public Component {
 public:
  float percentToFade = 0.8f;  // share of a track's length after which its fade-out begins
  float lerpScale = 5;         // speed of the fade-out, per second

  void Reflect(Reflector& r) override;
  // Starts the next track.
  void Play();

  int Current() const { return current; }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  Ref<AudioSource> source;
  std::optional<SoundPack> musics;  // the "Music" pack, taken before the first frame
  int current = -1;
  float timeToFade = 0;  // playback position at which the running track starts to fade
};

}  // namespace dabble
