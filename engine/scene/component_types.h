#pragma once
// ComponentTypes: the component types a scene file may name, each by its registered name with a
// factory that adds a fresh one to an object. Content registers the game's types; the engine's
// own are registered by RegisterEngineComponentTypes.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace dabble {

class ComponentTypes {
 public:
  struct Entry {
    std::string name;
    std::type_index type;
    Component& (*add)(SceneObject& object);
    std::unique_ptr<Component> (*make)();  // a fresh one, attached to nothing
  };

  // Registers T under `name`; false (and nothing changes) when the name or type is taken.
  template <class T>
  bool Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "a component type derives from Component");
    static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                  "a registered component type is concrete and default-constructible: register "
                  "the types derived from a base, not the base");
    return Add(Entry{std::move(name), typeid(T),
                     [](SceneObject& o) -> Component& { return o.AddComponent<T>(); },
                     []() -> std::unique_ptr<Component> { return std::make_unique<T>(); }});
  }

  const Entry* Find(std::string_view name) const;
  const Entry* Find(std::type_index type) const;
  const std::deque<Entry>& All() const { return entries_; }

 private:
  bool Add(Entry entry);

  std::deque<Entry> entries_;  // stable addresses: the name map holds views of the names
  std::unordered_map<std::string_view, size_t> byName_;
  std::unordered_map<std::type_index, size_t> byType_;
};

}  // namespace dabble
