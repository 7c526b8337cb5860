/*
 * Hooks the virtual Click to the wrapped button's click event at creation, and guards writes to
 * the interactable flag so listeners hear real changes only. Every access except Button() goes
 * through Wrapped, and its callers do nothing when it returns null.
 */
#include "game/ui/ui_button.h"

#include "engine/core/assert.h"

namespace dabble {

void UIButton::Reflect(Reflector& r) { r.Field("button", button, FieldFlags::Required); }

dabble::Button* UIButton::Wrapped() const {
  dabble::Button* b = button.Get();
  DABBLE_ASSERT(b, "UIButton needs its button");
  return b;
}

bool UIButton::Interactable() const {
  const dabble::Button* b = Wrapped();
  return b && b->interactable;
}

void UIButton::SetInteractable(bool value) {
  dabble::Button* b = Wrapped();
  if (!b || b->interactable == value || locked) return;
  b->SetInteractable(value);
  // Raised after the write, so a listener that asks Interactable gets the new value.
  OnInteractableChange.Raise(value);
}

// The lock has no say here: it holds back SetInteractable, not clicks.
void UIButton::Click() { OnClickAction.Raise(); }

void UIButton::AddListener(const Object* target, std::function<void()> action) {
  if (dabble::Button* b = Wrapped()) b->onClick.Add(target, std::move(action));
}

void UIButton::RemoveListener(const Object* target) {
  if (dabble::Button* b = Wrapped()) b->onClick.RemoveAll(target);
}

void UIButton::OnCreate() {
  // Through the virtual Click, so a subclass's override is what every press runs.
  if (dabble::Button* b = Wrapped()) b->onClick.Add(this, &UIButton::Click);
}

}  // namespace dabble
