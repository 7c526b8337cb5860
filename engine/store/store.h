#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/scene.h"

namespace dabble {

// One stored entry: a key and either an integer or a string value.
struct StoreEntry {
  std::string key;
  std::variant<int64_t, std::string> value;

  bool operator==(const StoreEntry&) const = default;
};

// Persistent key-value store of 64-bit integers and strings.
//
// Keys and string values are byte strings: quotes, NULs and bytes that are not UTF-8 are kept
// exactly as given; the empty key is an ordinary key.
//
// Each key holds one value of one type. Setting a key replaces its value and its type, so
// SetString after SetInt leaves a string. Reading a key with the other type's getter returns the
// default (GetInt of a string key does not parse it, GetString of an integer key does not format
// it); Has is true for either type.
//
// Writes report whether they were committed; a write that returned true survives the process
// being killed right after it. A failed write leaves the previous value stored (SqliteStore keeps
// the new one for this process's reads and tries it again, see there). A read that
// fails returns the default. Not thread-safe: one owner calls it from one thread.
// The scene's store is a scene service: scene.Service<Store>() is an in-memory store unless the
// platform installed the SQLite one with scene.SetService<Store>(...).
class Store : public SceneService {
 public:
  static std::unique_ptr<Store> MakeDefault(Scene& scene);

  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  virtual ~Store() = default;

  // The integer under key, or defaultValue when the key is absent or holds a string.
  virtual int64_t GetInt(std::string_view key, int64_t defaultValue) const = 0;
  // The string under key, or defaultValue when the key is absent or holds an integer.
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual bool SetInt(std::string_view key, int64_t value) = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  // True when the key holds a value of either type.
  virtual bool Has(std::string_view key) const = 0;
  // Removes the key if present; true when committed (also when there was nothing to remove).
  virtual bool Delete(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;
  // Every entry, ordered by key bytes (unsigned, shorter prefix first).
  virtual std::vector<StoreEntry> Entries() const = 0;

  // Sets each entry (as SetInt or SetString); true when every write was committed.
  bool SetEntries(const std::vector<StoreEntry>& entries);

  // The folder the store's file lives in, for files kept beside it; empty for a store with no
  // file (in memory) unless one is given.
  const std::filesystem::path& Folder() const { return folder_; }
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

 private:
  std::filesystem::path folder_;
};

}  // namespace dabble
