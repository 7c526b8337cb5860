#pragma once
// PlayerBot: plays the game as a person would, through the same pointer stream that the mouse
// and touch feed (`dabble --autoplay`). It looks only at what a player sees: the buttons that
// are visible and interactable and where they are on the screen, the current step's kind, a
// path step's path projected on the screen, the character's silhouette and the decor hints.
//
// Late in every frame it decides what its finger does in the next frame:
//   Start    now and then (`galleryChance`, decided once a level) first opens the gallery,
//            opens its newest painting, closes it, drags the cards and goes back; then
//            taps start (or skip, while skips are left); once `levels` levels are played the
//            run ends with exit code 0. A level counts as played when the bot moves on from it
//            after taking part in it: one found already ended (after the monkey's input, say)
//            does not count
//   Select   unlocks a bonus brush it can afford (tapping it also paints with it); otherwise,
//            now and then, taps an unlocked bonus brush, or else one of the brush buttons
//            (picked by the seed)
//   Process  path steps: holds the finger on the tool's point as it travels and lifts it near
//            the end of the path, so the step completes by itself (one held past its end, which
//            no release completes, gets finish); free steps: sweeps the
//            finger across the silhouette (touch mode under the finger, drag mode by steering
//            the cast point), taps the decor hints, then presses finish; other steps: finish
//   Win/Fail waits for the win sequence to play out, then taps next
// Once in a while (by the seed, at most once per step) it presses restart after some work and
// plays the step again. Nothing is pressed while the transition runs, and a button only while
// its panel is enabled and the button is pressable (game/autoplay/screen_rect.h); between
// actions it waits a short reaction time. Deterministic for a seed and a fixed clock step.
//
// A run in which neither level, step, step state nor UI state changes for `stuckSeconds` is
// logged as an error and ended with exit code 1.
#include <cstdint>
#include <deque>
#include <set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "game/base/ui_state.h"
#include "game/steps/controller_base.h"

namespace dabble {

class Button;
class Camera;
class LevelMaster;
class ControllerCast;
class UIButton;
class UIManager;
class UIPanelProcess;

class PlayerBot : public Component {
 public:
  // Settings (read at the first frame).
  uint64_t seed = 0;
  int levels = 0;               // levels to play before the run ends; 0 plays on
  int skips = 0;                // skip presses on the start panel before the first start
  float restartChance = 0.15f;  // per step run, of one restart
  float reactionMin = 0.15f;    // seconds from seeing something to acting on it
  float reactionMax = 0.45f;
  float stuckSeconds = 120.0f;
  float galleryChance = 0.2f;     // per level, of a visit to the gallery first
  float bonusBrushChance = 0.3f;  // per brush pick, of an unlocked bonus brush

  int LevelsPlayed() const { return played_; }
  int Restarts() const { return restarts_; }
  int GalleryVisits() const { return galleryVisits_; }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  enum class Hold { none, path, sweepTouch, sweepDrag };

  float Now() const;
  void Quit(int code);
  void Watchdog();
  void Decide();
  void PlayStep(UIManager& ui);
  // A new run of `step` (it changed, or appeared again): a fresh plan.
  void NotePlan(ControllerBase& step);
  bool Tap(const UIButton* button);
  bool TapButton(const Button* button);
  // The gallery's visit on the start panel: true while it goes on (nothing else to do).
  bool VisitGallery(const LevelMaster& level);
  // A bonus brush tapped: one to unlock, or (by the seed) one unlocked.
  bool PickBonusBrush();
  bool TapAny(const std::vector<const UIButton*>& buttons);
  void Push(PointerAction action, Vec2 at);
  void Wait();

  void BeginPath(ControllerCast& step);
  void BeginFree(ControllerCast& step);
  void HoldFrame();
  void Lift();
  // Where a press lands on the touch surface near `wanted`: not on a pressable button and
  // inside the screen.
  Vec2 FreeSpot(Vec2 wanted) const;
  Vec2 Clamped(Vec2 p) const;

  void LevelLoaded();
  void StateChanged(UIState from, UIState to);

  Random rng_;
  int skipsLeft_ = 0;
  int played_ = 0;
  int restarts_ = 0;
  bool movingOn_ = false;  // the last tap moves on to another level
  bool tookPart_ = false;  // the bot has started, or played in, the level now loaded
  bool quit_ = false;
  int galleryVisits_ = 0;
  int galleryStage_ = -1;                    // -1: no visit going on
  float galleryAt_ = 0;                      // when the visit's opening tap was made
  const void* galleryDecidedFor_ = nullptr;  // the level copy the visit was decided for
  float readyAt_ = 0;
  float winShownAt_ = -1;

  struct Queued {
    PointerAction action;
    Vec2 at;
  };
  std::deque<Queued> queued_;  // one event per frame

  // The plan for the current run of the current step.
  Ref<ControllerBase> planStep_;
  bool planSeenProcessing_ = false;
  bool planRestart_ = false;
  bool workDone_ = false;
  // By instance id: a step of a later level copy may sit at a restarted one's old address.
  std::set<int64_t> restartedSteps_;

  Hold hold_ = Hold::none;
  Vec2 finger_{0.0f};
  float releaseAt_ = 0;        // path: the fraction after which the finger lifts
  std::vector<Vec2> targets_;  // sweep: screen points (touch) or world points x, y (drag)
  std::vector<float> targetDepth_;
  size_t target_ = 0;
  int holdFrames_ = 0;

  // Watchdog: what changed last, and when.
  const void* seenLevel_ = nullptr;
  int seenIndex_ = -2;
  ControllerState seenState_ = ControllerState::none;
  UIState seenUI_ = UIState::Start;
  float changedAt_ = 0;
};

}  // namespace dabble
