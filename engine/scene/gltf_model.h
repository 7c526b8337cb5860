#pragma once
// GltfModel: a glTF 2.0 model (binary .glb, or .gltf with external or embedded buffers and
// images) read into the engine's own types: the node tree with its names and translation /
// rotation / scale, meshes (triangles with positions, normals, the first texture coordinates,
// and for skinned meshes four joints and weights per vertex with the skin's inverse bind
// matrices), materials (base colour factor and texture), images (kept encoded) and animations
// as clips, by name, whose bones are the node names.
//
// glTF's space is right-handed (+Y up, a model's front towards +Z); the engine's world is
// left-handed (+Y up, +Z forward). The loader mirrors Z, which keeps every value exact: positions,
// normals and translations have z negated, rotations (x, y, z, w) become (-x, -y, z, w) and
// matrices M become S M S with S = diag(1, 1, -1, 1). Triangles keep their index order: a front
// face counter-clockwise in the file's view is counter-clockwise on screen here too, which is the
// render device's front. A model's front, +Z in the file, becomes -Z, where characters face the
// camera. Mirrored twice, a value is what it was, so a writer uses the same MirrorZ.
//
// Texture coordinates are as the file holds them: (u, v) with v counting image rows from the
// top, which is also how an EncodedImage decodes (its top row is texture row 0), so a model's
// textures show as in any other glTF viewer.
//
// Everything is checked while loading; a file with any problem gives no model and a list of
// problems, each "glTF path: message" (for example "meshes[0].primitives[0].indices: index 812
// is past the 800 vertices").
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/render/mesh.h"
#include "engine/scene/encoded_image.h"

namespace dabble {

struct GltfNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  Vec3 translation{0.0f};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1.0f};
  int mesh = -1;
  int skin = -1;
};

struct GltfMaterial {
  std::string name;
  RgbaF baseColor{1, 1, 1, 1};
  int baseColorImage = -1;  // into GltfModel::images
  bool doubleSided = false;
};

struct GltfPrimitive {
  std::shared_ptr<Mesh> mesh;
  int material = -1;
};

struct GltfMesh {
  std::string name;
  std::vector<GltfPrimitive> primitives;
};

struct GltfSkin {
  std::string name;
  std::vector<int> joints;                     // nodes
  std::vector<glm::mat4> inverseBindMatrices;  // one per joint
};

class GltfModel {
 public:
  // Files larger than this are refused unread.
  static constexpr size_t kMaxFileBytes = 64u << 20;

  std::vector<GltfNode> nodes;
  std::vector<int> roots;  // the nodes of the default scene (or of the first)
  std::vector<GltfMesh> meshes;
  std::vector<GltfMaterial> materials;
  std::vector<std::shared_ptr<EncodedImage>> images;
  std::vector<GltfSkin> skins;
  std::vector<std::shared_ptr<AnimationClip>> animations;

  // Reads `file` (.glb, or .gltf whose external files sit beside it; no external path may leave
  // that folder). On failure null, with `problems` filled.
  static std::shared_ptr<GltfModel> Load(const std::filesystem::path& file,
                                         std::vector<std::string>& problems);
  // Reads a model from memory (binary when it starts with the glb magic, else JSON); external
  // files are looked up in `folder` (none when it is empty).
  static std::shared_ptr<GltfModel> FromBytes(std::span<const uint8_t> bytes,
                                              const std::filesystem::path& folder,
                                              std::vector<std::string>& problems);

  // Between glTF's right-handed space and the engine's left-handed one (each way: see above).
  static Vec3 MirrorZ(Vec3 v) { return {v.x, v.y, -v.z}; }
  static Quat MirrorZ(Quat q) { return Quat(q.w, -q.x, -q.y, q.z); }
  static glm::mat4 MirrorZ(const glm::mat4& m);

  // The first node named `name`, or -1.
  int FindNode(std::string_view name) const;
  // The clip named `name`, or null.
  std::shared_ptr<AnimationClip> FindAnimation(std::string_view name) const;
};

}  // namespace dabble
