/*
 * Stores entries in a deque and indexes them by name and by the address of each view of the asset,
 * so both lookups return the same stored entry.
 */
#include "engine/scene/asset_registry.h"

namespace dabble {

bool AssetRegistry::Add(std::string name, AssetHandle handle, JsonValue definition,
                        std::string file) {
  if (Find(name)) return false;
  entries_.push_back({std::move(name), std::move(handle), std::move(definition), std::move(file)});
  const Entry& e = entries_.back();
  // The key views the stored string, since `name` has been moved from.
  byName_.emplace(e.name, &e);
  for (const auto& view : e.handle.views) byPointer_.emplace(view.second.get(), &e);
  return true;
}

const AssetRegistry::Entry* AssetRegistry::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const AssetRegistry::Entry* AssetRegistry::EntryOf(const void* asset) const {
  const auto it = byPointer_.find(asset);
  return it == byPointer_.end() ? nullptr : it->second;
}

}  // namespace dabble
