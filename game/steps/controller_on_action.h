#pragma once
// ControllerOnAction: lets content hang behaviour on one event of a step without code. At
// creation it subscribes the handler matching `action` to that event of `controller`; the
// handler dispatches to the most derived override. It never unsubscribes: the hook and its step
// live and die with the same level copy.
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

  virtual void OnFinish() = 0;
  virtual void OnHideHandleEnd() = 0;
  virtual void OnHide() = 0;
  virtual void OnAppearHandleEnd() = 0;
  virtual void OnAppear() = 0;

 protected:
  ControllerOnAction() = default;
  void OnCreate() override;
};

}  // namespace dabble
