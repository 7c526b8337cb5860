#pragma once
// ControllerStateMachine: runs a level's steps in order. Execute makes the first step current
// and lets it appear; every frame the current step executes; when it finishes the next one
// appears; after the last one the machine stops and raises OnFinish, then OnWin when the last
// step's progress is above 0 and OnFail otherwise.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/steps/controller_base.h"

namespace dabble {

class LevelMaster;
class UIDrag;

class ControllerStateMachine final : public Component {
 public:
  std::vector<Ref<ControllerBase>> controllers;  // setting: the steps in play order

  Event<ControllerBase*> OnPreChange;  // the current step has begun to hide
  Event<ControllerBase*> OnChange;     // a step has become current
  Event<> OnFinish;
  Event<> OnWin;
  Event<> OnFail;

  void Reflect(Reflector& r) override;
  // A machine without steps, or with an empty entry, is a content error.
  void Validate(ValidationReport& report) const override;

  // The step at `current`, or nullptr when `current` is outside the list.
  ControllerBase* Current() const;
  int CurrentIndex() const { return current; }

  void Init(LevelMaster& level);
  // Starts the run: the first step becomes current and appears. Does nothing without steps.
  void Execute();
  void Stop();
  void InputDown(const UIDrag& touch);
  void InputUp(const UIDrag& touch);

  // The first step, in list order, of kind T or derived from it.
  template <class T>
  bool TryGetController(T*& result) const;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  bool InRange() const { return current >= 0 && current < static_cast<int>(controllers.size()); }
  void SetController(ControllerBase& step);
  void UnsetController(ControllerBase& step);
  bool NextController();
  void OnControllerAppear();
  void OnControllerHide();
  void OnControllerFinish();

  int current = -1;
};

template <class T>
bool ControllerStateMachine::TryGetController(T*& result) const {
  for (const auto& step : controllers) {
    if (T* found = dynamic_cast<T*>(step.Get())) {
      result = found;
      return true;
    }
  }
  result = nullptr;
  return false;
}

}  // namespace dabble
