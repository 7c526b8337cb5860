#pragma once
// Output paths of a run (the report, the sound capture, the screenshot folder, a saved scene)
// must never land on the files the run reads or keeps: the store and its companions, the pointer
// script, the content. Paths are compared after following symbolic links, and existing files
// also by identity, so a link or a second hard link to a protected file is caught too.
#include <filesystem>
#include <string>
#include <vector>

namespace dabble {

struct ProtectedFiles {
  std::vector<std::filesystem::path> files;
  // Folders of the content that could not be listed (no permission, a link loop): what they
  // hold is unknown, so nothing beneath them is written.
  std::vector<std::filesystem::path> folders;
  // The content folder: frames are never written into it or a folder inside it.
  std::filesystem::path content;
};

// The store file and the companions SQLite and the store lock keep beside it.
std::vector<std::filesystem::path> StoreFiles(const std::filesystem::path& store);

// What a run reads or keeps, as the shell protects it: the store files at `store`, the pointer
// script and every file of the content folder as the loader reads them (links followed, each
// folder once).
ProtectedFiles RunInputs(const std::filesystem::path& store, const std::filesystem::path& script,
                         const std::filesystem::path& content);

// The protected file (or folder) that `output` would overwrite, or empty when there is none.
std::filesystem::path ProtectedFileAt(const std::filesystem::path& output,
                                      const ProtectedFiles& protectedFiles);

// The protected file that a screenshot in `folder` would overwrite (the folder itself, a file
// named like a frame inside it, or the content folder it lies in), or empty.
std::filesystem::path ProtectedFileInFrames(const std::filesystem::path& folder,
                                            const ProtectedFiles& protectedFiles);

// The first entry of `folder` named like a frame that is not a regular file (a link, a folder, a
// FIFO), which a screenshot must not replace; empty when there is none.
std::filesystem::path FrameNamedNonFile(const std::filesystem::path& folder);

// Whether `path` is `folder` or lies beneath it, links followed.
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace dabble
