/*
 * Drives a button through scripted pointer frames and checks what comes out: how often its click
 * listeners run, which selection state it reports and which tint it leaves on the image of the
 * same object. The fixture builds the image and button and attaches a counting listener, so the
 * click tests compare one running total. Events given to one Frame call share a frame, while
 * separate calls let time pass between them, which the fade test relies on. A subclass that
 * replaces the state transition shows that the tint is just the default reaction to a state
 * change.
 */
#include "engine/ui/button.h"

#include "engine/ui/event_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dabble {
namespace {

struct ButtonTest : UiTest {
  ButtonTest() {
    image = &AddImage("button", {540, 960}, {200, 100});
    button = &image->Owner().AddComponent<Button>();
    // With no fade a new tint is complete at once, so colours can be compared exactly; the fade
    // test sets its own duration.
    button->colors.fadeDuration = 0;
    button->onClick.Add([this] { ++clicks; });
    scene.Tick();
  }
  Image* image;
  Button* button;
  int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnlyWhenInteractable) {
  Frame({Down({540, 960}), Up({540, 960})});
  EXPECT_EQ(clicks, 1);
  // Released elsewhere: no click.
  Frame({Down({540, 960})});
  // The button spans 440..640 by 910..1010, so this release lands well outside it.
  Frame({Move({100, 100}), Up({100, 100})});
  EXPECT_EQ(clicks, 1);

  button->SetInteractable(false);
  Frame({Down({540, 960}), Up({540, 960})});
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(true);

  // The group sits on the parent, so the button is blocked while its own flag stays true, and it
  // must still report Disabled.
  SceneObject& parent = *image->Owner().Parent();
  auto& group = parent.AddComponent<CanvasGroup>();
  group.interactable = false;
  Frame({Down({540, 960}), Up({540, 960})});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
  group.interactable = true;
  Frame({Down({540, 960}), Up({540, 960})});
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ListenersCanBeAddedAndRemoved) {
  SceneObject& owner = scene.CreateObject("listener");
  int other = 0;
  // The owner passed here is the key for removal: RemoveAll(&owner) drops this listener after one
  // click, while the fixture's listener, added without an owner, counts both.
  button->onClick.Add(&owner, [&] { ++other; });
  Frame({Down({540, 960}), Up({540, 960})});
  button->onClick.RemoveAll(&owner);
  Frame({Down({540, 960}), Up({540, 960})});
  EXPECT_EQ(other, 1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, TintFollowsTheState) {
  button->colors.normalColor = {1, 0, 0, 1};
  button->colors.pressedColor = {0, 1, 0, 1};
  button->colors.selectedColor = {0, 0, 1, 1};
  button->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
  button->colors.highlightedColor = {1, 1, 0, 1};
  button->colors.colorMultiplier = 1;
  // The colours are written after the button came up with its old ones, so it is switched off and
  // on to apply the new normal colour.
  button->SetEnabled(false);
  button->SetEnabled(true);  // enabling shows the state at once
  EXPECT_EQ(image->TintColor(), (RgbaF{1, 0, 0, 1}));
  Frame({Down({540, 960})});
  EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
  EXPECT_EQ(image->TintColor(), (RgbaF{0, 1, 0, 1}));
  Frame({Up({540, 960})});
  EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Selected);
  EXPECT_EQ(image->TintColor(), (RgbaF{0, 0, 1, 1}));
  // Pressing elsewhere deselects.
  AddImage("background", {540, 300}, {1080, 200});
  Frame({Down({540, 300}), Up({540, 300})});
  EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Normal);
  // A pointer pressed elsewhere and moved over the button highlights it.
  Frame({Down({540, 300})});
  Frame({Move({540, 960})});
  EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Highlighted);
  EXPECT_EQ(image->TintColor(), (RgbaF{1, 1, 0, 1}));
  Frame({Up({540, 960})});
  button->SetInteractable(false);
  EXPECT_EQ(image->TintColor(), (RgbaF{0.5f, 0.5f, 0.5f, 0.5f}));
  // The drawn colour is colour x tint.
  image->color = {0.5f, 1, 1, 1};
  const auto& v = Draw().Vertices();
  ASSERT_FALSE(v.empty());
  // Red is 0.5 from the image times 0.5 from the disabled tint, giving 0.25; alpha is 1 x 0.5.
  EXPECT_EQ(v[0].color.r, 0.25f);
  EXPECT_EQ(v[0].color.a, 0.5f);
}

TEST_F(ButtonTest, TintFadesInUnscaledTime) {
  button->colors.fadeDuration = 0.1f;
  button->colors.normalColor = {1, 1, 1, 1};
  button->colors.pressedColor = {0, 0, 0, 1};
  // Scaled time now stands still, so any progress of the fade must come from unscaled time.
  scene.SetTimeScale(0);
  Frame({Down({540, 960})});  // 1/60 s of a 0.1 s fade
  EXPECT_NEAR(image->TintColor().r, 1.0f - 1.0f / 6.0f, 1e-4f);
  // Five more frames make 6/60 s = 0.1 s, the whole fade, so the colour must be exactly the
  // pressed one.
  scene.Tick(5);
  EXPECT_EQ(image->TintColor(), (RgbaF{0, 0, 0, 1}));
}

class LoggingButton : public Button {
 public:
  std::vector<std::pair<SelectionState, bool>> transitions;

 protected:
  void DoStateTransition(SelectionState state, bool instant) override {
    transitions.emplace_back(state, instant);
  }
};

TEST_F(UiTest, ReplacedStateTransitionRunsInsteadOfTheTint) {
  Image& image = AddImage("b", {540, 960}, {200, 100});
  auto& button = image.Owner().AddComponent<LoggingButton>();
  button.colors.pressedColor = {0, 0, 0, 1};
  scene.Tick();
  Frame({Down({540, 960})});
  Frame({Up({540, 960})});
  button.SetInteractable(false);
  using T = std::vector<std::pair<SelectionState, bool>>;
  // The state shown when the button comes up is instant; the changes caused by input and by
  // SetInteractable ask for a fade.
  EXPECT_EQ(button.transitions, (T{{SelectionState::Normal, true},
                                   {SelectionState::Pressed, false},
                                   {SelectionState::Selected, false},
                                   {SelectionState::Disabled, false}}));
  // The override does not call the base version, so the image stays white although pressedColor is
  // black.
  EXPECT_EQ(image.TintColor(), (RgbaF{1, 1, 1, 1}));
}

}  // namespace
}  // namespace dabble
