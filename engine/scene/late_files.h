#pragma once
// LateFiles: the files of a content folder that arrive after start-up, as a page that fetches
// them while the game plays. A content folder lists them in `late_files.txt` (a packaging step
// writes it; a folder without one has every file at start-up): one path a line, relative to the
// folder, an image's with its pixel size, "characters/cat.png 1024 1024".
//
// An asset made from a late file is a stand-in until the file is here: an empty model, an image
// or texture of the listed size with no pixels yet. When the file arrives (it appears whole at
// its path: the page writes it elsewhere and renames it) the asset's arrival action fills the
// stand-in in place, so every field that holds it sees the real asset. An asset made from one
// that is held (a sprite of a late texture) is held with it. Arrivals are looked for whenever
// readiness is asked, so an asset is never filled while something else uses it.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dabble {

class SceneObject;

class LateFiles {
 public:
  struct Size {
    int width = 0;
    int height = 0;
  };

  // Reads a list (see above) of files inside `folder`; false, with `error` naming the line, on a
  // malformed line or a path that leaves the folder.
  bool ReadList(const std::filesystem::path& folder, std::string_view text, std::string& error);
  void Expect(const std::filesystem::path& file, Size size);

  // Whether `file` is listed and has not arrived yet.
  bool Waiting(const std::filesystem::path& file);
  // The listed size of a late image, or null when `file` is not listed.
  const Size* ListedSize(const std::filesystem::path& file) const;

  // `asset` is a stand-in for what `file` holds; `arrive` runs once the file is here.
  void Hold(const void* asset, const std::filesystem::path& file, std::function<void()> arrive);
  // `asset` waits for the files `other` waits for (nothing when `other` is ready).
  void HoldLike(const void* asset, const void* other);

  // Whether `asset` is no stand-in (anything never held is ready).
  bool Ready(const void* asset);
  // Whether every asset that a component field in the tree under `root` holds is ready.
  bool TreeReady(const SceneObject& root);
  // Looks for the files that have arrived and runs their arrival actions.
  void Poll();

  bool Empty() const { return expected_.empty(); }

  // Where problems with arrived files go (a file that is not what its asset needs leaves the
  // stand-in as it is, and says why here): the latest `owner`'s reporter, until that owner
  // drops it.
  void SetReporter(const void* owner, std::function<void(const std::string&)> reporter) {
    reporterOwner_ = owner;
    reporter_ = std::move(reporter);
  }
  void DropReporter(const void* owner) {
    if (owner != reporterOwner_) return;
    reporterOwner_ = nullptr;
    reporter_ = nullptr;
  }
  void Report(const std::string& problem) const {
    if (reporter_) reporter_(problem);
  }

 private:
  struct Expected {
    Size size;
    bool here = false;
    std::vector<std::function<void()>> arrive;
  };
  Expected* Find(const std::filesystem::path& file);
  // Ready(), without looking for arrivals first.
  bool Arrived(const void* asset);

  std::map<std::filesystem::path, Expected> expected_;  // by normalised absolute path
  std::unordered_map<const void*, std::vector<std::filesystem::path>> holds_;
  const void* reporterOwner_ = nullptr;
  std::function<void(const std::string&)> reporter_;
};

}  // namespace dabble
