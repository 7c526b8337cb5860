#pragma once
// Event<Args...>: a multicast list of (target, operation) handlers.
// - Raise runs the handlers synchronously in subscription order, on a snapshot: handlers added
//   or removed during a delivery do not change that delivery.
// - A handler added twice runs twice; Remove takes the most recent matching entry.
// - A handler whose target has been destroyed is skipped and dropped.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace dabble {

template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  // Subscribe a member operation of a scene-owned target.
  template <class T>
  void Add(T* target, void (T::*operation)(Args...)) {
    auto entry = std::make_shared<Entry>();
    entry->target = static_cast<const Object*>(target);
    entry->life = entry->target->LifeToken();
    entry->key = KeyOf(operation);
    entry->fn = [target, operation](Args... args) { (target->*operation)(args...); };
    entries_.push_back(std::move(entry));
  }

  // Subscribe a function that lives as long as `target`. Remove it with RemoveAll(target).
  void Add(const Object* target, Function fn) {
    auto entry = std::make_shared<Entry>();
    entry->target = target;
    if (target) entry->life = target->LifeToken();
    entry->fn = std::move(fn);
    entries_.push_back(std::move(entry));
  }

  // Subscribe a function with no target; it can only be removed with Clear().
  void Add(Function fn) { Add(static_cast<const Object*>(nullptr), std::move(fn)); }

  template <class T>
  void Remove(T* target, void (T::*operation)(Args...)) {
    const Object* t = static_cast<const Object*>(target);
    const Key key = KeyOf(operation);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if ((*it)->target == t && (*it)->key == key) {
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }

  // Removes every handler of `target`.
  void RemoveAll(const Object* target) {
    std::erase_if(entries_, [target](const auto& e) { return e->target == target; });
  }

  void Clear() { entries_.clear(); }
  size_t Count() const { return entries_.size(); }

  void Raise(Args... args) {
    if (entries_.empty()) return;
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& entry : snapshot) {
      if (entry->target && entry->life.expired()) {
        std::erase(entries_, entry);
        continue;
      }
      entry->fn(args...);
    }
  }

 private:
  using Key = std::array<unsigned char, 16>;
  struct Entry {
    const Object* target = nullptr;
    std::weak_ptr<const void> life;
    Key key{};  // all zero for function handlers, which never match a member operation
    Function fn;
  };

  template <class M>
  static Key KeyOf(M operation) {
    static_assert(sizeof(M) <= sizeof(Key));
    Key key{};
    std::memcpy(key.data(), &operation, sizeof(M));
    key[sizeof(Key) - 1] |= 1;  // never all zero
    return key;
  }

  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace dabble
