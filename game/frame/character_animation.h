#pragma once
// CharacterAnimation: drives the character's animator between its authored states "Pose" (held
// while the player works), "Idle" and "Shot" (end of the level). `state` records only whether
// the pose was the last request; "Shot" shows while it reads inIdle.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dabble {

class Animator;

enum class AnimState { inIdle = 0, inPose = 1 };

class CharacterAnimation final : public Component {
 public:
  Ref<Animator> animator;  // setting; its controller holds "Pose" and "Idle" on layer 0, and "Shot"

  void Reflect(Reflector& r) override;

  AnimState State() const { return state; }

  // Cross-fades to "Pose" (a tenth of its length, layer 0) unless already sent there.
  void PlayPose();
  // Switches at once to "Shot" on whichever layer holds it, when the pose was last requested.
  void PlayIdleShot();
  // Cross-fades to "Idle" (a tenth of its length, layer 0) when the pose was last requested.
  void PlayIdle();
  // Cross-fades to any state; `state` does not change.
  void PlayAnimation(std::string_view name, float normalDuration, int layer);

 private:
  AnimState state = AnimState::inIdle;
};

}  // namespace dabble
