#pragma once

#include <functional>
#include <map>

#include "engine/store/store.h"

namespace dabble {

// Store held in memory only, for tests and runs that must leave nothing behind. Same rules as
// every Store; its writes always succeed.
class MemoryStore final : public Store {
 public:
  int64_t GetInt(std::string_view key, int64_t defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool SetInt(std::string_view key, int64_t value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool Has(std::string_view key) const override;
  bool Delete(std::string_view key) override;
  bool DeleteAll() override;
  std::vector<StoreEntry> Entries() const override;

 private:
  std::map<std::string, std::variant<int64_t, std::string>, std::less<>> entries_;
};

}  // namespace dabble
