/*
 * Turns a graphic's colour, tint and transform into what drawing and hit testing need;
 * CrossFadeColor stores a fade's end points and OnFrame steps the tint along them each frame.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"

namespace dabble {

void Graphic::Reflect(Reflector& r) {
  r.Field("color", color);
  r.Field("pointerTarget", pointerTarget);
}

void Graphic::CrossFadeColor(const RgbaF& target, float duration, bool ignoreTimeScale,
                             bool useAlpha) {
  RgbaF to = target;
  if (!useAlpha) to.a = tint_.a;
  // Written as a negation so that a NaN duration also applies the target at once.
  if (!(duration > 0.0f)) {
    tint_ = to;
    tintFading_ = false;
    return;
  }
  // Starting from the tint as it stands lets a new fade interrupt a running one without a jump.
  tintFrom_ = tint_;
  tintTo_ = to;
  tintElapsed_ = 0;
  tintDuration_ = duration;
  tintUnscaled_ = ignoreTimeScale;
  tintFading_ = true;
}

void Graphic::OnFrame() {
  if (!tintFading_) return;
  const Time& time = GetScene().GetTime();
  tintElapsed_ += tintUnscaled_ ? time.unscaledDeltaTime : time.deltaTime;
  if (tintElapsed_ >= tintDuration_) {
    // Assigns the target itself, since a long frame can overshoot: 0.25 s into a 0.2 s fade would
    // give t = 1.25.
    tint_ = tintTo_;
    tintFading_ = false;
    return;
  }
  const float t = tintElapsed_ / tintDuration_;
  tint_ = {tintFrom_.r + (tintTo_.r - tintFrom_.r) * t, tintFrom_.g + (tintTo_.g - tintFrom_.g) * t,
           tintFrom_.b + (tintTo_.b - tintFrom_.b) * t,
           tintFrom_.a + (tintTo_.a - tintFrom_.a) * t};
}

RectTransform* Graphic::GetRectTransform() const { return Owner().GetComponent<RectTransform>(); }

UIPlacement Graphic::CurrentPlacement() const {
  const RectTransform* rt = GetRectTransform();
  // Without a rect transform hasRect is false, which makes HitTestAt reject every point.
  return {GetTransform().LocalToWorld(), rt ? rt->Rect() : UIRect{}, rt != nullptr};
}

bool Graphic::HitTestAt(Vec2 screenPoint, const UIPlacement& placement) const {
  return placement.hasRect &&
         RectTransform::ContainsPlacedPoint(placement.toWorld, placement.rect, screenPoint);
}

RgbaF Graphic::DrawColor(float groupAlpha) const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

}  // namespace dabble
