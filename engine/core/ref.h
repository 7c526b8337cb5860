#pragma once
// Ref<T>: a weak reference to a scene-owned object. It reads as empty once the target has been
// destroyed, so no stale pointer can ever be followed.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace dabble {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Object*>(target)->LifeToken();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : ptr_(other.Raw()), life_(other.Life()) {}

  // The target, or nullptr once it has been destroyed (or if never set).
  T* Get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  // For copying and remapping only: the pointer as stored, whether alive or not.
  T* Raw() const { return ptr_; }
  const std::weak_ptr<const void>& Life() const { return life_; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace dabble
