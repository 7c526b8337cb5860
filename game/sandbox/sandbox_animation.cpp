/*
 * Builds three looping arm-swing clips in code, puts them into a one-layer animator controller and
 * attaches that to a figure. An Animator holds the controller, and a CharacterAnimation on the
 * same object is pointed at that animator and returned to the caller.
 */
#include "game/sandbox/sandbox_animation.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/math/rotation.h"
#include "game/frame/character_animation.h"

namespace dabble {
namespace {

// Both arms swinging about the figure's forward axis between two angles (degrees away from
// hanging straight down), over `length` seconds.
std::shared_ptr<AnimationClip> ArmsClip(const char* name, float length, bool loop, float from,
                                        float to) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  // The angle is multiplied by the side, so the two arms mirror each other.
  for (const float side : {-1.0f, 1.0f}) {
    BoneCurves arm;
    arm.bone = side < 0 ? "LeftArm" : "RightArm";
    // The first and last keys are equal, so a looping clip restarts without a jump.
    arm.rotation = {{0.0f, Euler(0.0f, 0.0f, from * side)},
                    {length * 0.5f, Euler(0.0f, 0.0f, to * side)},
                    {length, Euler(0.0f, 0.0f, from * side)}};
    clip->bones.push_back(std::move(arm));
  }
  return clip;
}

}  // namespace

CharacterAnimation& AddSandboxFigureAnimation(SceneObject& figure) {
  auto controller = std::make_shared<AnimatorController>();
  AnimatorLayer base;
  base.name = "Base";
  // Idle swings from 38 degrees to 44 at one second and back by two. Its 38 equals the angle at
  // which the figure's arms are built, so starting it does not make them snap.
  base.states = {{"Idle", ArmsClip("Idle", 2.0f, true, 38.0f, 44.0f), 1.0f},
                 {"Pose", ArmsClip("Pose", 1.6f, true, 58.0f, 66.0f), 1.0f},
                 {"Shot", ArmsClip("Shot", 0.8f, true, 70.0f, 140.0f), 1.0f}};
  base.defaultState = 0;
  controller->layers.push_back(std::move(base));

  auto& animator = figure.AddComponent<Animator>();
  animator.controller = std::move(controller);
  auto& animation = figure.AddComponent<CharacterAnimation>();
  animation.animator = animator;
  return animation;
}

}  // namespace dabble
