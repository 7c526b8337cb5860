/*
 * Drives the game's buttons through simulated pointer frames and checks the clicks, colours,
 * scales, sounds and labels that result. A WidgetRig owns the scene; tests add widgets to it, tick
 * frames of 0.05 s by hand and read the state back, so expected values follow from frame counts. A
 * tap is a press and a release in two separate frames, and the bounce and the sound start in the
 * release frame. The label and validation tests run no frames at all.
 */
#include "game/ui/ui_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/validation_report.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "game/ui/multi_image_button.h"
#include "game/ui/ui_button_animation.h"
#include "game/ui/ui_button_sound.h"
#include "game/ui/ui_button_text.h"
#include "tests/game/ui/widget_rig.h"

namespace dabble {
namespace {

using testing::Down;
using testing::Move;
using testing::Up;
using testing::WidgetRig;

constexpr Vec2 kOnButton{540, 960};
constexpr Vec2 kOff{100, 100};

// Counts its clicks and does not raise OnClickAction: shows that presses run the override.
class CountingButton : public UIButton {
 public:
  int clicks = 0;
  void Click() override { ++clicks; }
};

// One plain button with a recorder on each of its two events. `changes` gets an entry per raise,
// so comparing it with a list checks the number of raises as well as their values.
class UIButtonTest : public ::testing::Test {
 protected:
  UIButtonTest() {
    button = &rig.AddButton<UIButton>("Button");
    button->OnInteractableChange.Add([this](bool v) { changes.push_back(v); });
    button->OnClickAction.Add([this] { ++clickActions; });
    rig.scene.Tick();
  }

  WidgetRig rig;
  UIButton* button = nullptr;
  std::vector<bool> changes;
  int clickActions = 0;
};

// In the row "locked, off" the start value on is accepted, the lock closes and the write of off is
// ignored, so the flag stays on and nothing is raised.
TEST_F(UIButtonTest, InteractableWritesChangeAndRaiseOnlyWhenUnlockedAndDifferent) {
  struct Case {
    const char* name;
    bool locked;
    bool start;
    bool write;
    bool after;
    std::vector<bool> raised;
  };
  const Case cases[] = {
      {"unlocked, off", false, true, false, false, {false}},
      {"unlocked, on", false, false, true, true, {true}},
      {"unlocked, same value on", false, true, true, true, {}},
      {"unlocked, same value off", false, false, false, false, {}},
      {"locked, off", true, true, false, true, {}},
      {"locked, on", true, false, true, false, {}},
      {"locked, same value", true, true, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one button, so a lock from the row before would still hold here and swallow
    // the start value.
    button->SetLock(false);
    button->SetInteractable(c.start);
    // Setting the start value may itself raise the event; that entry must not count as the row's
    // result.
    changes.clear();
    button->SetLock(c.locked);
    button->SetInteractable(c.write);
    EXPECT_EQ(button->Interactable(), c.after);
    EXPECT_EQ(button->Button()->interactable, c.after);
    EXPECT_EQ(changes, c.raised);
  }
}

// A write made under the lock is dropped, not kept for later: unlocking raises nothing and leaves
// the flag on.
TEST_F(UIButtonTest, UnlockingDoesNotApplyAWriteIgnoredWhileLocked) {
  button->SetLock(true);
  button->SetInteractable(false);
  button->SetLock(false);
  EXPECT_TRUE(button->Interactable());
  EXPECT_TRUE(changes.empty());
  rig.Tap(kOnButton);  // still takes presses
  EXPECT_EQ(clickActions, 1);
}

TEST_F(UIButtonTest, InteractableReadsTheButtonsOwnFlagNotTheGroupsAbove) {
  auto& group = rig.canvasObject->AddComponent<CanvasGroup>();
  // The group makes the inner button's IsInteractable() false, while the wrapper still reports the
  // flag set on the button itself. Interactable() alone therefore does not tell whether a press
  // would get through.
  group.interactable = false;
  rig.scene.Tick();
  EXPECT_FALSE(button->Button()->IsInteractable());
  EXPECT_TRUE(button->Interactable());
}

TEST_F(UIButtonTest, PointerPressAndReleaseOnTheButtonClickIt) {
  int listened = 0;
  SceneObject& panel = rig.scene.CreateObject("panel");
  // The panel is the listener's key: RemoveListener below is given the same object, and no handle
  // is kept.
  button->AddListener(&panel, [&] { ++listened; });

  rig.Frame({Down(kOnButton)});
  EXPECT_EQ(clickActions, 0);  // the press alone does not click
  rig.Frame({Up(kOnButton)});
  EXPECT_EQ(clickActions, 1);
  EXPECT_EQ(listened, 1);

  // Released elsewhere: no click.
  rig.Frame({Down(kOnButton)});
  rig.Frame({Move(kOff), Up(kOff)});
  EXPECT_EQ(clickActions, 1);

  // Not interactable: no click, no listener.
  button->SetInteractable(false);
  rig.Tap(kOnButton);
  EXPECT_EQ(clickActions, 1);
  EXPECT_EQ(listened, 1);

  button->SetInteractable(true);
  button->RemoveListener(&panel);
  rig.Tap(kOnButton);
  // The second click reaches OnClickAction although the listener is gone, so removing a listener
  // leaves the action's handlers alone.
  EXPECT_EQ(clickActions, 2);
  EXPECT_EQ(listened, 1);
}

// A press takes two routes. Click() is virtual and its base version raises OnClickAction, while
// listeners are called whatever Click() does. An override that skips the base therefore silences
// OnClickAction but not the listeners.
TEST(UIButtonOverrideTest, PressesRunTheMostDerivedClickAndListenersRunRegardless) {
  WidgetRig rig;
  CountingButton& button = rig.AddButton<CountingButton>("Button");
  int raised = 0, listened = 0;
  button.OnClickAction.Add([&] { ++raised; });
  struct Listener : Component {
    int* count = nullptr;
    void Heard() { ++*count; }
  };
  Listener& listener = rig.scene.CreateObject("listener").AddComponent<Listener>();
  listener.count = &listened;
  button.AddListener(&listener, &Listener::Heard);
  rig.scene.Tick();

  rig.Tap(kOnButton);
  EXPECT_EQ(button.clicks, 1);
  EXPECT_EQ(raised, 0);  // the override does not call the base
  EXPECT_EQ(listened, 1);

  button.RemoveListener(&listener, &Listener::Heard);
  rig.Tap(kOnButton);
  EXPECT_EQ(button.clicks, 2);
  EXPECT_EQ(listened, 1);
}

TEST(UIButtonCopyTest, ACopiedButtonClicksOnlyItsOwnCopy) {
  WidgetRig rig;
  UIButton& original = rig.AddButton<UIButton>("Button");
  int originalClicks = 0, copyClicks = 0;
  // Added before the copy is made, so a subscription carried over by copying would show up as a
  // click counted for the original.
  original.OnClickAction.Add([&] { ++originalClicks; });
  SceneObject* copy = rig.scene.Copy(&original.Owner(), rig.canvasObject);
  ASSERT_NE(copy, nullptr);
  // Moves the copy well below the original, which stays around y 960, so the tap at y 400 hits
  // just the copy.
  copy->GetComponent<RectTransform>()->SetAnchoredPosition({540, 400});
  UIButton* copied = copy->GetComponent<UIButton>();
  ASSERT_NE(copied, nullptr);
  // The copy has to refer to the Button on its own object; a reference still leading to the
  // original would act on the wrong one.
  ASSERT_NE(copied->Button(), original.Button());
  copied->OnClickAction.Add([&] { ++copyClicks; });
  rig.scene.Tick();

  rig.Tap({540, 400});
  EXPECT_EQ(copyClicks, 1);
  EXPECT_EQ(originalClicks, 0);
}

// ---- MultiImageButton ---------------------------------------------------------------------

class MultiImageButtonTest : public ::testing::Test {
 protected:
  MultiImageButtonTest() {
    {
      Scene::CreationBatch batch(rig.scene);
      SceneObject& o = rig.AddRect("Button", kOnButton, {200, 100});
      own = &o.AddComponent<Image>();
      button = &o.AddComponent<MultiImageButton>();
      for (int i = 0; i < 2; ++i) {
        Image& part =
            rig.AddRect("Part " + std::to_string(i), {0, 0}, {50, 50}, &o).AddComponent<Image>();
        // The parts take no pointer hits, which leaves the button's own image to receive the
        // presses.
        part.pointerTarget = false;
        parts.push_back(&part);
        button->graphics.emplace_back(&part);
      }
      button->graphics.emplace_back(nullptr);  // an empty entry is passed over
      // Each state has its own colour and alpha, so a part showing the wrong state fails the
      // comparison. The disabled grey would reveal the multiplier even after clamping: 0.5 would
      // become 1.
      ColorBlock& c = button->colors;
      c.normalColor = {1, 0, 0, 1};
      c.highlightedColor = {1, 1, 0, 0.9f};
      c.pressedColor = {0, 1, 0, 0.8f};
      c.selectedColor = {0, 0, 1, 0.7f};
      c.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
      c.colorMultiplier = 2;  // not applied
      c.fadeDuration = 0.2f;
    }
    rig.scene.Tick();
  }

  void ExpectParts(const RgbaF& expected) {
    for (const Image* part : parts) {
      EXPECT_FLOAT_EQ(part->TintColor().r, expected.r);
      EXPECT_FLOAT_EQ(part->TintColor().g, expected.g);
      EXPECT_FLOAT_EQ(part->TintColor().b, expected.b);
      EXPECT_FLOAT_EQ(part->TintColor().a, expected.a);
    }
    EXPECT_EQ(own->TintColor(), (RgbaF{1, 1, 1, 1}));  // its own graphic is never tinted
  }

  WidgetRig rig;
  Image* own = nullptr;
  MultiImageButton* button = nullptr;
  std::vector<Image*> parts;
};

TEST_F(MultiImageButtonTest, EveryGraphicTakesTheStateColourWithAlphaAndWithoutTheMultiplier) {
  ExpectParts({1, 0, 0, 1});  // enabling shows the normal colour at once

  // The fade ignores the time scale: paused, it still arrives after its 0.2 s.
  rig.scene.SetTimeScale(0);
  rig.Frame({Down(kOnButton)});
  EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
  // The press frame already advances the fade, so with these four it has had 5 x 0.05 = 0.25 s,
  // more than the 0.2 s it needs.
  rig.scene.Tick(4);
  ExpectParts({0, 1, 0, 0.8f});

  rig.Frame({Up(kOnButton)});
  rig.scene.Tick(4);
  EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Selected);
  ExpectParts({0, 0, 1, 0.7f});

  button->SetInteractable(false);
  rig.scene.Tick(4);
  ExpectParts({0.5f, 0.5f, 0.5f, 0.5f});
}

TEST_F(MultiImageButtonTest, TheFadeTakesTheAuthoredDuration) {
  rig.Frame({Down(kOnButton)});
  // Half way through the 0.2 s fade from red to the pressed green.
  rig.scene.Tick();
  // The press frame and one more make 0.1 s of 0.2 s. Red falls from 1 to 0 and green rises from 0
  // to 1, so both read 0.5; alpha goes from 1 to 0.8 and reads 0.9.
  const RgbaF half = parts[0]->TintColor();
  EXPECT_NEAR(half.r, 0.5f, 1e-4f);
  EXPECT_NEAR(half.g, 0.5f, 1e-4f);
  EXPECT_NEAR(half.a, 0.9f, 1e-4f);
}

// ---- UIButtonAnimation --------------------------------------------------------------------

class UIButtonAnimationTest : public ::testing::Test {
 protected:
  // Leaves the first tick to the test, which can still change the button or the target before the
  // animation's first frame.
  void Build(bool playOnce, Ease clickEase = Ease::OutElastic) {
    button = &rig.AddButton<UIButton>("Button");
    Scene::CreationBatch batch(rig.scene);
    target = &rig.AddRect("Target", {0, 0}, {10, 10}, &button->Owner()).GetTransform();
    anim = &button->Owner().AddComponent<UIButtonAnimation>();
    anim->button = button;
    anim->target = target;
    anim->playOnce = playOnce;
    anim->clickEase = clickEase;
    anim->idleEase = Ease::Linear;  // easy to follow
  }
  float Scale() const { return target->LocalScale().x; }
  // Scale() reads x alone; this covers the other two axes.
  bool Uniform() const {
    const Vec3 s = target->LocalScale();
    return s.x == s.y && s.y == s.z;
  }

  WidgetRig rig;
  UIButton* button = nullptr;
  Transform* target = nullptr;
  UIButtonAnimation* anim = nullptr;
};

TEST_F(UIButtonAnimationTest, IdlePulseRunsBackAndForthFromTheFirstFrame) {
  Build(false);
  rig.scene.Tick();  // first frame: the pulse starts (and advances this frame)
  EXPECT_TRUE(anim->Tween().IsActive());
  EXPECT_NEAR(Scale(), 1.0f + 0.2f * 0.05f, 1e-5f);
  rig.scene.Tick(9);  // 0.5 s
  EXPECT_NEAR(Scale(), 1.1f, 1e-5f);
  rig.scene.Tick(10);  // 1 s: the peak
  EXPECT_NEAR(Scale(), 1.2f, 1e-5f);
  rig.scene.Tick(10);  // and back down
  EXPECT_NEAR(Scale(), 1.1f, 1e-5f);
  EXPECT_TRUE(Uniform());
}

TEST_F(UIButtonAnimationTest, TheTargetKeepsItsScaleWhenTheButtonStopsBeingInteractable) {
  Build(false);
  rig.scene.Tick(7);
  const float held = Scale();
  EXPECT_GT(held, 1.0f);
  // The tween must stop inside the setter, before another frame runs. The seven frames so far have
  // brought the scale to 1 + 0.2 x 0.35 = 1.07, and it has to stay there.
  button->SetInteractable(false);
  EXPECT_FALSE(anim->Tween().IsActive());
  rig.scene.Tick(10);
  EXPECT_EQ(Scale(), held);

  // Interactable again: the pulse restarts from 1.
  button->SetInteractable(true);
  // The restart writes 1 at once, without waiting for a frame; the next tick then moves it to
  // 1.01.
  EXPECT_EQ(Scale(), 1.0f);
  rig.scene.Tick();
  EXPECT_NEAR(Scale(), 1.0f + 0.2f * 0.05f, 1e-5f);
}

TEST_F(UIButtonAnimationTest, ANonInteractableButtonDoesNotPulseOnItsFirstFrame) {
  Build(false);
  button->SetInteractable(false);
  // A value outside the pulse's range of 1 to 1.2, so even a mere reset to 1 would be noticed.
  target->SetLocalScale(Vec3(0.7f));
  rig.scene.Tick(5);
  EXPECT_EQ(Scale(), 0.7f);
  EXPECT_FALSE(anim->Tween().IsActive());
}

// The bounce follows clickScale + (1 - clickScale) x ease(t) with the ease parameter 0.25,
// unclamped; the pulse returns when it ends.
TEST_F(UIButtonAnimationTest, ClickBounceFollowsItsEaseWithParameterAQuarter) {
  const Ease eases[] = {Ease::OutBack, Ease::InOutBack, Ease::OutElastic, Ease::OutBounce,
                        Ease::Linear};
  // Back eases take an overshoot and elastic ones an amplitude, so both are set to cover the whole
  // list.
  EaseParams quarter;
  quarter.overshoot = UIButtonAnimation::kClickEaseParameter;
  quarter.amplitude = UIButtonAnimation::kClickEaseParameter;
  for (Ease ease : eases) {
    SCOPED_TRACE(static_cast<int>(ease));
    WidgetRig& r = rig;  // one rig, a fresh button per ease
    Build(false, ease);
    r.scene.Tick();
    r.Tap(kOnButton);  // the click comes with the release, in the second frame
    // The bounce started in the release frame and has had that frame's 0.05 s.
    float swing = 0.0f;
    for (int frame = 1; frame <= 15; ++frame) {
      // The share of the 0.75 s bounce that has passed. In the third frame it is 0.15 / 0.75 =
      // 0.2, and the linear ease gives 0.5 + 0.5 x 0.2 = 0.6.
      const float t = static_cast<float>(frame * testing::kFrame / 0.75);
      const float expected = 0.5f + 0.5f * EaseValue(ease, t, quarter);
      EXPECT_NEAR(Scale(), expected, 1e-5f) << "frame " << frame;
      EXPECT_TRUE(Uniform());
      swing = std::max(swing, Scale());
      // Fifteen frames are exactly the length of the bounce. One more tick would show the idle
      // pulse in place of the end value checked below.
      if (frame < 15) r.scene.Tick();
    }
    if (ease == Ease::OutBack) {
      // A quarter of overshoot swings past 1, but far less than the default 1.70158 would.
      EXPECT_GT(swing, 1.0f);
      float defaultSwing = 0.0f;
      for (int frame = 1; frame <= 15; ++frame) {
        // Sampled at the same fifteen moments as the real bounce, so the two peaks differ by the
        // parameter and not by the timing.
        defaultSwing = std::max(defaultSwing, 0.5f + 0.5f * EaseValue(ease, frame * 0.05f / 0.75f));
      }
      EXPECT_LT(swing, defaultSwing - 0.03f);
    }
    // Ended at 1 and handed back to the idle pulse.
    EXPECT_NEAR(Scale(), 1.0f, 1e-5f);
    EXPECT_TRUE(anim->Tween().IsActive());
    r.scene.Tick(10);
    EXPECT_NEAR(Scale(), 1.1f, 1e-5f);
    // The next ease builds another button at the same place; with this one still there, two
    // buttons would lie under the tap.
    r.scene.DestroyNow(&button->Owner());
  }
}

TEST_F(UIButtonAnimationTest, PlayOncePulsesUntilTheFirstClickThenRestsAtOne) {
  Build(true);
  rig.scene.Tick(6);
  EXPECT_GT(Scale(), 1.0f);
  rig.Tap(kOnButton);
  // With the release frame this makes 21 x 0.05 = 1.05 s, past the 0.75 s of the bounce.
  rig.scene.Tick(20);  // the bounce is over
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(anim->Tween().IsActive());
  // Interactable changes start nothing either.
  button->SetInteractable(false);
  button->SetInteractable(true);
  rig.scene.Tick(5);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(anim->Tween().IsActive());
}

// Five frames of the linear ease reach 0.5 + 0.5 / 3, about 0.667. The second release starts over
// and has had one frame, so the scale drops to about 0.533 instead of climbing on.
TEST_F(UIButtonAnimationTest, AClickDuringTheBounceRestartsItFromClickScale) {
  Build(false, Ease::Linear);
  rig.scene.Tick();
  rig.Tap(kOnButton);
  rig.scene.Tick(4);
  EXPECT_NEAR(Scale(), 0.5f + 0.5f * (5 * 0.05f / 0.75f), 1e-5f);
  rig.Tap(kOnButton);
  EXPECT_NEAR(Scale(), 0.5f + 0.5f * (0.05f / 0.75f), 1e-5f);
}

TEST_F(UIButtonAnimationTest, DestroyingTheAnimationStopsItsTweenAndListening) {
  Build(false);
  rig.scene.Tick(3);
  const float held = Scale();
  // Removes the component alone while the button and the target live on. A subscription left
  // behind would call into a destroyed object, hence the counts of zero; the unchanged scale shows
  // that the tween is gone too.
  rig.scene.DestroyNow(anim);
  EXPECT_EQ(button->OnClickAction.Count(), 0u);
  EXPECT_EQ(button->OnInteractableChange.Count(), 0u);
  rig.scene.Tick(5);
  EXPECT_EQ(Scale(), held);
}

// ---- UIButtonSound ------------------------------------------------------------------------

std::shared_ptr<AudioClip> Clip(const char* name) {
  // The samples are silent, since the tests tell clips apart by name and not by content.
  return AudioClip::FromSamples(name, std::vector<float>(100, 0.0f), 1000, 1);
}

TEST(UIButtonSoundTest, AClickPlaysARandomSoundOfItsPackThroughTheSoundHolder) {
  struct Case {
    const char* key;  // nullptr: the default
    std::vector<std::string> played;
  };
  const Case cases[] = {
      {nullptr, {"click"}},
      {"CoinDing", {"ding"}},
      {"Missing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "default");
    WidgetRig rig;
    auto holder = std::make_shared<SoundHolder>();
    // One clip per pack leaves the random choice a single outcome, so the name played can be
    // compared exactly.
    holder->soundPacks = {{"UIClick", {{Clip("click"), 1}}}, {"CoinDing", {{Clip("ding"), 1}}}};
    holder->Init();
    UIButton& button = rig.AddButton<UIButton>("Button");
    UIButtonSound* sound = nullptr;
    {
      Scene::CreationBatch batch(rig.scene);
      sound = &button.Owner().AddComponent<UIButtonSound>();
      sound->button = &button;
      // Without a key the field keeps its default, which has to lead to the "UIClick" pack.
      if (c.key) sound->sound = c.key;
    }
    rig.scene.Tick();
    rig.Tap(kOnButton);
    std::vector<std::string> played;
    SceneObject& camera = rig.camera->Owner();
    // Players are created as children of the camera object and are picked out by name. For the
    // unknown key the list must stay empty: no player is made at all.
    for (size_t i = 0; i < camera.ChildCount(); ++i) {
      SceneObject& child = camera.Child(i);
      if (child.Name() != "AudioPlayer") continue;
      const AudioSource* source = child.GetComponent<AudioSource>();
      ASSERT_NE(source, nullptr);
      EXPECT_FALSE(source->loop);
      played.push_back(source->clip->Name());
    }
    EXPECT_EQ(played, c.played);
  }
}

// ---- UIButtonText -------------------------------------------------------------------------

TEST(UIButtonTextTest, TheLabelIsPreTextTextAfterText) {
  struct Case {
    // Null leaves the component's default in place, while a non-null string replaces it. In the
    // first row the text 100 lands between the default pieces.
    const char* pre;  // nullptr: the default
    const char* after;
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {nullptr, nullptr, "100", "ADD 100 <sprite index=0>"},
      {"", "", "7", "7"},
      {"x", "", "", "x"},
  };
  for (const Case& c : cases) {
    WidgetRig rig;
    UIButtonText* button = nullptr;
    {
      Scene::CreationBatch batch(rig.scene);
      button = &rig.AddButton<UIButtonText>("Button");
      SceneObject& label = rig.AddRect("Label", {0, 0}, {200, 50}, &button->Owner());
      button->info = &label.AddComponent<Label>();
      if (c.pre) button->preText = c.pre;
      if (c.after) button->afterText = c.after;
    }
    // The label has to change within this call, as no frame is ticked before it is read.
    button->UpdateText(c.text);
    EXPECT_EQ(button->info->GetText(), c.shown);
  }
}

// ---- validation -----------------------------------------------------------------------------

TEST(ButtonValidationTest, MissingReferencesAreReportedByObjectAndField) {
  WidgetRig rig;
  {
    Scene::CreationBatch batch(rig.scene);
    // The components get no references apart from one empty graphics entry, and no frame runs, so
    // the problems can come from validation alone.
    SceneObject& o = rig.scene.CreateTemplate("Buttons");
    o.AddComponent<UIButtonText>();
    o.AddComponent<UIButtonAnimation>();
    o.AddComponent<UIButtonSound>();
    o.AddComponent<MultiImageButton>().graphics.emplace_back(nullptr);
  }
  const std::string text = ValidateScene(rig.scene).Text();
  // Searches for parts of the text, so further issues in the report do no harm. The empty graphics
  // entry that a running button passes over is still reported, with its index.
  for (const char* field :
       {"Buttons: UIButtonText.button", "Buttons: UIButtonText.info",
        "Buttons: UIButtonAnimation.button", "Buttons: UIButtonAnimation.target",
        "Buttons: UIButtonSound.button", "Buttons: MultiImageButton.graphics[0]"}) {
    EXPECT_NE(text.find(field), std::string::npos) << field << "\n" << text;
  }
}

}  // namespace
}  // namespace dabble
