#pragma once
// NullAudioDevice: discards the mix. Sources still run on their game-time clocks (AudioSystem),
// so a run without sound behaves exactly like one with it.
#include "engine/audio/audio_device.h"

namespace dabble {

class NullAudioDevice final : public AudioDevice {
 public:
  void Update(const AudioMix& mix) override;
  std::string Name() const override { return "null"; }

  // Mixes received so far (for tests of the wiring).
  int64_t MixCount() const { return mixCount_; }

 private:
  int64_t mixCount_ = 0;
};

}  // namespace dabble
