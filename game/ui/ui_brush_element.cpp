/*
 * SetTool stores a brush with its callback, and Click hands that brush to the callback once the
 * base class has raised OnClickAction.
 */
#include "game/ui/ui_brush_element.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace dabble {

void UIBrushElement::Reflect(Reflector& r) {
  UIButton::Reflect(r);
  r.Field("image", image, FieldFlags::Required);
}

void UIBrushElement::SetTool(std::shared_ptr<PaintTool> brush, OnSelect select) {
  Owner().SetActive(true);
  tool = std::move(brush);
  // Without a brush the swatch keeps its former colour, and Click does no more than the base
  // click.
  if (Image* swatch = image.Get(); swatch && tool) {
    const RgbaF c = ToRgbaF(tool->Color());
    swatch->SetColor(RgbaF{c.r, c.g, c.b, 1.0f});
  }
  onSelect = std::move(select);
}

void UIBrushElement::Click() {
  UIButton::Click();
  // A copy: the callback may replace this button's brush and callback.
  if (onSelect && tool) {
    const OnSelect select = onSelect;
    // Sharing ownership keeps the brush alive during the call.
    const std::shared_ptr<PaintTool> brush = tool;
    select(*brush);
  }
}

}  // namespace dabble
