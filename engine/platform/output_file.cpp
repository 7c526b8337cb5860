/*
 * Writes a whole file through a temporary that Open creates beside the target and Commit renames
 * over it. The object owns the descriptor and the temporary's name between the two calls, and its
 * destructor cleans up what Commit did not finish. Commit closes the descriptor, so an object
 * serves one successful Commit.
 */
#include "engine/platform/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dabble {

std::unique_ptr<OutputFile> OutputFile::Open(const std::filesystem::path& path,
                                             std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "cannot write " + path.string() + ": it is a folder";
    return nullptr;
  }
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      error = "cannot create the folder of " + path.string() + ": " + ec.message();
      return nullptr;
    }
  }
  std::filesystem::path temp = path;
  // The process id keeps two running processes from sharing a temporary, and staying in the
  // target's folder keeps the later rename within one directory.
  temp += ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<OutputFile>(Token{}, path, std::move(temp), fd);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) {
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
  }
}

bool OutputFile::Commit(std::string_view bytes, std::string& error) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, data, left);
    // A signal that interrupts the call before any byte is written is no failure, so the same
    // bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot write " + path_.string() + ": " + std::strerror(errno);
      return false;
    }
    // A write may take only part of the data: if 60 of 100 bytes go out, the next round sends the
    // remaining 40.
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
    fd_ = -1;
    error = "cannot write " + path_.string() + ": " + std::strerror(errno);
    return false;
  }
  fd_ = -1;
  std::error_code ec;
  std::filesystem::rename(temp_, path_, ec);
  if (ec) {
    error = "cannot write " + path_.string() + ": " + ec.message();
    return false;
  }
  committed_ = true;
  return true;
}

}  // namespace dabble
