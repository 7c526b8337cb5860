#pragma once
// Singleton<T>: base of the scene-wide services (T derives from Singleton<T>). The first
// instance of T to be created registers itself as T's Default; any later instance removes its
// own component at once (its object and the object's other components stay).
//
// Default is held as a weak reference, so it reads as empty once the registered instance has
// been destroyed; HasDefault stays true regardless. Both are static per T and live as long as
// the process; ResetDefault forgets them, for test fixtures that build a fresh scene.
#include "engine/core/component.h"
#include "engine/core/execution_order.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace dabble {

template <class T>
class Singleton : public Component {
 public:
  // The registered instance, or nullptr before any registered or once it has been destroyed.
  static T* Default() { return instance.Get(); }
  static bool HasDefault() { return hasDefault_; }
  static void ResetDefault() {
    instance.Reset();
    hasDefault_ = false;
  }

  // Services are created before every other component, so that creation handlers elsewhere
  // can already read Default.
  int ExecutionOrder() const override { return ExecutionOrder::Singleton; }

 protected:
  Singleton() = default;

  void OnCreate() override { OnAwake(); }
  // Overrides call the base first, then do their own set-up only when IsOrigin().
  virtual void OnAwake() { Initialization(); }

  // True on the instance that became the Default.
  bool IsOrigin() const { return isOrigin; }

 private:
  void Initialization() {
    if (hasDefault_) {
      GetScene().DestroyNow(static_cast<Component*>(this));
      return;
    }
    instance = Ref<T>(static_cast<T*>(this));
    hasDefault_ = true;
    isOrigin = true;
  }

  static inline Ref<T> instance;
  static inline bool hasDefault_ = false;
  bool isOrigin = false;
};

}  // namespace dabble
