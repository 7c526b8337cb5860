/*
 * Runs a list of actions while an effect is out and sends it back when its time is up. Pop starts
 * the actions and sets the deadline, OnLateFrame compares it with the scene clock, and the return
 * leads to Push, which stops the actions.
 */
#include "game/pooling/effect_dynamic.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"

namespace dabble {

void EffectDynamic::Reflect(Reflector& r) {
  PoolObject::Reflect(r);
  r.Field("actionOnPool", actionOnPool);
  r.Field("autoPush", autoPush);
  r.Field("timeToPush", timeToPush);
  r.Field("actions", actions);
}

void EffectDynamic::Validate(ValidationReport& report) const {
  for (size_t i = 0; i < actions.size(); ++i) {
    if (!actions[i]) report.Error(*this, "actions[" + std::to_string(i) + "]", "is not set");
  }
}

void EffectDynamic::Pop() {
  if (actionOnPool) Execute();
  // Popped at 12 s with timeToPush 5, the effect is due at 17 s.
  nextPush = timeToPush + GetScene().GetTime().now;
}

void EffectDynamic::Push() {
  PoolObject::Push();
  Stop();
}

void EffectDynamic::Execute() {
  for (const Ref<EffectDynamicAction>& action : actions) {
    if (EffectDynamicAction* a = action.Get()) a->Execute();
  }
}

void EffectDynamic::Stop() {
  for (const Ref<EffectDynamicAction>& action : actions) {
    if (EffectDynamicAction* a = action.Get()) a->Stop();
  }
}

void EffectDynamic::Hide() { ReturnToPool(); }

void EffectDynamic::ReturnToPool() {
  if (PoolManager* manager = PoolManager::Default()) {
    manager->Push(this, true);
    return;
  }
  Owner().SetActive(false);
  Push();
}

void EffectDynamic::OnLateFrame() {
  if (!autoPush) {
    // Turning autoPush on later does not by itself enable the component again.
    SetEnabled(false);
    return;
  }
  if (GetScene().GetTime().now >= nextPush) ReturnToPool();
}

}  // namespace dabble
