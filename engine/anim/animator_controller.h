#pragma once
// AnimatorController: the layers of an animator and the named states on each. Layer 0 is the
// base pose; each higher layer is blended over the layers below by its weight, for the bones
// its clips animate. A layer starts in its default state.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace dabble {

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;  // state time advances by frame time x speed
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;  // initial weight; the base layer always counts fully
  std::vector<AnimatorState> states;
  int defaultState = 0;
};

class AnimatorController {
 public:
  std::vector<AnimatorLayer> layers;

  // The index of the state named `name` on `layer`, or -1.
  int FindState(int layer, std::string_view name) const;
  // The first layer holding a state named `name`, or -1.
  int FindLayerOf(std::string_view name) const;
};

}  // namespace dabble
