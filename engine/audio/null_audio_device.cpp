/*
 * Counts every mix and discards it; also serves as the scene's default device.
 */
#include "engine/audio/null_audio_device.h"

namespace dabble {

std::unique_ptr<AudioDevice> AudioDevice::MakeDefault(Scene&) {
  return std::make_unique<NullAudioDevice>();
}

void NullAudioDevice::Update(const AudioMix&) { ++mixCount_; }

}  // namespace dabble
