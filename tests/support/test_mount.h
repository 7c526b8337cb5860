#pragma once
// A mount made for a test and undone with it, for the faults a disk can have: a small tmpfs that
// fills up, a read-only bind mount over a file or folder. Mounting needs root; Error() says why a
// mount could not be made, so the test can skip.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace dabble {

class TestMount {
 public:
  TestMount(const char* source, const std::filesystem::path& target, const char* type,
            unsigned long flags, const char* data)
      : target_(target) {
    if (::mount(source, target.c_str(), type, flags, data) == 0) {
      mounted_ = true;
    } else {
      error_ = std::strerror(errno);
    }
  }
  TestMount(const TestMount&) = delete;
  TestMount& operator=(const TestMount&) = delete;
  ~TestMount() { Unmount(); }
  void Unmount() {
    if (mounted_) ::umount2(target_.c_str(), MNT_DETACH);
    mounted_ = false;
  }
  bool Mounted() const { return mounted_; }
  const std::string& Error() const { return error_; }

 private:
  std::filesystem::path target_;
  bool mounted_ = false;
  std::string error_;
};

// `path` (a file or a folder) made read-only for as long as this lives, root included: a bind
// mount of it over itself, remounted read-only.
class ReadOnlyMount {
 public:
  explicit ReadOnlyMount(const std::filesystem::path& path)
      : bind_(path.c_str(), path, nullptr, MS_BIND, nullptr),
        readOnly_(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) {}
  bool Mounted() const { return bind_.Mounted() && readOnly_.Mounted(); }
  const std::string& Error() const { return bind_.Mounted() ? readOnly_.Error() : bind_.Error(); }
  void Unmount() {
    readOnly_.Unmount();
    bind_.Unmount();
  }

 private:
  TestMount bind_;
  TestMount readOnly_;
};

}  // namespace dabble
