/*
 * Two frame hooks drive everything: StepClocks moves the sources' clocks early in the frame, and
 * Mix later turns their state into voices for the device. Sources and listeners register
 * themselves and are held by Ref, so a destroyed one reads as empty and is dropped at the next
 * clock step.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace dabble {

AudioSystem::AudioSystem(Scene& scene) : scene_(scene) {
  scene.AddFrameHook(FramePhase::PointerRouting, [this] { StepClocks(); });
  scene.AddFrameHook(FramePhase::Render, [this] { Mix(); });
}

void AudioSystem::Register(AudioSource& source) { sources_.emplace_back(source); }

void AudioSystem::Register(AudioListener& listener) { listeners_.emplace_back(listener); }

AudioListener* AudioSystem::ActiveListener() const {
  AudioListener* best = nullptr;
  for (const auto& ref : listeners_) {
    AudioListener* l = ref.Get();
    if (l && l->IsActiveAndEnabled() && (!best || l->EnabledStamp() > best->EnabledStamp())) {
      best = l;
    }
  }
  return best;
}

std::vector<AudioSource*> AudioSystem::Sources() const {
  std::vector<AudioSource*> out;
  for (const auto& ref : sources_) {
    if (AudioSource* s = ref.Get()) out.push_back(s);
  }
  return out;
}

void AudioSystem::StepClocks() {
  // Dead refs must go first, because the loop below dereferences each one without a check.
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
  std::erase_if(listeners_, [](const Ref<AudioListener>& r) { return !r; });
  const Time& time = scene_.GetTime();
  for (const auto& ref : sources_) ref->Advance(time.frameDeltaPrecise, time.frameCount);
}

void AudioSystem::Mix() {
  const AudioListener* listener = ActiveListener();
  Vec3 ear{0.0f};
  Quat earRotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (listener) {
    ear = listener->GetTransform().Position();
    earRotation = listener->GetTransform().Rotation();
  }
  const Quat toEar = glm::inverse(earRotation);
  // The device receives a span over this vector, so the voices stay valid only until the next mix
  // refills it.
  voices_.clear();
  for (const auto& ref : sources_) {
    AudioSource* s = ref.Get();
    if (!s) continue;
    s->TakeClipChange();
    AudioVoice v;
    v.id = s->InstanceId();
    v.clip = s->clip;
    v.volume = std::clamp(s->volume, 0.0f, 1.0f);
    v.pitch = std::max(0.0f, s->pitch);
    v.loop = s->loop;
    v.playing = s->IsPlaying() && s->clip != nullptr;
    v.time = s->PlaybackTime();
    v.cue = s->Cue();
    // Translate first, then undo the listener's rotation: with an unrotated ear at (1,0,0), a
    // source at (1,0,5) becomes (0,0,5), straight ahead.
    v.position = toEar * (s->GetTransform().Position() - ear);
    voices_.push_back(std::move(v));
  }
  scene_.Service<AudioDevice>().Update(AudioMix{scene_.GetTime().frameDeltaPrecise, voices_});
}

}  // namespace dabble
