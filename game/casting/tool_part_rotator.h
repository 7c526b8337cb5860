#pragma once
// ToolPartRotator: spins a part of the tool about its own axis while the tool is held,
// spinning up and down. Selecting and deselecting set isActive and switch the component on;
// late in each frame, with dt the frame time:
//   active:     momentum moves toward angular by at most riseSpeed x dt
//   not active: within fadeSpeed x dt of 0 the momentum becomes 0 and the component switches
//               itself off; otherwise it moves toward 0 by fadeSpeed x dt and the component
//               switches itself off if the result is not above 0
//   then the target turns by momentum x dt degrees about `axis` in its own space.
// With the defaults the part is at full speed one second after selection and at rest two
// seconds after deselection. A negative angular stops in the first late frame after a
// deselection, its momentum never being above 0. Without a target only the momentum runs.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"
#include "game/casting/tool.h"
#include "game/casting/tool_select_listener.h"

namespace dabble {

class ToolPartRotator : public Component {
 public:
  // Settings.
  Ref<Tool> tool;
  Ref<Transform> target;
  float angular = 360;    // degrees per second at full speed
  float riseSpeed = 360;  // degrees per second squared
  float fadeSpeed = 180;  // degrees per second squared
  Vec3 axis{0.0f, 0.0f, 1.0f};

  void Reflect(Reflector& r) override;

  bool IsActive() const { return isActive; }
  float Momentum() const { return momentum; }  // degrees per second

  void OnSelect();
  void OnDeselect();

 protected:
  void OnCreate() override;
  void OnDestroyed() override;
  void OnLateFrame() override;

 private:
  bool isActive = false;
  float momentum = 0;
  ToolSelectListener toolListener_;
};

}  // namespace dabble
