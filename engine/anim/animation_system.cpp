/*
 * Keeps weak references to the scene's animators and runs the live, enabled ones from a frame
 * hook.
 */
#include "engine/anim/animation_system.h"

namespace dabble {

AnimationSystem::AnimationSystem(Scene& scene) : scene_(scene) {
  scene.AddFrameHook(FramePhase::Animation, [this] { EvaluateAll(); });
}

void AnimationSystem::Register(Animator& animator) { animators_.emplace_back(animator); }

void AnimationSystem::EvaluateAll() {
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
  const Time& time = scene_.GetTime();
  // An animator created by another's evaluation waits for the next frame.
  const size_t n = animators_.size();
  // Indexed because an evaluation may register animators and reallocate the vector; Get is tested
  // again because one may also destroy another.
  for (size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i].Get();
    if (a && a->IsActiveAndEnabled()) a->Evaluate(time.frameDeltaPrecise, time.frameCount);
  }
}

}  // namespace dabble
