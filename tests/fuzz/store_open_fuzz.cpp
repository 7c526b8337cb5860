// Fuzz target: SqliteStore::Open on a store file holding arbitrary bytes, at the game's own place
// (a file that is not a usable store is set aside). Whatever the bytes, the store opens; a value
// written then is read back after closing and opening again, and every other entry the file held
// survives both.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store/sqlite_store.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dabble;
  static const fuzz::FuzzFolder scratch("dabble-store-fuzz");
  scratch.Empty();
  const std::filesystem::path& folder = scratch.Path();
  const std::filesystem::path file = folder / "store.db";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    DABBLE_FUZZ_CHECK(out.good());
  }

  const std::string key = "CurrentLevelCount";
  std::vector<StoreEntry> kept;
  {
    SqliteStore::OpenResult opened = SqliteStore::Open(file, [](std::string_view line) {
      if (std::getenv("DABBLE_FUZZ_VERBOSE")) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
      }
    });
    if (!opened.store) std::fprintf(stderr, "%s\n", opened.error.c_str());
    DABBLE_FUZZ_CHECK(opened.store != nullptr);
    for (StoreEntry& entry : opened.store->Entries()) {
      if (entry.key != key) kept.push_back(std::move(entry));
    }
    DABBLE_FUZZ_CHECK(opened.store->SetInt(key, 42));
    DABBLE_FUZZ_CHECK(opened.store->GetInt(key, 0) == 42);
  }

  SqliteStore::OpenResult reopened = SqliteStore::Open(file, [](std::string_view line) {
    std::fprintf(stderr, "unexpected store log at reopening: %.*s\n", static_cast<int>(line.size()),
                 line.data());
    std::abort();
  });
  if (!reopened.store) std::fprintf(stderr, "%s\n", reopened.error.c_str());
  DABBLE_FUZZ_CHECK(reopened.store != nullptr);
  DABBLE_FUZZ_CHECK(reopened.store->GetInt(key, 0) == 42);
  std::vector<StoreEntry> after;
  for (StoreEntry& entry : reopened.store->Entries()) {
    if (entry.key != key) after.push_back(std::move(entry));
  }
  DABBLE_FUZZ_CHECK(after == kept);
  return 0;
}
