#pragma once
// AudioDevice: where the scene's sounds go. The scene's AudioSystem keeps every source's clock
// (position, state, volume) from game time and hands the device one mix a frame; the device
// only makes it audible. Clocks never depend on the device, so game logic runs the same on
// the null device (tests, CI, machines without a sound card) as on OpenAL.
//
// `Service<AudioDevice>()` falls back to the null device; the platform installs the real one
// with SetService<AudioDevice> (see OpenAudioDevice in open_al_device.h) before the first frame.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "engine/math/vec.h"

namespace dabble {

// One source as the device sees it this frame.
struct AudioVoice {
  int64_t id = 0;                         // the source's instance id, stable for its life
  std::shared_ptr<const AudioClip> clip;  // may be empty
  float volume = 1;                       // clamped to 0..1
  float pitch = 1;                        // not negative
  bool loop = false;
  bool playing = false;
  float time = 0;       // playback position, seconds of the clip
  uint32_t cue = 0;     // changes whenever playback (re)starts or seeks
  Vec3 position{0.0f};  // in the listener's space (+Z ahead, left-handed)
};

struct AudioMix {
  double deltaTime = 0;                // scaled game time since the previous mix
  std::span<const AudioVoice> voices;  // every live source; a missing id has gone away
};

class AudioDevice : public SceneService {
 public:
  // The null device: plays nothing.
  static std::unique_ptr<AudioDevice> MakeDefault(Scene& scene);

  // Called once a frame at the end of the frame with the state of every source.
  virtual void Update(const AudioMix& mix) = 0;
  virtual std::string Name() const = 0;
};

}  // namespace dabble
