#pragma once
// UITutorialCursor: the animated hand shared by the tutorial and the creative cursor. It fades
// through the canvas group on its own object and presses, releases and clicks by scaling its
// own transform between its rest scale (the local scale at creation) and 65 % of it.
//
// PlayClick, PlayDown and PlayUp each stop the cursor's running one of them (without jumping to
// its end) and start from their own start value, whatever the scale is at that moment:
//   PlayClick  65 % back to rest with clickEase, then exactly rest
//   PlayDown   rest down to 65 %, linear
//   PlayUp     65 % back to rest, linear
// The returned tween may be appended to a caller's sequence, which then owns it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"

namespace dabble {

class CanvasGroup;

class UITutorialCursor : public Component {
 public:
  static constexpr float kPressedScale = 0.65f;  // of the rest scale

  // Settings.
  Ease clickEase = Ease::OutElastic;

  void Reflect(Reflector& r) override;
  // The object must carry the canvas group the cursor fades with.
  void Validate(ValidationReport& report) const override;

  CanvasGroup* CursorImage() const { return cursorImage.Get(); }
  dabble::Transform& Transform() const { return GetTransform(); }
  // The rest scale.
  Vec3 Scale() const { return scale; }

  // Transparency 0 at once.
  void Hide();
  // Fades the transparency to `fade` over `fadeTime` seconds; the tween is the caller's.
  TweenHandle PlayFade(float fade, float fadeTime);
  TweenHandle PlayClick(float clickTime);
  TweenHandle PlayDown(float time);
  TweenHandle PlayUp(float time);

 protected:
  void OnCreate() override;

 private:
  // A tween of v over 0..1 that scales from rest x `from` to rest x `to` as v runs.
  TweenHandle ScaleTween(float from, float to, float time);

  Ref<CanvasGroup> cursorImage;
  Vec3 scale{1.0f};
  TweenHandle tween;
};

}  // namespace dabble
