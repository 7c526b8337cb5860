/*
 * Builds a timeline of a play session from events and a few per-frame checks, then writes it as
 * JSON sections of the run report. A level's entry opens in LevelStarted and stays the running
 * one, even after a win or fail, until the next LevelPreLoad; step events outside that span are
 * ignored. For a paint step, StepAppeared keeps a copy of the canvas and StepEnded compares it
 * with the result, handing the costly view measurement to a worker. SettleShares must bring those
 * results back before WriteLevels reads them.
 */
#include "game/autoplay/play_record.h"

#include <cmath>
#include <cstring>

#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/run_report.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/label.h"
#include "game/autoplay/painted_view.h"
#include "game/autoplay/screen_rect.h"
#include "game/base/ui_manager.h"
#include "game/casting/controller_cast.h"
#include "game/casting/controller_tool_mover.h"
#include "game/decor/controller_decor_placer.h"
#include "game/economy/money_service.h"
#include "game/frame/gallery_recorder.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/painting/canvas_pixels.h"
#include "game/painting/controller_paint.h"
#include "game/painting/controller_selector.h"
#include "game/steps/controller_camera.h"
#include "game/steps/controller_state_machine.h"
#include "game/tutorial/ui_tutorial_base.h"
#include "game/tutorial/ui_tutorial_master.h"
#include "game/ui/ui_bonus_brush.h"
#include "game/ui/ui_panel_win.h"
#include "game/ui/ui_progress_bar.h"

namespace dabble {
namespace {

// The screen's margin left out of the view a painted texel must fall in (a share of each side).
constexpr float kViewInset = 0.02f;

// Negative times stand for moments that did not happen, and the report shows them as null.
void AppendTime(std::string& out, float t) {
  if (t < 0) {
    out += "null";
  } else {
    AppendJsonNumber(out, t);
  }
}

// An inactive object ends the descent, so its whole subtree is left out. Whether a label itself is
// enabled and on the screen is tested later, in WriteLabels.
void CollectLabels(const SceneObject& object, std::vector<const Label*>& out) {
  if (!object.ActiveInHierarchy()) return;
  for (size_t i = 0; i < object.ComponentCount(); ++i) {
    if (const auto* label = dynamic_cast<const Label*>(&object.ComponentAt(i))) {
      out.push_back(label);
    }
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectLabels(object.Child(i), out);
}

}  // namespace

// The first cast that matches decides, so a class derived from another one tested here has to come
// before its base.
std::string PlayRecord::KindOf(const ControllerBase& step) {
  if (dynamic_cast<const ControllerPaint*>(&step)) return "paint";
  if (dynamic_cast<const ControllerDecorPlacer*>(&step)) return "decor";
  if (dynamic_cast<const ControllerToolMover*>(&step)) return "toolMover";
  if (dynamic_cast<const ControllerCast*>(&step)) return "cast";
  if (dynamic_cast<const ControllerSelector*>(&step)) return "selector";
  if (dynamic_cast<const ControllerCamera*>(&step)) return "camera";
  return "other";
}

// Path mode takes precedence over touch. StepEnded compares this text with "path" to choose what
// it measures, so a change of the word must be made there too. An empty mode becomes null in the
// report.
std::string PlayRecord::ModeOf(const ControllerBase& step) {
  if (const auto* cast = dynamic_cast<const ControllerCast*>(&step)) {
    return cast->PathMode() ? "path" : cast->TouchMove() ? "touch" : "drag";
  }
  if (dynamic_cast<const ControllerSelector*>(&step)) return "";
  if (const auto* camera = dynamic_cast<const ControllerCamera*>(&step)) {
    return camera->teleport ? "teleport" : "blend";
  }
  return "";
}

float PlayRecord::Now() const { return GetScene().GetTime().now; }

// Null before the first level and between a preload and the next start. The pointer leads into
// levels_, so fetch it again in each handler rather than keep it.
PlayRecord::LevelRun* PlayRecord::Running() {
  return levelRunning_ && !levels_.empty() ? &levels_.back() : nullptr;
}

void PlayRecord::OnCreate() {
  if (LevelManager* manager = LevelManager::Default()) {
    manager->OnLevelPreLoad.Add(this, &PlayRecord::LevelPreLoad);
    manager->OnLevelLoaded.Add(this, &PlayRecord::LevelLoaded);
    manager->OnLevelStarted.Add(this, &PlayRecord::LevelStarted);
  }
  if (UIManager* ui = UIManager::Default())
    ui->OnStateChanged.Add(this, &PlayRecord::UIStateChanged);
  if (MoneyService* money = MoneyService::Default()) {
    // Taken before subscribing, so that the first change is measured against the real starting
    // sum. Money and bank are added together, so moving coins from one to the other counts as
    // neither award nor spending.
    moneyTotal_ = money->GetMoney() + money->GetBank();
    money->OnMoneyChanged.Add(this, &PlayRecord::MoneyChanged);
  }
  const Scene& scene = GetScene();
  for (size_t i = 0; i < scene.RootCount(); ++i) {
    SceneObject& root = scene.Root(i);
    for (UIBonusBrush* bonus : root.GetComponentsInChildren<UIBonusBrush>(true)) {
      const Ref<UIBonusBrush> which(bonus);
      // The handler holds a Ref rather than the bare pointer and gives up if the component is
      // gone. An unlock before any level is filed under level 0.
      bonus->OnUnlocked.Add(this, [this, which] {
        const UIBonusBrush* b = which.Get();
        if (!b) return;
        unlocks_.push_back({b->key, b->price, levels_.empty() ? 0 : levels_.back().number, Now()});
      });
    }
    for (GalleryRecorder* gallery : root.GetComponentsInChildren<GalleryRecorder>(true)) {
      gallery->OnKept.Add(this, [this](std::string file) {
        // Goes to the latest level without asking Running(), so a picture kept after a preload has
        // closed that level still reaches it.
        if (!levels_.empty()) levels_.back().picture = std::move(file);
      });
    }
  }
  RunReport& report = GetScene().Service<RunReport>();
  report.AddSection("levels", *this, [this](std::string& out) {
    // WriteLevels is const and reads the shares from the step entries, so the pending results have
    // to be stored there first.
    SettleShares();
    WriteLevels(out);
  });
  report.AddSection("uiStates", *this, [this](std::string& out) { WriteStates(out); });
  report.AddSection("balance", *this, [](std::string& out) {
    if (const MoneyService* money = MoneyService::Default()) {
      // The bank is left out here, unlike in moneyTotal_.
      out += std::to_string(money->GetMoney());
    } else {
      out += "null";
    }
  });
  report.AddSection("labels", *this, [this](std::string& out) { WriteLabels(out); });
  report.AddSection("unlocks", *this, [this](std::string& out) { WriteUnlocks(out); });
}

void PlayRecord::WriteUnlocks(std::string& out) const {
  out += '[';
  for (size_t i = 0; i < unlocks_.size(); ++i) {
    const Unlock& u = unlocks_[i];
    if (i) out += ',';
    out += "{\"key\":";
    AppendJsonString(out, u.key);
    out += ",\"price\":" + std::to_string(u.price) + ",\"level\":";
    AppendJsonNumber(out, u.level);
    out += ",\"at\":";
    AppendTime(out, u.at);
    out += '}';
  }
  out += ']';
}

// The manager, the UI and the money service may outlive this component, so their events must drop
// the handlers bound to it. They are looked up again because any of them may be absent by now.
void PlayRecord::OnDestroyed() {
  if (LevelManager* manager = LevelManager::Default()) {
    manager->OnLevelPreLoad.RemoveAll(this);
    manager->OnLevelLoaded.RemoveAll(this);
    manager->OnLevelStarted.RemoveAll(this);
  }
  if (UIManager* ui = UIManager::Default()) ui->OnStateChanged.RemoveAll(this);
  if (MoneyService* money = MoneyService::Default()) money->OnMoneyChanged.RemoveAll(this);
}

void PlayRecord::MoneyChanged() {
  const MoneyService* money = MoneyService::Default();
  if (!money) return;
  const uint64_t total = money->GetMoney() + money->GetBank();
  // Changes before the first level (the start money) belong to no level.
  if (!levels_.empty()) {
    LevelRun& level = levels_.back();
    // The totals are unsigned, so they are compared before subtracting to keep the difference from
    // wrapping. Going from 120 to 150 awards 30; going on to 110 spends 40.
    if (total > moneyTotal_) level.coinsAwarded += total - moneyTotal_;
    else level.coinsSpent += moneyTotal_ - total;
  }
  // Updated even when no level exists yet; otherwise the start money would be credited to the
  // first level at its next change.
  moneyTotal_ = total;
}

void PlayRecord::OnLateFrame() {
  const UIManager* ui = UIManager::Default();
  // OnStateChanged reports changes alone, so the state the UI began in is picked up here, unless a
  // change has been recorded already.
  if (states_.empty() && ui) states_.push_back({ui->CurentState(), Now()});
  LevelRun* run = Running();
  if (!run) return;
  // The master enables each step of the tutorial while it shows it.
  if (const UITutorialMaster* master = tutorial_.Get(); master && !master->HasEnded()) {
    const UITutorialBase* step = master->Active();
    if (step && step->IsActiveAndEnabled()) run->tutorial = true;
  }
  // The search for the bubble begins once the win panel has been shown and ends at the first hit,
  // so bubbleAt keeps the earliest frame that saw it.
  if (run->winShownAt < 0 || run->bubbleAt >= 0 || !ui) return;
  // The bubble pops the bar's scale from half size back to 1.
  const auto* win = dynamic_cast<const UIPanelWin*>(ui->PanelOf(UIState::Win));
  const UIProgressBar* bar = win ? win->progress.Get() : nullptr;
  if (bar && bar->GetTransform().LocalScale().x < 0.999f) run->bubbleAt = Now();
}

void PlayRecord::LevelPreLoad(bool, LevelMaster*) {
  // A level that is left with neither a win nor a fail counts as restarted. One that already has
  // its outcome keeps it, along with its end time.
  if (LevelRun* run = Running(); run && run->outcome.empty()) {
    run->outcome = "restart";
    run->endAt = Now();
  }
  levelRunning_ = false;
  // A snapshot of the old level's canvas must not be compared with anything in the next one.
  paintBefore_.reset();
}

// Subscribes to the steps before the level starts. Until LevelStarted opens an entry, Running() is
// null and these handlers do nothing.
void PlayRecord::LevelLoaded(LevelMaster* loaded) {
  level_ = loaded ? Ref<LevelMaster>(*loaded) : Ref<LevelMaster>();
  ControllerStateMachine* machine = loaded ? loaded->Controllers() : nullptr;
  if (!machine) return;
  for (const auto& step : machine->controllers) {
    if (ControllerBase* s = step.Get()) Watch(*s);
  }
  auto outcome = [this](const char* what) {
    // The first outcome stands: a fail raised after a win changes neither the word nor endAt. The
    // level goes on running, so that the win panel and its bubble can still be timed.
    if (LevelRun* run = Running(); run && run->outcome.empty()) {
      run->outcome = what;
      run->endAt = Now();
    }
  };
  machine->OnWin.Add(this, [outcome] { outcome("win"); });
  machine->OnFail.Add(this, [outcome] { outcome("fail"); });
}

void PlayRecord::LevelStarted(LevelMaster* started) {
  const LevelManager* manager = LevelManager::Default();
  LevelRun run;
  // The count is shifted by one to number levels from 1: a count of 0 gives level 1. A number of 0
  // means there was no manager.
  run.number = manager ? manager->CurrentLevelCount() + 1 : 0;
  run.index = manager ? manager->currentLevelIndex : 0;
  run.templateName = started ? started->Owner().Name() : "";
  run.presentedAsWin = started ? started->IsWin() : true;
  run.targetPercent = started ? started->TargetPercent() : 0.0f;
  if (const UIManager* ui = UIManager::Default()) {
    const auto* win = dynamic_cast<const UIPanelWin*>(ui->PanelOf(UIState::Win));
    if (const UIProgressBar* bar = win ? win->progress.Get() : nullptr) run.barSpeed = bar->Speed();
  }
  run.startAt = Now();
  levels_.push_back(std::move(run));
  // Once found, the tutorial master is kept for later levels; the search is repeated at a level's
  // start while the reference is empty.
  if (!tutorial_) {
    const Scene& scene = GetScene();
    for (size_t i = 0; i < scene.RootCount() && !tutorial_; ++i) {
      if (auto* master = scene.Root(i).GetComponentInChildren<UITutorialMaster>(true)) {
        tutorial_ = Ref<UITutorialMaster>(*master);
      }
    }
  }
  // Set after the push, so that Running() returns the new entry and not the previous level's.
  levelRunning_ = true;
}

// Follows a step through its four moments: appearing, processing, hiding and ended. The handlers
// sit in the step's own events, so the bare pointer they capture is valid whenever the step raises
// one.
void PlayRecord::Watch(ControllerBase& step) {
  ControllerBase* s = &step;
  step.OnAppear.Add(this, [this, s] { StepAppeared(*s); });
  step.OnAppearHandleEnd.Add(this, [this, s] {
    StepRun* run = RunOf(*s);
    // A restart sends a processing step back to its appear phase without raising OnAppear:
    // it shows as a second end of that phase.
    if (run && run->processAt >= 0) {
      StepAppeared(*s);
      // StepAppeared closed the old entry and added a new one, so the earlier pointer must not be
      // used any more; the processing time belongs to the new entry.
      run = RunOf(*s);
    }
    if (run) run->processAt = Now();
  });
  step.OnHide.Add(this, [this, s] {
    if (StepRun* run = RunOf(*s)) run->hideAt = Now();
  });
  step.OnHideHandleEnd.Add(this, [this, s] { StepEnded(*s); });
}

// Finds the open entry of a step. A restarted step has several, so the search goes from the newest
// back and stops at the first match: if that one has ended, the answer is null, and older entries
// are not considered.
PlayRecord::StepRun* PlayRecord::RunOf(const ControllerBase& step) {
  LevelRun* level = Running();
  if (!level) return nullptr;
  for (auto it = level->steps.rbegin(); it != level->steps.rend(); ++it) {
    if (it->step == &step) return it->endAt < 0 ? &*it : nullptr;
  }
  return nullptr;
}

// Opens a new entry for the step and, if it paints on a ready canvas, keeps what StepEnded needs
// to tell the player's paint from what was there before.
void PlayRecord::StepAppeared(ControllerBase& step) {
  LevelRun* level = Running();
  if (!level) return;
  // Appearing again before it ended: the step was restarted.
  if (StepRun* earlier = RunOf(step)) {
    earlier->restarted = true;
    earlier->endAt = Now();
  }
  StepRun run;
  run.step = &step;
  run.name = step.Owner().Name();
  run.kind = KindOf(step);
  run.mode = ModeOf(step);
  run.appearAt = Now();
  if (const auto* decor = dynamic_cast<const ControllerDecorPlacer*>(&step)) {
    // A first count, which StepEnded replaces with the final one; a step that does not reach its
    // end keeps this value.
    run.decorations = decor->Decor() ? decor->Decor()->DecorCount() : 0;
  }
  // There is one snapshot at a time. Whichever step appears next discards it, so a step overtaken
  // by another ends without paint counts.
  paintBefore_.reset();
  if (const auto* paint = dynamic_cast<const ControllerPaint*>(&step)) {
    run.paint = true;
    if (const PaintCanvas* paintCanvas = paint->Canvas(); paintCanvas && paintCanvas->HasCanvas()) {
      const CanvasPixels& pixelStore = paintCanvas->Pixels();
      const auto pixels = pixelStore.Pixels();
      // The pixels are copied because painting changes the store in place. The step is kept as
      // well, so that StepEnded can check whose snapshot this is.
      PaintBefore before{Ref<ControllerBase>(step), {pixels.begin(), pixels.end()}, {}};
      const int size = pixelStore.CanvasSize();
      if (!pixelStore.HasStencil()) {
        // Without a stencil one query answers for the whole canvas, which saves asking for every
        // pixel.
        before.paintable.assign(before.pixels.size(), pixelStore.CanPaint(0, 0));  // all alike
      } else {
        before.paintable.resize(before.pixels.size());
        uint8_t* paintable = before.paintable.data();
        for (int y = 0; y < size; ++y) {
          for (int x = 0; x < size; ++x) *paintable++ = pixelStore.CanPaint(x, y);
        }
      }
      paintBefore_ = std::move(before);
    }
  }
  level->steps.push_back(std::move(run));
}

// Closes the step's entry, counts the pixels it changed and queues the measurement of how much of
// them the camera saw. An early return after endAt is set leaves the entry valid, with the later
// figures at their defaults.
void PlayRecord::StepEnded(ControllerBase& step) {
  StepRun* run = RunOf(step);
  if (!run) return;
  run->endAt = Now();
  if (const auto* decor = dynamic_cast<const ControllerDecorPlacer*>(&step)) {
    run->decorations = decor->Decor() ? decor->Decor()->DecorCount() : 0;
  }
  const auto* paint = dynamic_cast<const ControllerPaint*>(&step);
  if (!paint || !paintBefore_ || paintBefore_->step.Get() != &step) return;
  const PaintCanvas* paintCanvas = paint->Canvas();
  if (!paintCanvas) return;
  // Still painting (path mode keeps the canvas active): the working copy; else the texture,
  // to which the end of the step uploaded everything.
  std::span<const Rgba32> now = paintCanvas->Pixels().Pixels();
  if (now.size() != paintBefore_->pixels.size() && paintCanvas->Canvas())
    now = paintCanvas->Canvas()->Pixels();
  // Buffers of different sizes cannot be matched pixel by pixel, so nothing is counted.
  if (now.size() != paintBefore_->pixels.size()) return;
  std::vector<uint8_t> changed(now.size(), 0);
  // Taken out of the snapshot because the worker may need it after the snapshot is gone.
  std::vector<uint8_t> paintable = std::move(paintBefore_->paintable);
  // Pixels compared as words and counted without branches: loops the compiler vectorises.
  static_assert(sizeof(Rgba32) == sizeof(uint32_t));
  const Rgba32* before = paintBefore_->pixels.data();
  for (size_t i = 0; i < now.size(); ++i) {
    uint32_t a, b;
    std::memcpy(&a, &now[i], sizeof a);
    std::memcpy(&b, &before[i], sizeof b);
    // What counts is the net difference: a pixel painted over in its old colour, or returned to
    // it, is unchanged.
    changed[i] = a != b;
  }
  int inside = 0, outside = 0;
  for (size_t i = 0; i < now.size(); ++i) {
    // Both arrays hold 0 or 1, so the ands act as tests and ^ 1 turns "paintable" into "not
    // paintable". A changed pixel with paintable 0 adds 0 inside and 1 outside.
    inside += changed[i] & paintable[i];
    outside += changed[i] & (paintable[i] ^ 1);
  }
  run->paintedInside += inside;
  run->paintedOutside += outside;
  // Has to follow the comparison, since `before` points into the snapshot.
  paintBefore_.reset();
  // How much of it the step's view showed, measured where the camera stands as the step ends.
  const auto* renderer = dynamic_cast<const MeshRenderer*>(paintCanvas->targetRenderer.Get());
  const Camera* camera = Camera::Main(GetScene());
  // The counts above are already stored, so without a mesh or camera just the shares are missing,
  // and the report gives them as null.
  if (!renderer || !renderer->mesh || !camera) return;
  // The canvas is square, so its side is the root of the pixel count: 262144 pixels give 512.
  // Rounding keeps a root that falls a hair short from losing a pixel.
  const int size = static_cast<int>(std::lround(std::sqrt(static_cast<double>(now.size()))));
  // A free-drawing step's region is where its stencil lets paint, of the side the view faces:
  // a figure cut by the screen's edge shows there, however the player's strokes went.
  const bool region = run->mode != "path";
  const Mesh& drawn = *renderer->mesh;
  // The worker gets its own copy of the four arrays the measurement reads, so the scene may change
  // or drop the drawn mesh meanwhile.
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = drawn.positions;
  mesh->normals = drawn.normals;
  mesh->uvs = drawn.uvs;
  mesh->indices = drawn.indices;
  LevelRun& level = levels_.back();  // RunOf found the step in the running level
  // The entry is remembered by its indices, not by pointer, because both lists can grow and move
  // their elements before the result is collected. The job captures its data by value and touches
  // neither this object nor the scene; the view is taken here, before the job is handed over.
  pendingShares_.push_back(
      {levels_.size() - 1, static_cast<size_t>(run - level.steps.data()),
       worker_.Run([mesh = std::shared_ptr<const Mesh>(std::move(mesh)),
                    view = MeshView::Of(*renderer, *camera), size, changed = std::move(changed),
                    paintable = region ? std::move(paintable) : std::vector<uint8_t>(), region] {
         Shares shares;
         // Painted texels count whichever way their surface faces. The region below is limited to
         // surfaces facing the camera, so the two shares have different bases and should not be
         // compared directly.
         if (const auto share = PaintedShareInView(*mesh, view, size, changed, kViewInset)) {
           shares.inView = *share;
         }
         if (region) {
           if (const auto share =
                   PaintedShareInView(*mesh, view, size, paintable, kViewInset, true)) {
             shares.regionInView = *share;
           }
         }
         return shares;
       })});
}

// Stores the finished shares in their step entries. The list is cleared afterwards, so a later
// report collects just the jobs added since.
void PlayRecord::SettleShares() {
  for (PendingShares& pending : pendingShares_) {
    const Shares shares = pending.job.Get();
    StepRun& run = levels_[pending.level].steps[pending.step];
    run.inView = shares.inView;
    run.regionInView = shares.regionInView;
  }
  pendingShares_.clear();
}

void PlayRecord::UIStateChanged(UIState, UIState to) {
  states_.push_back({to, Now()});
  if (to == UIState::Win) {
    // A win panel shown again in the same level keeps the first time.
    if (LevelRun* run = Running(); run && run->winShownAt < 0) run->winShownAt = Now();
  }
}

// Writes the levels in the order they started, with their steps nested in order of appearance.
// Anything not reached or not measured is written as null instead of being left out, so the
// entries share one set of keys.
void PlayRecord::WriteLevels(std::string& out) const {
  out += '[';
  for (size_t i = 0; i < levels_.size(); ++i) {
    const LevelRun& l = levels_[i];
    if (i) out += ',';
    out += "{\"number\":";
    AppendJsonNumber(out, static_cast<double>(l.number));
    out += ",\"index\":";
    AppendJsonNumber(out, l.index);
    out += ",\"template\":";
    AppendJsonString(out, l.templateName);
    out += ",\"startAt\":";
    AppendTime(out, l.startAt);
    out += ",\"endAt\":";
    AppendTime(out, l.endAt);
    out += ",\"outcome\":";
    // No outcome yet: the level was still being played when the report was written.
    if (l.outcome.empty()) {
      out += "null";
    } else {
      AppendJsonString(out, l.outcome);
    }
    out += ",\"presentedAsWin\":";
    out += l.presentedAsWin ? "true" : "false";
    out += ",\"winShownAt\":";
    AppendTime(out, l.winShownAt);
    out += ",\"bubbleAt\":";
    AppendTime(out, l.bubbleAt);
    out += ",\"targetPercent\":";
    AppendJsonNumber(out, l.targetPercent);
    out += ",\"barSpeed\":";
    AppendJsonNumber(out, l.barSpeed);
    out += ",\"coinsAwarded\":";
    // Written as an integer, so that a large sum does not pass through floating point and lose
    // digits.
    out += std::to_string(l.coinsAwarded);
    out += ",\"coinsSpent\":";
    out += std::to_string(l.coinsSpent);
    out += ",\"picture\":";
    if (l.picture.empty()) {
      out += "null";
    } else {
      AppendJsonString(out, l.picture);
    }
    out += ",\"tutorial\":";
    out += l.tutorial ? "true" : "false";
    out += ",\"steps\":[";
    for (size_t j = 0; j < l.steps.size(); ++j) {
      const StepRun& s = l.steps[j];
      if (j) out += ',';
      out += "{\"name\":";
      AppendJsonString(out, s.name);
      out += ",\"kind\":";
      AppendJsonString(out, s.kind);
      out += ",\"mode\":";
      if (s.mode.empty()) {
        out += "null";
      } else {
        AppendJsonString(out, s.mode);
      }
      for (const auto& [key, t] : {std::pair{"appearAt", s.appearAt},
                                   {"processAt", s.processAt},
                                   {"hideAt", s.hideAt},
                                   {"endAt", s.endAt}}) {
        out += ",\"";
        out += key;
        out += "\":";
        AppendTime(out, t);
      }
      out += ",\"restarted\":";
      out += s.restarted ? "true" : "false";
      out += ",\"painted\":";
      // Null marks a step that does not paint; a paint step that changed nothing still gets an
      // object, with both counts at 0.
      if (s.paint) {
        out += "{\"inside\":";
        AppendJsonNumber(out, s.paintedInside);
        out += ",\"outside\":";
        AppendJsonNumber(out, s.paintedOutside);
        for (const auto& [key, share] :
             {std::pair{"inView", s.inView}, std::pair{"regionInView", s.regionInView}}) {
          out += ",\"";
          out += key;
          out += "\":";
          // A negative share means it was not measured or no marked texel was found on the mesh,
          // which differs from 0: found, but entirely out of view.
          if (share >= 0) {
            AppendJsonNumber(out, share);
          } else {
            out += "null";
          }
        }
        out += '}';
      } else {
        out += "null";
      }
      out += ",\"decorations\":";
      // 0 is a real count of a decorating step; a negative value means the step has no such count.
      if (s.decorations >= 0) {
        AppendJsonNumber(out, s.decorations);
      } else {
        out += "null";
      }
      out += '}';
    }
    out += "]}";
  }
  out += ']';
}

void PlayRecord::WriteStates(std::string& out) const {
  out += '[';
  for (size_t i = 0; i < states_.size(); ++i) {
    if (i) out += ',';
    out += "{\"state\":";
    AppendJsonString(out, UIStateName(states_[i].state));
    out += ",\"at\":";
    AppendJsonNumber(out, states_[i].at);
    out += '}';
  }
  out += ']';
}

// Lists the texts visible at the moment of writing, with a parent's labels ahead of its
// children's.
void PlayRecord::WriteLabels(std::string& out) const {
  std::vector<const Label*> labels;
  const Scene& scene = GetScene();
  for (size_t i = 0; i < scene.RootCount(); ++i) CollectLabels(scene.Root(i), labels);
  out += '[';
  // Labels can be skipped, so the index cannot tell whether a comma is due; this flag does.
  bool first = true;
  for (const Label* label : labels) {
    if (!label->IsActiveAndEnabled() || !VisibleOnScreen(label->Owner())) continue;
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, label->GetText());
  }
  out += ']';
}

}  // namespace dabble
