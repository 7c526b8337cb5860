/*
 * Moves a hint cursor along two curves with one endless tween that each Show replaces and Hide
 * kills. The half size taken from the rectangle at creation turns curve values into local
 * positions, so a later resize of the rectangle does not change the path.
 */
#include "game/tutorial/ui_hint_draw.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "game/tutorial/ui_tutorial_cursor.h"

namespace dabble {

void UIHintDraw::Reflect(Reflector& r) {
  UIElement::Reflect(r);
  r.Field("rect", rect, FieldFlags::Required);
  r.Field("cursor", cursor, FieldFlags::Required);
  r.Field("xCurve", xCurve, FieldFlags::Required);
  r.Field("yCurve", yCurve, FieldFlags::Required);
  r.Field("positionScale", positionScale);
  r.Field("timeScale", timeScale);
}

void UIHintDraw::Validate(ValidationReport& report) const {
  // Written as a negation so that NaN, which fails this comparison, is reported too.
  if (!(timeScale >= kMinTimeScale)) {
    report.Error(*this, "timeScale", "must be at least 0.01 seconds");
  }
}

void UIHintDraw::OnCreate() {
  if (const RectTransform* area = rect.Get()) sizeDelta = area->Size() * 0.5f;
}

void UIHintDraw::Show(bool animate) {
  UIElement::Show(animate);
  CreateAnimation();
}

void UIHintDraw::Hide(bool animate) {
  UIElement::Hide(animate);
  anim.Kill();
}

void UIHintDraw::CreateAnimation() {
  anim.Kill();
  const Ref<UITutorialCursor> moved(cursor);
  if (!moved || !xCurve || !yCurve) return;  // reported by the validation pass
  // An authored time below the minimum would divide by (nearly) zero.
  const float pass = std::max(timeScale, kMinTimeScale);
  // v runs linearly from 0 to pass in pass seconds, so v / pass is the fraction of the path: 0.5 s
  // into a 2 s pass gives t = 0.25.
  anim = GetScene()
             .Service<TweenManager>()
             .To(
                 [this, moved, pass](float v) {
                   UITutorialCursor* c = moved.Get();
                   if (!c) return;
                   const float t = v / pass;
                   // With a half width of 100, a curve value of 0.5 and a positionScale of 1, x is
                   // 50.
                   c->Transform().SetLocalPosition(
                       Vec3(positionScale.x * xCurve->Evaluate(t) * sizeDelta.x,
                            yCurve->Evaluate(t) * sizeDelta.y * positionScale.y, 0.0f));
                 },
                 0.0f, pass, pass)
             .SetEase(Ease::Linear)
             .SetLoops(-1, LoopType::Restart)
             .SetTarget(*this);
}

}  // namespace dabble
