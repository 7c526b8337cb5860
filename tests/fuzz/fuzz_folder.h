#pragma once
// A scratch folder for the whole run of a fuzz target: made at first use under the system's
// temporary folder, emptied before each input, and removed when the process ends normally (the
// replay test, a -runs= run).
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/fuzz/fuzz_check.h"

namespace dabble::fuzz {

class FuzzFolder {
 public:
  // `name` starts the folder's name; a unique ending follows it.
  explicit FuzzFolder(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    DABBLE_FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    path_ = pattern;
  }
  ~FuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Removes whatever the last input left.
  void Empty() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
      std::filesystem::remove_all(entry.path(), ec);
    }
  }

 private:
  std::filesystem::path path_;
};

}  // namespace dabble::fuzz
