/*
 * Stamps one soft disc if the canvas accepts its centre pixel; the height is ignored.
 */
#include "game/painting/paint_action_circle.h"

namespace dabble {

bool PaintActionCircle::Paint(int x, int y, int w, int) {
  PaintCanvas* target = canvas.Get();
  if (!target || !target->CanPaint(x, y)) return false;
  target->MutablePixels().PaintSoftDisc(x, y, w);
  return true;
}

}  // namespace dabble
