#pragma once
// PlayRecord: what was played, for the run report (`--report`), whoever plays: a person or the
// player bot. It listens to the level manager, the running level's step machine and steps, the
// UI manager and the win panel, and registers these report sections:
//
//   "levels"    every level started: {"number", "index" (template), "template" (its name),
//               "startAt", "endAt", "outcome" ("win", "fail", "restart" when the level was
//               loaded again, "skipped"... null while it runs), "presentedAsWin", "winShownAt",
//               "bubbleAt", "targetPercent" (the level's), "barSpeed" (the win bar's), "tutorial"
//               (the tutorial showed a step during the level), "steps": [...]}; a step
//               appears once per run of it:
//               {"name", "kind", "mode", "appearAt", "processAt", "hideAt", "endAt",
//                "restarted" (the restart button sent it back to its appear phase, after
//                which it runs again as the next entry), "painted": {"inside", "outside"} (paint
//                steps: canvas pixels changed inside and outside the stencil, none where no stencil
//                is set), "decorations" (decor steps: placed)}
//   "uiStates"  the UI state history: [{"state", "at"}], the state at the first frame first
//   "balance"   the money service's balance (null without one)
//   "labels"    the texts of the visible labels at the end, in scene order
// Times are seconds of game time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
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
    int decorations = -1;  // -1: not a decor step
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
    std::vector<StepRun> steps;
  };
  struct StateAt {
    UIState state;
    float at;
  };

  const std::vector<LevelRun>& Levels() const { return levels_; }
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
  StepRun* RunOf(const ControllerBase& step);
  void UIStateChanged(UIState from, UIState to);
  void WriteLevels(std::string& out) const;
  void WriteStates(std::string& out) const;
  void WriteLabels(std::string& out) const;

  std::vector<LevelRun> levels_;
  std::vector<StateAt> states_;
  Ref<LevelMaster> level_;
  Ref<UITutorialMaster> tutorial_;
  bool levelRunning_ = false;
  // The running paint step's canvas as it stood when the step appeared, and its stencil.
  struct PaintBefore {
    Ref<ControllerBase> step;
    std::vector<Rgba32> pixels;
    std::vector<bool> paintable;
  };
  std::optional<PaintBefore> paintBefore_;
};

}  // namespace dabble
