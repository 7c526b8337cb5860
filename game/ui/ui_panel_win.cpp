/*
 * Plays the end-of-level result as a timed coroutine. LevelLoaded stores the level's picture,
 * target percentage, bar wait and outcome ahead of time; Show resets the visuals and starts
 * WinSequence, which reads those stored values as it reaches each stage. The stamp's fade is a
 * separate tween tied to the stamp, which is how Hide can stop it without touching the sequence.
 */
#include "game/ui/ui_panel_win.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "game/audio/sound_holder.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/steps/camera_system.h"
#include "game/ui/level_move_on.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_progress_bar.h"

namespace dabble {

void UIPanelWin::Reflect(Reflector& r) {
  UIPanel::Reflect(r);
  r.Field("button", button, FieldFlags::Required);
  r.Field("target", target, FieldFlags::Required);
  r.Field("fail", fail, FieldFlags::Required);
  r.Field("progress", progress, FieldFlags::Required);
  r.Field("onSequenceStart", onSequenceStart);
  r.Field("onBarStart", onBarStart);
  r.Field("onBarFilled", onBarFilled);
  r.Field("onOutcome", onOutcome);
}

void UIPanelWin::OnCreate() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Add(this, &UIPanelWin::LevelLoaded);
  }
  if (UIButton* b = button.Get()) b->AddListener(this, &UIPanelWin::NextClick);
  waitDelay = WaitForSeconds{kBarDelay};
  waitDelay2 = WaitForSeconds{kOutcomeDelay};
  // Empties the bar and hides the stamp before the first Show, whatever the scene file set.
  ResetBarAndStamp();
}

void UIPanelWin::OnDestroyed() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Remove(this, &UIPanelWin::LevelLoaded);
  }
}

void UIPanelWin::LevelLoaded(LevelMaster* level) {
  // A null level keeps the values of the level before it.
  if (!level) return;
  if (Image* picture = target.Get()) picture->SetSprite(level->TargetImage());
  percent = level->TargetPercent();
  const UIProgressBar* bar = progress.Get();
  // The product: the wait grows with the bar's speed setting, as authored content expects.
  waitProgress = WaitForSeconds{percent * (bar ? bar->Speed() : 0.0f)};
  isWin = level->IsWin();
}

void UIPanelWin::ResetBarAndStamp() {
  if (UIProgressBar* bar = progress.Get()) bar->SetProgressDirect(0.0f);
  if (Image* stamp = fail.Get()) stamp->SetColor(RgbaF{1.0f, 1.0f, 1.0f, 0.0f});
}

void UIPanelWin::EnableWinCamera() {
  const CameraSystem* cameras = CameraSystem::Default();
  // If the camera system, the Win entry or its camera is absent, the panel goes on without
  // switching cameras.
  const CameraObject* winCamera = cameras ? cameras->Item(CameraState::Win) : nullptr;
  if (!winCamera) return;
  if (Camera* camera = winCamera->Owner().GetComponentInChildren<Camera>(true)) {
    camera->SetEnabled(true);
  }
}

void UIPanelWin::Show(bool animate) {
  UIPanel::Show(animate);
  EnableWinCamera();
  // Must come before the routine: the bar has to start from 0, and the stamp's fade starts from
  // the alpha it finds.
  ResetBarAndStamp();
  StartRoutine(WinSequence());
}

void UIPanelWin::Hide(bool animate) {
  UIPanel::Hide(animate);
  // Finds the fade by the target that WinSequence gave it with SetTarget. Whatever alpha the stamp
  // had reached is cleared by the next Show.
  if (Image* stamp = fail.Get()) GetScene().Service<TweenManager>().KillTarget(*stamp);
}

void UIPanelWin::PlaySound(const char* pack, int id) {
  if (SoundHolder* sounds = SoundHolder::Default()) {
    sounds->PlayFromSoundPack(GetScene(), pack, id, false);
  }
}

// The Refs are looked up again after each wait, because the objects may have gone while the
// routine was suspended. With percent 0.8 and speed 2, the bar starts at 0.5 s, the bubble comes
// at 2.1 s, the outcome at 3.1 s and a second fail sound at 4.1 s.
Routine UIPanelWin::WinSequence() {
  PlaySound("Win", 0);
  onSequenceStart.Invoke(GetScene());
  co_await waitDelay;
  if (UIProgressBar* bar = progress.Get()) bar->SetProgress(percent);
  onBarStart.Invoke(GetScene());
  co_await waitProgress;
  if (UIProgressBar* bar = progress.Get()) bar->PlayBubble();
  onBarFilled.Invoke(GetScene());
  co_await waitDelay2;
  if (isWin) {
    PlaySound("Win", 1);
    onOutcome.Invoke(GetScene());
    co_return;
  }
  if (Image* stamp = fail.Get()) {
    // Captured by value, since the tween goes on calling the setter after this block has ended and
    // perhaps after the stamp is gone.
    Ref<Image> fading(stamp);
    GetScene()
        .Service<TweenManager>()
        .To(
            [fading](float a) {
              if (Image* f = fading.Get()) f->SetAlpha(a);
            },
            stamp->GetAlpha(), 1.0f, kStampFade)
        .SetTarget(*stamp);
  }
  PlaySound("Fail", 0);
  onOutcome.Invoke(GetScene());
  // Longer than the 0.25 s fade, so the second sound comes when the stamp is fully shown.
  co_await waitDelay2;
  PlaySound("Fail", 1);
}

void UIPanelWin::NextClick() {
  Hide(true);
  ExecuteMoveOn();
}

}  // namespace dabble
