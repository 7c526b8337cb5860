#pragma once
// Button: a pointer target that raises onClick when pressed and released on it while
// interactable, and shows its state by tinting its target graphic.
//
// States, first match wins: Disabled (not interactable: its own flag is off, a canvas group
// above says so, or the component is inactive), Pressed (a pointer is down on it), Selected (it
// was the last object pressed), Highlighted (a pressed pointer is over it), Normal. Each state
// change calls the virtual DoStateTransition; the default one cross-fades the target graphic's
// tint to the state's colour times colorMultiplier over fadeDuration (unscaled time; at once
// when instant, as on enabling). A subclass may replace it entirely.
#include <cstdint>

#include "engine/core/authored_event.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_handlers.h"

namespace dabble {

class Graphic;

enum class SelectionState : uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
  RgbaF normalColor{1, 1, 1, 1};
  RgbaF highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  RgbaF pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
  RgbaF selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  RgbaF disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;

  // The colour of `state` (without the multiplier).
  const RgbaF& ColorOf(SelectionState state) const;
  void Reflect(Reflector& r);
};

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public ISelectHandler,
               public IDeselectHandler {
 public:
  enum class Transition : uint8_t { None, ColorTint };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // defaults to a graphic on the same object
  // Click listeners: onClick.Add(target, &T::Method) / Remove(...), or Add(target, fn) and
  // RemoveAll(target).
  Event<> onClick;
  // Calls written in the scene file (its "onClick"), run after the listeners.
  AuthoredEvent onClickCalls;

  void Reflect(Reflector& r) override;

  bool IsInteractable() const;
  void SetInteractable(bool value);
  SelectionState CurrentSelectionState() const;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;
  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  // Shows `state`; `instant` skips the fade.
  virtual void DoStateTransition(SelectionState state, bool instant);

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;  // picks up changes of the groups above

 private:
  void Evaluate(bool instant);

  SelectionState shown_ = SelectionState::Normal;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  bool selected_ = false;
};

}  // namespace dabble
