/*
 * Takes an exclusive flock without blocking and reports the outcome as a Result. Both openers wrap
 * their descriptor in a FileLock before passing it to Take, so the descriptor has one owner from
 * then on and is closed on every path that fails to lock.
 */
#include "engine/store/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace dabble {

FileLock::Result FileLock::Acquire(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    Result result;
    result.error = "cannot open lock file " + path.string() + ": " + std::strerror(errno);
    return result;
  }
  return Take(FileLock(fd), path);
}

FileLock::Result FileLock::AcquireExisting(const std::filesystem::path& path) {
  // With O_NOFOLLOW, a path whose last part is a symbolic link fails to open instead of locking
  // the link's target.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    Result result;
    result.error = "cannot open " + path.string() + " to lock it: " + std::strerror(errno);
    return result;
  }
  return Take(FileLock(fd), path);
}

FileLock::Result FileLock::Take(FileLock lock, const std::filesystem::path& path) {
  Result result;
  const int fd = lock.fd_;
  int rc;
  do {
    // EINTR only means a signal arrived, so the call is repeated.
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    if (errno == EWOULDBLOCK) {
      result.status = Result::Status::heldElsewhere;
      result.error = path.string() + " is locked by another process";
    } else {
      result.error = "cannot lock " + path.string() + ": " + std::strerror(errno);
    }
    return result;
  }
  result.status = Result::Status::locked;
  result.lock = std::move(lock);
  return result;
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  // A self-move would otherwise close the descriptor and keep its stale number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace dabble
