#pragma once
// AssetRegistry: the named assets of loaded content. Each asset is made once, from its
// definition, and shared by every field that names it. Names are global to a content folder.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/asset_handle.h"
#include "engine/scene/json_value.h"

namespace dabble {

class AssetRegistry {
 public:
  struct Entry {
    std::string name;
    AssetHandle handle;
    JsonValue definition;  // as written; what a saved scene writes back
    std::string file;      // the file that defined it
  };

  // False (and nothing changes) when the name is taken.
  bool Add(std::string name, AssetHandle handle, JsonValue definition = {}, std::string file = {});
  template <class T, class... Bases>
  bool Add(std::string name, std::shared_ptr<T> asset) {
    return Add(std::move(name), AssetHandle::Of<T, Bases...>(std::move(asset)));
  }

  const Entry* Find(std::string_view name) const;
  // The asset named `name` as T, or nullptr.
  template <class T>
  std::shared_ptr<T> Get(std::string_view name) const {
    const Entry* e = Find(name);
    return e ? std::static_pointer_cast<T>(e->handle.As(AssetTypeKey<T>())) : nullptr;
  }
  // The entry holding this asset (through any of its types), or nullptr.
  const Entry* EntryOf(const void* asset) const;
  const std::deque<Entry>& All() const { return entries_; }

 private:
  std::deque<Entry> entries_;  // stable addresses: the maps hold views and pointers
  std::unordered_map<std::string_view, const Entry*> byName_;
  std::unordered_map<const void*, const Entry*> byPointer_;
};

}  // namespace dabble
