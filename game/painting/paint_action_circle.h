#pragma once
// PaintActionCircle: a soft round stamp, at full strength up to half its radius and fading
// linearly to nothing at the rim.
#include "game/painting/paint_action.h"

namespace dabble {

class PaintActionCircle : public PaintAction {
 public:
  bool Paint(int x, int y, int w, int h) override;
  // A soft stamp leaves nothing running.
  void Stop() override {}
};

}  // namespace dabble
