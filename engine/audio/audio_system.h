#pragma once
// AudioSystem: the scene's registry of audio sources and listeners. Each frame it
//   - steps every playing source's clock by the frame's game time x pitch, before OnFrame
//     (FramePhase::PointerRouting hook), so every handler of a frame reads the same positions;
//   - at the end of the frame (FramePhase::Render hook) hands the device one mix: every live
//     source with its state and its position in the listener's space.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace dabble {

class AudioSystem : public SceneService {
 public:
  explicit AudioSystem(Scene& scene);

  void Register(AudioSource& source);
  void Register(AudioListener& listener);
  uint64_t NextStamp() { return ++lastStamp_; }

  // The enabled listener that hears, or nullptr.
  AudioListener* ActiveListener() const;
  // Live sources, in registration order.
  std::vector<AudioSource*> Sources() const;

 private:
  void StepClocks();
  void Mix();

  Scene& scene_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
  std::vector<AudioVoice> voices_;
  uint64_t lastStamp_ = 0;
};

}  // namespace dabble
