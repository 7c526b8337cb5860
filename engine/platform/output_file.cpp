/*
 * Writes an output either beside its target and then renamed over it, or straight into an existing
 * FIFO or character device. Open decides which from what the path names and leaves the target's
 * contents alone; an empty temporary path in the object marks the direct case. Commit writes the
 * bytes, and for a regular target syncs them and does the rename; an object destroyed without a
 * successful Commit takes its temporary with it. Names of live temporaries also sit in a fixed
 * table of atomic pointers, so that RemoveTemporariesNow can unlink them without reaching the
 * objects.
 */
#include "engine/platform/output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace dabble {

namespace {

// The temporaries not yet committed, for RemoveTemporariesNow; a handler only reads them.
constexpr int kSlots = 64;
std::atomic<char*> temporaries[kSlots];
std::atomic<unsigned> nextTemporary{0};

// Returns the slot taken, or -1 when the copy fails or the table is full. The slot holds a plain C
// string of its own, so reading it needs no path object.
int ListTemporary(const std::filesystem::path& temp) {
  char* copy = ::strdup(temp.c_str());
  if (!copy) return -1;
  for (int i = 0; i < kSlots; ++i) {
    // Reset on each pass, because a failed exchange stores the slot's current pointer here and the
    // next one would then compare against that.
    char* expected = nullptr;
    if (temporaries[i].compare_exchange_strong(expected, copy)) return i;
  }
  std::free(copy);  // more outputs at once than slots: this one is only removed by its owner
  return -1;
}

void UnlistTemporary(int slot) {
  if (slot >= 0) std::free(temporaries[slot].exchange(nullptr));
}

std::string Why(const std::filesystem::path& path, std::string_view reason) {
  return "cannot write " + path.string() + ": " + std::string(reason);
}

const char* Kind(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a FIFO";
  if (S_ISCHR(mode)) return "it is a character device";
  if (S_ISBLK(mode)) return "it is a block device";
  if (S_ISSOCK(mode)) return "it is a socket";
  return "it is not a regular file";
}

// On failure errno is still that of the write, which Commit reports.
bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write may take only part: of 10 bytes with 4 accepted, the next pass offers the remaining
    // 6.
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Open(const std::filesystem::path& path, std::string& error,
                                             Rules rules) {
  if (path.empty()) {
    error = "cannot write an output with an empty path";
    return nullptr;
  }
  std::filesystem::path target = path;
  struct stat st {};
  // lstat looks at the link itself, so a link to nothing lands in the else branch and is refused
  // there instead of being taken for a new file.
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      error = Why(path, std::strerror(errno));
      return nullptr;
    }
    if (path.has_parent_path()) {
      std::error_code ec;
      std::filesystem::create_directories(path.parent_path(), ec);
      if (ec) {
        error = "cannot create the folder of " + path.string() + ": " + ec.message();
        return nullptr;
      }
    }
  } else {
    if (S_ISLNK(st.st_mode) && !rules.links) {
      error = Why(path, "it is a link");
      return nullptr;
    }
    // From here on st describes what the link leads to, and the checks below judge that.
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) {
      error = Why(path, errno == ENOENT ? std::string("it is a link to nothing")
                                        : std::string(std::strerror(errno)));
      return nullptr;
    }
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
      if (!rules.streams) {
        error = Why(path, std::string(Kind(st.st_mode)) + ", and this output needs a regular file");
        return nullptr;
      }
      // A FIFO waits here for its reader; the shell's stop signals end that wait.
      int fd;
      do {  // through the link as given: /dev/stdout names a pipe no path reaches
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      } while (fd < 0 && errno == EINTR);
      if (fd < 0) {
        error = Why(path, std::strerror(errno));
        return nullptr;
      }
      struct stat opened {};
      // The path may name something else by the time it is opened, so the type is checked again on
      // the descriptor itself.
      if (::fstat(fd, &opened) != 0 || !(S_ISFIFO(opened.st_mode) || S_ISCHR(opened.st_mode))) {
        ::close(fd);
        error = Why(path, "it changed while it was opened");
        return nullptr;
      }
      return std::make_unique<OutputFile>(Token{}, path, std::move(target), std::filesystem::path(),
                                          fd);
    }
    if (!S_ISREG(st.st_mode)) {
      error = Why(path, Kind(st.st_mode));
      return nullptr;
    }
    // Through a link, the file it names is replaced, and the link stays.
    std::error_code ec;
    // The resolved path also puts the temporary in the real file's folder; rename cannot cross
    // file systems.
    target = std::filesystem::canonical(path, ec);
    if (ec) {
      error = Why(path, ec.message());
      return nullptr;
    }
  }

  // A fresh name each time; one that is taken (left by another run, or planted) is skipped.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path temp = target;
    // For target run.json in process 4242 with the counter at 0 this gives run.json.tmp-4242-0.
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(nextTemporary++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      return std::make_unique<OutputFile>(Token{}, path, std::move(target), std::move(temp), fd);
    }
    // Only a taken name is worth another try; other errors, such as a missing permission, end the
    // search.
    if (errno != EEXIST) {
      error = Why(path, std::strerror(errno));
      return nullptr;
    }
  }
  error = Why(path, "no free name for a temporary file beside it");
  return nullptr;
}

OutputFile::OutputFile(Token, std::filesystem::path path, std::filesystem::path target,
                       std::filesystem::path temp, int fd)
    : path_(std::move(path)), target_(std::move(target)), temp_(std::move(temp)), fd_(fd) {
  if (!temp_.empty()) slot_ = ListTemporary(temp_);
}

// Dropping an uncommitted object leaves the target untouched, which lets the shell open a frame
// file just to test the folder. The name is unlisted after the unlink, so it stays in the table
// while the file exists.
OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
  UnlistTemporary(slot_);
}

// Works once, since the descriptor is closed afterwards. Empty bytes are valid: the sound capture
// is written through the descriptor beforehand, and Commit then only syncs and renames it.
bool OutputFile::Commit(std::string_view bytes, std::string& error) {
  if (fd_ < 0) {
    error = Why(path_, "it is already closed");
    return false;
  }
  const bool written = WriteAll(fd_, bytes);
  // Saved at once, as the close below may change errno.
  const int writeErrno = errno;
  if (temp_.empty()) {  // in place: a pipe or device has nothing to sync or rename
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    committed_ = written && closed;
    if (!committed_) error = Why(path_, std::strerror(written ? errno : writeErrno));
    return committed_;
  }
  // The data is synced before the rename, so that after a crash the target's name does not stand
  // for contents that never reached the disk.
  if (!written || ::fsync(fd_) != 0 || ::close(fd_) != 0) {
    const int why = written ? errno : writeErrno;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    error = Why(path_, std::strerror(why));
    return false;
  }
  fd_ = -1;
  // Something put at the target during the run that is not a file is left alone as well.
  struct stat st {};
  if (::lstat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = Why(path_, std::string(Kind(st.st_mode)) + " now; it was left as it is");
    return false;
  }
  // The rename replaces the target in one step: a reader sees the old file or the whole new one.
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    error = Why(path_, std::strerror(errno));
    return false;
  }
  committed_ = true;
  return true;
}

// Slots are neither cleared nor freed here; that stays with the owning objects. A committed output
// may still be listed, but its temporary name is gone after the rename, so the unlink finds
// nothing.
void OutputFile::RemoveTemporariesNow() {
  for (auto& slot : temporaries) {
    if (const char* temp = slot.load()) ::unlink(temp);
  }
}

}  // namespace dabble
