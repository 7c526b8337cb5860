/*
 * Keeps a playback clock that Play, Stop, Pause and seeks set and that Advance moves by game time.
 * A new clip is noticed by comparing pointers, so Play, seeks and clock steps check for one before
 * touching the position. No sound is made here.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"

namespace dabble {

void AudioSource::Reflect(Reflector& r) {
  r.Field("clip", clip);
  r.Field("volume", volume);
  r.Field("pitch", pitch);
  r.Field("loop", loop);
}

void AudioSource::OnCreate() { GetScene().Service<AudioSystem>().Register(*this); }

void AudioSource::OnDisabled() { Stop(); }

void AudioSource::TakeClipChange() {
  if (clip.get() == seenClip_) return;
  seenClip_ = clip.get();
  playing_ = false;
  time_ = 0;
}

void AudioSource::Play() {
  TakeClipChange();
  if (!clip) return;
  if (time_ >= clip->Length()) time_ = 0;
  playing_ = true;
  ++cue_;
  startedFrame_ = GetScene().GetTime().frameCount;
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0;
}

void AudioSource::Pause() { playing_ = false; }

void AudioSource::SetPlaybackTime(float seconds) {
  TakeClipChange();
  const double length = clip ? clip->Length() : 0.0;
  time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
  ++cue_;
}

void AudioSource::Advance(double deltaTime, int64_t frame) {
  TakeClipChange();
  if (!playing_ || !clip || frame == startedFrame_) return;
  const double length = clip->Length();
  time_ += deltaTime * std::max(0.0, static_cast<double>(pitch));
  if (time_ < length) return;
  if (loop && length > 0) {
    // A 2 s clip that reaches 5.5 s wraps to 1.5 s. The cue stays as it is, so looping causes no
    // seek.
    time_ = std::fmod(time_, length);
  } else {
    playing_ = false;
    time_ = 0;
  }
}

}  // namespace dabble
