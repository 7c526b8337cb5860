/*
 * Fills the brush list from the level's current selector step and shows the panel only when there
 * is such a step. The load event merely stores the level; the step is looked up on each Show,
 * because the machine may have advanced since.
 */
#include "game/ui/ui_panel_select.h"

#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/painting/controller_selector.h"
#include "game/steps/controller_state_machine.h"
#include "game/ui/ui_brush_list.h"

namespace dabble {

void UIPanelSelect::Reflect(Reflector& r) {
  UIPanel::Reflect(r);
  r.Field("brushList", brushList, FieldFlags::Required);
}

void UIPanelSelect::OnCreate() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Add(this, &UIPanelSelect::LevelLoaded);
  }
}

void UIPanelSelect::OnDestroyed() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Remove(this, &UIPanelSelect::LevelLoaded);
  }
}

void UIPanelSelect::LevelLoaded(LevelMaster* level) {
  levelMaster = Ref<LevelMaster>(level);
  hasLevel = true;
}

void UIPanelSelect::Show(bool animate) {
  if (const LevelMaster* level = levelMaster.Get()) {
    const ControllerStateMachine* machine = level->Controllers();
    // A step of another kind casts to null, which clears the selector kept from an earlier Show.
    controller = Ref<ControllerSelector>(
        machine ? dynamic_cast<ControllerSelector*>(machine->Current()) : nullptr);
  }
  ControllerSelector* step = controller.Get();
  if (!hasLevel || !step) return;
  if (UIBrushList* list = brushList.Get()) {
    // The step may be gone (level replaced) before a button is pressed.
    Ref<ControllerSelector> chosen(step);
    list->SetBrushes(step->Paints(), [chosen](const PaintTool& brush) {
      if (ControllerSelector* s = chosen.Get()) s->AppyTool(brush);
    });
  }
  // The panel appears only after the list has its brushes, and the early return above skips this
  // call when there is nothing to choose.
  UIPanel::Show(animate);
  if (UIBrushList* list = brushList.Get()) list->Show(animate);
}

void UIPanelSelect::Hide(bool animate) {
  UIPanel::Hide(animate);
  if (UIBrushList* list = brushList.Get()) list->Hide(animate);
}

}  // namespace dabble
