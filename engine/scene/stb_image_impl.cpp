// The one compiled copy of stb_image, for PNG textures of asset files.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "engine/scene/stb_image_impl.h"

namespace dabble {

void ClearImageFailureReason() { stbi__g_failure_reason = nullptr; }

}  // namespace dabble
