#pragma once
// AnimationSystem: evaluates every enabled animator of the scene once a frame, in the
// FramePhase::Animation hook (after routines, before the late handlers), in creation order.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace dabble {

class AnimationSystem : public SceneService {
 public:
  explicit AnimationSystem(Scene& scene);
  void Register(Animator& animator);

 private:
  void EvaluateAll();

  Scene& scene_;
  std::vector<Ref<Animator>> animators_;
};

}  // namespace dabble
