#pragma once
// Gallery: the player's finished paintings, kept as PNG files in a folder beside the store
// ("gallery" in the store's folder). Each picture is "painting-<n>.png" with n counting up, so
// the newest has the highest number; past kMaxPictures the oldest are removed. Files of other
// names are left alone. A picture is written whole or not at all (a temporary beside it is
// renamed over it), so a missing or damaged file is only ever one picture lost.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace dabble {

class Scene;

class Gallery {
 public:
  static constexpr int kPictureSize = 512;
  static constexpr size_t kMaxPictures = 200;
  static constexpr std::string_view kFolderName = "gallery";

  explicit Gallery(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& Folder() const { return folder_; }
  // Writes a kPictureSize square picture (bottom row first) as the newest and removes the
  // oldest beyond kMaxPictures. False, with `error` naming the file and the reason, when the
  // picture cannot be written; the gallery is as it was.
  bool Add(std::span<const Rgba32> pixels, std::string& error);
  // The pictures' files, newest first; none when the folder is missing.
  std::vector<std::filesystem::path> Pictures() const;
  // A picture's pixels (bottom row first); false, with `error`, for a missing, damaged or
  // wrongly sized file.
  static bool Read(const std::filesystem::path& file, std::vector<Rgba32>& pixels,
                   std::string& error);

  // The gallery of the scene: the "gallery" folder beside its store; empty (no folder) for a
  // store with no file.
  static Gallery Of(Scene& scene);

  // A square picture `size` pixels wide scaled to `outSize`: each pixel the rounded average of
  // those it covers (the nearest one when enlarging). Transparent when the size is wrong.
  static std::vector<Rgba32> Scale(std::span<const Rgba32> pixels, int size, int outSize);

 private:
  // The number in "painting-<n>.png", or -1 for any other name.
  static int64_t NumberOf(const std::filesystem::path& file);

  std::filesystem::path folder_;
};

}  // namespace dabble
