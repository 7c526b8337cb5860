#pragma once
// EffectDynamicAction: one thing a dynamic effect does while it is out (plays particles, fades
// a label, ...). The effect starts its actions when it is handed out and stops them when it is
// parked, in list order.
#include "engine/core/component.h"

namespace dabble {

class EffectDynamicAction : public Component {
 public:
  virtual void Execute() = 0;
  virtual void Stop() = 0;

 protected:
  EffectDynamicAction() = default;
};

}  // namespace dabble
