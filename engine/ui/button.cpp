/*
 * Turns pointer, selection and interactability changes into one visible state and a colour fade.
 * The down, up, enter, exit and selection handlers set flags and call Evaluate, which works out
 * the state afresh and calls DoStateTransition when it differs from shown_. OnFrame repeats that
 * check, so a change that reaches the button without a call, such as one in a canvas group, still
 * shows. Clicks go another way: they raise onClick, then the authored calls, and leave the state
 * alone.
 */
#include "engine/ui/button.h"

#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace dabble {

const RgbaF& ColorBlock::ColorOf(SelectionState state) const {
  switch (state) {
    case SelectionState::Normal: return normalColor;
    case SelectionState::Highlighted: return highlightedColor;
    case SelectionState::Pressed: return pressedColor;
    case SelectionState::Selected: return selectedColor;
    case SelectionState::Disabled: return disabledColor;
  }
  return normalColor;
}

void ColorBlock::Reflect(Reflector& r) {
  r.Field("normalColor", normalColor);
  r.Field("highlightedColor", highlightedColor);
  r.Field("pressedColor", pressedColor);
  r.Field("selectedColor", selectedColor);
  r.Field("disabledColor", disabledColor);
  r.Field("colorMultiplier", colorMultiplier);
  r.Field("fadeDuration", fadeDuration);
}

void Button::Reflect(Reflector& r) {
  r.Field("interactable", interactable);
  r.Field("transition", transition);
  r.Field("colors", colors);
  r.Field("targetGraphic", targetGraphic);
  r.Field("onClick", onClickCalls);
}

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

void Button::SetInteractable(bool value) {
  if (interactable == value) return;
  interactable = value;
  // An inactive button can wait: OnEnabled evaluates it when it comes back.
  if (IsActiveAndEnabled()) Evaluate(false);
}

SelectionState Button::CurrentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  // Set before selecting, because SetSelectedObject can call OnSelect, whose Evaluate must already
  // find Pressed rather than start a fade to the selected colour.
  pointerDown_ = true;
  GetScene().Service<EventSystem>().SetSelectedObject(&Owner());
  Evaluate(false);
}

void Button::OnPointerUp(const PointerEventData&) {
  // Cleared without asking IsInteractable, so a button disabled while held does not stay pressed.
  pointerDown_ = false;
  Evaluate(false);
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Raise();
  onClickCalls.Invoke(GetScene());
}

void Button::OnPointerEnter(const PointerEventData&) {
  pointerInside_ = true;
  Evaluate(false);
}

void Button::OnPointerExit(const PointerEventData&) {
  pointerInside_ = false;
  Evaluate(false);
}

void Button::OnSelect() {
  selected_ = true;
  Evaluate(false);
}

void Button::OnDeselect() {
  selected_ = false;
  Evaluate(false);
}

void Button::DoStateTransition(SelectionState state, bool instant) {
  Graphic* graphic = targetGraphic.Get();
  if (transition != Transition::ColorTint || !graphic) return;
  const RgbaF& c = colors.ColorOf(state);
  const float m = colors.colorMultiplier;
  // The multiplier scales alpha too: a disabled alpha of 0.5 with a multiplier of 2 gives 1.
  graphic->CrossFadeColor({c.r * m, c.g * m, c.b * m, c.a * m},
                          instant ? 0.0f : colors.fadeDuration, true, true);
}

void Button::OnCreate() {
  if (!targetGraphic) targetGraphic = Ref<Graphic>(Owner().GetComponent<Graphic>());
}

void Button::OnEnabled() { Evaluate(true); }

void Button::OnDisabled() {
  // The event system calls no handlers on inactive components, so a pending up or exit would never
  // clear these flags.
  pointerDown_ = pointerInside_ = false;
  shown_ = SelectionState::Normal;
  DoStateTransition(SelectionState::Normal, true);
}

void Button::OnFrame() { Evaluate(false); }

void Button::Evaluate(bool instant) {
  const SelectionState state = CurrentSelectionState();
  // An instant call goes through even for an unchanged state, so enabling applies the tint when
  // shown_ is already Normal.
  if (!instant && state == shown_) return;
  shown_ = state;
  DoStateTransition(state, instant);
}

}  // namespace dabble
