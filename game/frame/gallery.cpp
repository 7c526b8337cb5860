/*
 * Stores pictures as numbered PNG files and reads them back. The file names are the only index:
 * each listing scans the folder again and sorts by the number parsed from the name. Adding encodes
 * first, takes the number after the highest, commits the file and only then prunes. Scaling stands
 * apart and works on pixels in memory.
 */
#include "game/frame/gallery.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/core/scene.h"
#include "engine/platform/output_file.h"
#include "engine/render/frame_capture.h"
#include "engine/render/texture_2d.h"
#include "engine/scene/encoded_image.h"
#include "engine/store/store.h"

namespace dabble {
namespace {

constexpr std::string_view kPrefix = "painting-";
constexpr std::string_view kSuffix = ".png";

}  // namespace

int64_t Gallery::NumberOf(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  // The <= also demands at least one character between prefix and suffix, so "painting-.png" gives
  // -1.
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix)) {
    return -1;
  }
  const char* begin = name.data() + kPrefix.size();
  const char* end = name.data() + name.size() - kSuffix.size();
  int64_t n = -1;
  const auto [at, ec] = std::from_chars(begin, end, n);
  // The number must fill the whole gap: "painting-12a.png" stops at the a and "painting--3.png"
  // reads as negative, so both give -1, as does a number too large for int64_t.
  return ec == std::errc() && at == end && n >= 0 ? n : -1;
}

std::vector<std::filesystem::path> Gallery::Pictures() const {
  std::vector<std::pair<int64_t, std::filesystem::path>> found;
  std::error_code ec;
  // The error_code forms do not throw: a missing folder sets ec, the loop never starts and the
  // list stays empty.
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    const int64_t n = NumberOf(it->path());
    if (n >= 0 && it->is_regular_file(ec)) found.emplace_back(n, it->path());
  }
  // Compared as numbers, because by name "painting-9.png" would come out newer than
  // "painting-10.png".
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::filesystem::path> out;
  out.reserve(found.size());
  for (auto& [n, path] : found) out.push_back(std::move(path));
  return out;
}

bool Gallery::Read(const std::filesystem::path& file, std::vector<Rgba32>& pixels,
                   std::string& error) {
  const std::shared_ptr<EncodedImage> image = EncodedImage::FromFile(file, error);
  if (!image) return false;
  if (image->width != kPictureSize || image->height != kPictureSize) {
    error = "not " + std::to_string(kPictureSize) + " pixels square";
    return false;
  }
  const std::shared_ptr<Texture2D> decoded = image->Decode(error);
  if (!decoded) return false;
  // Decoded top row first; pictures, like frames and textures, start at the bottom.
  const std::span<const Rgba32> in = decoded->Pixels();
  const size_t row = static_cast<size_t>(kPictureSize);
  pixels.resize(in.size());
  // Output row 0 comes from decoded row 511, and output row 511 from decoded row 0.
  for (size_t y = 0; y < row; ++y) {
    std::copy_n(in.begin() + static_cast<ptrdiff_t>((row - 1 - y) * row), row,
                pixels.begin() + static_cast<ptrdiff_t>(y * row));
  }
  return true;
}

bool Gallery::Add(std::span<const Rgba32> pixels, std::string& error) {
  std::string bytes;
  if (!FrameCapture::EncodePng(pixels, kPictureSize, kPictureSize, bytes)) {
    error = "gallery: a picture is " + std::to_string(kPictureSize) + " pixels square";
    return false;
  }
  const std::vector<std::filesystem::path> pictures = Pictures();
  // One above the highest number, so gaps are not refilled: with 3 and 7 present the next is 8.
  const int64_t next = pictures.empty() ? 1 : NumberOf(pictures.front()) + 1;
  const std::filesystem::path path =
      folder_ / (std::string(kPrefix) + std::to_string(next) + std::string(kSuffix));
  std::unique_ptr<OutputFile> file = OutputFile::Open(path, error);
  if (!file || !file->Commit(bytes, error)) return false;
  // The oldest go once the newest is safe.
  std::error_code ec;
  // The list was made before the new file, which takes one of the kMaxPictures places. With 200
  // listed, index 199, the oldest, goes. A failed removal is ignored; the next Add lists that file
  // again and retries.
  for (size_t i = kMaxPictures - 1; i < pictures.size(); ++i)
    std::filesystem::remove(pictures[i], ec);
  return true;
}

Gallery Gallery::Of(Scene& scene) {
  // An empty store folder is passed on empty, since joining the name to it would give a "gallery"
  // folder relative to the working directory.
  const std::filesystem::path& store = scene.Service<Store>().Folder();
  return Gallery(store.empty() ? store : store / kFolderName);
}

std::vector<Rgba32> Gallery::Scale(std::span<const Rgba32> pixels, int size, int outSize) {
  std::vector<Rgba32> out(static_cast<size_t>(std::max(outSize, 0)) * std::max(outSize, 0),
                          Rgba32{0, 0, 0, 0});
  if (size <= 0 || pixels.size() != static_cast<size_t>(size) * size) return out;
  for (int y = 0; y < outSize; ++y) {
    const int y0 = y * size / outSize;
    // Source rows y0 up to, but not including, y1 are averaged: shrinking 5 to 2 gives rows 0-1
    // and 2-4. Enlarging 2 to 4 gives an empty range for y = 0, which y0 + 1 widens to one row, so
    // n below is never zero.
    const int y1 = std::max((y + 1) * size / outSize, y0 + 1);
    for (int x = 0; x < outSize; ++x) {
      const int x0 = x * size / outSize;
      const int x1 = std::max((x + 1) * size / outSize, x0 + 1);
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const Rgba32 c = pixels[static_cast<size_t>(sy) * size + sx];
          sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
        }
      }
      const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives 9 / 4 = 2, not 1.
      const auto avg = [n](uint32_t s) { return static_cast<uint8_t>((s + n / 2) / n); };
      out[static_cast<size_t>(y) * outSize + x] = {avg(sum[0]), avg(sum[1]), avg(sum[2]),
                                                   avg(sum[3])};
    }
  }
  return out;
}

}  // namespace dabble
