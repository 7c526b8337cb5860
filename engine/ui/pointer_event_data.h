#pragma once
// PointerEventData: what the event system tells a handler about one pointer event.
// Positions are screen pixels, origin bottom-left, y up.
#include "engine/math/vec.h"

namespace dabble {

class SceneObject;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0.0f};       // where the pointer is now
  Vec2 pressPosition{0.0f};  // where the current press began
  Vec2 delta{0.0f};          // movement since the previous event of this pointer
  bool dragging = false;     // a drag has begun (the pointer left its threshold)
  // Valid during the call only.
  SceneObject* pressTarget = nullptr;    // the object that received the press
  SceneObject* currentTarget = nullptr;  // the topmost pointer target under the pointer
};

}  // namespace dabble
