#pragma once
// EncodedImage: a PNG kept encoded until it is needed: its bytes (embedded in a model) or its
// file, with the size its header gives. Decoding reads nothing but the image, so it may run on
// any thread. The pixels land as the image stands, its top row as texture row 0: the texture
// space of glTF, where texture coordinate v counts rows from the top.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture_2d.h"

namespace dabble {

struct EncodedImage {
  std::string name;
  std::filesystem::path file;  // read on decoding when `bytes` is empty
  std::vector<uint8_t> bytes;
  int width = 0;
  int height = 0;

  // The image named by `file`, its header checked; on failure null, with `error` saying why.
  static std::shared_ptr<EncodedImage> FromFile(const std::filesystem::path& file,
                                                std::string& error);
  // An image held in memory, its header checked; on failure null, with `error` saying why.
  static std::shared_ptr<EncodedImage> FromBytes(std::vector<uint8_t> bytes, std::string& error);

  // The pixels as an RGBA texture named `name`; null (with `error`) when they cannot be read.
  std::shared_ptr<Texture2D> Decode(std::string& error) const;
};

}  // namespace dabble
