// The one compiled copy of stb_image, for PNG textures of asset files.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
