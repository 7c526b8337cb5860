#pragma once
// UIButton: the game's wrapper of a toolkit button. It adds an interactable flag that can be
// locked, an event raised when that flag really changes, and a virtual Click that every press
// of the button runs (the most derived override), raising OnClickAction.
//
// Writing Interactable: the current value, or any value while locked, changes nothing and
// raises nothing; a write ignored while locked is not remembered for the unlock.
//
// Listeners added with AddListener sit on the toolkit button's own click event: they run on
// every press, whatever Click does.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace dabble {

class UIButton : public Component {
 public:
  // Settings.
  Ref<dabble::Button> button;

  Event<bool> OnInteractableChange;
  Event<> OnClickAction;

  void Reflect(Reflector& r) override;

  dabble::Button* Button() const { return button.Get(); }

  // The wrapped button's own flag (not whether a canvas group above lets it take pointers).
  virtual bool Interactable() const;
  virtual void SetInteractable(bool value);

  bool Lock() const { return locked; }
  void SetLock(bool value) { locked = value; }

  virtual void Click();

  // Listeners on the wrapped button's click event.
  template <class T>
  void AddListener(T* target, void (T::*operation)()) {
    if (dabble::Button* b = Wrapped()) b->onClick.Add(target, operation);
  }
  void AddListener(const Object* target, std::function<void()> action);
  template <class T>
  void RemoveListener(T* target, void (T::*operation)()) {
    if (dabble::Button* b = Wrapped()) b->onClick.Remove(target, operation);
  }
  // Removes every listener of `target` added with a function.
  void RemoveListener(const Object* target);

 protected:
  void OnCreate() override;

 private:
  // The wrapped button; asserts in debug builds when the reference is missing.
  dabble::Button* Wrapped() const;

  bool locked = false;
};

}  // namespace dabble
