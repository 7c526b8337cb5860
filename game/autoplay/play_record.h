#pragma once
// PlayRecord: what was played, for the run report (`--report`), whoever plays: a person or the
// player bot. It listens to the level manager, the running level's step machine and steps, the
// UI manager and the win panel, and registers these report sections:
//
//   "levels"    every level started: {"number", "index" (template), "template" (its name),
//               "startAt", "endAt", "outcome" ("win", "fail", "restart" when the level was
//               loaded again, "skipped"... null while it runs), "presentedAsWin", "winShownAt",
//               "bubbleAt", "targetPercent" (the level's), "barSpeed" (the win bar's), "tutorial"
//               (the tutorial showed a step during the level), "coinsAwarded" and "coinsSpent"
//               (what the balance and the bank together gained and lost from the level's start
//               to the next level's), "picture" (the gallery file its painting was kept as, or
//               null), "steps": [...]}; a step
//               appears once per run of it:
//               {"name", "kind", "mode", "appearAt", "processAt", "hideAt", "endAt",
//                "restarted" (the restart button sent it back to its appear phase, after
//                which it runs again as the next entry), "painted": {"inside", "outside"} (paint
//                steps: canvas pixels changed inside and outside the stencil, none where no stencil
//                is set), "decorations" (decor steps: placed)}
//   "uiStates"  the UI state history: [{"state", "at"}], the state at the first frame first
//   "balance"   the money service's balance (null without one)
//   "unlocks"   the bonus brushes unlocked: [{"key", "price", "level" (its number), "at"}]
//   "labels"    the texts of the visible labels at the end, in scene order
// Times are seconds of game time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/worker.h"
#include "engine/math/color.h"
#include "game/base/ui_state.h"

namespace dabble {

class ControllerBase;
class LevelMaster;
class PaintCanvas;
class UITutorialMaster;

class PlayRecord : public Component {
 public:
  struct StepRun {
    const ControllerBase* step = nullptr;  // identity only, never followed
    std::string name;
    std::string kind;
    std::string mode;  // empty: the step kind has no modes
    float appearAt = -1;
    float processAt = -1;
    float hideAt = -1;
    float endAt = -1;
    bool restarted = false;
    bool paint = false;
    int paintedInside = 0;
    int paintedOutside = 0;
    float inView = -1;        // share of the painted texels the view showed; -1: none or unknown
    float regionInView = -1;  // the same of the paintable texels facing the view (free modes)
    int decorations = -1;     // -1: not a decor step
  };
  struct LevelRun {
    int64_t number = 0;
    int index = 0;
    std::string templateName;
    float startAt = 0;
    float endAt = -1;
    std::string outcome;  // empty while running
    bool presentedAsWin = true;
    float winShownAt = -1;
    float bubbleAt = -1;
    float targetPercent = 0;
    float barSpeed = 0;
    bool tutorial = false;
    uint64_t coinsAwarded = 0;
    uint64_t coinsSpent = 0;
    std::string picture;  // empty: none kept
    std::vector<StepRun> steps;
  };
  struct StateAt {
    UIState state;
    float at;
  };
  struct Unlock {
    std::string key;
    uint64_t price = 0;
    int64_t level = 0;
    float at = 0;
  };

  // The levels played so far, the shares of paint in view of every step ended included.
  const std::vector<LevelRun>& Levels() {
    SettleShares();
    return levels_;
  }
  const std::vector<StateAt>& States() const { return states_; }

  // "paint", "selector", ... for a step; the mode of a step that has modes ("path", "touch",
  // "drag" for casting steps; "blend", "teleport" for camera steps), else "".
  static std::string KindOf(const ControllerBase& step);
  static std::string ModeOf(const ControllerBase& step);

 protected:
  void OnCreate() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  float Now() const;
  LevelRun* Running();
  void LevelPreLoad(bool had, LevelMaster* previous);
  void LevelLoaded(LevelMaster* level);
  void LevelStarted(LevelMaster* level);
  void Watch(ControllerBase& step);
  void StepAppeared(ControllerBase& step);
  void StepEnded(ControllerBase& step);
  // Waits for the shares of paint in view still worked out and writes them into their steps.
  void SettleShares();
  StepRun* RunOf(const ControllerBase& step);
  void UIStateChanged(UIState from, UIState to);
  void MoneyChanged();
  void WriteUnlocks(std::string& out) const;
  void WriteLevels(std::string& out) const;
  void WriteStates(std::string& out) const;
  void WriteLabels(std::string& out) const;

  std::vector<LevelRun> levels_;
  std::vector<StateAt> states_;
  std::vector<Unlock> unlocks_;
  Ref<LevelMaster> level_;
  Ref<UITutorialMaster> tutorial_;
  bool levelRunning_ = false;
  uint64_t moneyTotal_ = 0;  // balance and bank at the last change seen
  // The running paint step's canvas as it stood when the step appeared, and its stencil.
  struct PaintBefore {
    Ref<ControllerBase> step;
    std::vector<Rgba32> pixels;
    std::vector<uint8_t> paintable;  // 1 where the stencil lets paint
  };
  std::optional<PaintBefore> paintBefore_;
  // A step's inView and regionInView (-1: none), worked out on the worker from what the step's
  // end left (a copy of the mesh, its place and the view), so that the frame does not wait.
  struct Shares {
    float inView = -1;
    float regionInView = -1;
  };
  struct PendingShares {
    size_t level = 0;  // indices into levels_ and its steps
    size_t step = 0;
    Job<Shares> job;
  };
  Worker worker_;
  std::vector<PendingShares> pendingShares_;  // after worker_: dropped before it stops
};

}  // namespace dabble
