#pragma once
// UIComponentKinds: what the layout pass and pointer routing need to know about a component's
// type (which UI class it is, which pointer handlers it implements), remembered per dynamic
// type. dynamic_cast on every component of every UI object, several times a frame, was most of
// the toolkit's CPU time; the answer never changes for a given dynamic type, so it is worked
// out once per type and then found by the type's identity.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

namespace dabble {

enum class UIKind : uint8_t {
  Other,
  Graphic,
  RectTransform,
  CanvasGroup,
  HorizontalLayoutGroup,
  Canvas
};

class UIComponentKinds {
 public:
  struct Info {
    UIKind kind = UIKind::Other;
    uint16_t handlers = 0;  // HandlerBit<H>() of each handler interface implemented
  };

  const Info& Of(const Component& component) {
    const std::type_info* type = &typeid(component);
    for (const auto& [known, info] : known_) {
      if (known == type) return info;
    }
    return Learn(component);
  }

  // The component as H (a pointer handler interface), or nullptr.
  template <class H>
  H* Handler(Component& component) {
    return (Of(component).handlers & HandlerBit<H>()) ? dynamic_cast<H*>(&component) : nullptr;
  }

  template <class H>
  static constexpr uint16_t HandlerBit() {
    if constexpr (std::is_same_v<H, IPointerDownHandler>) return 1u << 0;
    else if constexpr (std::is_same_v<H, IPointerUpHandler>) return 1u << 1;
    else if constexpr (std::is_same_v<H, IPointerClickHandler>) return 1u << 2;
    else if constexpr (std::is_same_v<H, IBeginDragHandler>) return 1u << 3;
    else if constexpr (std::is_same_v<H, IDragHandler>) return 1u << 4;
    else if constexpr (std::is_same_v<H, IEndDragHandler>) return 1u << 5;
    else if constexpr (std::is_same_v<H, IPointerEnterHandler>) return 1u << 6;
    else if constexpr (std::is_same_v<H, IPointerExitHandler>) return 1u << 7;
    else if constexpr (std::is_same_v<H, ISelectHandler>) return 1u << 8;
    else {
      static_assert(std::is_same_v<H, IDeselectHandler>, "not a pointer handler interface");
      return 1u << 9;
    }
  }

 private:
  const Info& Learn(const Component& component);

  // Few distinct types reach the UI, so a short list searched in order beats a hash map.
  std::vector<std::pair<const std::type_info*, Info>> known_;
};

}  // namespace dabble
