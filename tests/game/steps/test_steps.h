#pragma once
// Step kinds for tests: TestStep exposes the base's runtime fields and counts what the machine
// does to it; ProgressStep finishes by itself, raising its progress at a rate per second while
// it processes.
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/steps/controller_base.h"

namespace dabble::test {

class TestStep : public ControllerBase {
 public:
  void Init(LevelMaster& level) override {
    ++inits;
    initLevel = &level;
  }
  void Execute() override {
    ++executes;
    ControllerBase::Execute();
  }
  using ControllerBase::CheckFinish;

  bool HasInput() const { return hasInput; }
  Vec3 InputPositionUI() const { return inputPositionUI; }

  int inits = 0;
  int executes = 0;
  LevelMaster* initLevel = nullptr;
};

// A second kind, derived from TestStep, for TryGetController.
class OtherStep final : public TestStep {};

class ProgressStep final : public TestStep {
 public:
  float rate = 1;  // progress per second while processing

  void Reflect(Reflector& r) override {
    TestStep::Reflect(r);
    r.Field("rate", rate);
  }

 protected:
  bool HandleProcess() override {
    SetProgress(Progress() + rate * GetScene().GetTime().deltaTime);
    return TestStep::HandleProcess();
  }
};

// Names every event of a step into a journal, prefixed with `tag`.
inline void JournalEvents(ControllerBase& step, const Object& owner, const std::string& tag,
                          std::vector<std::string>& journal) {
  step.OnAppear.Add(&owner, [&journal, tag] { journal.push_back(tag + ".OnAppear"); });
  step.OnAppearHandleEnd.Add(&owner,
                             [&journal, tag] { journal.push_back(tag + ".OnAppearHandleEnd"); });
  step.OnHide.Add(&owner, [&journal, tag] { journal.push_back(tag + ".OnHide"); });
  step.OnHideHandleEnd.Add(&owner,
                           [&journal, tag] { journal.push_back(tag + ".OnHideHandleEnd"); });
  step.OnFinish.Add(&owner, [&journal, tag] { journal.push_back(tag + ".OnFinish"); });
}

}  // namespace dabble::test
