// The one compiled copy of stb_image, for PNG textures of asset files.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "engine/scene/image_failure.h"

namespace dabble {

const char* TakeImageFailureReason() {
  const char* reason = stbi__g_failure_reason;
  stbi__g_failure_reason = nullptr;
  return reason;
}

}  // namespace dabble
