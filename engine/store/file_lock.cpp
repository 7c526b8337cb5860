/*
 * Takes a non-blocking flock on a freshly opened descriptor and hands it out as a FileLock inside
 * the Result. Whichever FileLock holds the descriptor owns the lock, and closing the descriptor
 * releases it.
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
  Result result;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    result.error = "cannot open lock file " + path.string() + ": " + std::strerror(errno);
    return result;
  }
  // Owns fd from here on, so the failure return below closes it.
  FileLock lock(fd);
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    if (errno == EWOULDBLOCK) {
      result.status = Result::Status::heldElsewhere;
      result.error = "lock file " + path.string() + " is held by another process";
    } else {
      result.error = "cannot lock " + path.string() + ": " + std::strerror(errno);
    }
    return result;
  }
  result.status = Result::Status::locked;
  result.lock = std::move(lock);
  return result;
}

// The source keeps -1, which its destructor skips, so the descriptor is closed once.
FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    // Lets go of the lock held so far before taking over the other one.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace dabble
