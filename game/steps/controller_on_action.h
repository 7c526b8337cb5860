#pragma once
// ControllerOnAction: lets content hang behaviour on one event of a step without code. At
// creation it subscribes the handler matching `action` to that event of `controller`; the
// handler dispatches to the most derived override, and every handler leads to Act() unless a kind
// overrides it. It never unsubscribes: the hook and its step live and die with the same level copy.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/steps/controller_base.h"

namespace dabble {

enum class OnActionEnum : int32_t {
  OnAppear = 0,
  OnAppearHandleEnd = 1,
  OnFinish = 2,
  OnHide = 3,
  OnHideHandleEnd = 4,
};

class ControllerOnAction : public Component {
 public:
  Ref<ControllerBase> controller;  // the step to watch
  OnActionEnum action = OnActionEnum::OnAppear;

  void Reflect(Reflector& r) override;

  virtual void OnFinish() { Act(); }
  virtual void OnHideHandleEnd() { Act(); }
  virtual void OnHide() { Act(); }
  virtual void OnAppearHandleEnd() { Act(); }
  virtual void OnAppear() { Act(); }

 protected:
  ControllerOnAction() = default;
  void OnCreate() override;
  // What the hook does on its event.
  virtual void Act() = 0;
};

}  // namespace dabble
