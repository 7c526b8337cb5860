/*
 * Shows and hides a piece of interface by fading a canvas group's alpha. Each fade is a tween
 * targeted at the group, so killing the group's tweens stops a running fade before the alpha is
 * set or faded anew. Two enabled flags carry the state between calls: the canvas's, which stays on
 * until a fade-out ends, and the component's, which Hide clears at once.
 */
#include "game/base/ui_element.h"

#include "engine/core/assert.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace dabble {
namespace {

// Sets the group's alpha to `from` and tweens it to `to`; the tween is killed with the group's.
TweenHandle FadeGroup(TweenManager& tweens, CanvasGroup& group, float from, float to,
                      float duration) {
  group.alpha = from;
  Ref<CanvasGroup> fading(&group);
  return tweens
      .To(
          [fading](float a) {
            if (CanvasGroup* f = fading.Get()) f->alpha = a;
          },
          from, to, duration)
      .SetTarget(group);
}

}  // namespace

void UIElement::Reflect(Reflector& r) {
  r.Field("canvas", canvas, FieldFlags::Required);
  r.Field("group", group, FieldFlags::Required);
  r.Field("duration", duration);
}

bool UIElement::IsShown() const {
  const Canvas* c = canvas.Get();
  return c && c->IsEnabled();
}

void UIElement::Show(bool animate) {
  Canvas* c = canvas.Get();
  CanvasGroup* g = group.Get();
  DABBLE_ASSERT(c && g, "UIElement needs its canvas and group");
  if (!c || !g || c->IsEnabled()) return;

  SetEnabled(true);
  g->interactable = true;
  c->SetEnabled(true);
  TweenManager& tweens = GetScene().Service<TweenManager>();
  tweens.KillTarget(*g);
  if (animate) {
    FadeGroup(tweens, *g, 0.0f, 1.0f, duration);
  } else {
    g->alpha = 1.0f;
  }
  OnShow.Raise();
}

void UIElement::Hide(bool animate) {
  Canvas* c = canvas.Get();
  CanvasGroup* g = group.Get();
  DABBLE_ASSERT(c && g, "UIElement needs its canvas and group");
  if (!c || !g || !c->IsEnabled()) return;

  SetEnabled(false);
  g->interactable = false;
  TweenManager& tweens = GetScene().Service<TweenManager>();
  // Hide can come during a fade-in; without the kill, that tween and the new one would both write
  // the alpha.
  tweens.KillTarget(*g);
  if (animate) {
    Ref<Canvas> drawn(c);
    FadeGroup(tweens, *g, 1.0f, 0.0f, duration).OnComplete([drawn] {
      if (Canvas* done = drawn.Get()) done->SetEnabled(false);
    });
  } else {
    g->alpha = 0.0f;
    c->SetEnabled(false);
  }
  OnHide.Raise();
}

void UIElement::FinishHiding() {
  Canvas* c = canvas.Get();
  CanvasGroup* g = group.Get();
  // An enabled canvas on a disabled component marks a fade-out: Hide clears the component first
  // and the canvas last, while Show enables both.
  if (!c || !g || !c->IsEnabled() || IsEnabled()) return;
  GetScene().Service<TweenManager>().KillTarget(*g);
  g->alpha = 0.0f;
  c->SetEnabled(false);
}

}  // namespace dabble
