#pragma once
// MultiImageButton: a toolkit button that tints a whole list of graphics, instead of its one
// target graphic, with the colour of each state. The tint includes alpha, ignores the game's
// time scale and skips the colour multiplier; the target graphic itself is left untinted.
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace dabble {

class Graphic;

class MultiImageButton : public Button {
 public:
  // Settings.
  std::vector<Ref<Graphic>> graphics;

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

 protected:
  void DoStateTransition(SelectionState state, bool instant) override;
};

}  // namespace dabble
