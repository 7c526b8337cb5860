#pragma once
// DataHolder: base of the game's data assets (tuning data, sound packs). Assets are shared
// resources held through std::shared_ptr; Init registers the asset as its type's Default.
#include <memory>

namespace dabble {

class DataHolder : public std::enable_shared_from_this<DataHolder> {
 public:
  virtual ~DataHolder() = default;
  virtual void Init() = 0;

 protected:
  DataHolder() = default;
  DataHolder(const DataHolder&) = default;
  DataHolder& operator=(const DataHolder&) = default;
};

}  // namespace dabble
