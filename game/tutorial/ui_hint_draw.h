#pragma once
// UIHintDraw: shows the player how to drag by moving a cursor along an authored path inside a
// rectangle, pass after pass. The curves give the cursor's local position over one pass (t in
// 0..1) in units of half the rectangle's width and height, so values of -1..1 span the whole
// rectangle around the cursor's parent; one pass lasts timeScale seconds and the cursor jumps
// back to the start of the path at the end of each.
//
// Showing (re)starts the path from its beginning, even on a hint that is already shown; hiding
// stops the cursor where it is.
#include <memory>

#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "engine/math/vec.h"
#include "engine/tween/tween_handle.h"
#include "game/base/ui_element.h"

namespace dabble {

class RectTransform;
class UITutorialCursor;

class UIHintDraw : public UIElement {
 public:
  static constexpr float kMinTimeScale = 0.01f;

  // Settings.
  Ref<RectTransform> rect;
  Ref<UITutorialCursor> cursor;
  std::shared_ptr<const Curve> xCurve;
  std::shared_ptr<const Curve> yCurve;
  Vec2 positionScale{1.0f, 1.0f};
  float timeScale = 1;  // seconds of one pass, at least kMinTimeScale

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  void Show(bool animate) override;
  void Hide(bool animate) override;
  void CreateAnimation();

 protected:
  void OnCreate() override;

 private:
  Vec2 sizeDelta{0.0f};  // half the rectangle's size, taken at creation
  TweenHandle anim;
};

}  // namespace dabble
