// The start, select, win and fail panels in the game's UI scene: start and skip (one level per
// press), the brush row's reuse of its buttons and its swatches, the select panel's choice of
// step, the win sequence's timings and sounds for a won and a failed level, and the next and
// fail buttons moving on to the next level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "engine/store/store.h"
#include "game/base/ui_transition.h"
#include "game/economy/money_service.h"
#include "game/ui/ui_bonus_brush.h"
#include "tests/game/ui/level_loop_rig.h"

namespace dabble::testing {
namespace {

// Records every sound the sound holder starts: its clip's name and the game time.
struct SoundLog {
  struct Entry {
    std::string name;
    float at;
  };
  std::vector<Entry> entries;
  std::vector<int64_t> seen;  // instance ids: a new source may reuse a destroyed one's memory

  void Scan(Scene& scene) {
    Camera* main = Camera::Main(scene);
    if (!main) return;
    const SceneObject& listener = main->Owner();
    for (size_t i = 0; i < listener.ChildCount(); ++i) {
      const SceneObject& child = listener.Child(i);
      const AudioSource* source = child.GetComponent<AudioSource>();
      if (child.Name() != "AudioPlayer" || !source) continue;
      if (std::find(seen.begin(), seen.end(), source->InstanceId()) != seen.end()) continue;
      seen.push_back(source->InstanceId());
      entries.push_back({source->clip ? source->clip->Name() : "", scene.GetTime().now});
    }
  }
};

struct PanelsRig : LevelLoopRig {
  // `count` levels, each with one selector step per entry of `brushCounts` (switching the UI to
  // Select as it appears); `isWin` and `percent` for every level.
  explicit PanelsRig(int count = 3, std::vector<int> brushCounts = {1}, bool isWin = true,
                     float percent = 0.75f) {
    std::vector<LevelBuilder> builders;
    for (int i = 0; i < count; ++i) {
      builders.push_back(
          [this, brushCounts, isWin, percent](SceneObject& root, LevelMaster& level) {
            level.isWin = isWin;
            level.targetPercent = percent;
            LevelParts parts = AddCharacterAndMachine(root, level);
            CameraObject& cam = AddCameraObject(root, "Select Camera", {0, 0, -5});
            for (size_t s = 0; s < brushCounts.size(); ++s) {
              auto& step = AddStep<ControllerSelector>(parts, "Selector " + std::to_string(s));
              step.cam = cam;
              step.hideDelay = 0.1f;
              step.tool = AddTool(step.Owner(), "Display");
              for (int b = 0; b < brushCounts[s]; ++b) step.paints.push_back(Brush(s, b));
              AddUIHook(step, OnActionEnum::OnAppear, UIState::Select);
            }
          });
    }
    Build(builders);
    for (const char* pack : {"Win", "Fail"}) {
      SoundPack p{pack, {}};
      for (int id = 0; id < 2; ++id) {
        p.sounds.push_back({AudioClip::FromSamples(std::string(pack) + std::to_string(id),
                                                   std::vector<float>(441, 0.0f), 44100, 1),
                            1.0f});
      }
      sounds->soundPacks.push_back(p);
    }
    Frames(40);  // the level loads; the start picture's slide ends
  }
  // Brush b of step s: a colour that names them, translucent for b = 1.
  static std::shared_ptr<PaintTool> Brush(size_t s, int b) {
    auto brush = std::make_shared<PaintTool>();
    brush->color = {static_cast<uint8_t>(40 * b), static_cast<uint8_t>(50 * s), 200,
                    static_cast<uint8_t>(b == 1 ? 100 : 255)};
    return brush;
  }
  void FrameAndLog() {
    Frame();
    log.Scan(scene);
  }
  SoundLog log;
};

TEST(UIPanelStartTest, StartButtonHidesThePanelAndStartsTheLevelWithoutChangingTheState) {
  PanelsRig rig(1, {});  // a level with no steps stays where it is
  ASSERT_TRUE(rig.start->IsShown());
  EXPECT_EQ(rig.start->target->targetTransform->LocalPosition().x, 0.0f);  // slid in
  rig.Tap(LevelLoopRig::kStartButton);
  EXPECT_FALSE(rig.start->IsEnabled());
  EXPECT_EQ(rig.Level()->State(), LevelState::process);
  EXPECT_EQ(rig.ui->CurentState(), UIState::Start);
  rig.Frames(40);
  EXPECT_FALSE(rig.start->IsShown());
  EXPECT_EQ(rig.start->target->targetTransform->LocalPosition().x, -800.0f);
}

TEST(UIPanelStartTest, SkipLoadsTheNextLevelBehindTheTransitionAndIgnoresPressesMeanwhile) {
  PanelsRig rig(4);
  ASSERT_EQ(rig.RunningTemplate(), 0);
  rig.Tap(LevelLoopRig::kSkipButton);
  EXPECT_TRUE(rig.start->IsSkipping());
  // Pressed again while the view closes: one level per press.
  rig.Tap(LevelLoopRig::kSkipButton);
  rig.Tap(LevelLoopRig::kSkipButton);
  const float pressed = rig.Now();
  rig.FramesUntil([&] { return rig.RunningTemplate() != 0; });
  EXPECT_EQ(rig.RunningTemplate(), 1);
  EXPECT_FALSE(rig.start->IsSkipping());
  EXPECT_LE(rig.Now() - pressed, UITransition::kHalfDuration);
  // The start panel stayed throughout, now with the new level's picture.
  EXPECT_TRUE(rig.start->IsShown());
  EXPECT_EQ(rig.ui->CurentState(), UIState::Start);
  EXPECT_EQ(rig.start->target->target->GetSprite(), rig.Level()->TargetImage());
  rig.FramesUntil([&] { return !rig.transition->IsRunning(); });
  EXPECT_EQ(rig.RunningTemplate(), 1);

  // Once the move-on has happened, skip works again.
  rig.Tap(LevelLoopRig::kSkipButton);
  rig.FramesUntil([&] { return rig.RunningTemplate() != 1; });
  EXPECT_EQ(rig.RunningTemplate(), 2);
}

TEST(UIPanelStartTest, StartPressedWhileASkipClosesTheViewIsIgnored) {
  PanelsRig rig(4);
  rig.Tap(LevelLoopRig::kSkipButton);
  ASSERT_TRUE(rig.start->IsSkipping());
  // Late in the closing, so the move-on would come while a start press still fades the panel.
  const float skipped = rig.Now();
  rig.FramesUntil([&] {
    return rig.Now() - skipped >= UITransition::kHalfDuration - 0.5f * rig.start->Duration();
  });
  ASSERT_TRUE(rig.start->IsSkipping());
  rig.Tap(LevelLoopRig::kStartButton);
  EXPECT_EQ(rig.Level()->State(), LevelState::start);
  rig.FramesUntil([&] { return !rig.transition->IsRunning(); });
  rig.Frames(40);  // past any fade
  // The next level waits on its start panel, which can be pressed.
  EXPECT_EQ(rig.RunningTemplate(), 1);
  EXPECT_EQ(rig.ui->CurentState(), UIState::Start);
  EXPECT_TRUE(rig.start->IsShown());
  EXPECT_TRUE(rig.start->IsEnabled());
  rig.Tap(LevelLoopRig::kStartButton);
  EXPECT_EQ(rig.Level()->State(), LevelState::process);
}

TEST(UIBrushListTest, ButtonsAreReusedWhenTheBrushCountShrinksAndGrows) {
  PanelsRig rig(1);
  UIBrushList& list = *rig.brushList;
  std::vector<std::string> chosen;
  auto make = [](int n, int tag) {
    std::vector<std::shared_ptr<PaintTool>> tools;
    for (int i = 0; i < n; ++i) tools.push_back(PanelsRig::Brush(static_cast<size_t>(tag), i));
    return tools;
  };
  list.SetBrushes(make(5, 0), nullptr);
  ASSERT_EQ(list.Elements().size(), 5u);
  std::vector<const UIBrushElement*> first;
  for (const auto& e : list.Elements()) first.push_back(e.Get());

  const auto three = make(3, 1);
  list.SetBrushes(three, nullptr);
  ASSERT_EQ(list.Elements().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(list.Elements()[i].Get(), first[i]);
    EXPECT_EQ(list.Elements()[i]->Owner().ActiveSelf(), i < 3) << i;
    if (i < 3) {
      EXPECT_EQ(list.Elements()[i]->Tool(), three[i]);
    }
  }

  const auto six = make(6, 2);
  list.SetBrushes(six, nullptr);
  ASSERT_EQ(list.Elements().size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    if (i < 5) {
      EXPECT_EQ(list.Elements()[i].Get(), first[i]);
    }
    EXPECT_TRUE(list.Elements()[i]->Owner().ActiveSelf()) << i;
    EXPECT_EQ(list.Elements()[i]->Tool(), six[i]);
    EXPECT_EQ(&list.Elements()[i]->Owner().GetTransform().Parent()->Owner(), &list.layout->Owner());
  }

  // A translucent brush shows an opaque swatch of its colour.
  const RgbaF swatch = list.Elements()[1]->image->GetColor();
  const RgbaF brush = ToRgbaF(six[1]->Color());
  EXPECT_EQ(swatch.r, brush.r);
  EXPECT_EQ(swatch.g, brush.g);
  EXPECT_EQ(swatch.b, brush.b);
  EXPECT_EQ(swatch.a, 1.0f);
  EXPECT_LT(brush.a, 1.0f);

  list.SetBrushes({}, nullptr);
  for (const auto& e : list.Elements()) EXPECT_FALSE(e->Owner().ActiveSelf());
}

TEST(UIPanelSelectTest, ShowsTheCurrentSelectorsBrushesAndAppliesTheTappedOne) {
  PanelsRig rig(1, {3, 2});
  // Select with no selector step current: the panel stays hidden.
  rig.ui->SetCurentState(UIState::Select);
  rig.Frames(20);  // past the start panel's fade-out
  EXPECT_FALSE(rig.select->IsShown());
  EXPECT_EQ(rig.select->Controller(), nullptr);
  rig.ui->SetCurentState(UIState::Start);
  rig.Frames(20);

  rig.Tap(LevelLoopRig::kStartButton);
  auto& first = *dynamic_cast<ControllerSelector*>(rig.CurrentStep());
  EXPECT_TRUE(rig.select->IsShown());
  EXPECT_EQ(rig.select->Controller(), &first);
  ASSERT_EQ(rig.brushList->Elements().size(), 3u);
  rig.FramesUntil([&] { return first.State() == ControllerState::inProcess; });
  rig.Frames(10);  // the buttons' fades

  // The second (translucent) brush through the pointer routing.
  const UIBrushElement& button = *rig.brushList->Elements()[1];
  rig.Tap(LevelLoopRig::CentreOf(button));
  PaintCanvas& canvas = *rig.Level()->Character()->PaintCanvas();
  EXPECT_EQ(canvas.color, first.Paints()[1]->Color());
  EXPECT_EQ(canvas.color.a, 100);
  EXPECT_EQ(first.Progress(), 1.0f);

  // The next selector step switches to Select again; the row shrinks to its two brushes.
  rig.FramesUntil([&] { return rig.CurrentStep() != &first; });
  auto* second = dynamic_cast<ControllerSelector*>(rig.CurrentStep());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(rig.select->Controller(), second);
  ASSERT_EQ(rig.brushList->Elements().size(), 3u);
  EXPECT_TRUE(rig.brushList->Elements()[1]->Owner().ActiveSelf());
  EXPECT_FALSE(rig.brushList->Elements()[2]->Owner().ActiveSelf());
  EXPECT_EQ(rig.brushList->Elements()[0]->Tool(), second->Paints()[0]);
}

struct WinCase {
  const char* name;
  bool isWin;
};

TEST(UIPanelWinTest, WinSequencePlaysItsSoundsBarBubbleAndStampOnTime) {
  for (const WinCase c : {WinCase{"won", true}, WinCase{"failed", false}}) {
    SCOPED_TRACE(c.name);
    PanelsRig rig(2, {1}, c.isWin, 0.75f);
    EXPECT_EQ(rig.win->ProgressWait(), 0.75f * rig.bar->Speed());  // 3 s with the defaults
    EXPECT_EQ(rig.win->target->GetSprite(), rig.Level()->TargetImage());
    ASSERT_FALSE(rig.winCameraLens->IsEnabled());
    rig.ui->SetCurentState(UIState::Win);
    const float shown = rig.Now();
    EXPECT_TRUE(rig.winCameraLens->IsEnabled());
    rig.log.Scan(rig.scene);

    float barStarted = -1, barReached = -1, stampStarted = -1, stampOpaque = -1;
    float bubble = -1;
    for (int i = 0; i < 500; ++i) {
      const float before = rig.bar->targetProgress;
      const Vec3 scale = rig.bar->GetTransform().LocalScale();
      rig.FrameAndLog();
      if (barStarted < 0 && rig.bar->targetProgress != before) barStarted = rig.Now();
      if (barReached < 0 && rig.bar->Percent() >= 0.75f) barReached = rig.Now();
      if (bubble < 0 && rig.bar->GetTransform().LocalScale() != scale) bubble = rig.Now();
      const float stamp = rig.win->fail->GetAlpha();
      if (stampStarted < 0 && stamp > 0.0f) stampStarted = rig.Now();
      if (stampOpaque < 0 && stamp >= 1.0f) stampOpaque = rig.Now();
    }
    const float frame = kLoopFrame + 1e-4f;
    EXPECT_NEAR(barStarted - shown, 0.5f, frame);
    EXPECT_LT(barReached - barStarted, 0.25f);  // the bar is quick; the wait is not
    EXPECT_NEAR(bubble - shown, 3.5f, frame);
    std::vector<std::string> names;
    for (const auto& e : rig.log.entries) names.push_back(e.name);
    if (c.isWin) {
      EXPECT_EQ(names, (std::vector<std::string>{"Win0", "Win1"}));
      ASSERT_EQ(rig.log.entries.size(), 2u);
      EXPECT_NEAR(rig.log.entries[0].at - shown, 0.0f, frame);
      EXPECT_NEAR(rig.log.entries[1].at - shown, 4.5f, frame);
      EXPECT_LT(stampStarted, 0.0f);
      EXPECT_EQ(rig.win->fail->GetAlpha(), 0.0f);
    } else {
      EXPECT_EQ(names, (std::vector<std::string>{"Win0", "Fail0", "Fail1"}));
      ASSERT_EQ(rig.log.entries.size(), 3u);
      EXPECT_NEAR(rig.log.entries[1].at - shown, 4.5f, frame);
      EXPECT_NEAR(rig.log.entries[2].at - shown, 5.5f, frame);
      EXPECT_NEAR(stampStarted - shown, 4.5f, frame);
      EXPECT_NEAR(stampOpaque - stampStarted, 0.25f, frame);
    }
  }
}

TEST(UIPanelWinTest, NextBeforeTheEndMovesOnAndTheRemainingSoundsStillPlay) {
  PanelsRig rig(3, {1}, /*isWin=*/false);
  rig.ui->SetCurentState(UIState::Win);
  const float shown = rig.Now();
  rig.log.Scan(rig.scene);
  while (rig.Now() - shown < 2.5f) rig.FrameAndLog();  // the bar has started, no bubble yet
  rig.Tap(LevelLoopRig::kNextButton);
  EXPECT_FALSE(rig.win->IsEnabled());
  rig.FramesUntil([&] { return rig.RunningTemplate() != 0; });
  EXPECT_EQ(rig.RunningTemplate(), 1);
  EXPECT_EQ(rig.ui->CurentState(), UIState::Start);
  while (rig.Now() - shown < 6.0f) rig.FrameAndLog();
  EXPECT_TRUE(rig.start->IsShown());
  EXPECT_FALSE(rig.win->IsShown());
  ASSERT_EQ(rig.log.entries.size(), 3u);
  EXPECT_EQ(rig.log.entries[2].name, "Fail1");
  EXPECT_NEAR(rig.log.entries[2].at - shown, 5.5f, kLoopFrame + 1e-4f);
  // The stamp's fade began after the hide, so nothing stopped it; the next Show resets it.
  EXPECT_EQ(rig.win->fail->GetAlpha(), 1.0f);
}

TEST(UIPanelFailTest, ButtonMovesOnToTheNextLevelNotTheSameOne) {
  PanelsRig rig(3);
  rig.ui->SetCurentState(UIState::Fail);
  rig.Frames(10);
  ASSERT_TRUE(rig.fail->IsShown());
  rig.Tap(LevelLoopRig::kFailButton);
  EXPECT_FALSE(rig.fail->IsEnabled());
  rig.FramesUntil([&] { return rig.RunningTemplate() != 0; });
  EXPECT_EQ(rig.RunningTemplate(), 1);
  EXPECT_EQ(rig.ui->CurentState(), UIState::Start);
  rig.Frames(40);
  EXPECT_TRUE(rig.start->IsShown());
  EXPECT_FALSE(rig.fail->IsShown());
}

// A bonus brush button beside the tray, priced 80, on the rig's store.
UIBonusBrush& AddBonusBrush(PanelsRig& rig, const std::shared_ptr<PaintTool>& brush) {
  Scene::CreationBatch batch(rig.scene);
  SceneObject& o = rig.AddRect("Bonus", rig.brushList->Owner(), {900, 400}, {128, 128});
  o.AddComponent<Image>();
  auto& button = o.AddComponent<Button>();
  auto& bonus = o.AddComponent<UIBonusBrush>();
  bonus.button = button;
  bonus.key = "BonusBrushTest";
  bonus.price = 80;
  bonus.brush = brush;
  bonus.image = rig.AddRect("Colour", o, {900, 400}, {92, 92}).AddComponent<Image>();
  bonus.priceTag = rig.AddRect("Price", o, {900, 490}, {150, 60});
  return bonus;
}

TEST(UIBonusBrushTest, ATapWithEnoughCoinsUnlocksItForGoodAndPaintsATapShortChangesNothing) {
  PanelsRig rig(1, {3, 2});
  MoneyService& money = rig.scene.CreateObject("Money").AddComponent<MoneyService>();
  auto brush = std::make_shared<PaintTool>();
  brush->color = {250, 190, 70, 255};
  brush->pattern = std::make_shared<Texture2D>(4, 4);
  UIBonusBrush& bonus = AddBonusBrush(rig, brush);
  rig.Frames(2);
  money.SpendMoney(money.GetMoney());
  money.AddMoney(79);
  rig.Tap(LevelLoopRig::kStartButton);
  auto& first = *dynamic_cast<ControllerSelector*>(rig.CurrentStep());
  rig.FramesUntil([&] { return first.State() == ControllerState::inProcess; });
  EXPECT_FALSE(bonus.Unlocked());
  EXPECT_TRUE(bonus.priceTag->ActiveSelf());
  EXPECT_EQ(bonus.image->GetAlpha(), UIBonusBrush::kLockedAlpha);

  bonus.Click();  // one coin short
  Store& store = rig.scene.Service<Store>();
  EXPECT_EQ(money.GetMoney(), 79u);
  EXPECT_FALSE(store.Has("BonusBrushTest"));
  EXPECT_EQ(first.Progress(), 0.0f);

  money.AddMoney(1);
  bonus.Click();
  EXPECT_EQ(money.GetMoney(), 0u);
  EXPECT_EQ(store.GetInt("BonusBrushTest", 0), 1);
  EXPECT_FALSE(bonus.priceTag->ActiveSelf());
  EXPECT_EQ(bonus.image->GetAlpha(), 1.0f);
  PaintCanvas& canvas = *rig.Level()->Character()->PaintCanvas();
  EXPECT_EQ(canvas.color, brush->color);
  EXPECT_EQ(first.Progress(), 1.0f);

  // Unlocked, it paints without spending (nothing is left to spend), in the next brush step.
  rig.FramesUntil([&] { return rig.CurrentStep() != &first; });
  auto& second = *dynamic_cast<ControllerSelector*>(rig.CurrentStep());
  rig.FramesUntil([&] { return second.State() == ControllerState::inProcess; });
  bonus.Click();
  EXPECT_EQ(money.GetMoney(), 0u);
  EXPECT_EQ(second.Progress(), 1.0f);
  EXPECT_FALSE(bonus.Unlock());
  MoneyService::ResetDefault();
}

}  // namespace
}  // namespace dabble::testing
