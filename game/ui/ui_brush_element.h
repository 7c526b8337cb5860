#pragma once
// UIBrushElement: one button of the brush row. It stands for a brush, shows the brush's colour
// as an opaque swatch (a translucent brush still paints with its alpha), with a small preview of
// its pattern where it has one, and, when pressed, passes the brush to the callback it was given
// after the base button's OnClickAction.
#include <functional>
#include <memory>

#include "engine/core/ref.h"
#include "game/painting/paint_tool.h"
#include "game/ui/ui_button.h"

namespace dabble {

class Image;
struct Sprite;

class UIBrushElement : public UIButton {
 public:
  using OnSelect = std::function<void(const PaintTool&)>;

  // Settings.
  Ref<Image> image;  // shows the brush colour

  void Reflect(Reflector& r) override;

  const std::shared_ptr<PaintTool>& Tool() const { return tool; }

  // Activates the button's object and makes it stand for `brush`.
  void SetTool(std::shared_ptr<PaintTool> brush, OnSelect onSelect);
  void Click() override;

  // The swatch of a patterned brush: a disc of `size` pixels, the middle of the pattern
  // multiplied into the opaque brush colour over white.
  static std::shared_ptr<Sprite> PatternSwatch(const PaintTool& brush, int size);

 private:
  std::shared_ptr<PaintTool> tool;
  OnSelect onSelect;
  std::shared_ptr<Sprite> plainSwatch_;  // the authored sprite, for brushes without a pattern
  bool plainKept_ = false;
  std::shared_ptr<Sprite> patternSwatch_;  // the last one made, and what it was made from
  std::shared_ptr<Texture2D> swatchPattern_;
  Rgba32 swatchColor_;
};

}  // namespace dabble
