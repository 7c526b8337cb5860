#pragma once
// Component: behaviour attached to a scene object. The scene calls its lifecycle handlers:
//   OnCreate      once, when the object is created or copied active, or at its first activation
//   OnEnabled     after OnCreate when enabled, and whenever the enabled flag is switched on
//   OnFirstFrame  once, at the start of the frame after creation, before any other frame handler
//   OnPhysicsStep / OnFrame / OnLateFrame   while enabled and active in the hierarchy
//   OnDisabled    when the enabled flag is switched off (or the object deactivated)
//   OnDestroyed   when the component or its object is destroyed
// A component's settings are listed by Reflect; copies are made fresh and given those settings.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/execution_order.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace dabble {

class Scene;
class SceneObject;
class Transform;
class Routine;
class ValidationReport;

class Component : public Object {
 public:
  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  Scene& GetScene() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, alive, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Settings and references, for copies, the state dump and validation.
  virtual void Reflect(Reflector&) {}
  // Checks beyond required references; report problems through `report`.
  virtual void Validate(ValidationReport&) const {}
  // Lower runs earlier within each phase; see ExecutionOrder.
  virtual int ExecutionOrder() const { return ExecutionOrder::Default; }

  // Starts a timed routine owned by this component; it stops when the component is destroyed
  // or its object leaves the active hierarchy. Runs to its first wait at once.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

 protected:
  Component() = default;

  virtual void OnCreate() {}
  virtual void OnEnabled() {}
  virtual void OnFirstFrame() {}
  // The three per-frame handlers of Component itself only tell the scene that a type has no
  // handler of its own, so the scene stops calling it; overrides never call them.
  virtual void OnPhysicsStep() { missingHandlers_ |= kPhysicsHandler; }
  virtual void OnFrame() { missingHandlers_ |= kFrameHandler; }
  virtual void OnLateFrame() { missingHandlers_ |= kLateHandler; }
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}

 private:
  friend class Scene;
  friend class SceneObject;
  using Factory = std::unique_ptr<Component> (*)();
  static constexpr uint8_t kPhysicsHandler = 1, kFrameHandler = 2, kLateHandler = 4;
  // Enabled, alive and its object active: the per-frame handlers run. Kept in one flag so the
  // dispatch loops test a single byte.
  bool Runnable() const { return runnable_; }
  void SetFlags(bool enabled, bool ownerActive, bool destroying) {
    enabled_ = enabled;
    ownerActive_ = ownerActive;
    destroying_ = destroying;
    runnable_ = enabled && ownerActive && !destroying;
  }

  // The flags the dispatch loops read come first, near the vtable pointer. Written only through
  // SetFlags.
  bool runnable_ = false;
  bool enabled_ = true;
  bool ownerActive_ = false;     // mirrors the owner's ActiveInHierarchy for the dispatch loops
  bool destroying_ = false;      // destroy handlers are running or have run
  uint8_t missingHandlers_ = 0;  // per-frame handlers this type does not implement
  bool created_ = false;         // OnCreate has run
  bool firstFramePending_ = false;
  bool firstFrameDone_ = false;
  int order_ = 0;          // ExecutionOrder(), taken when added
  uint64_t sequence_ = 0;  // creation order
  SceneObject* owner_ = nullptr;
  Factory factory_ = nullptr;
};

}  // namespace dabble
