/*
 * Keeps entries in an ordered map whose values are either an integer or a string, and defines two
 * members of the Store base: the default factory and the bulk write. Reads don't convert, so a key
 * holding the other type gives the caller's default although Has reports it.
 */
#include "engine/store/memory_store.h"

namespace dabble {

int64_t MemoryStore::GetInt(std::string_view key, int64_t defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const int64_t* value = std::get_if<int64_t>(&it->second);
  return value ? *value : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

bool MemoryStore::SetInt(std::string_view key, int64_t value) {
  // Replaces the old value's type too: after SetString("a", "x") and SetInt("a", 5),
  // GetString("a", "d") returns "d".
  entries_.insert_or_assign(std::string(key), value);
  return true;
}

bool MemoryStore::SetString(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string(key), std::string(value));
  return true;
}

bool MemoryStore::Has(std::string_view key) const { return entries_.find(key) != entries_.end(); }

bool MemoryStore::Delete(std::string_view key) {
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
  return true;
}

bool MemoryStore::DeleteAll() {
  entries_.clear();
  return true;
}

std::vector<StoreEntry> MemoryStore::Entries() const {
  std::vector<StoreEntry> result;
  result.reserve(entries_.size());
  // Map order makes the keys come out in ascending byte order.
  for (const auto& [key, value] : entries_) result.push_back({key, value});
  return result;
}

std::unique_ptr<Store> Store::MakeDefault(Scene&) { return std::make_unique<MemoryStore>(); }

bool Store::SetEntries(const std::vector<StoreEntry>& entries) {
  bool committed = true;
  for (const StoreEntry& entry : entries) {
    const int64_t* number = std::get_if<int64_t>(&entry.value);
    // The &= still attempts later entries after a failure: true, false, true writes two and
    // returns false.
    committed &= number ? SetInt(entry.key, *number)
                        : SetString(entry.key, std::get<std::string>(entry.value));
  }
  return committed;
}

}  // namespace dabble
