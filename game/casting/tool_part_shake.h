#pragma once
// ToolPartShake: jitters a part of the tool around its rest position while the tool is held.
// Late in each active frame the target's local position moves toward a new random goal,
// startPos + (a point inside the unit sphere) x distance, by clamp(dt x speed, 0, 1) of the
// way. Let go, the part keeps the offset it had; the next shake jitters around startPos again.
// startPos is the target's local position at creation. Without a target nothing moves.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"
#include "game/casting/tool.h"
#include "game/casting/tool_select_listener.h"

namespace dabble {

class ToolPartShake : public Component {
 public:
  // Settings.
  Ref<Tool> tool;
  Ref<Transform> target;
  float speed = 25;       // per second
  float distance = 0.1f;  // units

  void Reflect(Reflector& r) override;

  bool IsActive() const { return isActive; }
  Vec3 StartPos() const { return startPos; }

  void OnSelect() { isActive = true; }
  void OnDeselect() { isActive = false; }

 protected:
  void OnCreate() override;
  void OnDestroyed() override;
  void OnLateFrame() override;

 private:
  bool isActive = false;
  Vec3 startPos{0.0f};
  ToolSelectListener toolListener_;
};

}  // namespace dabble
