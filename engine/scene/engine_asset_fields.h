/*
 * Declares the ReflectFields overloads through which a Reflector visits the settings of clips,
 * animators, curves, gradients, rectangles and sprite sheets. Lists nest: a Reflector that meets a
 * list of one of these types can go on to that type's own overload.
 */
#pragma once
// The settings of engine data types that have no Reflect of their own, listed for asset files.
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/reflect.h"
#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/render/rect_int.h"
#include "engine/ui/sprite_sheet.h"

namespace dabble {

// A template, so its body stands here for whichever value type a curve holds.
template <class T>
void ReflectFields(Keyframe<T>& k, Reflector& r) {
  r.Field("time", k.time);
  r.Field("value", k.value);
}
void ReflectFields(BoneCurves& b, Reflector& r);
void ReflectFields(AnimationClip& c, Reflector& r);
void ReflectFields(ClipEvent& e, Reflector& r);
void ReflectFields(AnimatorState& s, Reflector& r);
void ReflectFields(AnimatorLayer& l, Reflector& r);
void ReflectFields(AnimatorController& c, Reflector& r);
void ReflectFields(CurveKey& k, Reflector& r);
void ReflectFields(GradientColorKey& k, Reflector& r);
void ReflectFields(GradientAlphaKey& k, Reflector& r);
void ReflectFields(RectInt& rect, Reflector& r);
void ReflectFields(SpriteSheet& s, Reflector& r);

}  // namespace dabble
