/*
 * Turns a built character and its preparation into a GLB model and PNG images beside it. The
 * object tree is walked first, adding nodes, meshes and materials to a JSON document and their raw
 * data to one binary buffer; the animator's clips follow, pointing at the nodes already numbered.
 * Whatever the model cannot hold stops the export with a message instead of being dropped. Image
 * files are written after the model, the skin first and then the level textures asked for. A
 * separate search through the content's JSON files tells which of those textures are used.
 */
#include "tools/character_export/character_export.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/glb_file.h"
#include "engine/scene/gltf_model.h"
#include "game/frame/character.h"
#include "game/characters/character_settings.h"
#include "game/frame/character_animation.h"
#include "game/painting/paint_canvas.h"

namespace dabble {
namespace {

using nlohmann::json;

// Floats go out as the double of the same value: its shortest text reads back to the same bits.
json Num(float v) { return static_cast<double>(v); }
json Vec(Vec3 v) { return json::array({Num(v.x), Num(v.y), Num(v.z)}); }

bool WritePng(const std::filesystem::path& path, const Texture2D& texture) {
  const int w = texture.Width(), h = texture.Height();
  const auto pixels = texture.Pixels();
  // Grey counts just for opaque pictures: one pixel with alpha below 255 sends the whole picture
  // out with four channels.
  bool grey = true, opaque = true;
  for (const Rgba32& p : pixels) {
    grey = grey && p.r == p.g && p.g == p.b;
    opaque = opaque && p.a == 255;
  }
  // The fewest channels that decode (as RGBA) to the same bytes.
  const int channels = opaque ? (grey ? 1 : 3) : 4;
  std::vector<uint8_t> data;
  data.reserve(pixels.size() * static_cast<size_t>(channels));
  for (const Rgba32& p : pixels) {
    const uint8_t all[4] = {p.r, p.g, p.b, p.a};
    for (int c = 0; c < channels; ++c) data.push_back(all[c]);
  }
  return stbi_write_png(path.c_str(), w, h, channels, data.data(), w * channels) != 0;
}

// Gathers one model: call Run once, and Glb after it has returned true. It keeps references to the
// object tree and to the caller's error string, so both must outlive it.
class Exporter {
 public:
  Exporter(const SceneObject& root, std::string& error) : root_(root), error_(error) {}

  bool Run(const std::string& skinUri, const Texture2D& skin) {
    skinUri_ = skinUri;
    skin_ = &skin;
    doc_["asset"] = {{"version", "2.0"}, {"generator", "dabble character export"}};
    doc_["scene"] = 0;
    // Node 0 is the root, because Node adds an object before its children.
    doc_["scenes"] = json::array({{{"nodes", {0}}}});
    doc_["nodes"] = json::array();
    // Nodes come first, since the animation channels look up their targets in nodeOf_. The
    // buffer's length is written last, when nothing more can be added to bin_.
    if (!Node(root_) || !Animations()) return false;
    doc_["buffers"] = json::array({{{"byteLength", bin_.size()}}});
    return true;
  }

  std::vector<uint8_t> Glb() const { return PackGlb(doc_.dump(), bin_); }

 private:
  // Returns false so that a bool method can fail in one statement; MaterialIndex adds ", -1" to
  // turn the same call into its own failure value.
  bool Fail(const std::string& message) {
    error_ = message;
    return false;
  }

  // Appends a copy of the data to the buffer and returns the new view's index. Padding comes first
  // so that each view starts on a multiple of 4, as glTF asks of 4-byte values: after 5 bytes the
  // next view starts at 8. A stride or target of 0 is left out of the JSON, which suits packed
  // data and animation data.
  int View(const void* data, size_t size, int target, size_t stride = 0) {
    while (bin_.size() % 4) bin_.push_back(0);
    const size_t offset = bin_.size();
    bin_.resize(offset + size);
    std::memcpy(bin_.data() + offset, data, size);
    json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}};
    if (stride) view["byteStride"] = stride;
    if (target) view["target"] = target;
    doc_["bufferViews"].push_back(view);
    return static_cast<int>(doc_["bufferViews"].size()) - 1;
  }

  // Expects tightly packed values, as the size is simply count times components times bytes: 100
  // float VEC3s take 1200 bytes. Types 5126 (float) and 5125 (unsigned int) are 4 bytes wide.
  // `extra` merges in further fields, such as min and max.
  int Accessor(const void* data, size_t count, size_t components, int componentType,
               const char* type, int target, json extra = json::object()) {
    const size_t bytes = componentType == 5126 || componentType == 5125 ? 4 : 2;
    json a = {{"bufferView", View(data, count * components * bytes, target)},
              {"componentType", componentType},
              {"count", count},
              {"type", type}};
    a.update(extra);
    doc_["accessors"].push_back(a);
    return static_cast<int>(doc_["accessors"].size()) - 1;
  }

  // Normals as normalised signed bytes (glTF's mesh quantization), each padded to the 4 bytes a
  // vertex attribute is aligned to: lighting cannot tell, and they take a third of the floats'
  // bytes and compress far better.
  int Normals(const std::vector<Vec3>& normals) {
    std::vector<int8_t> packed;
    packed.reserve(normals.size() * 4);
    // A component of 0.5 becomes 63.5, rounded to 64. The clamp keeps a slightly overlong normal
    // within the signed byte's range.
    for (const Vec3& n : normals) {
      for (int c = 0; c < 3; ++c)
        packed.push_back(static_cast<int8_t>(std::lround(std::clamp(n[c], -1.0f, 1.0f) * 127.0f)));
      packed.push_back(0);
    }
    // Assigned rather than appended, so several meshes still list the extension once. It is marked
    // as required because plain glTF does not allow byte normals.
    doc_["extensionsUsed"] = {"KHR_mesh_quantization"};
    doc_["extensionsRequired"] = {"KHR_mesh_quantization"};
    // The stride of 4 makes readers step over the padding byte, and the count is of normals, not
    // of bytes.
    doc_["accessors"].push_back({{"bufferView", View(packed.data(), packed.size(), 34962, 4)},
                                 {"componentType", 5120},
                                 {"normalized", true},
                                 {"count", normals.size()},
                                 {"type", "VEC3"}});
    return static_cast<int>(doc_["accessors"].size()) - 1;
  }

  int MeshIndex(const Mesh& mesh, int material) {
    // A glTF primitive names its own material, so a mesh is shared between nodes just when the
    // material matches too; with two materials it is written twice.
    const auto key = std::make_pair(&mesh, material);
    if (const auto it = meshes_.find(key); it != meshes_.end()) return it->second;
    // Into glTF's right-handed space (see GltfModel): z mirrored.
    std::vector<Vec3> positions, normals;
    for (const Vec3& p : mesh.positions) positions.push_back(GltfModel::MirrorZ(p));
    for (const Vec3& n : mesh.normals) normals.push_back(GltfModel::MirrorZ(n));
    // The indices keep their order: mirroring one axis already turns each triangle's winding over.
    const std::vector<uint32_t>& indices = mesh.indices;
    // glTF requires bounds on positions. They are taken after mirroring, so they fit the stored
    // values, and start from the first point, or from zero for an empty mesh.
    Vec3 lo = positions.empty() ? Vec3(0.0f) : positions[0], hi = lo;
    for (const Vec3& p : positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    json attributes;
    attributes["POSITION"] = Accessor(positions.data(), positions.size(), 3, 5126, "VEC3", 34962,
                                      {{"min", Vec(lo)}, {"max", Vec(hi)}});
    if (!normals.empty()) attributes["NORMAL"] = Normals(normals);
    if (!mesh.uvs.empty())
      attributes["TEXCOORD_0"] = Accessor(mesh.uvs.data(), mesh.uvs.size(), 2, 5126, "VEC2", 34962);
    json primitive = {
        {"attributes", attributes},
        {"indices", Accessor(indices.data(), indices.size(), 1, 5125, "SCALAR", 34963)},
        {"material", material}};
    doc_["meshes"].push_back({{"name", mesh.name}, {"primitives", {primitive}}});
    const int index = static_cast<int>(doc_["meshes"].size()) - 1;
    meshes_[key] = index;
    return index;
  }

  // A material of the model: Lit with a colour, or the body's Character material whose skin
  // becomes its base colour texture.
  int MaterialIndex(const Material& m) {
    // Returns the material's index in the document, or -1 once Fail has set the message. A
    // material shared by several parts is written once.
    if (const auto it = materials_.find(&m); it != materials_.end()) return it->second;
    json material = {{"name", m.name}};
    // Compared with a fresh material of the same shader, so that each shader's own default blend
    // passes.
    if (m.blend != Material(m.GetShader()).blend || m.doubleSided || m.sortingOrder != 0)
      return Fail("material \"" + m.name + "\": blend, sides and order are not exported"), -1;
    if (m.GetShader() == Shader::Lit) {
      // Any further colour, texture or float would be lost in the model, so its presence is an
      // error.
      if (m.Colors().size() != 1 || m.Colors()[0].first != "_Color" || !m.Textures().empty() ||
          !m.Floats().empty())
        return Fail("material \"" + m.name + "\": a Lit material exports only _Color"), -1;
      const RgbaF c = m.Colors()[0].second;
      material["pbrMetallicRoughness"] = {
          {"baseColorFactor", {Num(c.r), Num(c.g), Num(c.b), Num(c.a)}},
          {"metallicFactor", 0},
          {"roughnessFactor", 1}};
    } else if (m.GetShader() == Shader::Character) {
      // This compares addresses, not pixels: the body must use the very texture object that was
      // handed to Run.
      if (m.GetTexture("_MainTex").get() != skin_)
        return Fail("material \"" + m.name + "\": its _MainTex is not the prepared skin"), -1;
      // Image, sampler and texture are made once, for the first Character material, so texture
      // index 0 stands for the skin throughout. The sampler asks for linear filtering and clamped
      // edges.
      if (!doc_.contains("images")) {
        doc_["images"] = json::array({{{"uri", skinUri_}, {"name", skin_->name}}});
        doc_["samplers"] = json::array(
            {{{"magFilter", 9729}, {"minFilter", 9729}, {"wrapS", 33071}, {"wrapT", 33071}}});
        doc_["textures"] = json::array({{{"source", 0}, {"sampler", 0}}});
      }
      material["pbrMetallicRoughness"] = {
          {"baseColorTexture", {{"index", 0}}}, {"metallicFactor", 0}, {"roughnessFactor", 1}};
    } else {
      return Fail("material \"" + m.name + "\": only Lit and Character materials export"), -1;
    }
    doc_["materials"].push_back(material);
    const int index = static_cast<int>(doc_["materials"].size()) - 1;
    materials_[&m] = index;
    return index;
  }

  // Adds the object and then its children, depth first. It stops at the first failure and leaves
  // the document half made, which is why Run's result must be checked.
  bool Node(const SceneObject& object) {
    if (!object.ActiveSelf()) return Fail(object.Path() + ": inactive objects are not exported");
    // Components on this list are accepted even though some leave no trace in the model: a
    // collider or paint canvas passes but is not written.
    for (const Component* c : object.GetComponents<Component>()) {
      if (!dynamic_cast<const MeshRenderer*>(c) && !dynamic_cast<const MeshCollider*>(c) &&
          !dynamic_cast<const PaintCanvas*>(c) && !dynamic_cast<const Character*>(c) &&
          !dynamic_cast<const Animator*>(c) && !dynamic_cast<const CharacterAnimation*>(c))
        return Fail(object.Path() + ": a component the model has no place for");
    }
    const Transform& t = object.GetTransform();
    json node = {{"name", object.Name()}};
    if (t.LocalPosition() != Vec3(0.0f))
      node["translation"] = Vec(GltfModel::MirrorZ(t.LocalPosition()));
    // The Quat constructor takes w first, so this tests for the identity, while glTF stores x, y,
    // z, w. Values equal to glTF's defaults are left out.
    const Quat r = GltfModel::MirrorZ(t.LocalRotation());
    if (r != Quat(1, 0, 0, 0)) node["rotation"] = {Num(r.x), Num(r.y), Num(r.z), Num(r.w)};
    if (t.LocalScale() != Vec3(1.0f)) node["scale"] = Vec(t.LocalScale());
    if (const auto* renderer = object.GetComponent<MeshRenderer>()) {
      if (!renderer->mesh || renderer->sharedMaterials.size() != 1 || renderer->IsSkinned())
        return Fail(object.Path() + ": a renderer exports with one mesh and one material");
      const int material = MaterialIndex(*renderer->sharedMaterials[0]);
      if (material < 0) return false;
      node["mesh"] = MeshIndex(*renderer->mesh, material);
    }
    // Kept as an index, because adding the children can move the array's elements and would leave
    // a reference to this node dangling.
    const size_t index = doc_["nodes"].size();
    doc_["nodes"].push_back(node);
    nodeOf_[&object] = static_cast<int>(index);
    json children = json::array();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
      // The next free index is the one the child is about to take. If the root is 0 and its first
      // child 1 with two children of its own, those are 2 and 3 and the root's second child is 4.
      children.push_back(doc_["nodes"].size());
      if (!Node(object.Child(i))) return false;
    }
    if (!children.empty()) doc_["nodes"][index]["children"] = children;
    return true;
  }

  // The object a clip's bone names, looked up as the animator does.
  const SceneObject* Bone(const std::string& path) const {
    // An empty path is the root, a bare name such as "Lid" is searched for in the whole tree, and
    // a path with slashes is followed child by child from the root.
    if (path.empty()) return &root_;
    if (path.find('/') == std::string::npos) return First(root_, path);
    const SceneObject* at = &root_;
    size_t start = 0;
    while (at && start <= path.size()) {
      const size_t slash = path.find('/', start);
      // For the last part `slash` is npos, and the length then reaches to the end of the string. A
      // missing child makes `at` null, which ends the loop.
      const std::string part = path.substr(start, slash - start);
      at = at->FindChild(part);
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return at;
  }

  // Depth first: a child comes before its descendants, and those before the next sibling, so the
  // earliest of several equal names wins. The root itself is not considered.
  static const SceneObject* First(const SceneObject& root, const std::string& name) {
    for (size_t i = 0; i < root.ChildCount(); ++i) {
      const SceneObject& child = root.Child(i);
      if (child.Name() == name) return &child;
      if (const SceneObject* found = First(child, name)) return found;
    }
    return nullptr;
  }

  // `mirror`: translations and rotations go into glTF's space, scales stay.
  template <class T>
  int Sampler(json& samplers, const std::vector<Keyframe<T>>& keys, const char* type, bool mirror) {
    std::vector<float> times, values;
    for (const auto& k : keys) {
      times.push_back(k.time);
      const T v = mirror ? GltfModel::MirrorZ(k.value) : k.value;
      if constexpr (std::is_same_v<T, Quat>) {
        values.insert(values.end(), {v.x, v.y, v.z, v.w});
      } else {
        values.insert(values.end(), {v.x, v.y, v.z});
      }
    }
    // Needs at least one key, which the callers check, and keys in rising time, as the first and
    // last serve as min and max. Animations reads that max back to check the clip's length.
    float lo = times.front(), hi = times.back();
    const int input = Accessor(times.data(), times.size(), 1, 5126, "SCALAR", 0,
                               {{"min", {Num(lo)}}, {"max", {Num(hi)}}});
    const size_t n = std::is_same_v<T, Quat> ? 4 : 3;
    const int output = Accessor(values.data(), keys.size(), n, 5126, type, 0);
    samplers.push_back({{"input", input}, {"output", output}, {"interpolation", "LINEAR"}});
    return static_cast<int>(samplers.size()) - 1;
  }

  bool Animations() {
    const auto* animator = root_.GetComponent<Animator>();
    if (!animator || !animator->controller || animator->controller->layers.size() != 1)
      return Fail(root_.Path() + ": the root exports with an animator of one layer");
    // A glTF animation has one name and no speed, so a state that differs from its clip in either
    // could not be restored from the model.
    for (const AnimatorState& state : animator->controller->layers[0].states) {
      const AnimationClip& clip = *state.clip;
      if (state.name != clip.name || state.speed != 1.0f)
        return Fail("state \"" + state.name + "\": a state exports as its clip, at speed 1");
      json samplers = json::array(), channels = json::array();
      for (const BoneCurves& curves : clip.bones) {
        const SceneObject* bone = Bone(curves.bone);
        if (!bone || !nodeOf_.count(bone))
          return Fail("clip \"" + clip.name + "\": no bone \"" + curves.bone + "\"");
        const int node = nodeOf_.at(bone);
        auto channel = [&](int sampler, const char* path) {
          channels.push_back({{"sampler", sampler}, {"target", {{"node", node}, {"path", path}}}});
        };
        if (!curves.position.empty())
          channel(Sampler(samplers, curves.position, "VEC3", true), "translation");
        if (!curves.rotation.empty())
          channel(Sampler(samplers, curves.rotation, "VEC4", true), "rotation");
        if (!curves.scale.empty()) channel(Sampler(samplers, curves.scale, "VEC3", false), "scale");
      }
      // The clip's length is its last key's time; a clip that runs on past it cannot say so.
      float last = 0.0f;
      // The times went out as doubles of the same value, so they read back exactly and can be
      // compared without a tolerance. A clip with no keys gives 0 and passes just if its length is
      // 0.
      for (const json& s : samplers)
        last = std::max(last, doc_["accessors"][s["input"].get<size_t>()]["max"][0].get<float>());
      if (last != clip.length)
        return Fail("clip \"" + clip.name + "\": its length is not its last key's time");
      // glTF animations have no looping flag of their own, so it travels in the extras.
      doc_["animations"].push_back({{"name", clip.name},
                                    {"samplers", samplers},
                                    {"channels", channels},
                                    {"extras", {{"loop", clip.loop}}}});
    }
    return true;
  }

  const SceneObject& root_;
  std::string& error_;
  std::string skinUri_;
  const Texture2D* skin_ = nullptr;
  // These two grow together: views in the document hold byte offsets into bin_, so bytes already
  // added must not move.
  json doc_;
  std::vector<uint8_t> bin_;
  // The maps are keyed by address, so the meshes, materials and objects must stay alive and in
  // place during the export.
  std::map<std::pair<const Mesh*, int>, int> meshes_;
  std::map<const Material*, int> materials_;
  std::map<const SceneObject*, int> nodeOf_;
};

// The name of each level texture's file, after the character's stem.
constexpr std::pair<unsigned, const char*> kLayerFiles[] = {{kPatternLayer, "_pattern.png"},
                                                            {kPattern2Layer, "_pattern2.png"},
                                                            {kStencilLayer, "_stencil.png"},
                                                            {kOverlayLayer, "_overlay.png"},
                                                            {kStencil2Layer, "_stencil2.png"}};

// Collects strings at any depth, from arrays and from the values of objects; the objects' keys are
// not included.
void NamedStrings(const json& value, std::vector<std::string>& out) {
  if (value.is_string()) {
    out.push_back(value.get<std::string>());
  } else if (value.is_structured()) {
    for (const json& v : value) NamedStrings(v, out);
  }
}

}  // namespace

unsigned UsedPaintLayers(const std::filesystem::path& content, const std::filesystem::path& folder,
                         const std::string& stem) {
  // The path as content files spell it, relative to the content folder and with forward slashes. A
  // folder "models" inside it and the stem "teapot" match the string "models/teapot_pattern.png".
  const std::string prefix =
      std::filesystem::relative(folder, content).generic_string() + "/" + stem;
  std::vector<std::string> named;
  // With an error code a folder that cannot be read ends the search instead of throwing, and the
  // layers found so far are returned.
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(content, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    std::ifstream in(it->path());
    // Exceptions are turned off here, so a file that is not valid JSON comes back as discarded and
    // is skipped.
    const json doc = json::parse(in, nullptr, false);
    if (!doc.is_discarded()) NamedStrings(doc, named);
  }
  unsigned layers = 0;
  for (const auto& [layer, suffix] : kLayerFiles) {
    for (const std::string& name : named) {
      if (name == prefix + suffix) layers |= layer;
    }
  }
  return layers;
}

// Returns the names of the files written, or an empty list with `error` set. Files written before
// a failure stay on disk.
std::vector<std::string> ExportCharacter(const Character& character,
                                         const PreparedCharacter& prepared,
                                         const std::filesystem::path& folder,
                                         const std::string& stem, unsigned layers,
                                         std::string& error) {
  Exporter exporter(character.Owner(), error);
  // The whole model is put together before any file is opened, so a character that cannot be
  // exported leaves nothing behind.
  if (!prepared.canvas || !exporter.Run(stem + ".png", *prepared.canvas)) {
    if (error.empty()) error = "no skin";
    return {};
  }
  std::vector<std::string> files;
  auto writePng = [&](const std::string& name, const std::shared_ptr<Texture2D>& texture) {
    // A texture that was not prepared is no failure; it is simply missing from the returned list.
    if (!texture) return true;
    if (!WritePng(folder / name, *texture)) return false;
    files.push_back(name);
    return true;
  };
  const std::vector<uint8_t> glb = exporter.Glb();
  {
    std::ofstream out(folder / (stem + ".glb"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(glb.data()), static_cast<std::streamsize>(glb.size()));
    if (!out) {
      error = "cannot write " + stem + ".glb";
      return {};
    }
    files.push_back(stem + ".glb");
  }
  const CharacterPaintAssets& paint = prepared.paint;
  // Must keep the order of kLayerFiles, as the loop below uses one index for both.
  const std::shared_ptr<Texture2D> layerTextures[] = {paint.pattern, paint.pattern2, paint.stencil,
                                                      paint.overlay, paint.stencil2};
  bool written = writePng(stem + ".png", prepared.canvas);
  for (size_t i = 0; i < std::size(kLayerFiles) && written; ++i) {
    if (layers & kLayerFiles[i].first)
      written = writePng(stem + kLayerFiles[i].second, layerTextures[i]);
  }
  if (!written) {
    error = "cannot write the images of " + stem;
    return {};
  }
  return files;
}

}  // namespace dabble
