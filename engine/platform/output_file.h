#pragma once
// OutputFile: a file the run writes at its end (the report), checked before the first frame.
//
// Open creates the file's folder and a temporary file beside it right away, so a path that
// cannot be written fails at start-up with the reason instead of after the whole run. Commit
// writes the bytes to the temporary, syncs them and renames it over the target, so the target
// holds either its old content or the whole new one, never a torn write. An uncommitted
// temporary is removed when the object goes away.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace dabble {

class OutputFile {
 public:
  // Empty, with `error` set to one line naming the path and the reason, when it cannot be made.
  static std::unique_ptr<OutputFile> Open(const std::filesystem::path& path, std::string& error);

  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  bool Commit(std::string_view bytes, std::string& error);
  const std::filesystem::path& Path() const { return path_; }

 private:
  // Only Open constructs one; the token keeps the constructor usable by make_unique.
  struct Token {
    explicit Token() = default;
  };

 public:
  OutputFile(Token, std::filesystem::path path, std::filesystem::path temp, int fd)
      : path_(std::move(path)), temp_(std::move(temp)), fd_(fd) {}

 private:
  std::filesystem::path path_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace dabble
