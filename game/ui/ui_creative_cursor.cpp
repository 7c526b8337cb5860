/*
 * Drives a hand image that follows either the primary pointer or the tool of the current tool
 * step, and plays its press, tap and release animations. Level events attach two step handlers to
 * the loaded level's state machine and detach them before the next load. The step handlers move
 * nothing themselves: they keep the tool reference and the hasTool flag up to date, and the late
 * frame handler reads both through NextPosition before it looks at presses.
 */
#include "game/ui/ui_creative_cursor.h"

#include "engine/core/scene.h"
#include "engine/math/move.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game/base/camera_brain.h"
#include "game/base/game_data.h"
#include "game/casting/controller_tool_mover.h"
#include "game/casting/tool.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/steps/controller_state_machine.h"
#include "game/tutorial/ui_tutorial_cursor.h"

namespace dabble {

void UICreativeCursor::Reflect(Reflector& r) { r.Field("cursor", cursor, FieldFlags::Required); }

void UICreativeCursor::OnCreate() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Add(this, &UICreativeCursor::OnLevelLoaded);
    levels->OnLevelPreLoad.Add(this, &UICreativeCursor::OnLevelPreLoad);
  }
}

void UICreativeCursor::OnDestroyed() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Remove(this, &UICreativeCursor::OnLevelLoaded);
    levels->OnLevelPreLoad.Remove(this, &UICreativeCursor::OnLevelPreLoad);
  }
}

void UICreativeCursor::OnFirstFrame() {
  const GameData* tuning = GameData::Default();
  // Missing tuning data counts as a disabled cursor.
  Owner().SetActive(tuning && tuning->enableCursor);
  if (!Owner().ActiveInHierarchy()) return;
  if (UITutorialCursor* hand = cursor.Get()) {
    // Starting on the pointer keeps a lazy cursor from trailing in from wherever the hand was
    // placed in the scene.
    const Vec2 pointer = GetScene().Service<EventSystem>().Primary().position;
    hand->Transform().SetPosition(Vec3(pointer, 0.0f));
  }
}

void UICreativeCursor::OnLevelLoaded(LevelMaster* level) {
  if (ControllerStateMachine* machine = level ? level->Controllers() : nullptr) {
    machine->OnChange.Add(this, &UICreativeCursor::OnStepChange);
    machine->OnPreChange.Add(this, &UICreativeCursor::OnStepPreChange);
  }
}

void UICreativeCursor::OnLevelPreLoad(bool had, LevelMaster* previous) {
  if (!had) return;
  if (ControllerStateMachine* machine = previous ? previous->Controllers() : nullptr) {
    machine->OnChange.Remove(this, &UICreativeCursor::OnStepChange);
    machine->OnPreChange.Remove(this, &UICreativeCursor::OnStepPreChange);
  }
}

void UICreativeCursor::OnStepChange(ControllerBase* step) {
  // The cast gives null for a null step as well as for another kind of step, so both send the hand
  // back to the pointer.
  auto* toolStep = dynamic_cast<ControllerToolMover*>(step);
  if (!toolStep) {
    hasTool = false;
    return;
  }
  toolStep->OnAppearHandleEnd.Add(this, &UICreativeCursor::OnToolAppeared);
  toolStep->OnHide.Add(this, &UICreativeCursor::OnToolHidden);
  // The tool is stored now, but hasTool waits for OnToolAppeared, so the hand stays with the
  // pointer while the step is still appearing.
  tool = toolStep->Tool();
}

// The old tool reference may stay behind, because NextPosition ignores it while hasTool is false.
void UICreativeCursor::OnStepPreChange(ControllerBase*) { hasTool = false; }

void UICreativeCursor::OnToolAppeared() { hasTool = true; }

void UICreativeCursor::OnToolHidden() { hasTool = false; }

Vec3 UICreativeCursor::NextPosition(const GameData& tuning, Vec3 p) const {
  const float dt = GetScene().GetTime().deltaTime;
  const Vec2 pointer = GetScene().Service<EventSystem>().Primary().position;
  const Vec3 m(pointer, 0.0f);
  const Tool* followed = tool.Get();
  const CameraBrain* brain = CameraBrain::Default();
  const Camera* camera = brain ? brain->Camera() : nullptr;
  // If the tool or the camera is unavailable, the hand falls through to the pointer rules below.
  if (hasTool && followed && camera) {
    const Vec3 s = camera->WorldToScreenPoint(followed->Center());
    // The factor is a share of the remaining gap: speed 5 and a frame of 0.02 s give 0.1, so x
    // goes from 100 to 110 on the way to 200.
    return Lerp(p, s, tuning.cursorToolSpeed * dt);
  }
  if (!tuning.enableLazyCursor) return m;
  if (tuning.lazyCursorUseLerp) return Lerp(p, m, tuning.lazyCursorSpeed * dt);
  // This step is a distance in pixels: speed 10 and a frame of 0.02 s allow 10 x 200 x 0.02 = 40,
  // so a gap of 30 closes in one frame.
  return MoveTowards(p, m, tuning.lazyCursorSpeed * kSpeedCapScale * dt);
}

void UICreativeCursor::OnLateFrame() {
  UITutorialCursor* hand = cursor.Get();
  const GameData* tuning = GameData::Default();
  if (!hand || !tuning) return;  // a missing hand is reported by the validation pass
  dabble::Transform& moved = hand->Transform();
  moved.SetPosition(NextPosition(*tuning, moved.Position()));

  const PrimaryPointer& pointer = GetScene().Service<EventSystem>().Primary();
  const float now = GetScene().GetTime().now;
  if (pointer.pressedThisFrame) {
    hand->PlayDown(kPressTime);
    startClick = now;
  } else if (pointer.releasedThisFrame) {
    // A press at 3.0 s released at 3.1 s is a tap; one released at 3.5 s plays the plain release.
    if (now - startClick < kTapTime) {
      hand->PlayClick(tuning->cursorAnimDurationScale * kTapDuration);
    } else {
      hand->PlayUp(kPressTime);
    }
  }
}

}  // namespace dabble
