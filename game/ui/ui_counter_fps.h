#pragma once
// UICounterFPS: a label showing 1 / frame time every frame, in the shortest decimal form that
// reads back as the same single-precision number ("60", "59.88024").
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dabble {

class Label;

class UICounterFPS : public Component {
 public:
  // Settings.
  Ref<Label> info;

  void Reflect(Reflector& r) override;

 protected:
  void OnFrame() override;
};

}  // namespace dabble
