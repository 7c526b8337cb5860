#pragma once
// UIBrushElement: one button of the brush row. It stands for a brush, shows the brush's colour
// as an opaque swatch (a translucent brush still paints with its alpha) and, when pressed, passes
// the brush to the callback it was given after the base button's OnClickAction.
#include <functional>
#include <memory>

#include "engine/core/ref.h"
#include "game/painting/paint_tool.h"
#include "game/ui/ui_button.h"

namespace dabble {

class Image;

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

 private:
  std::shared_ptr<PaintTool> tool;
  OnSelect onSelect;
};

}  // namespace dabble
