#pragma once
// UIBrushList: the row of brush buttons. The first SetBrushes makes one button per brush from
// the template, under the layout group; later calls reuse the buttons in order, make new ones
// for brushes beyond them and deactivate (and keep) the ones left over.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "game/base/ui_element.h"
#include "game/ui/ui_brush_element.h"

namespace dabble {

class HorizontalLayoutGroup;

class UIBrushList : public UIElement {
 public:
  // Settings.
  Ref<HorizontalLayoutGroup> layout;    // the parent of the buttons
  Ref<UIBrushElement> elementTemplate;  // copied for each new button

  void Reflect(Reflector& r) override;

  const std::vector<Ref<UIBrushElement>>& Elements() const { return elements; }

  void SetBrushes(const std::vector<std::shared_ptr<PaintTool>>& tools,
                  const UIBrushElement::OnSelect& onSelect);

 private:
  // A new button for `tool`, appended to `elements`.
  void AddElement(const std::shared_ptr<PaintTool>& tool, const UIBrushElement::OnSelect& onSelect);

  std::vector<Ref<UIBrushElement>> elements;
};

}  // namespace dabble
