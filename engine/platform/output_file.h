#pragma once
// OutputFile: a file the run writes (the report, a saved scene, a screenshot, the sound capture),
// checked before anything is written.
//
// Open looks at what the path names, following links as the write would:
//   - nothing: the folder is created, and the file is made at Commit;
//   - a regular file (or a link to one): the file the link names is the one replaced;
//   - a FIFO or a character device (a pipe, /dev/stdout, /dev/null), when the caller allows it:
//     opened now and written in place, never renamed over (opening a FIFO waits for a reader);
//   - anything else (a folder, a socket, a block device, a link to nothing, a link loop): refused.
// For a file, Open creates a temporary beside it right away, with O_CREAT|O_EXCL|O_NOFOLLOW under
// a name no other run uses, so a path that cannot be written fails at start-up with the reason
// and nothing planted beside the target is ever written through. Commit writes the bytes to the
// temporary, syncs them and renames it over the target, so the target holds either its old
// content or the whole new one. An uncommitted temporary is removed when the object goes away,
// and by RemoveTemporariesNow when the process is stopped by a signal.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace dabble {

class OutputFile {
 public:
  struct Rules {
    // A FIFO or character device may be written in place (a WAV file cannot: its header is
    // written last, at the start of the file).
    bool streams = true;
    // A link at the path is followed (else refused: a frame goes into a new file of its own).
    bool links = true;
  };

  // Empty, with `error` set to one line naming the path and the reason, when it cannot be made.
  static std::unique_ptr<OutputFile> Open(const std::filesystem::path& path, std::string& error,
                                          Rules rules);
  static std::unique_ptr<OutputFile> Open(const std::filesystem::path& path, std::string& error) {
    return Open(path, error, Rules{});
  }

  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Writes `bytes` after whatever was written through Fd(), then puts the file in place.
  bool Commit(std::string_view bytes, std::string& error);
  const std::filesystem::path& Path() const { return path_; }
  // The open file, for a writer that streams into it before Commit.
  int Fd() const { return fd_; }

  // Removes every temporary of this process that is not committed yet. Safe in a signal handler.
  static void RemoveTemporariesNow();

 private:
  // Only Open constructs one; the token keeps the constructor usable by make_unique.
  struct Token {
    explicit Token() = default;
  };

 public:
  OutputFile(Token, std::filesystem::path path, std::filesystem::path target,
             std::filesystem::path temp, int fd);

 private:
  std::filesystem::path path_;    // as given, for messages
  std::filesystem::path target_;  // the file the rename replaces (links followed)
  std::filesystem::path temp_;    // empty when written in place
  int fd_ = -1;
  int slot_ = -1;  // where the temporary is listed for RemoveTemporariesNow
  bool committed_ = false;
};

}  // namespace dabble
