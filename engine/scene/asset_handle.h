#pragma once
// AssetHandle: one loaded asset and each type a field may hold it as (its own type and the
// bases it was registered with, e.g. GameData as DataHolder).
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/field_codec.h"

namespace dabble {

struct AssetHandle {
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> views;

  template <class T, class... Bases>
  static AssetHandle Of(std::shared_ptr<T> asset) {
    AssetHandle h;
    if (!asset) return h;
    h.views.emplace_back(AssetTypeKey<T>(), asset);
    (h.views.emplace_back(AssetTypeKey<Bases>(), std::static_pointer_cast<Bases>(asset)), ...);
    return h;
  }
  bool Empty() const { return views.empty(); }
  std::type_index Type() const { return views.front().first; }
  // The asset as `type`, or empty when it cannot be held as one.
  std::shared_ptr<void> As(std::type_index type) const {
    for (const auto& [t, p] : views) {
      if (t == type) return p;
    }
    return {};
  }
};

}  // namespace dabble
