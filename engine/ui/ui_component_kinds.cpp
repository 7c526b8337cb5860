/*
 * Works out a component type's UI class and handler bits by dynamic_cast on first sight, and
 * appends the answer to the list that Of() searches.
 */
#include "engine/ui/ui_component_kinds.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_transform.h"

namespace dabble {

namespace {

template <class H>
uint16_t BitIf(const Component& c) {
  return dynamic_cast<const H*>(&c) ? UIComponentKinds::HandlerBit<H>() : 0;
}

}  // namespace

const UIComponentKinds::Info& UIComponentKinds::Learn(const Component& c) {
  Info info;
  // The first match wins, so a type deriving from several of these classes gets the earliest kind
  // in the chain.
  if (dynamic_cast<const Graphic*>(&c)) info.kind = UIKind::Graphic;
  else if (dynamic_cast<const RectTransform*>(&c)) info.kind = UIKind::RectTransform;
  else if (dynamic_cast<const CanvasGroup*>(&c)) info.kind = UIKind::CanvasGroup;
  else if (dynamic_cast<const HorizontalLayoutGroup*>(&c))
    info.kind = UIKind::HorizontalLayoutGroup;
  else if (dynamic_cast<const Canvas*>(&c)) info.kind = UIKind::Canvas;
  info.handlers = static_cast<uint16_t>(
      BitIf<IPointerDownHandler>(c) | BitIf<IPointerUpHandler>(c) | BitIf<IPointerClickHandler>(c) |
      BitIf<IBeginDragHandler>(c) | BitIf<IDragHandler>(c) | BitIf<IEndDragHandler>(c) |
      BitIf<IPointerEnterHandler>(c) | BitIf<IPointerExitHandler>(c) | BitIf<ISelectHandler>(c) |
      BitIf<IDeselectHandler>(c));
  // Appending may move the list's storage, so a returned Info reference holds only until another
  // new type is learned. Handler() reads its bits at once.
  known_.emplace_back(&typeid(c), info);
  return known_.back().second;
}

}  // namespace dabble
