#pragma once
// UIDrag: the full-screen touch surface. It sits under the buttons, takes the event system's
// press, drag, end-of-drag and release callbacks, and keeps one record of the current press for
// every pointer together (a second finger overwrites the record; the first release clears Has).
//
// Positions are screen pixels, origin bottom-left, y up.
//   press      has := true; startPosition := position := press point; PointerDown(x, y, 0)
//   drag       (after the event system's drag threshold) position := pointer; delta := position
//              - startPosition
//   release    has := false; PointerUp(x, y, 0) of the release point; then position := (0, 0)
//   end drag   position, delta, startPosition := (0, 0)
//   disable    has := false and everything (0, 0), without an event
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/vec.h"
#include "engine/ui/pointer_handlers.h"

namespace dabble {

class UIDrag : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IDragHandler,
               public IEndDragHandler {
 public:
  Event<Vec3> PointerDown;
  Event<Vec3> PointerUp;

  bool Has() const { return has; }
  Vec2 Delta() const { return delta; }
  Vec2 Position() const { return position; }
  Vec2 StartPosition() const { return startPosition; }

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

 protected:
  void OnDisabled() override;

 private:
  bool has = false;
  Vec2 delta{0.0f};
  Vec2 startPosition{0.0f};
  Vec2 position{0.0f};
};

}  // namespace dabble
