#pragma once
// EffectDynamic: a pooled, short-lived effect. Handed out, it starts its actions (when
// actionOnPool) and counts timeToPush seconds of game time; late in the frame that reaches the
// deadline it returns itself to its pool, whose Push() stops the actions. With autoPush off it
// switches itself off in its first late frame and stays out until Hide or a level load returns
// it. An effect that is out without having been handed out (deadline still 0) returns itself
// in its first late frame.
#include <vector>

#include "engine/core/ref.h"
#include "game/pooling/effect_dynamic_action.h"
#include "game/pooling/pool_object.h"

namespace dabble {

class EffectDynamic : public PoolObject {
 public:
  // Settings.
  bool actionOnPool = true;
  bool autoPush = true;
  float timeToPush = 5;  // seconds of game time
  std::vector<Ref<EffectDynamicAction>> actions;

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  bool AutoPush() const { return autoPush; }
  void SetAutoPush(bool value) { autoPush = value; }
  float NextPush() const { return nextPush; }

  // Starts the actions (if actionOnPool), then the lifetime.
  void Pop() override;
  // Resets scale and rotation, then stops the actions.
  void Push() override;
  // Execute() / Stop() of every action, in list order.
  void Execute();
  void Stop();
  // Returns the effect to its pool.
  virtual void Hide();

 protected:
  void OnLateFrame() override;
  // Back to the pool through the pool manager (a new pool if needed); without a manager the
  // effect is switched off and reset in place.
  void ReturnToPool();

 private:
  float nextPush = 0;
};

}  // namespace dabble
