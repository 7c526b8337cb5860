#pragma once

#include <filesystem>
#include <string>

namespace dabble {

// Exclusive advisory lock (flock) on a file, held for the lifetime of this object. The kernel
// drops it when the process ends in any way, killed included, so a crash never leaves it stale.
// The lock file itself is left in place: deleting it on release would let two processes lock
// two different files of the same name.
class FileLock {
 public:
  struct Result;

  // Creates the file if needed and takes the lock without waiting.
  static Result Acquire(const std::filesystem::path& path);
  // Takes the lock on an existing file itself, read-only and without waiting: every name of the
  // file (a hard link included) meets the same lock.
  static Result AcquireExisting(const std::filesystem::path& path);

  FileLock() = default;  // holds nothing

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  static Result Take(FileLock lock, const std::filesystem::path& path);
  int fd_ = -1;
};

struct FileLock::Result {
  enum class Status { locked, heldElsewhere, failed };
  Status status = Status::failed;
  FileLock lock;
  std::string error;  // why, when not locked
};

}  // namespace dabble
