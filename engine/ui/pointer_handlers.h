#pragma once
// Pointer handler interfaces. A component implements the ones it wants; the event system sends
// each event to the first active and enabled component implementing it on the pointer target
// or, failing that, on its nearest ancestor.
//   down     the pointer pressed on the target
//   up       the pressed pointer was released (sent to the object that received the press)
//   click    press and release on the same object
//   begin drag / drag / end drag   the pressed pointer moved past the drag threshold; drag on
//            every move after that; end drag after the release
//   enter / exit   a pressed pointer moved onto or off the target (also sent on press/release)
//   select / deselect   the event system's selected object changed
#include "engine/ui/pointer_event_data.h"

namespace dabble {

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(const PointerEventData& data) = 0;

 protected:
  ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
 public:
  virtual void OnPointerUp(const PointerEventData& data) = 0;

 protected:
  ~IPointerUpHandler() = default;
};

class IPointerClickHandler {
 public:
  virtual void OnPointerClick(const PointerEventData& data) = 0;

 protected:
  ~IPointerClickHandler() = default;
};

class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(const PointerEventData& data) = 0;

 protected:
  ~IBeginDragHandler() = default;
};

class IDragHandler {
 public:
  virtual void OnDrag(const PointerEventData& data) = 0;

 protected:
  ~IDragHandler() = default;
};

class IEndDragHandler {
 public:
  virtual void OnEndDrag(const PointerEventData& data) = 0;

 protected:
  ~IEndDragHandler() = default;
};

class IPointerEnterHandler {
 public:
  virtual void OnPointerEnter(const PointerEventData& data) = 0;

 protected:
  ~IPointerEnterHandler() = default;
};

class IPointerExitHandler {
 public:
  virtual void OnPointerExit(const PointerEventData& data) = 0;

 protected:
  ~IPointerExitHandler() = default;
};

class ISelectHandler {
 public:
  virtual void OnSelect() = 0;

 protected:
  ~ISelectHandler() = default;
};

class IDeselectHandler {
 public:
  virtual void OnDeselect() = 0;

 protected:
  ~IDeselectHandler() = default;
};

}  // namespace dabble
