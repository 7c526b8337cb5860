#pragma once
// ToolActive: a part of a tool that is on while the tool is held. It listens to the tool's
// OnSelect and OnDeselect from its creation handler to its destroy handler; selecting sets
// IsActive to true and deselecting to false, through the virtual write, which also switches
// the component on so that kinds with a late handler run on until they are done.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/casting/tool.h"
#include "game/casting/tool_select_listener.h"

namespace dabble {

class ToolActive : public Component {
 public:
  // Settings.
  Ref<Tool> tool;

  void Reflect(Reflector& r) override;

  virtual bool IsActive() const { return isActive; }
  virtual void SetIsActive(bool value);
  virtual void OnSelect();
  virtual void OnDeselect();

 protected:
  ToolActive() = default;

  void OnCreate() override;
  void OnDestroyed() override;

  bool isActive = false;

 private:
  ToolSelectListener toolListener_;
};

}  // namespace dabble
