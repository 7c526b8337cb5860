#pragma once
// ReadPngFile: the pixels of a PNG file (any colour type, read as RGBA), bottom row first as
// textures and frames hold them.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace dabble {

// False, with `error` saying why, for a missing, unreadable or damaged file.
bool ReadPngFile(const std::filesystem::path& path, std::vector<Rgba32>& pixels, int& width,
                 int& height, std::string& error);

}  // namespace dabble
