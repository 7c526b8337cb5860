/*
 * Keeps a pool of buttons that grows to the longest brush list seen: SetBrushes refills existing
 * buttons, hides the surplus and copies the template for the rest. Order in `elements` matches
 * order in the brush list.
 */
#include "game/ui/ui_brush_list.h"

#include "engine/core/scene.h"
#include "engine/ui/horizontal_layout_group.h"

namespace dabble {

void UIBrushList::Reflect(Reflector& r) {
  UIElement::Reflect(r);
  r.Field("layout", layout, FieldFlags::Required);
  r.Field("elementTemplate", elementTemplate, FieldFlags::Required);
}

void UIBrushList::AddElement(const std::shared_ptr<PaintTool>& tool,
                             const UIBrushElement::OnSelect& onSelect) {
  UIBrushElement* source = elementTemplate.Get();
  HorizontalLayoutGroup* row = layout.Get();
  if (!source || !row) return;
  SceneObject* copy = GetScene().Copy(&source->Owner(), &row->Owner());
  UIBrushElement* element = copy ? copy->GetComponent<UIBrushElement>() : nullptr;
  // A copy without the component is not recorded, so the pool holds only usable buttons.
  if (!element) return;
  element->SetTool(tool, onSelect);
  elements.emplace_back(element);
}

void UIBrushList::SetBrushes(const std::vector<std::shared_ptr<PaintTool>>& tools,
                             const UIBrushElement::OnSelect& onSelect) {
  // Buttons destroyed from outside are forgotten rather than counted as reusable.
  std::erase_if(elements, [](const Ref<UIBrushElement>& e) { return !e; });
  if (elements.empty()) elements.reserve(tools.size());
  // With 3 buttons and 5 brushes, 3 are refilled and 2 are made; with 3 buttons and 2 brushes, the
  // third is deactivated. SetTool activates it again when a longer list comes.
  const size_t reused = std::min(tools.size(), elements.size());
  for (size_t i = 0; i < reused; ++i) elements[i]->SetTool(tools[i], onSelect);
  for (size_t i = reused; i < elements.size(); ++i) elements[i]->Owner().SetActive(false);
  for (size_t i = reused; i < tools.size(); ++i) AddElement(tools[i], onSelect);
}

}  // namespace dabble
