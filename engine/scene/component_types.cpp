/*
 * Registers component types in a deque and finds them by name or C++ type through maps that store
 * indices.
 */
#include "engine/scene/component_types.h"

namespace dabble {

bool ComponentTypes::Add(Entry entry) {
  // Both checks come before anything is stored, so a refusal leaves all three containers in step.
  if (Find(entry.name) || Find(entry.type)) return false;
  entries_.push_back(std::move(entry));
  byName_.emplace(entries_.back().name, entries_.size() - 1);
  byType_.emplace(entries_.back().type, entries_.size() - 1);
  return true;
}

const ComponentTypes::Entry* ComponentTypes::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &entries_[it->second];
}

const ComponentTypes::Entry* ComponentTypes::Find(std::type_index type) const {
  const auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : &entries_[it->second];
}

}  // namespace dabble
