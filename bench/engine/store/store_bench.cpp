// Store writes per second with every write committed and synced, against the cost of one synced
// write of the same size to a plain file (the floor any durable store pays) and the in-memory
// store. The files go to the system temp folder; run it where that folder is on the disk the game
// uses (on tmpfs every sync is free and the figures mean nothing).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"

namespace dabble {
namespace {

namespace fs = std::filesystem;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "dabble-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

void BM_SqliteSetInt(benchmark::State& state) {
  BenchDir dir;
  auto opened = SqliteStore::Open(dir.Path() / "store.db", nullptr);
  if (!opened.store) return state.SkipWithError(opened.error.c_str());
  int64_t value = 0;
  for (auto _ : state) {
    if (!opened.store->SetInt("CurrentLevelCount", ++value)) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetInt)->UseRealTime();

void BM_SqliteSetString(benchmark::State& state) {
  BenchDir dir;
  auto opened = SqliteStore::Open(dir.Path() / "store.db", nullptr);
  if (!opened.store) return state.SkipWithError(opened.error.c_str());
  uint64_t money = 1000;
  for (auto _ : state) {
    if (!opened.store->SetString("Money", std::to_string(++money)))
      state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetString)->UseRealTime();

void BM_SqliteGetInt(benchmark::State& state) {
  BenchDir dir;
  auto opened = SqliteStore::Open(dir.Path() / "store.db", nullptr);
  if (!opened.store) return state.SkipWithError(opened.error.c_str());
  opened.store->SetInt("CurrentLevelCount", 7);
  for (auto _ : state) benchmark::DoNotOptimize(opened.store->GetInt("CurrentLevelCount", 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteGetInt);

// Baseline: one 8-byte write and fdatasync to a plain file per iteration.
void BM_FileWriteAndSync(benchmark::State& state) {
  BenchDir dir;
  int fd = ::open((dir.Path() / "plain").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return state.SkipWithError("cannot create file");
  int64_t value = 0;
  for (auto _ : state) {
    ++value;
    if (pwrite(fd, &value, sizeof value, 0) != sizeof value || fdatasync(fd) != 0)
      state.SkipWithError("write failed");
  }
  close(fd);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FileWriteAndSync)->UseRealTime();

void BM_MemorySetInt(benchmark::State& state) {
  MemoryStore store;
  int64_t value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.SetInt("CurrentLevelCount", ++value));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemorySetInt);

}  // namespace
}  // namespace dabble
