/*
 * Collects the files a run must not overwrite and tests output paths against them. StoreFiles and
 * FilesUnder feed RunInputs, whose list the two lookup functions take; both compare resolved paths
 * and return the first clash as it was spelled in the list, or an empty path. Nothing here changes
 * the disk.
 */
#include "engine/platform/output_guard.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace dabble {

namespace {

// Symbolic links are followed in the part of the path that exists and the rest is only normalised,
// so an output that is yet to be created can be compared too. If that fails, the absolute path
// with its dots folded is used.
std::filesystem::path Resolved(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  return ec ? std::filesystem::absolute(path, ec).lexically_normal() : resolved;
}

// "frame_" then at least six digits then ".png": the names the shell gives its screenshots.
bool IsFrameName(std::string_view name) {
  constexpr std::string_view kPrefix = "frame_", kSuffix = ".png";
  // The length test also keeps the substr below in range. The shortest name is 6 + 6 + 4 = 16
  // characters, so "frame_000012.png" passes and "frame_12.png", with 12, does not.
  if (name.size() < kPrefix.size() + 6 + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix)) {
    return false;
  }
  const std::string_view digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  // The cast matters because isdigit is undefined for negative values, which a plain char may
  // hold.
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (Resolved(a) == Resolved(b)) return true;
  std::error_code ec;
  // Two hard links resolve to different paths, so identity is compared as well; that needs both
  // files to exist.
  return std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec) &&
         std::filesystem::equivalent(a, b, ec);
}

}  // namespace

std::vector<std::filesystem::path> StoreFiles(const std::filesystem::path& store) {
  std::vector<std::filesystem::path> files{store};
  for (const char* suffix : {"-wal", "-shm", "-journal", ".lock"}) {
    std::filesystem::path companion = store;
    // Appends to the file name itself without a separator, so "game.db" gives "game.db-wal".
    companion += suffix;
    files.push_back(companion);
  }
  return files;
}

std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (folder.empty()) return files;
  std::error_code ec;
  // A missing folder sets ec instead of throwing, and the loop then never starts.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  return files;
}

std::vector<std::filesystem::path> RunInputs(const std::filesystem::path& store,
                                             const std::filesystem::path& script,
                                             const std::filesystem::path& content) {
  std::vector<std::filesystem::path> files = StoreFiles(store);
  if (!script.empty()) files.push_back(script);
  for (auto& file : FilesUnder(content)) files.push_back(std::move(file));
  return files;
}

std::filesystem::path ProtectedFileAt(const std::filesystem::path& output,
                                      const std::vector<std::filesystem::path>& protectedFiles) {
  for (const auto& file : protectedFiles) {
    if (!file.empty() && SameFile(output, file)) return file;
  }
  return {};
}

std::filesystem::path ProtectedFileInFrames(
    const std::filesystem::path& folder, const std::vector<std::filesystem::path>& protectedFiles) {
  // The folder path may itself name a protected file, which is checked before looking at names
  // inside it.
  if (auto clash = ProtectedFileAt(folder, protectedFiles); !clash.empty()) return clash;
  const std::filesystem::path resolvedFolder = Resolved(folder);
  for (const auto& file : protectedFiles) {
    if (file.empty()) continue;
    const std::filesystem::path resolved = Resolved(file);
    // Only direct children of the folder count: with folder "shots", "shots/frame_000012.png"
    // clashes, while "shots/title.png" and "shots/old/frame_000012.png" do not.
    if (resolved.parent_path() == resolvedFolder && IsFrameName(resolved.filename().string())) {
      return file;
    }
  }
  return {};
}

}  // namespace dabble
