#pragma once
#include <string>
#include <vector>

#include "game/audio/sound_option.h"

namespace dabble {

// A named list of sound variants; the key is compared exactly (case-sensitive).
struct SoundPack {
  std::string key;
  std::vector<SoundOption> sounds;
};

}  // namespace dabble
