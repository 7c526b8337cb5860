/*
 * Plays the game through the scene's input, pushing pointer events as a finger would. A late frame
 * first runs the watchdog, then does one of three things: it sends one queued event, carries on a
 * held finger, or, once the reaction pause is over, decides the next action from the UI state.
 * Taps are queued whole, while path and sweep holds work out their next point frame by frame from
 * where the step stands. A level counts as played when the bot took part in it, pressed the win or
 * fail panel's button and the next level then loaded.
 */
#include "game/autoplay/player_bot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/platform/app_control.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/autoplay/screen_rect.h"
#include "game/base/camera_brain.h"
#include "game/base/game_data.h"
#include "game/base/ui_manager.h"
#include "game/base/ui_transition.h"
#include "game/casting/controller_cast.h"
#include "game/casting/path_follower.h"
#include "game/decor/controller_decor_placer.h"
#include "game/economy/money_service.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/painting/controller_selector.h"
#include "game/steps/controller_state_machine.h"
#include "game/ui/ui_bonus_brush.h"
#include "game/ui/ui_brush_list.h"
#include "game/ui/ui_gallery.h"
#include "game/ui/ui_panel_fail.h"
#include "game/ui/ui_panel_process.h"
#include "game/ui/ui_panel_select.h"
#include "game/ui/ui_panel_start.h"
#include "game/ui/ui_panel_win.h"
#include "game/ui/ui_progress_bar.h"

namespace dabble {
namespace {

constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
// The silhouette is looked for on a grid of this many columns and rows over the screen.
constexpr int kGridColumns = 12;
// With 12 columns this makes 240 rays, cast in a single frame each time BeginFree runs.
constexpr int kGridRows = 20;
// A sweeping finger moves at most this share of the screen's width per frame.
constexpr float kSweepStep = 0.03f;
// Frames a tap on a decor hint holds the finger down.
constexpr int kHintHoldFrames = 4;
// Seconds a tap on the gallery's button has to open it.
constexpr float kGalleryOpenWait = 3.0f;
// Share of a path after which a finger that is going to restart the step lifts.
constexpr float kRestartAfter = 0.4f;

// The brain's camera goes before the scene's main one. The result can be null, and callers test
// it.
const Camera* ViewCamera(Scene& scene) {
  if (const CameraBrain* brain = CameraBrain::Default(); brain && brain->Camera()) {
    return brain->Camera();
  }
  return Camera::Main(scene);
}

// Null as soon as one link is missing: no manager, no level, no state machine or no current step.
ControllerBase* CurrentStep() {
  const LevelManager* levels = LevelManager::Default();
  const LevelMaster* level = levels ? levels->CurrentLevel() : nullptr;
  const ControllerStateMachine* machine = level ? level->Controllers() : nullptr;
  return machine ? machine->Current() : nullptr;
}

// Where the touch-mode ray of a finger at `screen` starts, as the cast step computes it.
Vec3 TouchOrigin(const Camera& camera, Vec2 screen, float nearTouch) {
  // The point is taken nearTouch in front of the camera and pulled back by the same length along
  // world Z, not along the view. The two cancel out in depth only for a view along +Z.
  return camera.ScreenToWorldPoint(Vec3(screen, nearTouch)) - nearTouch * kForward;
}

// The screen point whose touch-mode ray passes through `world` (x and y): a few fixed-point
// rounds, exact for a view along +Z.
Vec2 TouchPointFor(const Camera& camera, Vec3 world, float nearTouch) {
  // The ray runs along Z, so any point with the same x and y will do. Each round takes the depth
  // at which the finger's point lies and projects the world x and y at that depth. For a view
  // along +Z that depth does not depend on the finger, so one round settles it.
  Vec2 s(camera.WorldToScreenPoint(world));
  for (int i = 0; i < 3; ++i) {
    const Vec3 w = camera.ScreenToWorldPoint(Vec3(s, nearTouch));
    s = Vec2(camera.WorldToScreenPoint(Vec3(world.x, world.y, w.z)));
  }
  return s;
}

}  // namespace

float PlayerBot::Now() const { return GetScene().GetTime().now; }

// Both listeners are registered under `this`, which is how OnDestroyed finds them again; left in
// place they would call into a destroyed bot.
void PlayerBot::OnCreate() {
  if (LevelManager* manager = LevelManager::Default()) {
    manager->OnLevelLoaded.Add(this, [this](LevelMaster*) { LevelLoaded(); });
  }
  if (UIManager* ui = UIManager::Default()) ui->OnStateChanged.Add(this, &PlayerBot::StateChanged);
}

void PlayerBot::OnDestroyed() {
  if (LevelManager* manager = LevelManager::Default()) manager->OnLevelLoaded.RemoveAll(this);
  if (UIManager* ui = UIManager::Default()) ui->OnStateChanged.RemoveAll(this);
}

// The seed and the number of skips are read here, so values set between creation and the first
// frame still count.
void PlayerBot::OnFirstFrame() {
  rng_.Seed(seed);
  skipsLeft_ = skips;
  // Starts the watchdog's clock, so that time before the bot took over is not held against it.
  changedAt_ = Now();
  // Taking over with the win panel up: its sequence is watched from now.
  if (const UIManager* ui = UIManager::Default(); ui && ui->CurentState() == UIState::Win) {
    winShownAt_ = Now();
  }
  Wait();
}

void PlayerBot::LevelLoaded() {
  // Both flags are needed: movingOn_ comes from the win or fail button, tookPart_ from playing. A
  // skipped level, or one reloaded in some other way, leaves the count alone.
  if (movingOn_ && tookPart_) ++played_;
  movingOn_ = false;
  tookPart_ = false;
}

void PlayerBot::StateChanged(UIState, UIState to) {
  if (to == UIState::Win) winShownAt_ = Now();
}

// quit_ stops further late frames from acting, so a finger still held must be lifted here. Events
// still in the queue are not sent.
void PlayerBot::Quit(int code) {
  quit_ = true;
  if (hold_ != Hold::none) Push(PointerAction::Up, finger_);
  GetScene().GetLog().Info("autoplay: played " + std::to_string(played_) + " level(s), " +
                           std::to_string(restarts_) + " restart(s), " +
                           std::to_string(galleryVisits_) + " gallery visit(s)");
  GetScene().Service<AppControl>().RequestQuit(code);
}

// The pause holds back Decide only; queued events and holds go on. It runs from the moment a tap
// is queued, not from its release.
void PlayerBot::Wait() { readyAt_ = Now() + rng_.Range(reactionMin, reactionMax); }

// Remembers where the finger is: Lift releases it there, and the sweeps measure their next move
// from it.
void PlayerBot::Push(PointerAction action, Vec2 at) {
  GetScene().GetInput().PushPointer({action, 0, at});
  finger_ = at;
}

// Down and up are queued apart, so they go out in different frames. True means the tap was queued,
// not that the button reacted. False leaves the queue and the pause untouched, so the caller can
// try another button at once.
bool PlayerBot::Tap(const UIButton* button) {
  const auto rect = PressableRect(button);
  if (!rect) return false;
  queued_.push_back({PointerAction::Down, rect->Centre()});
  queued_.push_back({PointerAction::Up, rect->Centre()});
  Wait();
  return true;
}

// The same tap for a toolkit button, which is what the gallery's cards and viewer carry.
bool PlayerBot::TapButton(const Button* button) {
  const auto rect = PressableButtonRect(button);
  if (!rect) return false;
  queued_.push_back({PointerAction::Down, rect->Centre()});
  queued_.push_back({PointerAction::Up, rect->Centre()});
  Wait();
  return true;
}

bool PlayerBot::TapAny(const std::vector<const UIButton*>& buttons) {
  std::vector<const UIButton*> pressable;
  for (const UIButton* b : buttons) {
    if (PressableRect(b)) pressable.push_back(b);
  }
  if (pressable.empty()) return false;
  // The count itself is passed as the upper bound, so this relies on the integer Range leaving
  // that end out.
  return Tap(pressable[static_cast<size_t>(rng_.Range(0, static_cast<int>(pressable.size())))]);
}

void PlayerBot::OnLateFrame() {
  if (quit_) return;
  Watchdog();
  // The watchdog may just have quit, and no event may follow the final lift.
  if (quit_) return;
  // The queue goes before the hold: HoldFrame queues whole lift and press sequences, which must
  // play out before it looks at the finger again.
  if (!queued_.empty()) {
    Push(queued_.front().action, queued_.front().at);
    queued_.pop_front();
    return;
  }
  if (hold_ != Hold::none) {
    HoldFrame();
    return;
  }
  if (Now() >= readyAt_) Decide();
}

// Progress means a new level, step index, step state or UI state. Painting within one phase does
// not count, so stuckSeconds must be longer than the longest phase the bot has to play.
void PlayerBot::Watchdog() {
  const LevelManager* manager = LevelManager::Default();
  const UIManager* ui = UIManager::Default();
  // Kept as a plain address to compare with the last one seen; it is not followed.
  const void* level = manager ? manager->CurrentLevel() : nullptr;
  const LevelMaster* master = manager ? manager->CurrentLevel() : nullptr;
  const ControllerStateMachine* machine = master ? master->Controllers() : nullptr;
  const int index = machine ? machine->CurrentIndex() : -2;
  const ControllerBase* step = machine ? machine->Current() : nullptr;
  const ControllerState state = step ? step->State() : ControllerState::none;
  const UIState uiState = ui ? ui->CurentState() : UIState::Start;
  if (level != seenLevel_ || index != seenIndex_ || state != seenState_ || uiState != seenUI_) {
    seenLevel_ = level;
    seenIndex_ = index;
    seenState_ = state;
    seenUI_ = uiState;
    changedAt_ = Now();
    return;
  }
  if (Now() - changedAt_ < stuckSeconds) return;
  // What a player would have had to press.
  std::string pressable;
  if (ui) {
    const auto* start = dynamic_cast<const UIPanelStart*>(ui->PanelOf(UIState::Start));
    const auto* process = dynamic_cast<const UIPanelProcess*>(ui->PanelOf(UIState::Process));
    const auto* win = dynamic_cast<const UIPanelWin*>(ui->PanelOf(UIState::Win));
    const auto* fail = dynamic_cast<const UIPanelFail*>(ui->PanelOf(UIState::Fail));
    // A missing panel gives a null button here, so PressableRect has to accept null.
    const std::pair<const char*, const UIButton*> buttons[] = {
        {"start", start ? start->Button() : nullptr},
        {"skip", start ? start->skip.Get() : nullptr},
        {"restart", process ? process->restartButton.Get() : nullptr},
        {"finish", process ? process->finishButton.Get() : nullptr},
        {"next", win ? win->Button() : nullptr},
        {"fail", fail ? fail->Button() : nullptr}};
    for (const auto& [name, button] : buttons) {
      if (!PressableRect(button)) continue;
      pressable += pressable.empty() ? "" : ", ";
      pressable += name;
    }
  }
  GetScene().GetLog().Error("autoplay: stuck for " + std::to_string(stuckSeconds) +
                            " s in UI state " + std::string(UIStateName(uiState)) + ", step " +
                            (step ? step->Owner().Name() : std::string("none")) + " (" +
                            std::string(ControllerStateName(state)) + "); pressable: " +
                            (pressable.empty() ? std::string("none") : pressable));
  // Code 1 tells a stuck run from one that reached its number of levels, which quits with 0.
  Quit(1);
}

// Returning without a tap leaves readyAt_ in the past, so the bot looks again in the next frame.
// That is how it waits for panels and buttons that are not ready yet.
void PlayerBot::Decide() {
  UIManager* ui = UIManager::Default();
  LevelManager* manager = LevelManager::Default();
  if (!ui || !manager) return;
  // The cover hides everything: a player waits for it.
  if (const UITransition* t = ui->Transition(); t && t->IsRunning()) return;
  switch (ui->CurentState()) {
    case UIState::Start: {
      const auto* start = dynamic_cast<const UIPanelStart*>(ui->PanelOf(UIState::Start));
      const LevelMaster* level = manager->CurrentLevel();
      if (!start || !start->IsEnabled() || start->IsSkipping() || !level) return;
      if (level->State() != LevelState::start) return;  // started; a step moves the UI on
      // Zero sets no limit. The count rises when the next level loads, so with levels at 3 the bot
      // quits on the start panel of the level after the third.
      if (levels > 0 && played_ >= levels) {
        Quit(0);
        return;
      }
      // Comes before skip and start, and returns true during a visit, so the start panel is not
      // pressed while the gallery is open.
      if (VisitGallery(*level)) return;
      // The count drops only when the tap could be queued. Until then the return below keeps the
      // bot from starting a level it should skip.
      if (skipsLeft_ > 0) {
        // A skipped level is not played: it does not count.
        if (Tap(start->skip.Get())) --skipsLeft_;
        return;
      }
      // Tap has to stand on the left: the other way round, a tookPart_ already true would cut the
      // expression short and the button would not be pressed.
      tookPart_ = Tap(start->Button()) || tookPart_;
      return;
    }
    case UIState::Select: {
      const auto* select = dynamic_cast<const UIPanelSelect*>(ui->PanelOf(UIState::Select));
      const ControllerSelector* step = select ? select->Controller() : nullptr;
      // The panel may still hold another step's controller, or its step may not be in process yet;
      // a brush is picked only when panel and running step agree.
      if (!select || !select->IsEnabled() || !step || step != CurrentStep() ||
          step->State() != ControllerState::inProcess || !select->brushList) {
        return;
      }
      std::vector<const UIButton*> brushes;
      for (const auto& e : select->brushList->Elements()) brushes.push_back(e.Get());
      tookPart_ = true;
      if (!PickBonusBrush()) TapAny(brushes);
      return;
    }
    case UIState::Process:
      tookPart_ = true;
      PlayStep(*ui);
      return;
    case UIState::Win: {
      const auto* win = dynamic_cast<const UIPanelWin*>(ui->PanelOf(UIState::Win));
      // winShownAt_ is renewed on each change to the Win state, so the wait below is measured for
      // this showing of the panel.
      if (!win || !win->IsEnabled() || winShownAt_ < 0) return;
      // Watch the sequence: the bar, its bubble and the outcome.
      const float sequence =
          UIPanelWin::kBarDelay + win->ProgressWait() + UIPanelWin::kOutcomeDelay;
      if (Now() - winShownAt_ < sequence) return;
      if (Tap(win->Button())) movingOn_ = true;
      return;
    }
    case UIState::Fail: {
      const auto* fail = dynamic_cast<const UIPanelFail*>(ui->PanelOf(UIState::Fail));
      if (fail && fail->IsEnabled() && Tap(fail->Button())) movingOn_ = true;
      return;
    }
  }
}

// A plan belongs to one run of a step: whether to restart it, and whether the finger's work is
// done. planSeenProcessing_ tells the first appear phase, which keeps the plan, from one after a
// restart, which needs a new plan.
void PlayerBot::NotePlan(ControllerBase& step) {
  const bool appearing = step.State() == ControllerState::inAppear;
  // The same run of the same step: keep the plan. A step seen processing that appears again
  // was restarted.
  if (planStep_.Get() == &step && !(appearing && planSeenProcessing_)) {
    planSeenProcessing_ = planSeenProcessing_ || step.State() == ControllerState::inProcess;
    return;
  }
  planStep_ = Ref<ControllerBase>(step);
  planSeenProcessing_ = step.State() == ControllerState::inProcess;
  workDone_ = false;
  // A step the bot has restarted once is not planned for another restart, so a restartChance of 1
  // cannot loop on it. The random draw is skipped for such a step.
  planRestart_ = !restartedSteps_.count(step.InstanceId()) && rng_.Value() < restartChance;
}

void PlayerBot::PlayStep(UIManager& ui) {
  auto* process = dynamic_cast<UIPanelProcess*>(ui.PanelOf(UIState::Process));
  ControllerBase* step = CurrentStep();
  if (!process || !process->IsEnabled() || !step) return;
  // Called before the state test, so that an appear phase after a restart is noticed too.
  NotePlan(*step);
  if (step->State() != ControllerState::inProcess) return;
  // The plan is used up only when the tap was queued; a restart button that cannot be pressed
  // leaves everything as it was.
  auto restart = [&] {
    if (!planRestart_ || !Tap(process->restartButton.Get())) return false;
    planRestart_ = false;
    restartedSteps_.insert(step->InstanceId());
    ++restarts_;
    return true;
  };
  auto* cast = dynamic_cast<ControllerCast*>(step);
  // Outside the cast steps there is nothing to draw with the finger: restart if planned, otherwise
  // press finish.
  if (!cast) {
    if (dynamic_cast<ControllerSelector*>(step)) return;  // its brushes are on the Select panel
    if (!restart()) Tap(process->finishButton.Get());
    return;
  }
  if (cast->AutoMove()) return;  // the path completes by itself
  if (cast->PathMode() && cast->follower && cast->follower->Percent() >= 1.0f) {
    // Held past its end (by the monkey, say), a path no longer completes when the finger is
    // lifted: only the finish flag ends the step, or a restart takes it back to the start.
    if (!Tap(process->finishButton.Get())) Tap(process->restartButton.Get());
    return;
  }
  // The first decision starts the finger's work. Lift sets workDone_, and a later decision then
  // goes on to restart or finish.
  if (!workDone_) {
    if (cast->PathMode()) {
      BeginPath(*cast);
    } else {
      BeginFree(*cast);
    }
    return;
  }
  if (restart()) return;
  // Work done but no restart to press (self-finishing steps hide it): play on.
  planRestart_ = false;
  // Takes the path up again. With the restart plan dropped, BeginPath now holds on to
  // minPercentToEndPath instead of lifting after 0.4.
  if (cast->PathMode()) {
    workDone_ = false;
    return;
  }
  // The finish button cannot be pressed yet, so the work is done over, with the targets worked out
  // afresh.
  if (!Tap(process->finishButton.Get())) workDone_ = false;
}

// Also serves as a test of reach: a point that Clamped changes lies outside the area the finger
// may use. std::clamp needs its bounds in order, so the screen must be at least 8 pixels each way.
Vec2 PlayerBot::Clamped(Vec2 p) const {
  const Screen& screen = GetScene().GetScreen();
  const float margin = 4.0f;
  return {std::clamp(p.x, margin, static_cast<float>(screen.width) - margin),
          std::clamp(p.y, margin, static_cast<float>(screen.height) - margin)};
}

// A finger put down on the restart or finish button would press it instead of driving the step.
// The wanted point is tried first, then three spots on the middle line; if buttons cover all four,
// the wanted point is used after all.
Vec2 PlayerBot::FreeSpot(Vec2 wanted) const {
  const UIManager* ui = UIManager::Default();
  const auto* process =
      ui ? dynamic_cast<const UIPanelProcess*>(ui->PanelOf(UIState::Process)) : nullptr;
  std::vector<ScreenRect> buttons;
  if (process) {
    for (const UIButton* b : {process->restartButton.Get(), process->finishButton.Get()}) {
      if (auto r = PressableRect(b)) buttons.push_back(*r);
    }
  }
  const Screen& screen = GetScene().GetScreen();
  const Vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
  for (Vec2 p :
       {wanted, size * Vec2(0.5f, 0.5f), size * Vec2(0.5f, 0.65f), size * Vec2(0.5f, 0.35f)}) {
    p = Clamped(p);
    if (std::none_of(buttons.begin(), buttons.end(),
                     [p](const ScreenRect& r) { return r.Contains(p); })) {
      return p;
    }
  }
  return Clamped(wanted);
}

// Without a camera or follower no hold begins and workDone_ stays false, so the next decision
// tries again.
void PlayerBot::BeginPath(ControllerCast& step) {
  const Camera* camera = ViewCamera(GetScene());
  if (!camera || !step.follower) return;
  hold_ = Hold::path;
  releaseAt_ = planRestart_ ? kRestartAfter : step.minPercentToEndPath;
  Push(PointerAction::Down, FreeSpot(Vec2(camera->WorldToScreenPoint(step.follower->Position()))));
}

// Fills targets_ and puts the finger down. The targets are screen pixels in touch mode but world x
// and y in drag mode, and HoldFrame reads them according to the hold chosen here.
void PlayerBot::BeginFree(ControllerCast& step) {
  Scene& scene = GetScene();
  const Camera* camera = ViewCamera(scene);
  if (!camera) return;
  targets_.clear();
  target_ = 0;
  holdFrames_ = 0;
  const Screen& screen = scene.GetScreen();
  const bool touch = step.TouchMove();
  // The silhouette: grid points whose ray meets the character, row by row, to and fro, with
  // where they meet it.
  std::vector<Vec2> sweep;
  std::vector<Vec3> hits;
  Physics& physics = scene.Service<Physics>();
  for (int row = kGridRows - 1; row >= 0; --row) {
    std::vector<std::pair<Vec2, Vec3>> line;
    for (int col = 0; col < kGridColumns; ++col) {
      // The middle of the grid cell: on a screen 1200 wide, column 0 gives 50 and column 11 gives
      // 1150.
      const Vec2 s((col + 0.5f) * screen.width / kGridColumns,
                   (row + 0.5f) * screen.height / kGridRows);
      const Ray ray(TouchOrigin(*camera, s, step.nearTouch), kForward);
      const auto hit = physics.CastRay(ray, ControllerCast::kMaxRayDistance, step.targetLayer);
      if (hit) line.push_back({s, hit->point});
    }
    // Every other row is turned round, so the finger goes on from the near end instead of crossing
    // the screen between rows.
    if (row % 2 == 0) std::reverse(line.begin(), line.end());
    for (const auto& [s, p] : line) {
      // Both lists grow together: sweep[i] is the screen point whose ray hit hits[i], which the
      // search for the closest point below depends on.
      sweep.push_back(s);
      hits.push_back(p);
    }
  }
  if (auto* decor = dynamic_cast<ControllerDecorPlacer*>(&step); decor && decor->Decor()) {
    // The hints show where decorations go.
    for (const auto& record : decor->Decor()->Records()) {
      // Hints already filled or not showing are left out, so a repeated pass goes only to those
      // still open.
      if (record.HasDecor() || !record.Hint() || !record.Hint()->ActiveInHierarchy()) continue;
      const Vec3 p = record.Hint()->GetTransform().Position();
      if (!touch) {
        targets_.push_back(Vec2(p));
        continue;
      }
      Vec2 s = TouchPointFor(*camera, p, step.nearTouch);
      if (Clamped(s) != s && !hits.empty()) {
        // Out of the finger's reach on the screen: the grid point that comes closest.
        size_t best = 0;
        for (size_t i = 1; i < hits.size(); ++i) {
          if (glm::distance(Vec2(hits[i]), Vec2(p)) < glm::distance(Vec2(hits[best]), Vec2(p))) {
            best = i;
          }
        }
        s = sweep[best];
      }
      targets_.push_back(s);
    }
  } else if (touch) {
    targets_ = std::move(sweep);
  } else {
    for (const Vec3& p : hits) targets_.push_back(Vec2(p));
  }
  if (targets_.empty()) {
    workDone_ = true;  // nothing to reach: finish
    return;
  }
  hold_ = touch ? Hold::sweepTouch : Hold::sweepDrag;
  const bool decor = dynamic_cast<ControllerDecorPlacer*>(&step) != nullptr;
  // Above zero marks a decor sweep; in drag mode the same field also counts the frames rested on a
  // hint.
  holdFrames_ = decor ? kHintHoldFrames : 0;
  // In drag mode only the finger's movement matters, so it starts in the middle, with room on all
  // sides.
  Push(PointerAction::Down,
       FreeSpot(touch ? targets_[0] : Vec2(screen.width, screen.height) * 0.5f));
}

void PlayerBot::Lift() {
  Push(PointerAction::Up, finger_);
  hold_ = Hold::none;
  workDone_ = true;
  Wait();
}

void PlayerBot::HoldFrame() {
  auto* step = dynamic_cast<ControllerCast*>(CurrentStep());
  // The step ended, changed or was restarted under the finger. It lifts without setting workDone_,
  // because the planned work was not completed.
  if (!step || step != planStep_.Get() || step->State() != ControllerState::inProcess) {
    Push(PointerAction::Up, finger_);
    hold_ = Hold::none;
    return;
  }
  Scene& scene = GetScene();
  const Camera* camera = ViewCamera(scene);
  const Screen& screen = scene.GetScreen();
  const float stepPixels = kSweepStep * static_cast<float>(screen.width);
  switch (hold_) {
    case Hold::none: return;
    case Hold::path: {
      const PathFollower* follower = step->follower.Get();
      if (!follower || !camera || follower->Percent() > releaseAt_) {
        Lift();
        return;
      }
      Push(PointerAction::Move, Clamped(Vec2(camera->WorldToScreenPoint(follower->Position()))));
      return;
    }
    case Hold::sweepTouch: {
      if (target_ >= targets_.size()) {
        Lift();
        return;
      }
      const Vec2 goal = Clamped(targets_[target_]);
      const Vec2 d = goal - finger_;
      const float len = glm::length(d);
      // Close enough to land exactly on the goal. On a screen 1080 wide a step is 32.4 pixels, so
      // a goal 100 pixels away takes three full steps and a last one of 2.8.
      if (len <= stepPixels) {
        Push(PointerAction::Move, goal);
        // Decor hints: each is tapped, held for a moment and let go.
        if (holdFrames_ > 0 && ++target_ < targets_.size()) {
          // The queue plays first: four frames at rest, the lift, then the press on the next hint.
          // Only after that does HoldFrame run again, usually with the finger already on its goal.
          for (int i = 0; i < kHintHoldFrames; ++i) queued_.push_back({PointerAction::Move, goal});
          queued_.push_back({PointerAction::Up, goal});
          queued_.push_back({PointerAction::Down, FreeSpot(targets_[target_])});
          return;
        }
        // Only the last hint gets here, since the test above has already moved target_ past the
        // end. Lift cannot be used: it would release the finger at once, ahead of the queued rest.
        if (holdFrames_ > 0) {
          for (int i = 0; i < kHintHoldFrames; ++i) queued_.push_back({PointerAction::Move, goal});
          hold_ = Hold::none;
          workDone_ = true;
          queued_.push_back({PointerAction::Up, goal});
          Wait();
          return;
        }
        ++target_;
        return;
      }
      Push(PointerAction::Move, finger_ + d * (stepPixels / len));
      return;
    }
    case Hold::sweepDrag: {
      if (target_ >= targets_.size()) {
        Lift();
        return;
      }
      // The finger moves the cast point like a trackpad: steer it to the next target.
      const CameraBrain* brain = CameraBrain::Default();
      const Vec3 view = brain ? brain->GetTransform().Position() : Vec3(0.0f);
      const Quat rotation = brain ? brain->GetTransform().Rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
      const Vec3 cast = view + rotation * step->rayCastPosition;
      const Vec2 goal = targets_[target_];
      // The way to the target is measured in world x and y, then turned into the view's axes, in
      // which the finger steers the cast point.
      const Vec3 local = glm::inverse(rotation) * Vec3(goal.x - cast.x, goal.y - cast.y, 0.0f);
      const GameData* data = GameData::Default();
      const float scale = (data ? data->inputScale : 1.0f) * step->inputScale;
      // A zero scale counts as arrived: no movement would bring the cast point closer, and the
      // division below would fail. The targets are then simply passed one by one.
      if (glm::length(Vec2(local)) < 0.01f || scale == 0.0f) {
        // The count starts at 4 and rests while below 8, which gives four frames on the first
        // hint. It restarts from 1, so later hints get seven.
        if (holdFrames_ > 0 && holdFrames_++ < 2 * kHintHoldFrames) {
          Push(PointerAction::Move, finger_);  // rest on the hint a moment
          return;
        }
        // Back to 1, not 0, because 0 would turn the rest of a decor sweep into a plain one.
        holdFrames_ = holdFrames_ > 0 ? 1 : 0;
        ++target_;
        return;
      }
      // Turns a distance into pixels: with scale 5 and a width of 1000, 0.1 units need 20 pixels.
      // 2 units would need 400 and are cut to the step of 30, keeping the direction.
      Vec2 move(local.x / scale * screen.width, local.y / scale * screen.height);
      if (glm::length(move) > stepPixels) move *= stepPixels / glm::length(move);
      const Vec2 next = finger_ + move;
      if (Clamped(next) != next) {
        // The edge of the screen: lift and put the finger down again in the middle.
        queued_.push_back({PointerAction::Up, finger_});
        queued_.push_back(
            {PointerAction::Down, FreeSpot(Vec2(screen.width, screen.height) * 0.5f)});
        // Stays in place this frame so that the queued lift happens where the finger is. The cast
        // point is read afresh afterwards, so steering goes on from wherever it then stands.
        Push(PointerAction::Move, finger_);
        return;
      }
      Push(PointerAction::Move, next);
      return;
    }
  }
}

namespace {

template <class T>
std::vector<T*> AllInScene(const Scene& scene) {
  std::vector<T*> out;
  for (size_t i = 0; i < scene.RootCount(); ++i) {
    for (T* t : scene.Root(i).GetComponentsInChildren<T>(false)) out.push_back(t);
  }
  return out;
}

// The game button of the scene whose click calls `call` (as its file writes it).
const UIButton* ButtonCalling(const Scene& scene, std::string_view call) {
  // The text must match exactly and the first match wins. Renaming the call in the scene means
  // changing the string passed here as well.
  for (const UIButton* b : AllInScene<UIButton>(scene)) {
    const Button* toolkit = b->Button();
    if (!toolkit) continue;
    for (const AuthoredCall& c : toolkit->onClickCalls.calls) {
      if (c.call == call) return b;
    }
  }
  return nullptr;
}

}  // namespace

// Takes one stage per decision: 0 picks a painting, 1 closes it, 2 scrolls, 3 goes back, and below
// 0 there is no visit. True tells Decide to leave the start panel alone.
bool PlayerBot::VisitGallery(const LevelMaster& level) {
  Scene& scene = GetScene();
  const std::vector<UIGallery*> galleries = AllInScene<UIGallery>(scene);
  UIGallery* gallery = galleries.empty() ? nullptr : galleries.front();
  if (!gallery) return false;
  // Opened by someone else (random input before the bot took over): it only goes back.
  if (galleryStage_ < 0 && gallery->IsShown()) galleryStage_ = 3;
  if (galleryStage_ < 0) {
    // One draw per level. Decide may ask many times while the start panel is up, and drawing each
    // time would make a visit far likelier than galleryChance.
    if (galleryDecidedFor_ == &level) return false;
    galleryDecidedFor_ = &level;
    if (rng_.Value() >= galleryChance) return false;
    if (!Tap(ButtonCalling(scene, "UIGallery.Open"))) return false;
    ++galleryVisits_;
    galleryStage_ = 0;
    galleryAt_ = Now();
    return true;
  }
  if (!gallery->IsShown()) {
    // Closed and faded out, or never opened by the tap: the visit is over.
    if (galleryStage_ >= 3 || Now() - galleryAt_ > kGalleryOpenWait) galleryStage_ = -1;
    // After a finished visit this is false, so Decide can go on to the start button in the same
    // frame; while the gallery may still open it is true.
    return galleryStage_ >= 0;
  }
  if (!gallery->IsEnabled()) return true;  // fading out
  const SceneObject* viewer = gallery->viewer.Get();
  switch (galleryStage_) {
    case 0:  // the newest painting, if there is one
      // Without a card that can be pressed the viewer stage is passed over.
      galleryStage_ =
          gallery->CardCount() > 0 && TapButton(gallery->Card(0)->Owner().GetComponent<Button>())
              ? 1
              : 2;
      return true;
    case 1:  // looks at it, then closes it
      if (viewer && viewer->ActiveSelf()) TapButton(viewer->GetComponent<Button>());
      galleryStage_ = 2;
      return true;
    case 2: {  // drags the cards up a little, when there is anywhere to scroll to
      if (gallery->MaxScroll() > 0.0f) {
        const Vec2 from(scene.GetScreen().width * 0.5f, scene.GetScreen().height * 0.4f);
        // A press, eight moves of 30 pixels and a lift: 240 pixels in all, spread over ten frames.
        queued_.push_back({PointerAction::Down, from});
        for (int i = 1; i <= 8; ++i) {
          queued_.push_back({PointerAction::Move, from + Vec2(0.0f, 30.0f * i)});
        }
        queued_.push_back({PointerAction::Up, from + Vec2(0.0f, 240.0f)});
        Wait();
      }
      galleryStage_ = 3;
      return true;
    }
    // The stage stays at 3, so the close button is tapped again after each pause until the gallery
    // begins to fade.
    default:  // back to the start panel
      Tap(ButtonCalling(scene, "UIGallery.Close"));
      return true;
  }
}

// The first locked brush the balance covers is tapped straight away. Otherwise an unlocked one is
// taken with bonusBrushChance, and false sends Decide to the ordinary brushes.
bool PlayerBot::PickBonusBrush() {
  const MoneyService* money = MoneyService::Default();
  std::vector<const UIButton*> unlocked;
  for (const UIBonusBrush* bonus : AllInScene<UIBonusBrush>(GetScene())) {
    if (!PressableRect(bonus)) continue;
    if (bonus->Unlocked()) {
      unlocked.push_back(bonus);
    } else if (money && money->GetMoney() >= bonus->price) {
      return Tap(bonus);
    }
  }
  return !unlocked.empty() && rng_.Value() < bonusBrushChance && TapAny(unlocked);
}

}  // namespace dabble
