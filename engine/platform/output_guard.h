#pragma once
// Output paths of a run (the report, the sound capture, the screenshot folder, a saved scene)
// must never land on the files the run reads or keeps: the store and its companions, the pointer
// script, the content. Paths are compared after following symbolic links, and existing files
// also by identity, so a link or a second hard link to a protected file is caught too.
#include <filesystem>
#include <string>
#include <vector>

namespace dabble {

// The store file and the companions SQLite and the store lock keep beside it.
std::vector<std::filesystem::path> StoreFiles(const std::filesystem::path& store);

// Every regular file below `folder` (a content folder), or none when it is empty or missing.
std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder);

// What a run reads or keeps, as the shell protects it: the store files at `store`, the pointer
// script and the content folder's files.
std::vector<std::filesystem::path> RunInputs(const std::filesystem::path& store,
                                             const std::filesystem::path& script,
                                             const std::filesystem::path& content);

// The protected file that `output` would overwrite, or empty when there is none.
std::filesystem::path ProtectedFileAt(const std::filesystem::path& output,
                                      const std::vector<std::filesystem::path>& protectedFiles);

// The protected file that a screenshot in `folder` would overwrite (the folder itself, or a
// file named like a frame inside it), or empty.
std::filesystem::path ProtectedFileInFrames(
    const std::filesystem::path& folder, const std::vector<std::filesystem::path>& protectedFiles);

}  // namespace dabble
