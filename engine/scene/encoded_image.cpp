/*
 * Checks an image's header early and unpacks its pixels late. FromFile and FromBytes both pass the
 * data through ReadHeader, so an EncodedImage they return has sides of 1..4096 pixels; Decode runs
 * the same check again on the full data before it unpacks anything. Empty `bytes` is the sign that
 * the pixels come from `file`, which is read anew at each Decode call.
 */
#include "engine/scene/encoded_image.h"

#include "engine/scene/content_file.h"
#include "engine/scene/image_failure.h"

#include <stb_image.h>

#include <algorithm>
#include <fstream>
#include <limits>

namespace dabble {
namespace {

// Some of the decoder's failures (broken compressed data) leave no reason.
std::string Reason() {
  const char* reason = TakeImageFailureReason();
  return reason ? reason : "its pixel data is damaged";
}

constexpr int kMaxSide = 4096;  // as for every picture: a phone shows no more

bool ReadHeader(const std::vector<uint8_t>& bytes, int& width, int& height, std::string& error) {
  // The decoder takes its length as an int; a larger size would not survive the casts here and in
  // Decode.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    error = "the image is too large";
    return false;
  }
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                             &channels)) {
    error = "not a readable image: " + Reason();
    return false;
  }
  // With both sides at most 4096, the four-byte pixels that Decode unpacks take at most 4096 *
  // 4096 * 4 bytes, which is 64 MiB.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    error = "an image side must be 1.." + std::to_string(kMaxSide) + " pixels";
    return false;
  }
  return true;
}

bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read \"" + file.string() + "\"";
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

}  // namespace

std::shared_ptr<EncodedImage> EncodedImage::FromFile(const std::filesystem::path& file,
                                                     std::string& error) {
  // Only the header is read now: the pixels are decoded when a level needs them.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read \"" + file.string() + "\"";
    return nullptr;
  }
  std::vector<uint8_t> header(64);
  in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
  // A file shorter than 64 bytes leaves the tail unread, so the buffer shrinks to what arrived and
  // the decoder is not shown padding.
  header.resize(static_cast<size_t>(in.gcount()));
  auto image = std::make_shared<EncodedImage>();
  std::string problem;
  if (!ReadHeader(header, image->width, image->height, problem)) {
    error = std::string("\"").append(file.string()).append("\": ").append(problem);
    return nullptr;
  }
  // `bytes` stays empty, which makes Decode read the file.
  image->file = file;
  image->name = file.stem().string();
  return image;
}

std::shared_ptr<EncodedImage> EncodedImage::FromBytes(std::vector<uint8_t> bytes,
                                                      std::string& error) {
  auto image = std::make_shared<EncodedImage>();
  if (!ReadHeader(bytes, image->width, image->height, error)) return nullptr;
  image->bytes = std::move(bytes);
  return image;
}

std::shared_ptr<Texture2D> EncodedImage::Decode(std::string& error) const {
  std::vector<uint8_t> fromFile;
  if (bytes.empty() && !ReadFile(file, fromFile, error)) return nullptr;
  const std::vector<uint8_t>& data = bytes.empty() ? fromFile : bytes;
  int w = 0, h = 0;
  // The file may have changed since FromFile looked at it, so the size is checked on the data
  // about to be unpacked.
  if (!ReadHeader(data, w, h, error)) return nullptr;
  int channels = 0;
  // Four channels are asked for whatever the image holds, so each pixel fills one Rgba32.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &w, &h, &channels, 4),
      stbi_image_free);
  if (!pixels) {
    error = "cannot decode the image: " + Reason();
    return nullptr;
  }
  const auto* in = reinterpret_cast<const Rgba32*>(pixels.get());
  auto texture = std::make_shared<Texture2D>(
      w, h, std::vector<Rgba32>(in, in + static_cast<size_t>(w) * static_cast<size_t>(h)));
  texture->name = name;
  texture->MarkAllDirty();
  return texture;
}

}  // namespace dabble
