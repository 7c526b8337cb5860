/*
 * Decides whether a path about to be written would land on something the run reads or keeps.
 * RunInputs first builds the list: the store files, the script and a recursive walk of the
 * content, in which whatever cannot be examined is recorded as a folder. ProtectedFileAt and
 * ProtectedFileInFrames then test a path against that list and return the clashing entry, or an
 * empty path when there is none. FrameNamedNonFile needs no list and looks at the folder as it is
 * on disk.
 */
#include "engine/platform/output_guard.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <set>
#include <string_view>
#include <utility>

namespace dabble {

namespace {

// Deeper than any content folder; a walk that gets here is going round in circles.
constexpr int kMaxContentDepth = 64;

// weakly_canonical resolves links in the part of the path that exists and keeps the rest, so an
// output not yet created can be compared too. If resolving fails, the absolute path is only tidied
// as text.
std::filesystem::path Resolved(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  return ec ? std::filesystem::absolute(path, ec).lexically_normal() : resolved;
}

// "frame_" then at least six digits then ".png": the names the shell gives its screenshots.
bool IsFrameName(std::string_view name) {
  constexpr std::string_view kPrefix = "frame_", kSuffix = ".png";
  // The shortest match has 6 + 6 + 4 = 16 characters, such as frame_000123.png; the length test
  // also keeps the subtraction below from wrapping around.
  if (name.size() < kPrefix.size() + 6 + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix)) {
    return false;
  }
  const std::string_view digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  // Equal resolved paths match even when neither file exists yet; the identity test below needs
  // both to exist and catches hard links, whose paths differ.
  if (Resolved(a) == Resolved(b)) return true;
  std::error_code ec;
  return std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec) &&
         std::filesystem::equivalent(a, b, ec);
}

// Lists the files below `folder` as the loader opens them: links followed, each folder once.
// What cannot be looked at is kept as a folder whose content is unknown.
void ListContent(const std::filesystem::path& folder, int depth,
                 std::set<std::pair<dev_t, ino_t>>& seen, ProtectedFiles& out) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec || depth > kMaxContentDepth) {
    out.folders.push_back(folder);
    return;
  }
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::filesystem::path entry = it->path();
    struct stat st {};
    if (::stat(entry.c_str(), &st) != 0) {
      // Saved at once, because the lstat below may overwrite errno.
      const int why = errno;
      struct stat link {};
      // A link to nothing holds nothing; anything else that cannot be looked at may.
      if (::lstat(entry.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || why != ENOENT) {
        out.folders.push_back(entry);
      }
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      // Device and inode identify the folder whatever path led here, so a link back to a folder
      // already walked ends the recursion.
      if (seen.insert({st.st_dev, st.st_ino}).second) ListContent(entry, depth + 1, seen, out);
    } else {
      out.files.push_back(entry);
    }
  }
  if (ec) out.folders.push_back(folder);  // the listing broke off: the rest is unknown
}

}  // namespace

std::vector<std::filesystem::path> StoreFiles(const std::filesystem::path& store) {
  std::vector<std::filesystem::path> files{store};
  for (const char* suffix : {"-wal", "-shm", "-journal", ".lock"}) {
    // Appending with += adds the suffix to the file name itself, so a.db gives a.db-wal and not a
    // file inside a.db.
    std::filesystem::path companion = store;
    companion += suffix;
    files.push_back(companion);
  }
  return files;
}

ProtectedFiles RunInputs(const std::filesystem::path& store, const std::filesystem::path& script,
                         const std::filesystem::path& content) {
  ProtectedFiles inputs;
  inputs.files = StoreFiles(store);
  if (!script.empty()) inputs.files.push_back(script);
  if (!content.empty()) {
    inputs.content = content;
    std::set<std::pair<dev_t, ino_t>> seen;
    struct stat st {};
    // The walk marks only the folders it descends into, so the root is marked here; otherwise a
    // link back to it would list everything twice.
    if (::stat(content.c_str(), &st) == 0) seen.insert({st.st_dev, st.st_ino});
    ListContent(content, 0, seen, inputs);
  }
  return inputs;
}

std::filesystem::path FrameNamedNonFile(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (!IsFrameName(it->path().filename().string())) continue;
    struct stat st {};
    // lstat does not follow links, so a link counts as a non-file even when it points to a regular
    // file.
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return it->path();
  }
  return {};
}

bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
  // From /a, the path /a/b gives b and /a itself gives a dot, both inside; /ab gives ../ab, which
  // is outside. An empty result means that no relative path exists.
  const std::filesystem::path relative = Resolved(path).lexically_relative(Resolved(folder));
  return !relative.empty() && *relative.begin() != "..";
}

std::filesystem::path ProtectedFileAt(const std::filesystem::path& output,
                                      const ProtectedFiles& protectedFiles) {
  for (const auto& file : protectedFiles.files) {
    if (!file.empty() && SameFile(output, file)) return file;
  }
  for (const auto& folder : protectedFiles.folders) {
    if (IsInsideFolder(output, folder)) return folder;
  }
  return {};
}

std::filesystem::path ProtectedFileInFrames(const std::filesystem::path& folder,
                                            const ProtectedFiles& protectedFiles) {
  if (auto clash = ProtectedFileAt(folder, protectedFiles); !clash.empty()) return clash;
  if (!protectedFiles.content.empty() && IsInsideFolder(folder, protectedFiles.content)) {
    return protectedFiles.content;
  }
  // Both sides are resolved, so a frame-named file counts by the folder it really lies in.
  const std::filesystem::path resolvedFolder = Resolved(folder);
  for (const auto& file : protectedFiles.files) {
    if (file.empty()) continue;
    const std::filesystem::path resolved = Resolved(file);
    if (resolved.parent_path() == resolvedFolder && IsFrameName(resolved.filename().string())) {
      return file;
    }
  }
  return {};
}

}  // namespace dabble
