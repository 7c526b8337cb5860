#pragma once
// AudioSource: plays a clip at its object's position. Its playback clock runs on game time
// (frame time x pitch), advanced once a frame by the AudioSystem whatever the device, so
// "the clip has ended" and "the position passed x" read the same with or without sound.
//
// A source started during a frame keeps position 0 for that frame and advances from the next
// one, so its position always equals (game time since the start) x pitch.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace dabble {

class AudioSystem;

class AudioSource : public Component {
 public:
  // Settings. Assigning another clip stops the source and rewinds it (seen at the next Play
  // or clock step).
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1; values outside are clamped when mixed
  float pitch = 1;   // playback speed; 0 or below holds the clock still
  bool loop = false;

  void Reflect(Reflector& r) override;

  // Starts playing from the current playback position; without a clip it stays stopped.
  void Play();
  // Stops and rewinds to 0.
  void Stop();
  // Stops and keeps the position; Play resumes from it.
  void Pause();
  bool IsPlaying() const { return playing_; }

  // Playback position in seconds of the clip, 0..clip length.
  float PlaybackTime() const { return static_cast<float>(time_); }
  void SetPlaybackTime(float seconds);

  // Changes whenever playback (re)starts or jumps, so a device knows to seek.
  uint32_t Cue() const { return cue_; }

 protected:
  void OnCreate() override;
  void OnDisabled() override;

 private:
  friend class AudioSystem;
  // One clock step of `deltaTime` seconds of game time, unless started in frame `frame`.
  void Advance(double deltaTime, int64_t frame);
  void TakeClipChange();

  double time_ = 0;
  bool playing_ = false;
  uint32_t cue_ = 0;
  int64_t startedFrame_ = -1;
  const AudioClip* seenClip_ = nullptr;
};

}  // namespace dabble
