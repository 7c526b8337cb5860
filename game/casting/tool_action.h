#pragma once
// ToolAction: a part of a tool that answers each of the tool's actions, at most once per pause:
// an action that comes before nextPause (engine time) is skipped. It listens to the tool's
// OnAction from its creation handler to its destroy handler.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/casting/tool.h"

namespace dabble {

class ToolAction : public Component {
 public:
  // Settings.
  Ref<Tool> tool;
  float pauseBetweenAction = 0.1f;  // seconds

  void Reflect(Reflector& r) override;

  virtual void OnAction() = 0;

  // Engine time has reached nextPause.
  bool CheckTimer() const;
  // nextPause := engine time + pauseBetweenAction.
  void RestartTimer();

 protected:
  ToolAction() = default;

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  float nextPause = 0;
  Ref<Tool> subscribed_;  // the tool listened to
};

}  // namespace dabble
