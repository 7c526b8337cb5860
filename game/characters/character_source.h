#pragma once
// CharacterSource: what a level's character is made from, as its scene file names it: the
// character's model (a glTF file whose one root is the character, with the paintable body's and
// the head bone's nodes, the body's skin as its material's texture, and the clips "Idle", "Pose"
// and "Shot") and the level textures drawn in the body's texture space.
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/scene/encoded_image.h"
#include "engine/scene/gltf_model.h"

namespace dabble {

struct CharacterSource {
  std::shared_ptr<const GltfModel> model;
  std::string body = "Body";  // the node of the paintable body
  std::string head = "Head";  // the node decorations follow
  // The fill of a canvas the paint canvas makes; transparent: the skin's middle pixel.
  Rgba32 canvasColor{0, 0, 0, 0};
  std::shared_ptr<const EncodedImage> pattern, pattern2, stencil, overlay, stencil2;

  bool operator==(const CharacterSource&) const = default;
};

}  // namespace dabble
