#include "game/base/ui_drag.h"

namespace dabble {

void UIDrag::OnPointerDown(const PointerEventData& data) {
  has = true;
  startPosition = position = data.position;
  PointerDown.Raise(Vec3(data.position, 0.0f));
}

void UIDrag::OnDrag(const PointerEventData& data) {
  position = data.position;
  delta = position - startPosition;
}

void UIDrag::OnPointerUp(const PointerEventData& data) {
  has = false;
  // Listeners still read the last drag position; the release point is only in the argument.
  PointerUp.Raise(Vec3(data.position, 0.0f));
  position = Vec2(0.0f);
}

void UIDrag::OnEndDrag(const PointerEventData&) { position = delta = startPosition = Vec2(0.0f); }

void UIDrag::OnDisabled() {
  has = false;
  position = delta = startPosition = Vec2(0.0f);
}

}  // namespace dabble
