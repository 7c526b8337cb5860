#pragma once
// A content folder as one byte string, the input of the scene fuzz target: each file is a line
// "@@ <path>" followed by its bytes, up to the next line that starts "@@ " (or the end). Input
// that does not start with "@@ " is a folder of one file, scene.json. Paths are relative, of at
// most four levels of letters, digits, '_', '-' and '.', never "..": anything else is left out,
// so an input can name no file outside its folder.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace dabble::fuzz {

inline constexpr size_t kMaxArchiveFiles = 256;

inline bool ArchivePathAllowed(std::string_view path) {
  if (path.empty() || path.size() > 120 || path.front() == '/' || path.back() == '/') return false;
  int levels = 1;
  std::string_view segment;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') {
      const char c = path[i];
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-' || c == '.';
      if (!ok) return false;
      continue;
    }
    segment = path.substr(start, i - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (i < path.size() && ++levels > 4) return false;
    start = i + 1;
  }
  return true;
}

// The files of an input, in order (a later file of the same path replaces the earlier).
inline std::vector<std::pair<std::string, std::string_view>> UnpackContent(std::string_view data) {
  std::vector<std::pair<std::string, std::string_view>> files;
  if (!data.starts_with("@@ ")) {
    files.emplace_back("scene.json", data);
    return files;
  }
  size_t at = 0;
  while (at < data.size() && files.size() < kMaxArchiveFiles) {
    const size_t nameEnd = data.find('\n', at);
    if (nameEnd == std::string_view::npos) break;
    const std::string name(data.substr(at + 3, nameEnd - at - 3));
    const size_t next = data.find("\n@@ ", nameEnd);
    const size_t end = next == std::string_view::npos ? data.size() : next;
    const std::string_view bytes = data.substr(nameEnd + 1, end - nameEnd - 1);
    if (ArchivePathAllowed(name)) {
      std::erase_if(files, [&](const auto& f) { return f.first == name; });
      files.emplace_back(name, bytes);
    }
    at = next == std::string_view::npos ? data.size() : next + 1;
  }
  return files;
}

// Every JSON, PNG and glb file under `folder`, packed as an input (the shipped content as seeds).
inline std::string PackContent(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> paths;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const auto extension = it->path().extension();
    if (it->is_regular_file(ec) &&
        (extension == ".json" || extension == ".png" || extension == ".glb")) {
      paths.push_back(it->path());
    }
  }
  std::sort(paths.begin(), paths.end());
  std::string out;
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    out += "@@ " + path.lexically_relative(folder).generic_string() + "\n";
    out.append(std::istreambuf_iterator<char>(in), {});
    if (!out.ends_with('\n')) out += '\n';
  }
  return out;
}

}  // namespace dabble::fuzz
