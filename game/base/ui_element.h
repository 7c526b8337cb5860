#pragma once
// UIElement: base of every fading piece of interface. The element counts as shown exactly while
// its canvas is enabled. Show enables this component and the canvas and fades the group's alpha
// in; Hide disables this component at once, fades the alpha out and disables the canvas when the
// fade ends, so a derived element's per-frame work runs only while it is shown or fading in.
//
// Show on a shown element (fading out counts as shown) and Hide on a hidden one do nothing, not
// even their events. OnShow and OnHide are raised when the call is made, not at the end of the
// fade. Derived elements override Show and Hide, call the base and add their own work.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace dabble {

class Canvas;
class CanvasGroup;

class UIElement : public Component {
 public:
  // Settings.
  Ref<Canvas> canvas;
  Ref<CanvasGroup> group;
  float duration = 0.25f;  // seconds of an animated fade

  Event<> OnShow;
  Event<> OnHide;

  void Reflect(Reflector& r) override;

  float Duration() const { return duration; }
  // Whether the canvas is enabled (shown, or still fading out).
  bool IsShown() const;

  virtual void Show(bool animate);
  virtual void Hide(bool animate);
  // Ends a fade-out in progress at once (alpha 0, canvas disabled); nothing otherwise. Lets a
  // panel coming in never sit on one still going out.
  void FinishHiding();
};

}  // namespace dabble
