#pragma once
// StepTouchRelay: the road of the finger from the touch surface to a level step, for the
// component that owns it (the in-level panel; test rigs and tools that drive a step without
// the panel).
//
//   press     the step hears InputDown at once, in the update phase (the surface's PointerDown)
//   held      the owner's late per-frame handler calls Held: InputDown while the surface Has
//             the finger, so on the frame of a press the step hears it twice with the same
//             position, and once in every later frame with the latest drag position
//   release   InputUp once (PointerUp); the step still reads the last drag position, since the
//             surface clears it only after raising PointerUp
//
// `receiver` names the step that hears the finger at that moment, or nullptr when none should.
#include <functional>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace dabble {

class ControllerBase;
class UIDrag;

class StepTouchRelay {
 public:
  using Receiver = std::function<ControllerBase*()>;

  explicit StepTouchRelay(Receiver receiver) : receiver_(std::move(receiver)) {}
  // The handlers Attach subscribes point at this relay.
  StepTouchRelay(const StepTouchRelay&) = delete;
  StepTouchRelay& operator=(const StepTouchRelay&) = delete;

  // The surface whose finger is relayed, for an owner that calls Press and Release from its
  // own handlers.
  void Bind(UIDrag* surface);
  // Binds `surface` and subscribes the press and release to it, with `owner` as the handlers'
  // target (skipped once it is destroyed). A relay attached before is detached first.
  void Attach(const Object& owner, UIDrag& surface);
  // Removes every handler of the attached owner from the surface's PointerDown and PointerUp.
  void Detach();

  UIDrag* Surface() const { return surface_.Get(); }

  void Press() const;
  void Held() const;
  void Release() const;

 private:
  Receiver receiver_;
  Ref<UIDrag> surface_;
  const Object* owner_ = nullptr;
};

}  // namespace dabble
