#pragma once
// Typed tweens of a transform. Each reads its start value from the transform when it starts,
// targets the transform (KillTarget(transform) stops it; destroying its object kills it), and
// uses the default ease until told otherwise.
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"

namespace dabble {

TweenHandle TweenLocalScale(TweenManager& tweens, Transform& transform, Vec3 to, float duration);
TweenHandle TweenPosition(TweenManager& tweens, Transform& transform, Vec3 to, float duration);
TweenHandle TweenLocalPosition(TweenManager& tweens, Transform& transform, Vec3 to, float duration);
// Only the local x moves; y and z are left as they are at every update.
TweenHandle TweenLocalMoveX(TweenManager& tweens, Transform& transform, float x, float duration);

}  // namespace dabble
