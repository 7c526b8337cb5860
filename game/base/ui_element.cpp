#include "game/base/ui_element.h"

#include "engine/core/assert.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace dabble {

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
    g->alpha = 0.0f;
    Ref<CanvasGroup> fading(g);
    tweens
        .To(
            [fading](float a) {
              if (CanvasGroup* f = fading.Get()) f->alpha = a;
            },
            0.0f, 1.0f, duration)
        .SetTarget(*g);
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
  tweens.KillTarget(*g);
  if (animate) {
    g->alpha = 1.0f;
    Ref<CanvasGroup> fading(g);
    Ref<Canvas> drawn(c);
    tweens
        .To(
            [fading](float a) {
              if (CanvasGroup* f = fading.Get()) f->alpha = a;
            },
            1.0f, 0.0f, duration)
        .SetTarget(*g)
        .OnComplete([drawn] {
          if (Canvas* done = drawn.Get()) done->SetEnabled(false);
        });
  } else {
    g->alpha = 0.0f;
    c->SetEnabled(false);
  }
  OnHide.Raise();
}

}  // namespace dabble
