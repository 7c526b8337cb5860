/*
 * Scales a target through a single tween handle that the pulse and the click bounce share. Each
 * kills the running tween before starting its own, so the two do not write the scale together. The
 * button's events are subscribed at creation and removed at destruction, while the first pulse
 * waits for the first frame.
 */
#include "game/ui/ui_button_animation.h"

#include "engine/core/assert.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_shortcuts.h"
#include "game/ui/ui_button.h"

namespace dabble {

void UIButtonAnimation::Reflect(Reflector& r) {
  r.Field("button", button, FieldFlags::Required);
  r.Field("target", target, FieldFlags::Required);
  r.Field("idleScale", idleScale);
  r.Field("idleDuration", idleDuration);
  r.Field("idleEase", idleEase);
  r.Field("playOnce", playOnce);
  r.Field("clickScale", clickScale);
  r.Field("clickDuration", clickDuration);
  r.Field("clickEase", clickEase);
  r.Field("onClickEnd", onClickEnd);
}

void UIButtonAnimation::OnCreate() {
  UIButton* b = button.Get();
  DABBLE_ASSERT(b, "UIButtonAnimation needs its button");
  if (!b) return;
  b->OnInteractableChange.Add(this, &UIButtonAnimation::InteractableChanged);
  b->OnClickAction.Add(this, &UIButtonAnimation::Clicked);
}

void UIButtonAnimation::OnFirstFrame() { PlayIdle(ButtonInteractable()); }

void UIButtonAnimation::OnDestroyed() {
  if (UIButton* b = button.Get()) {
    b->OnInteractableChange.Remove(this, &UIButtonAnimation::InteractableChanged);
    b->OnClickAction.Remove(this, &UIButtonAnimation::Clicked);
  }
  // The pulse targets the transform, which may outlive this component.
  tween.Kill();
}

bool UIButtonAnimation::ButtonInteractable() const {
  const UIButton* b = button.Get();
  return b && b->Interactable();
}

void UIButtonAnimation::InteractableChanged(bool interactable) {
  // With playOnce set, changes of the flag are ignored, so a pulse already running goes on even
  // when the button stops being interactable.
  if (!playOnce) PlayIdle(interactable);
}

void UIButtonAnimation::PlayIdle(bool play) {
  tween.Kill();
  if (!play) return;  // the target keeps the scale it has
  Transform* t = target.Get();
  DABBLE_ASSERT(t, "UIButtonAnimation needs its target");
  if (!t) return;
  // Puts back a scale left by a frozen pulse or a cut-off bounce, so that the new pulse swings
  // from 1.
  t->SetLocalScale(Vec3(1.0f));
  tween = TweenLocalScale(GetScene().Service<TweenManager>(), *t, Vec3(idleScale), idleDuration)
              .SetEase(idleEase)
              .SetLoops(-1, LoopType::Yoyo);
}

void UIButtonAnimation::Clicked() {
  tween.Kill();
  Transform* t = target.Get();
  DABBLE_ASSERT(t, "UIButtonAnimation needs its target");
  if (!t) return;
  // The tween holds a reference rather than the raw pointer and looks it up at each step, since
  // the transform may go before the tween ends.
  Ref<Transform> scaled(t);
  const float from = clickScale;
  tween = GetScene()
              .Service<TweenManager>()
              .To(
                  [scaled, from](float k) {
                    // With clickScale 0.5, k = 0 gives 0.5 and k = 1 gives 1; an ease that
                    // overshoots to k = 1.2 gives 1.1.
                    if (Transform* s = scaled.Get())
                      s->SetLocalScale(Vec3(from + (1.0f - from) * k));
                  },
                  0.0f, 1.0f, clickDuration)
              .SetEase(clickEase, kClickEaseParameter)
              .SetTarget(*this)
              .OnComplete([this] {
                // The flag is read when the bounce ends, not when the click came, and the pulse is
                // under way before the authored calls run.
                if (!playOnce) PlayIdle(ButtonInteractable());
                onClickEnd.Invoke(GetScene());
              });
}

}  // namespace dabble
