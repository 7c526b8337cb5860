#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"

namespace dabble {

// One variant of a sound pack: a clip and the volume to play it at.
struct SoundOption {
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1
};

}  // namespace dabble
