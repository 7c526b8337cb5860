#pragma once
// UIPanelWin: the end-of-level panel (UI state Win). It shows the level's target picture and,
// each time it is shown (also when already shown: a second sequence then runs alongside),
// enables the first camera under the Win camera object and runs the win sequence, in game time
// from the Show:
//   0                       sound 0 of "Win"
//   0.5                     the bar starts toward the level's target percentage
//   0.5 + percent x speed   the bar's bubble pops (the bar's own speed, so the wait outlasts
//                           the bar's movement)
//   + 1                     won: sound 1 of "Win"; otherwise the fail stamp fades in over
//                           0.25 s with sound 0 of "Fail", and sound 1 of "Fail" a second later
// Each stage runs the calls the scene file writes for it: onSequenceStart at the Show, onBarStart
// with the bar, onBarFilled with the bubble and onOutcome with the outcome's first sound.
// Hiding stops the stamp's fade but not the sequence, whose remaining sounds still play. The
// next button fades the panel out and moves on to the next level behind the transition.
#include "engine/core/authored_event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/base/ui_panel.h"

namespace dabble {

class Image;
class LevelMaster;
class UIButton;
class UIProgressBar;

class UIPanelWin : public UIPanel {
 public:
  static constexpr float kBarDelay = 0.5f;      // from the Show to the bar's start
  static constexpr float kOutcomeDelay = 1.0f;  // from the bubble to the outcome, and between
                                                // the two fail sounds
  static constexpr float kStampFade = 0.25f;

  // Settings.
  Ref<UIButton> button;  // next
  Ref<Image> target;     // the level's picture
  Ref<Image> fail;       // the fail stamp, transparent unless the level is a fail
  Ref<UIProgressBar> progress;
  AuthoredEvent onSequenceStart;
  AuthoredEvent onBarStart;
  AuthoredEvent onBarFilled;
  AuthoredEvent onOutcome;

  void Reflect(Reflector& r) override;

  UIButton* Button() const { return button.Get(); }
  float Percent() const { return percent; }
  bool IsWin() const { return isWin; }
  // Seconds from the bar's start to its bubble: percent x the bar's speed.
  float ProgressWait() const { return waitProgress.seconds; }

  void Show(bool animate) override;
  void Hide(bool animate) override;

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void LevelLoaded(LevelMaster* level);
  void NextClick();
  void ResetBarAndStamp();
  void EnableWinCamera();
  Routine WinSequence();
  void PlaySound(const char* pack, int id);

  WaitForSeconds waitProgress{0.0f};
  WaitForSeconds waitDelay{kBarDelay};
  WaitForSeconds waitDelay2{kOutcomeDelay};
  float percent = 0;
  bool isWin = true;
};

}  // namespace dabble
