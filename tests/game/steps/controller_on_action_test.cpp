/*
 * Checks the hooks that tie one event of a step to a reaction. A hook holds a step and an action,
 * and only the event named by that action reaches the matching handler, which in the sound and UI
 * hooks leads on to Act. The tests raise the events by hand instead of running the step, so its
 * state and delays play no part.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/steps/controller_on_action.h"
#include "game/steps/controller_on_action_sound.h"
#include "game/steps/controller_on_action_ui_change.h"
#include "tests/game/steps/test_steps.h"

namespace dabble::test {
namespace {

using Journal = std::vector<std::string>;

// Each handler logs its own name, so the journal shows which one ran and how often. None of them
// calls Act.
class NamingHook final : public ControllerOnAction {
 public:
  Journal* journal = nullptr;
  void OnFinish() override { journal->push_back("OnFinish"); }
  void OnHideHandleEnd() override { journal->push_back("OnHideHandleEnd"); }
  void OnHide() override { journal->push_back("OnHide"); }
  void OnAppearHandleEnd() override { journal->push_back("OnAppearHandleEnd"); }
  void OnAppear() override { journal->push_back("OnAppear"); }

 protected:
  void Act() override {}
};

// The sound and UI hooks with their one call site observed.
template <class Hook>
class CountingHook final : public Hook {
 public:
  int acts = 0;

 protected:
  // The inherited handlers stay in place here, so the count covers the whole way from the event to
  // Act. The override also replaces the real sound or UI change.
  void Act() override { ++acts; }
};

void RaiseAll(ControllerBase& step) {
  step.OnAppear.Raise();
  step.OnAppearHandleEnd.Raise();
  step.OnFinish.Raise();
  step.OnHide.Raise();
  step.OnHideHandleEnd.Raise();
}

// The two loops below cover just the actions listed here, so a new action needs a row with the
// name its handler logs.
const std::vector<std::pair<OnActionEnum, std::string>> kActions = {
    {OnActionEnum::OnAppear, "OnAppear"},
    {OnActionEnum::OnAppearHandleEnd, "OnAppearHandleEnd"},
    {OnActionEnum::OnFinish, "OnFinish"},
    {OnActionEnum::OnHide, "OnHide"},
    {OnActionEnum::OnHideHandleEnd, "OnHideHandleEnd"},
};

class ControllerOnActionTest : public ::testing::Test {
 protected:
  ControllerOnActionTest() { scene.GetLog().ClearSinks(); }
  template <class Hook>
  Hook& AddHook(ControllerBase* step, OnActionEnum action) {
    // Step and action are filled in while the batch is still open. The journal is used only when
    // an event is raised, so callers can set it on the returned hook.
    Scene::CreationBatch batch(scene);
    Hook& hook = scene.CreateObject("Hook").AddComponent<Hook>();
    hook.controller = step;
    hook.action = action;
    return hook;
  }
  Scene scene;
  TestStep& step = scene.CreateObject("Step").AddComponent<TestStep>();
};

TEST_F(ControllerOnActionTest, EachActionAnswersExactlyItsEvent) {
  for (const auto& [action, name] : kActions) {
    Journal journal;
    // Every round needs its own step. Hooks of earlier rounds stay in the scene and point to
    // journals that no longer exist, and raising events on a shared step would run them.
    TestStep& s = scene.CreateObject(std::string("Step ").append(name)).AddComponent<TestStep>();
    AddHook<NamingHook>(&s, action).journal = &journal;
    RaiseAll(s);
    EXPECT_EQ(journal, Journal{name});
  }
}

TEST_F(ControllerOnActionTest, SoundAndUIHooksLeadEveryActionToTheirOneCallSite) {
  for (const auto& [action, name] : kActions) {
    TestStep& s = scene.CreateObject(std::string("Step ").append(name)).AddComponent<TestStep>();
    auto& sound = AddHook<CountingHook<ControllerOnActionSound>>(&s, action);
    auto& ui = AddHook<CountingHook<ControllerOnActionUIChange>>(&s, action);
    RaiseAll(s);
    EXPECT_EQ(sound.acts, 1) << name;
    EXPECT_EQ(ui.acts, 1) << name;
  }
}

TEST_F(ControllerOnActionTest, HookWithoutAStepSubscribesNothing) {
  Journal journal;
  AddHook<NamingHook>(nullptr, OnActionEnum::OnFinish).journal = &journal;
  RaiseAll(step);
  EXPECT_TRUE(journal.empty());
}

TEST_F(ControllerOnActionTest, SettingsSurviveACopyAndPointAtTheCopiedStep) {
  SceneObject& tpl = scene.CreateTemplate("Level");
  TestStep& tplStep = scene.CreateObject("Step", &tpl).AddComponent<TestStep>();
  auto& tplHook =
      scene.CreateObject("Hook", &tpl).AddComponent<CountingHook<ControllerOnActionUIChange>>();
  tplHook.controller = &tplStep;
  tplHook.action = OnActionEnum::OnHide;
  tplHook.toState = UIState::Win;

  SceneObject* copy = scene.Copy(&tpl);
  ASSERT_NE(copy, nullptr);
  auto* hook = copy->FindChild("Hook")->GetComponent<CountingHook<ControllerOnActionUIChange>>();
  auto* copiedStep = copy->FindChild("Step")->GetComponent<TestStep>();
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->controller.Get(), copiedStep);
  EXPECT_EQ(hook->toState, UIState::Win);
  // Both steps raise the event, but only the copied one may reach this hook; a count of 2 would
  // mean that it listens to the template's step as well.
  copiedStep->OnHide.Raise();
  tplStep.OnHide.Raise();
  EXPECT_EQ(hook->acts, 1);
}

}  // namespace
}  // namespace dabble::test
