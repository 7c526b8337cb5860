#pragma once
// What a level's character is built from that costs time to make and needs no scene: the
// paintable body's mesh and collision tree, its unpainted skin and the level textures its level
// uses. It may be made on any thread.
#include <memory>

#include "engine/physics/mesh_geometry.h"
#include "engine/render/mesh.h"
#include "engine/render/texture_2d.h"

namespace dabble {

// A character's level textures; those the level does not use stay null.
struct CharacterPaintAssets {
  std::shared_ptr<Texture2D> pattern;   // grey levels multiplied into the brush colour
  std::shared_ptr<Texture2D> pattern2;  // a second pattern
  std::shared_ptr<Texture2D> stencil;   // red channel: where paint may land
  std::shared_ptr<Texture2D> overlay;   // a picture faded in over the canvas (alpha)
  std::shared_ptr<Texture2D> stencil2;  // a second stencil, for another step's brushes
};

struct PreparedCharacter {
  std::shared_ptr<Mesh> body;                        // the paintable body
  std::shared_ptr<const MeshGeometry> bodyGeometry;  // its collision tree
  std::shared_ptr<Texture2D> canvas;                 // the unpainted skin, given to the body
  CharacterPaintAssets paint;
};

}  // namespace dabble
