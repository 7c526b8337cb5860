#include "game/steps/controller_on_action.h"

namespace dabble {

void ControllerOnAction::Reflect(Reflector& r) {
  r.Field("controller", controller, FieldFlags::Required);
  r.Field("action", action);
}

void ControllerOnAction::OnCreate() {
  ControllerBase* step = controller.Get();
  if (!step) return;  // reported by the validation pass
  // A pointer to a virtual operation calls the most derived override.
  switch (action) {
    case OnActionEnum::OnAppear: step->OnAppear.Add(this, &ControllerOnAction::OnAppear); break;
    case OnActionEnum::OnAppearHandleEnd:
      step->OnAppearHandleEnd.Add(this, &ControllerOnAction::OnAppearHandleEnd);
      break;
    case OnActionEnum::OnFinish: step->OnFinish.Add(this, &ControllerOnAction::OnFinish); break;
    case OnActionEnum::OnHide: step->OnHide.Add(this, &ControllerOnAction::OnHide); break;
    case OnActionEnum::OnHideHandleEnd:
      step->OnHideHandleEnd.Add(this, &ControllerOnAction::OnHideHandleEnd);
      break;
  }
}

}  // namespace dabble
