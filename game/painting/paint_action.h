#pragma once
// PaintAction: the shape of a brush. It turns one stamp (paint around canvas pixel (x, y) with
// radius w) into pixel writes on its canvas, which the paint step binds with SetCanvas.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/painting/paint_canvas.h"

namespace dabble {

class PaintAction : public Component {
 public:
  // One stamp centred on (x, y) with radius w; h is the height, which circular stamps ignore.
  // False when the canvas refuses the centre pixel (nothing is written then).
  virtual bool Paint(int x, int y, int w, int h) = 0;
  // Ends whatever the action still does over time.
  virtual void Stop() = 0;

  void SetCanvas(PaintCanvas& target) { canvas = target; }
  PaintCanvas* GetCanvas() const { return canvas.Get(); }

 protected:
  Ref<PaintCanvas> canvas;
};

}  // namespace dabble
