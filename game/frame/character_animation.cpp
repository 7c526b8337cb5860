/*
 * Forwards requests to the animator and uses the recorded state to drop repeats, so a pose must
 * come before either closing animation.
 */
#include "game/frame/character_animation.h"

#include "engine/anim/animator.h"

namespace dabble {

void CharacterAnimation::Reflect(Reflector& r) {
  r.Field("animator", animator, FieldFlags::Required);
}

void CharacterAnimation::PlayPose() {
  if (state == AnimState::inPose) return;
  if (Animator* a = animator.Get()) a->CrossFade("Pose", 0.1f, 0);
  state = AnimState::inPose;
}

void CharacterAnimation::PlayIdleShot() {
  // The state starts as inIdle, so this does nothing until PlayPose has run; afterwards PlayIdle
  // does nothing either until the next pose.
  if (state == AnimState::inIdle) return;
  if (Animator* a = animator.Get()) a->Play("Shot", -1);
  state = AnimState::inIdle;
}

void CharacterAnimation::PlayIdle() {
  if (state == AnimState::inIdle) return;
  if (Animator* a = animator.Get()) a->CrossFade("Idle", 0.1f, 0);
  state = AnimState::inIdle;
}

void CharacterAnimation::PlayAnimation(std::string_view name, float normalDuration, int layer) {
  if (Animator* a = animator.Get()) a->CrossFade(name, normalDuration, layer);
}

}  // namespace dabble
