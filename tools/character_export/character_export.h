#pragma once
// Writes a built character as a glTF model the game loads: `<stem>.glb` (the object tree with
// names and TRS, the meshes, the materials' colours, the clips of its animator's states) with
// its skin beside it as `<stem>.png`, and each level texture of the preparation that some level
// uses as `<stem>_<layer>.png`. Geometry goes into glTF's right-handed space (GltfModel::MirrorZ), so the
// character faces +Z there as glTF models do, and loads back to the same values. Images are written
// in glTF's texture space (texture row 0 is the top row of the file), with as few channels as hold
// them exactly. The same character gives the same bytes.
#include <filesystem>
#include <string>
#include <vector>

#include "game/characters/prepared_character.h"

namespace dabble {

class Character;

// The level textures (PaintLayerBits) of the character `stem` whose files, in `folder` (a
// folder of the content), the content's files name: "characters/cat_pattern.png" asks for the
// cat's pattern. Files that cannot be read as JSON are skipped.
unsigned UsedPaintLayers(const std::filesystem::path& content, const std::filesystem::path& folder,
                         const std::string& stem);

// The files written, by name: the model, its skin and the level textures of `layers`
// (PaintLayerBits). On a tree the model cannot hold (a component or material it has no place
// for) nothing is written and `error` says why.
std::vector<std::string> ExportCharacter(const Character& character,
                                         const PreparedCharacter& prepared,
                                         const std::filesystem::path& folder,
                                         const std::string& stem, unsigned layers,
                                         std::string& error);

}  // namespace dabble
