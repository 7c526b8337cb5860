#pragma once
// Typed tweens of UI values. Each reads its start value when it starts, targets the component
// it drives (KillTarget(component) stops it; destroying the component kills it), and uses the
// default ease until told otherwise.
#include "engine/math/color.h"
#include "engine/tween/tween_manager.h"

namespace dabble {

class CanvasGroup;
class Graphic;
class Image;

TweenHandle TweenAlpha(TweenManager& tweens, CanvasGroup& group, float to, float duration);
// The whole colour, alpha included.
TweenHandle TweenColor(TweenManager& tweens, Graphic& graphic, RgbaF to, float duration);
// The colour's alpha only.
TweenHandle TweenFade(TweenManager& tweens, Graphic& graphic, float to, float duration);
TweenHandle TweenFillAmount(TweenManager& tweens, Image& image, float to, float duration);

}  // namespace dabble
