/*
 * Connects the touch surface, the buttons and the hints to whichever step the level's machine is
 * running. Level events set levelMaster and move the machine subscriptions from the old level to
 * the new one; the machine's events in turn subscribe StepHiding to the current drawing step.
 * Touches go through relay_, which asks ActiveStep for its receiver, and the buttons ask it too.
 * Show chooses buttons and hints once per call, and the late handler afterwards watches for the
 * moment hidden buttons may return.
 */
#include "game/ui/ui_panel_process.h"

#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "game/base/ui_drag.h"
#include "game/base/ui_manager.h"
#include "game/casting/controller_cast.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/steps/controller_state_machine.h"
#include "game/tutorial/ui_hint_draw.h"
#include "game/tutorial/ui_hint_hold.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_pop_text.h"
#include "game/ui/ui_target_image.h"

namespace dabble {

void UIPanelProcess::Reflect(Reflector& r) {
  UIPanel::Reflect(r);
  r.Field("buttonGroup", buttonGroup, FieldFlags::Required);
  r.Field("restartButton", restartButton, FieldFlags::Required);
  r.Field("finishButton", finishButton, FieldFlags::Required);
  r.Field("hintDraw", hintDraw, FieldFlags::Required);
  r.Field("hintHold", hintHold, FieldFlags::Required);
  r.Field("hintFree", hintFree, FieldFlags::Required);
  r.Field("popText", popText, FieldFlags::Required);
  r.Field("target", target, FieldFlags::Required);
}

// A step that is not a ControllerCast needs AutoFinish alone. The answer hides buttons just for
// drawing steps, because Show deals with other steps before it asks.
bool UIPanelProcess::IsSelfFinishing(const ControllerBase& step) {
  if (!step.AutoFinish()) return false;
  const auto* cast = dynamic_cast<const ControllerCast*>(&step);
  return !cast || cast->ProgressCanReachFull();
}

void UIPanelProcess::OnCreate() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Add(this, &UIPanelProcess::LevelLoaded);
    levels->OnLevelPreLoad.Add(this, &UIPanelProcess::LevelPreLoad);
  }
  if (UIManager* ui = UIManager::Default()) {
    if (UIDrag* surface = ui->Input()) {
      // The relay also remembers the surface, and OnDestroyed gets it back from there to
      // unsubscribe without needing the UIManager.
      relay_.Bind(surface);
      surface->PointerDown.Add(this, &UIPanelProcess::Press);
      surface->PointerUp.Add(this, &UIPanelProcess::Release);
    }
  }
  if (UIButton* b = restartButton.Get()) b->AddListener(this, &UIPanelProcess::RestartClick);
  if (UIButton* b = finishButton.Get()) b->AddListener(this, &UIPanelProcess::FinishClick);
}

void UIPanelProcess::OnDestroyed() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Remove(this, &UIPanelProcess::LevelLoaded);
    levels->OnLevelPreLoad.Remove(this, &UIPanelProcess::LevelPreLoad);
  }
  if (UIDrag* surface = relay_.Surface()) {
    surface->PointerDown.Remove(this, &UIPanelProcess::Press);
    surface->PointerUp.Remove(this, &UIPanelProcess::Release);
  }
  // Last, because Surface() above must still return the bound surface.
  relay_.Bind(nullptr);
}

// Looked up afresh on each call through the Ref, so a level that is gone gives nullptr instead of
// a stale machine.
ControllerStateMachine* UIPanelProcess::Machine() const {
  const LevelMaster* level = levelMaster.Get();
  return level ? level->Controllers() : nullptr;
}

bool UIPanelProcess::MachineRunning() const {
  const ControllerStateMachine* machine = Machine();
  return machine && machine->IsEnabled();
}

// The common gate for touches and both buttons: when it returns nullptr, a click does nothing.
// Machine() can be used unchecked in the last line because MachineRunning has just found it
// non-null.
ControllerBase* UIPanelProcess::ActiveStep() const {
  if (!hasLevel || !IsEnabled() || !MachineRunning()) return nullptr;
  return Machine()->Current();
}

void UIPanelProcess::ShowButtons(bool shown) {
  if (CanvasGroup* group = buttonGroup.Get()) {
    // The alpha doubles as the record of whether the buttons are hidden. It is set to exactly 0 or
    // 1 here, which is what lets OnLateFrame compare it with 0.
    group->alpha = shown ? 1.0f : 0.0f;
    group->interactable = shown;
  }
}

// Detaches from the outgoing machine through the argument, before LevelLoaded points levelMaster
// at the new level.
void UIPanelProcess::LevelPreLoad(bool had, LevelMaster* previous) {
  if (!had || !previous) return;
  if (ControllerStateMachine* machine = previous->Controllers()) {
    machine->OnChange.Remove(this, &UIPanelProcess::StepChanged);
    machine->OnPreChange.Remove(this, &UIPanelProcess::StepChangeAhead);
  }
}

void UIPanelProcess::LevelLoaded(LevelMaster* level) {
  levelMaster = Ref<LevelMaster>(level);
  // Stays true from the first load on, so it says that a level has been reported, not that one is
  // alive now; the machine checks cover that.
  hasLevel = true;
  if (ControllerStateMachine* machine = Machine()) {
    machine->OnChange.Add(this, &UIPanelProcess::StepChanged);
    machine->OnPreChange.Add(this, &UIPanelProcess::StepChangeAhead);
  }
}

void UIPanelProcess::StepChanged(ControllerBase* step) {
  // The cast gives null for a null step as well as for a step of another kind, so neither is
  // subscribed.
  if (dynamic_cast<ControllerCast*>(step)) step->OnHide.Add(this, &UIPanelProcess::StepHiding);
}

// Undoes the subscription made in StepChanged. Without this, a step that becomes current again
// could be subscribed twice and throw the pop-up twice for one hide.
void UIPanelProcess::StepChangeAhead(ControllerBase* step) {
  // The raising of OnHide under way still reaches StepHiding: delivery works on a snapshot.
  if (step) step->OnHide.Remove(this, &UIPanelProcess::StepHiding);
}

void UIPanelProcess::StepHiding() {
  if (UIPopText* pop = popText.Get()) {
    // Back to the parent's origin first, so each throw starts from the same place wherever the
    // last one ended.
    pop->GetTransform().SetLocalPosition(Vec3(0.0f));
    pop->Execute();
  }
}

void UIPanelProcess::Show(bool animate) {
  UIPanel::Show(animate);
  // Also on a panel already shown: a renewed switch to Process re-applies these for the step
  // that is current now.
  if (!hasLevel || !IsEnabled() || !MachineRunning()) return;
  ControllerBase* step = Machine()->Current();
  const auto* cast = dynamic_cast<const ControllerCast*>(step);
  // Reached for no current step as well as for a step that does not draw; the hints are left as
  // they are. It also guards the dereference of `step` below.
  if (!cast) {
    ShowButtons(true);
    return;
  }
  // Each of the three cases below shows one hint and hides the other two, so a hint left from the
  // previous step does not stay beside the new one.
  if (IsSelfFinishing(*step)) {
    ShowButtons(false);
    if (UIHintDraw* h = hintDraw.Get()) h->Hide(false);
    if (UIHintDraw* h = hintFree.Get()) h->Hide(false);
    if (UIHintHold* h = hintHold.Get()) h->Show(true);
    return;
  }
  ShowButtons(true);
  if (cast->TouchMove()) {
    if (UIHintDraw* h = hintFree.Get()) h->Show(true);
    if (UIHintDraw* h = hintDraw.Get()) h->Hide(false);
    if (UITargetImage* t = target.Get()) t->Show();
  } else {
    if (UIHintDraw* h = hintDraw.Get()) h->Show(true);
    if (UIHintDraw* h = hintFree.Get()) h->Hide(false);
  }
  if (UIHintHold* h = hintHold.Get()) h->Hide(false);
}

void UIPanelProcess::Hide(bool animate) {
  UIPanel::Hide(animate);
  // Hides all three hints without asking which one Show chose, since the current step may have
  // changed in between.
  if (UIHintDraw* h = hintDraw.Get()) h->Hide(true);
  if (UIHintHold* h = hintHold.Get()) h->Hide(true);
  if (UIHintDraw* h = hintFree.Get()) h->Hide(true);
  if (UITargetImage* t = target.Get()) t->Hide();
}

void UIPanelProcess::OnLateFrame() {
  // Comes before the early return, so the relay is called each frame, whatever the state of the
  // buttons or level.
  relay_.Held();
  const CanvasGroup* group = buttonGroup.Get();
  // Once ShowButtons(true) has set the alpha to 1, this returns early until a later Show hides the
  // buttons again.
  if (!hasLevel || !group || group->alpha != 0.0f || !MachineRunning()) return;
  const ControllerBase* step = Machine()->Current();
  if (step && step->State() == ControllerState::inProcess && step->Progress() >= 1.0f) {
    ShowButtons(true);
  }
}

void UIPanelProcess::Press(Vec3) {
  relay_.Press();
  // Also while the panel is hidden: the first touch puts every shown hint away.
  if (UIHintDraw* h = hintDraw.Get(); h && h->IsEnabled()) h->Hide(true);
  if (UIHintHold* h = hintHold.Get(); h && h->IsEnabled()) h->Hide(true);
  if (UIHintDraw* h = hintFree.Get(); h && h->IsEnabled()) h->Hide(true);
}

void UIPanelProcess::Release(Vec3) { relay_.Release(); }

void UIPanelProcess::RestartClick() {
  if (ControllerBase* step = ActiveStep()) step->Restart();
}

void UIPanelProcess::FinishClick() {
  if (ControllerBase* step = ActiveStep()) step->Finish();
}

}  // namespace dabble
