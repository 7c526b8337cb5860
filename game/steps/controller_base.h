#pragma once
// ControllerBase: the common life cycle of a level step.
//
//   none/finished --Appear--> inAppear --(now >= nextDelay)--> inProcess
//   inProcess --(progress reaches +-1, or Finish requested)--> inHide --(now >= nextDelay)-->
//   finished
//
// Appear, Hide and Restart return false and change nothing where they do not apply. The step's
// enabled flag gates Execute; the step machine enables the current step and disables the others.
// Step kinds extend a handler by testing their own condition first and calling the base only
// when it holds, so the base transition is the last link of the chain.
#include <string_view>

#include "engine/core/authored_event.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/vec.h"

namespace dabble {

class LevelMaster;
class UIDrag;

enum class ControllerState { none = 0, inAppear = 1, inProcess = 2, inHide = 3, finished = 4 };

// "none", "inAppear", ... for reports.
std::string_view ControllerStateName(ControllerState state);

class ControllerBase : public Component {
 public:
  // Settings.
  bool autoFinish = true;  // read by the process panel and some step kinds
  float appearDelay = 0;   // shortest time in inAppear, seconds
  float hideDelay = 1;     // shortest time in inHide, seconds

  Event<> OnFinish;
  Event<> OnAppear;
  Event<> OnHide;
  Event<> OnAppearHandleEnd;
  Event<> OnHideHandleEnd;
  // Calls written in the level file, run as the step appears, starts processing and hides.
  AuthoredEvent onAppear;
  AuthoredEvent onProcess;
  AuthoredEvent onHide;

  void Reflect(Reflector& r) override;

  ControllerState State() const { return state; }
  bool AutoFinish() const { return autoFinish; }
  virtual float Progress() const { return progress; }
  // Stores the value clamped to -1..1.
  virtual void SetProgress(float value);

  // Takes what the step works on from the level (canvas, collider, camera).
  virtual void Init(LevelMaster& level) = 0;
  virtual bool Appear();
  virtual bool Hide();
  // Runs the handler of the current state, while the step is enabled.
  virtual void Execute();
  virtual bool Restart();
  // The finger is down at `touch`: recorded only while processing.
  virtual void InputDown(const UIDrag& touch);
  virtual void InputUp(const UIDrag& touch);

  // Asks the step to end processing when it next executes.
  void Finish() { finish = true; }

 protected:
  ControllerBase() = default;

  // True once progress has reached +1 or -1 (read through Progress()).
  virtual bool CheckFinish();
  virtual bool HandleApear();
  virtual bool HandleProcess();
  virtual bool HandleHide();

  ControllerState state = ControllerState::none;
  // Mutable: a step kind's Progress read may record what it reports (the paint step does).
  mutable float progress = 0;
  bool finish = false;
  float nextDelay = 0;  // game time at which the current appear or hide phase may end
  bool hasInput = false;
  Vec3 inputPositionUI{0.0f};  // screen pixels, z = 0
};

}  // namespace dabble
