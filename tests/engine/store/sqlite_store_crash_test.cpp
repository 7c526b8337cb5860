// A writer process killed at random moments never loses an acknowledged write nor damages the file.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "engine/store/sqlite_store.h"
#include "tests/engine/store/temp_dir.h"

namespace dabble {
namespace {

namespace fs = std::filesystem;
constexpr const char* kCounter = "Counter";

// The child: continues the stored counter, reporting each value once SetInt has returned true.
[[noreturn]] void RunWriter(const fs::path& path, int ackFd) {
  auto opened = SqliteStore::Open(path, nullptr);
  if (!opened.store) _exit(10);
  for (int64_t value = opened.store->GetInt(kCounter, 0) + 1;; ++value) {
    if (!opened.store->SetInt(kCounter, value)) _exit(11);
    if (write(ackFd, &value, sizeof value) != sizeof value) _exit(12);
  }
}

// Reaps the child on every path out of a round, killing it first if it still runs.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) Kill();
  }
  // Kills with SIGKILL and returns the wait status.
  int Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

// Collects acknowledged values from the pipe; values arrive as whole 8-byte records.
class Acks {
 public:
  explicit Acks(int fd) : fd_(fd) {}
  ~Acks() { close(fd_); }
  int64_t Count() const { return count_; }
  bool Any() const { return count_ > 0; }
  int64_t Last() const { return last_; }

  // Reads until count acknowledgements have come or the child closes the pipe; false on timeout.
  bool WaitFor(int64_t count) {
    while (count_ < count) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) return false;
      if (!ReadSome()) return true;
    }
    return true;
  }
  // Reads everything left; the write end closes when the child dies.
  void Drain() {
    while (ReadSome()) {}
  }

 private:
  bool ReadSome() {
    char buffer[4096];
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<size_t>(n));
    size_t whole = pending_.size() / sizeof(int64_t) * sizeof(int64_t);
    for (size_t at = 0; at < whole; at += sizeof(int64_t)) {
      std::memcpy(&last_, pending_.data() + at, sizeof last_);
      ++count_;
    }
    pending_.erase(0, whole);
    return true;
  }

  int fd_;
  int64_t count_ = 0;
  int64_t last_ = 0;
  std::string pending_;
};

TEST(SqliteStoreCrashTest, KilledWriterLosesAtMostTheWriteInFlight) {
  TempDir dir;
  const fs::path path = dir.Path() / "store.db";
  const unsigned seed = 20240917;
  std::mt19937 random(seed);
  int64_t stored = 0;
  int64_t ackWaitRounds = 0;

  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunWriter(path, fds[1]);
    }
    close(fds[1]);
    Child child(pid);
    Acks acks(fds[0]);

    // Even rounds kill at any moment from the start, opening included; odd rounds let a few
    // writes through first, so the kill lands in the middle of steady writing.
    if (round % 2 == 0) {
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
    } else {
      ++ackWaitRounds;
      ASSERT_TRUE(acks.WaitFor(std::uniform_int_distribution<int>(1, 30)(random)))
          << "the writer acknowledged nothing for 5 s";
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    }
    int status = child.Kill();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, exit code " << WEXITSTATUS(status);
    acks.Drain();
    int64_t acknowledged = acks.Any() ? acks.Last() : stored;

    std::vector<std::string> log;
    auto opened =
        SqliteStore::Open(path, [&log](std::string_view line) { log.emplace_back(line); });
    ASSERT_TRUE(opened.store) << opened.error;
    ASSERT_TRUE(log.empty()) << log[0];
    int64_t value = opened.store->GetInt(kCounter, 0);
    ASSERT_TRUE(value == acknowledged || value == acknowledged + 1)
        << "stored " << value << ", last acknowledged " << acknowledged;
    stored = value;
  }
  EXPECT_GE(stored, ackWaitRounds);
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
}

}  // namespace
}  // namespace dabble
