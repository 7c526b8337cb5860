/*
 * Turns the bytes of a glb or JSON glTF file into a GltfModel, or into a list of problems and no
 * model. Load reads the file and hands it to FromBytes, which checks the container, lets tinygltf
 * parse it through callbacks bound to the model's folder, and passes the parsed tree to Converter.
 * Converter runs its stages in a fixed order and gets accessor data through Reader, which checks
 * bounds. They all add to one shared list of problems, and a list that has grown means no model.
 * Positions, rotations and matrices are mirrored in z on the way.
 */
#include "engine/scene/gltf_model.h"

#include "engine/scene/content_file.h"

// tinygltf's code is compiled here, once. Images are decoded by EncodedImage when needed and
// external images are not read by it; nothing is written.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace dabble {
namespace {

namespace fs = std::filesystem;

// Builds the place names used in problems; calls nest, so At(At("meshes", 1) + ".primitives", 0)
// gives "meshes[1].primitives[0]".
std::string At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// ---- the binary container, checked before the parser sees it ----

uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
  // The caller must have made sure that four bytes follow `at`. Copying avoids reading through a
  // pointer that may not be aligned for a uint32_t.
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;  // glb is little-endian, as every target of the game is
}

bool IsGlb(std::span<const uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
}

// The container's header and chunks: what tinygltf would otherwise read past or misreport.
bool CheckGlb(std::span<const uint8_t> bytes, std::vector<std::string>& problems) {
  // 12 bytes of header and 8 of the first chunk's header: from here on the fixed header fields can
  // be read without another check.
  if (bytes.size() < 20) {
    problems.push_back("header: a glb file holds at least a 12-byte header and one chunk");
    return false;
  }
  if (ReadU32(bytes, 4) != 2) {
    problems.push_back("header: version " + std::to_string(ReadU32(bytes, 4)) +
                       " (only glTF 2 is read)");
    return false;
  }
  const uint64_t length = ReadU32(bytes, 8);
  // The length must match exactly, so a file that was cut short and one with extra bytes at its
  // end are both refused.
  if (length != bytes.size()) {
    problems.push_back("header: the file is " + std::to_string(bytes.size()) +
                       " bytes, its header says " + std::to_string(length));
    return false;
  }
  size_t at = 12;
  // Steps from chunk to chunk. In a 40-byte file whose first chunk announces 8 bytes, `at` goes
  // from 12 to 28; a second chunk of 4 bytes then takes it to 40 and the loop ends.
  for (size_t chunk = 0; at < bytes.size(); ++chunk) {
    const std::string where = At("chunks", chunk);
    if (bytes.size() - at < 8) {
      problems.push_back(where + ": truncated chunk header");
      return false;
    }
    const uint64_t size = ReadU32(bytes, at);
    const uint32_t type = ReadU32(bytes, at + 4);
    // `at` never passes the end, and 8 bytes are known to be left, so the subtraction cannot wrap.
    // Adding the announced size to `at` first could hide a huge value on a 32-bit size_t.
    if (size > bytes.size() - at - 8) {
      problems.push_back(where + ": truncated: " + std::to_string(size) + " bytes announced, " +
                         std::to_string(bytes.size() - at - 8) + " present");
      return false;
    }
    // Only the first chunk has a required type; later chunks are checked for their size alone.
    if (chunk == 0 && type != 0x4E4F534Au) {  // "JSON"
      problems.push_back(where + ": the first chunk must be JSON");
      return false;
    }
    at += 8 + size;
  }
  return true;
}

// ---- external files: only inside the model's folder ----

struct FileAccess {
  fs::path folder;  // empty: no external file is read
};

// Compares whole path components after links and ".." have been resolved. With the folder /m/car,
// the path /m/cars/a.bin is outside, though its text begins the same way. A path that cannot be
// resolved counts as outside, and so does everything when the folder is empty.
bool Inside(const FileAccess& access, const std::string& path) {
  if (access.folder.empty()) return false;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(access.folder, ec);
  if (ec) return false;
  const fs::path full = fs::weakly_canonical(fs::path(path), ec);
  if (ec) return false;
  const auto [end, _] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
  return end == base.end();
}

// A file outside the folder is reported as absent, whether or not it exists.
bool FileExistsInside(const std::string& path, void* user) {
  std::error_code ec;
  return Inside(*static_cast<FileAccess*>(user), path) && fs::is_regular_file(path, ec);
}

// The path is handed back untouched, so nothing in it is expanded before Inside judges it.
std::string KeepPath(const std::string& path, void*) { return path; }

// Checks the folder itself and does not count on FileExistsInside having been asked first. Its
// messages end in a newline because AddLines later splits the collected text into one problem per
// line.
bool ReadInside(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                void* user) {
  if (!Inside(*static_cast<FileAccess*>(user), path)) {
    if (err) *err += "\"" + path + "\" is outside the model's folder\n";
    return false;
  }
  const ContentFileRead read = ReadContentFile(path, GltfModel::kMaxFileBytes);
  if (!read.Ok()) {
    if (err) *err += "\"" + path + "\": " + read.Reason(GltfModel::kMaxFileBytes) + "\n";
    return false;
  }
  out->assign(read.bytes.begin(), read.bytes.end());
  return true;
}

bool NoWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "models are not written\n";
  return false;
}

// Embedded images are kept as they are (decoded when needed); their header is checked here.
struct ImageLoad {
  // Points at the caller's list, since tinygltf hands the image callback only a plain user
  // pointer.
  std::vector<std::string>* problems;
};

bool KeepImage(tinygltf::Image* image, const int index, std::string*, std::string*, int, int,
               const unsigned char* bytes, int size, void* user) {
  // Marks the data as still encoded; the bytes below are the image file as it was embedded, not
  // pixels.
  image->as_is = true;
  image->image.assign(bytes, bytes + std::max(size, 0));
  std::string error;
  std::vector<uint8_t> copy(image->image.begin(), image->image.end());
  // FromBytes is used for its header check only, and its result is dropped; Converter::Images
  // makes the image that is kept. It takes its bytes by value, hence the copy.
  if (!EncodedImage::FromBytes(std::move(copy), error)) {
    static_cast<ImageLoad*>(user)->problems->push_back(At("images", static_cast<size_t>(index)) +
                                                       ": " + error);
  }
  // Success even for a bad image, so that parsing goes on and other bad images are found too.
  // GltfModel::FromBytes sees the longer list of problems afterwards and gives no model.
  return true;
}

// ---- accessors ----

size_t ComponentBytes(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
  }
}

// Callers ask only for types listed here, and Accessor insists that the accessor has the type
// asked for, so the zero does not reach the size calculations in Bytes.
size_t ComponentCount(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    case TINYGLTF_TYPE_MAT4: return 16;
    default: return 0;
  }
}

// Copies accessor data out of the parsed buffers into plain vectors. Each public read goes through
// Accessor, which checks the description, and then Bytes, which checks that the data lies inside
// its view and buffer; only after that are elements touched. Failures go to the shared list with
// the place they were found.
class Reader {
 public:
  Reader(const tinygltf::Model& model, std::vector<std::string>& problems)
      : model_(model), problems_(problems) {}

  // Returns false so that a check can report and leave in one statement.
  bool Fail(const std::string& where, const std::string& message) {
    problems_.push_back(where + ": " + message);
    return false;
  }

  // The accessor's elements as floats (normalised integers scaled to 0..1), `components` per
  // element; `where` names the field that refers to it. Integer types are accepted only when
  // `integers` allows them (then read unnormalised unless the accessor says normalized).
  bool Floats(int index, const std::string& where, int type, bool integers,
              std::vector<float>& out) {
    const tinygltf::Accessor* a = Accessor(index, where, type);
    if (!a) return false;
    if (a->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !integers)
      return Fail(where, "must be floats");
    const uint8_t* base = nullptr;
    size_t stride = 0;
    // Must come before the resize: once Bytes has matched the count against real data, a wrong
    // count in the file can no longer ask for a huge vector.
    if (!Bytes(*a, index, base, stride)) return false;
    const size_t n = ComponentCount(type), size = ComponentBytes(a->componentType);
    out.resize(a->count * n);
    for (size_t e = 0; e < a->count; ++e) {
      for (size_t c = 0; c < n; ++c) {
        // For three-float elements with a stride of 16, component 1 of element 2 is read at byte 2
        // * 16 + 4 = 36 and stored at index 2 * 3 + 1 = 7.
        out[e * n + c] = Component(base + e * stride + c * size, a->componentType, a->normalized);
      }
    }
    return true;
  }

  // Unit vectors (normals): floats, or the normalised signed bytes or shorts of glTF's mesh
  // quantization, brought back to unit length.
  bool Directions(int index, const std::string& where, std::vector<float>& out) {
    const tinygltf::Accessor* a = Accessor(index, where, TINYGLTF_TYPE_VEC3);
    if (!a) return false;
    // Integers without the normalized flag are refused here, because their raw values are not
    // directions. Floats is then told to accept integers, as the kinds it may meet have been
    // narrowed down already.
    const int ct = a->componentType;
    const bool quantised =
        (ct == TINYGLTF_COMPONENT_TYPE_BYTE || ct == TINYGLTF_COMPONENT_TYPE_SHORT) &&
        a->normalized;
    if (ct != TINYGLTF_COMPONENT_TYPE_FLOAT && !quantised)
      return Fail(where, "must be floats or normalised signed bytes or shorts");
    if (!Floats(index, where, TINYGLTF_TYPE_VEC3, true, out)) return false;
    if (quantised) {
      for (size_t i = 0; i + 2 < out.size(); i += 3) {
        // Rounding to bytes changes the length slightly: (90, 90, 0) reads as about (0.709, 0.709,
        // 0), of length 1.002, and dividing gives (0.707, 0.707, 0). Float normals are left as the
        // file gives them.
        const float length =
            std::sqrt(out[i] * out[i] + out[i + 1] * out[i + 1] + out[i + 2] * out[i + 2]);
        // A zero vector has no direction to restore and would divide by zero, so it stays zero.
        if (length <= 0.0f) continue;
        for (size_t c = 0; c < 3; ++c) out[i + c] /= length;
      }
    }
    return true;
  }

  // The accessor's elements as unsigned integers (indices, joints).
  bool Integers(int index, const std::string& where, int type, std::vector<uint32_t>& out) {
    const tinygltf::Accessor* a = Accessor(index, where, type);
    if (!a) return false;
    const int ct = a->componentType;
    // Signed and float components are refused because the results are used as indices. Unlike in
    // Floats, the normalized flag plays no part here.
    if (ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT && ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      return Fail(where, "must be unsigned integers");
    const uint8_t* base = nullptr;
    size_t stride = 0;
    if (!Bytes(*a, index, base, stride)) return false;
    const size_t n = ComponentCount(type), size = ComponentBytes(ct);
    out.resize(a->count * n);
    for (size_t e = 0; e < a->count; ++e) {
      for (size_t c = 0; c < n; ++c) {
        // The data may sit at any byte offset, so wider values are copied out with memcpy instead
        // of being read through a cast pointer.
        const uint8_t* p = base + e * stride + c * size;
        uint32_t v = 0;
        if (size == 1) v = *p;
        if (size == 2) {
          uint16_t s;
          std::memcpy(&s, p, 2);
          v = s;
        }
        if (size == 4) std::memcpy(&v, p, 4);
        out[e * n + c] = v;
      }
    }
    return true;
  }

  size_t Count(int index) const { return model_.accessors[static_cast<size_t>(index)].count; }

 private:
  // Returns a pointer into the parsed model, or null after reporting. An index out of range is
  // blamed on the field that holds it; a fault of the accessor itself is blamed on the accessor.
  const tinygltf::Accessor* Accessor(int index, const std::string& where, int type) {
    if (index < 0 || static_cast<size_t>(index) >= model_.accessors.size()) {
      Fail(where, "names no accessor (" + std::to_string(index) + ")");
      return nullptr;
    }
    const tinygltf::Accessor& a = model_.accessors[static_cast<size_t>(index)];
    const std::string self = At("accessors", static_cast<size_t>(index));
    if (a.type != type) {
      Fail(self, "has the wrong element type for " + where);
      return nullptr;
    }
    if (ComponentBytes(a.componentType) == 0) {
      Fail(self, "unknown component type " + std::to_string(a.componentType));
      return nullptr;
    }
    // A sparse accessor stores replacements apart from its base data; reading the base alone would
    // give wrong values without a word, so it is refused.
    if (a.sparse.isSparse) {
      Fail(self, "sparse accessors are not read");
      return nullptr;
    }
    return &a;
  }

  // Sets `base` to the first element and `stride` to the distance between elements. They may be
  // used only when the result is true, and for no more than `count` elements.
  bool Bytes(const tinygltf::Accessor& a, int index, const uint8_t*& base, size_t& stride) {
    const std::string self = At("accessors", static_cast<size_t>(index));
    // An empty accessor needs no buffer view. The callers' loops run zero times, so the null base
    // is not read, and their result is an empty vector.
    if (a.count == 0) {
      base = nullptr;
      stride = 0;
      return true;
    }
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= model_.bufferViews.size())
      return Fail(self, "names no buffer view");
    const tinygltf::BufferView& view = model_.bufferViews[static_cast<size_t>(a.bufferView)];
    const std::string viewWhere = At("bufferViews", static_cast<size_t>(a.bufferView));
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model_.buffers.size())
      return Fail(viewWhere, "names no buffer");
    const tinygltf::Buffer& buffer = model_.buffers[static_cast<size_t>(view.buffer)];
    // The offset is compared first, so the subtraction cannot wrap; adding offset and length
    // could.
    if (view.byteOffset > buffer.data.size() ||
        view.byteLength > buffer.data.size() - view.byteOffset)
      return Fail(viewWhere, "reaches past the end of its buffer (" +
                                 std::to_string(buffer.data.size()) + " bytes)");
    const size_t element = ComponentCount(a.type) * ComponentBytes(a.componentType);
    // A stride of 0 means the elements lie back to back. A view shared by several attributes has a
    // larger one: 32, for example, when each vertex takes 32 bytes.
    stride = view.byteStride ? view.byteStride : element;
    if (stride < element) return Fail(viewWhere, "its stride is shorter than an element");
    // The last element ends at offset + (count - 1) * stride + element; computed without wrap.
    const uint64_t count = a.count;
    if (count > (uint64_t{1} << 32)) return Fail(self, "too many elements");
    // Three 12-byte elements at offset 4 with a stride of 16 end at 4 + 2 * 16 + 12 = 48. The last
    // element needs only its own bytes, not a full stride.
    const uint64_t end = uint64_t{a.byteOffset} + (count - 1) * stride + element;
    if (end > view.byteLength)
      return Fail(self, "reaches past the end of its buffer view (" + std::to_string(end) + " > " +
                            std::to_string(view.byteLength) + " bytes)");
    base = buffer.data.data() + view.byteOffset + a.byteOffset;
    return true;
  }

  static float Component(const uint8_t* p, int type, bool normalized) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *p / 255.0f : *p;
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const auto v = static_cast<int8_t>(*p);
        // A signed byte reaches down to -128, and -128 / 127 is about -1.008, so the result is
        // clamped to -1. Shorts are treated alike below.
        return normalized ? std::max(v / 127.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? v / 65535.0f : v;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? std::max(v / 32767.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<float>(v);
      }
    }
    // Types that the switch does not know have been refused by Accessor before.
    return 0.0f;
  }

  const tinygltf::Model& model_;
  std::vector<std::string>& problems_;
};

// True for an empty list, so callers that need at least one value must check that themselves.
bool AllFinite(const std::vector<float>& values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// ---- the model ----

class Converter {
 public:
  Converter(const tinygltf::Model& in, const fs::path& folder, std::vector<std::string>& problems)
      : in_(in), folder_(folder), problems_(problems), read_(in, problems) {}

  std::shared_ptr<GltfModel> Run() {
    // The stages write through `out_`, which stays valid only while this shared pointer holds the
    // model.
    auto out = std::make_shared<GltfModel>();
    out_ = out.get();
    // The caller's list may hold problems already, so the stages are judged by growth, not by
    // whether the list is empty. A stage runs to its end and can report several problems before
    // the next one is held back.
    const size_t before = problems_.size();
    // Later stages walk what earlier ones checked (the node tree above all): each runs only on
    // a clean start.
    for (void (Converter::*stage)() :
         {&Converter::Images, &Converter::Materials, &Converter::Nodes, &Converter::Skins,
          &Converter::Meshes, &Converter::Animations}) {
      (this->*stage)();
      if (problems_.size() != before) return nullptr;
    }
    return out;
  }

 private:
  bool Fail(const std::string& where, const std::string& message) {
    return read_.Fail(where, message);
  }

  void Images() {
    for (size_t i = 0; i < in_.images.size(); ++i) {
      const tinygltf::Image& image = in_.images[i];
      const std::string where = At("images", i);
      std::shared_ptr<EncodedImage> encoded;
      std::string error;
      // Embedded images carry their bytes, put there by KeepImage; images in files of their own
      // carry only a URI.
      if (!image.image.empty()) {
        encoded = EncodedImage::FromBytes({image.image.begin(), image.image.end()}, error);
        // KeepImage has reported a bad embedded image already.
        if (!encoded) error.clear();
      } else if (image.uri.empty()) {
        error = "holds no image";
      } else {
        // Decoded first, so "my%20skin.png" finds "my skin.png" and an encoded ".." reaches the
        // folder check in its real form.
        const std::string uri = tinygltf::dlib::urldecode(image.uri);
        const fs::path file = folder_ / uri;
        if (folder_.empty() || !Inside(FileAccess{folder_}, file.string())) {
          error = "\"" + uri + "\" is not a file beside the model";
        } else {
          encoded = EncodedImage::FromFile(file, error);
        }
      }
      if (!encoded) {
        if (!error.empty()) Fail(where, error);
        // A null keeps the list in step with glTF's image indices.
        out_->images.push_back(nullptr);
        continue;
      }
      // Replaces the stem that FromFile set as the name; an unnamed fourth image becomes "image3".
      encoded->name = image.name.empty() ? "image" + std::to_string(i) : image.name;
      out_->images.push_back(std::move(encoded));
    }
  }

  void Materials() {
    for (size_t i = 0; i < in_.materials.size(); ++i) {
      const tinygltf::Material& m = in_.materials[i];
      const std::string where = At("materials", i);
      GltfMaterial material;
      material.name = m.name;
      material.doubleSided = m.doubleSided;
      const auto& factor = m.pbrMetallicRoughness.baseColorFactor;
      // Without four factors the material keeps its default base colour.
      if (factor.size() == 4) {
        material.baseColor = {static_cast<float>(factor[0]), static_cast<float>(factor[1]),
                              static_cast<float>(factor[2]), static_cast<float>(factor[3])};
      }
      const int texture = m.pbrMetallicRoughness.baseColorTexture.index;
      if (texture >= 0) {
        const std::string at = where + ".pbrMetallicRoughness.baseColorTexture";
        if (static_cast<size_t>(texture) >= in_.textures.size()) {
          Fail(at, "names no texture");
        } else {
          // Materials name a texture, and the texture names an image. The model skips the middle
          // step: if texture 2 has image 0 as its source, baseColorImage becomes 0.
          const int source = in_.textures[static_cast<size_t>(texture)].source;
          if (source < 0 || static_cast<size_t>(source) >= in_.images.size())
            Fail(At("textures", static_cast<size_t>(texture)), "names no image");
          else material.baseColorImage = source;
        }
        // Only TEXCOORD_0 is kept by Primitive, so a texture laid out for another set would be
        // drawn at the wrong places.
        if (m.pbrMetallicRoughness.baseColorTexture.texCoord != 0)
          Fail(at, "only the first texture coordinates are read");
      }
      out_->materials.push_back(std::move(material));
    }
  }

  void Nodes() {
    const size_t n = in_.nodes.size();
    // Sized once before the loop, because a node may name children that come later in the list and
    // their parent is written at that moment. It also keeps the reference `out` below valid.
    out_->nodes.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const tinygltf::Node& node = in_.nodes[i];
      GltfNode& out = out_->nodes[i];
      const std::string where = At("nodes", i);
      out.name = node.name;
      out.mesh = node.mesh;
      out.skin = node.skin;
      if (node.mesh >= 0 && static_cast<size_t>(node.mesh) >= in_.meshes.size())
        Fail(where + ".mesh", "names no mesh");
      if (node.skin >= 0 && static_cast<size_t>(node.skin) >= in_.skins.size())
        Fail(where + ".skin", "names no skin");
      // A node gives either a matrix or separate values; the matrix is taken apart, since the
      // model stores only translation, rotation and scale.
      if (node.matrix.size() == 16) {
        glm::dmat4 m = glm::make_mat4(node.matrix.data());
        glm::dvec3 scale, translation, skew;
        glm::dquat rotation;
        glm::dvec4 perspective;
        if (!glm::decompose(m, scale, rotation, translation, skew, perspective)) {
          Fail(where + ".matrix", "is not a translation, rotation and scale");
        }
        out.translation = Vec3(translation);
        out.rotation = Quat(rotation);
        out.scale = Vec3(scale);
        // Decomposed in glTF's space, then mirrored like the plain values below.
      } else {
        if (node.translation.size() == 3)
          out.translation =
              Vec3(static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                   static_cast<float>(node.translation[2]));
        // glTF writes x, y, z, w but Quat takes w first: [0, 0, 0.707, 0.707] becomes Quat(0.707,
        // 0, 0, 0.707).
        if (node.rotation.size() == 4)
          out.rotation =
              Quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                   static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        if (node.scale.size() == 3)
          out.scale = Vec3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                           static_cast<float>(node.scale[2]));
      }
      // The scale is left alone: negating z before and after a scale along the axes cancels out.
      out.translation = GltfModel::MirrorZ(out.translation);
      out.rotation = GltfModel::MirrorZ(out.rotation);
      const bool finite = std::isfinite(out.translation.x) && std::isfinite(out.translation.y) &&
                          std::isfinite(out.translation.z) && std::isfinite(out.rotation.w) &&
                          std::isfinite(out.rotation.x) && std::isfinite(out.rotation.y) &&
                          std::isfinite(out.rotation.z) && std::isfinite(out.scale.x) &&
                          std::isfinite(out.scale.y) && std::isfinite(out.scale.z);
      if (!finite) Fail(where, "its transform is not finite");
      // The first node to claim a child becomes its parent. A second claim, the same child listed
      // twice or a node listing itself is reported, so every accepted child has one parent.
      for (size_t c = 0; c < node.children.size(); ++c) {
        const int child = node.children[c];
        if (child < 0 || static_cast<size_t>(child) >= n) {
          Fail(At(where + ".children", c), "names no node");
        } else if (out_->nodes[static_cast<size_t>(child)].parent >= 0 ||
                   static_cast<size_t>(child) == i) {
          Fail(At(where + ".children", c), "node " + std::to_string(child) + " has two parents");
        } else {
          out_->nodes[static_cast<size_t>(child)].parent = static_cast<int>(i);
          out.children.push_back(child);
        }
      }
    }
    // A parent chain that comes back to where it started is a cycle; no node of it is a root.
    for (size_t i = 0; i < n; ++i) {
      int at = out_->nodes[i].parent;
      // The step limit ends a walk that runs into a cycle further up without coming back to node
      // i. The nodes on the cycle are still reported, each on its own turn: if 0 and 1 are each
      // other's parent, both are named.
      for (size_t steps = 0; at >= 0 && steps <= n; ++steps) {
        if (static_cast<size_t>(at) == i) {
          Fail(At("nodes", i), "is its own ancestor");
          break;
        }
        at = out_->nodes[static_cast<size_t>(at)].parent;
      }
    }
    std::vector<int> scene;
    // Without a default scene the first one is used.
    const int chosen = in_.defaultScene >= 0 ? in_.defaultScene : 0;
    if (!in_.scenes.empty() && static_cast<size_t>(chosen) < in_.scenes.size()) {
      scene = in_.scenes[static_cast<size_t>(chosen)].nodes;
    } else if (!in_.scenes.empty()) {
      Fail("scene", "names no scene");
    } else {
      // A file without scenes shows its whole content: each node without a parent becomes a root.
      for (size_t i = 0; i < n; ++i)
        if (out_->nodes[i].parent < 0) scene.push_back(static_cast<int>(i));
    }
    for (size_t r = 0; r < scene.size(); ++r) {
      const int node = scene[r];
      if (node < 0 || static_cast<size_t>(node) >= n)
        Fail(At("scenes[" + std::to_string(chosen) + "].nodes", r), "names no node");
      else if (out_->nodes[static_cast<size_t>(node)].parent >= 0)
        Fail(At("scenes[" + std::to_string(chosen) + "].nodes", r), "is not a root node");
      else out_->roots.push_back(node);
    }
  }

  void Skins() {
    for (size_t i = 0; i < in_.skins.size(); ++i) {
      const tinygltf::Skin& s = in_.skins[i];
      const std::string where = At("skins", i);
      GltfSkin skin;
      skin.name = s.name;
      // The upper limit is what a Mesh can hold; Skinning later stores joint numbers as bytes on
      // the strength of it.
      if (s.joints.empty() || s.joints.size() > static_cast<size_t>(Mesh::kMaxBones))
        Fail(where + ".joints", "a skin has 1.." + std::to_string(Mesh::kMaxBones) + " joints");
      for (size_t j = 0; j < s.joints.size(); ++j) {
        const int joint = s.joints[j];
        if (joint < 0 || static_cast<size_t>(joint) >= in_.nodes.size()) {
          Fail(At(where + ".joints", j), "names no node");
          continue;
        }
        skin.joints.push_back(joint);
      }
      // Without matrices in the file each joint gets the identity, so the list has one entry per
      // joint in either case.
      skin.inverseBindMatrices.assign(skin.joints.size(), glm::mat4(1.0f));
      if (s.inverseBindMatrices >= 0) {
        std::vector<float> m;
        const std::string at = where + ".inverseBindMatrices";
        if (read_.Floats(s.inverseBindMatrices, at, TINYGLTF_TYPE_MAT4, false, m)) {
          // One matrix is 16 floats. More matrices than joints are accepted and the rest ignored;
          // fewer would leave the copy below reading past the end.
          if (m.size() < skin.joints.size() * 16)
            Fail(at, "has fewer matrices than the skin has joints");
          else if (!AllFinite(m)) Fail(at, "holds values that are not finite");
          else
            for (size_t j = 0; j < skin.joints.size(); ++j)
              skin.inverseBindMatrices[j] = GltfModel::MirrorZ(glm::make_mat4(m.data() + j * 16));
        }
      }
      out_->skins.push_back(std::move(skin));
    }
  }

  // The skin each mesh is drawn with (a mesh drawn with two skins would need two bind poses).
  std::vector<int> MeshSkins() {
    // -1 marks a mesh that no node draws with a skin.
    std::vector<int> skins(in_.meshes.size(), -1);
    for (size_t i = 0; i < out_->nodes.size(); ++i) {
      const GltfNode& node = out_->nodes[i];
      // Nodes that draw the mesh without a skin are passed over, so using one mesh both with and
      // without its skin is no conflict.
      if (node.mesh < 0 || node.skin < 0 || static_cast<size_t>(node.mesh) >= skins.size())
        continue;
      int& skin = skins[static_cast<size_t>(node.mesh)];
      if (skin >= 0 && skin != node.skin)
        Fail(At("nodes", i) + ".skin", "its mesh is drawn with another skin elsewhere");
      skin = node.skin;
    }
    return skins;
  }

  void Meshes() {
    // Found before any mesh is read, because glTF ties the skin to the node while the bind poses
    // are stored in the mesh.
    const std::vector<int> skins = MeshSkins();
    for (size_t m = 0; m < in_.meshes.size(); ++m) {
      const tinygltf::Mesh& mesh = in_.meshes[m];
      GltfMesh out;
      out.name = mesh.name;
      for (size_t p = 0; p < mesh.primitives.size(); ++p) {
        const std::string where = At(At("meshes", m) + ".primitives", p);
        GltfPrimitive primitive;
        primitive.mesh = Primitive(mesh.primitives[p], where, skins[m]);
        if (primitive.mesh) primitive.mesh->name = mesh.name;
        primitive.material = mesh.primitives[p].material;
        if (primitive.material >= 0 &&
            static_cast<size_t>(primitive.material) >= out_->materials.size()) {
          Fail(where + ".material", "names no material");
        }
        // A primitive that failed is added with a null mesh, so the loop can go on and report
        // more; Run then discards the whole model.
        out.primitives.push_back(std::move(primitive));
      }
      out_->meshes.push_back(std::move(out));
    }
  }

  // Checks the primitive step by step and leaves at its first problem. POSITION sets the number of
  // vertices, which normals, texture coordinates, joints and weights must match and indices must
  // stay below. `values` is refilled by each read, so one attribute must be stored in the mesh
  // before the next is read.
  std::shared_ptr<Mesh> Primitive(const tinygltf::Primitive& in, const std::string& where,
                                  int skinIndex) {
    // -1 is the mode left unset, which stands for triangles.
    if (in.mode != -1 && in.mode != TINYGLTF_MODE_TRIANGLES) {
      Fail(where + ".mode", "only triangles are read (mode " + std::to_string(in.mode) + ")");
      return nullptr;
    }
    auto attribute = [&in](const char* name) {
      // -1 for an absent attribute, as real accessor indices start at 0.
      const auto it = in.attributes.find(name);
      return it == in.attributes.end() ? -1 : it->second;
    };
    const std::string attributes = where + ".attributes.";
    auto mesh = std::make_shared<Mesh>();
    std::vector<float> values;
    const int position = attribute("POSITION");
    if (position < 0) {
      Fail(attributes + "POSITION", "is missing");
      return nullptr;
    }
    if (!read_.Floats(position, attributes + "POSITION", TINYGLTF_TYPE_VEC3, false, values))
      return nullptr;
    if (!AllFinite(values)) {
      Fail(attributes + "POSITION", "holds positions that are not finite");
      return nullptr;
    }
    const size_t count = values.size() / 3;
    // z changes sign here and for the normals below, in keeping with the mirrored node transforms.
    mesh->positions.reserve(count);
    for (size_t i = 0; i < count; ++i)
      mesh->positions.emplace_back(values[i * 3], values[i * 3 + 1], -values[i * 3 + 2]);
    if (const int normal = attribute("NORMAL"); normal >= 0) {
      if (!read_.Directions(normal, attributes + "NORMAL", values)) return nullptr;
      if (values.size() != count * 3 || !AllFinite(values)) {
        Fail(attributes + "NORMAL", "needs one finite normal per position");
        return nullptr;
      }
      mesh->normals.reserve(count);
      for (size_t i = 0; i < count; ++i)
        mesh->normals.emplace_back(values[i * 3], values[i * 3 + 1], -values[i * 3 + 2]);
    }
    if (const int uv = attribute("TEXCOORD_0"); uv >= 0) {
      if (!read_.Floats(uv, attributes + "TEXCOORD_0", TINYGLTF_TYPE_VEC2, true, values))
        return nullptr;
      if (values.size() != count * 2 || !AllFinite(values)) {
        Fail(attributes + "TEXCOORD_0", "needs one finite coordinate pair per position");
        return nullptr;
      }
      // Coordinates are stored without flipping v: glTF counts rows from the top, and EncodedImage
      // decodes with the top row first.
      mesh->uvs.reserve(count);
      for (size_t i = 0; i < count; ++i) mesh->uvs.emplace_back(values[i * 2], values[i * 2 + 1]);
    }
    // Dropping the extra influences would leave weights that no longer sum to 1, so such a mesh is
    // refused.
    if (attribute("JOINTS_1") >= 0 || attribute("WEIGHTS_1") >= 0) {
      Fail(attributes + (attribute("JOINTS_1") >= 0 ? "JOINTS_1" : "WEIGHTS_1"),
           "more than 4 influences per vertex are not read");
      return nullptr;
    }
    if (!Skinning(in, attributes, count, skinIndex, *mesh)) return nullptr;
    if (in.indices >= 0) {
      std::vector<uint32_t> indices;
      if (!read_.Integers(in.indices, where + ".indices", TINYGLTF_TYPE_SCALAR, indices))
        return nullptr;
      // Checked once here, so whoever walks the triangles can use the indices on the vertex arrays
      // as they are.
      for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= count) {
          Fail(where + ".indices", "index " + std::to_string(indices[i]) + " (at " +
                                       std::to_string(i) + ") is past the " +
                                       std::to_string(count) + " vertices");
          return nullptr;
        }
      }
      mesh->indices = std::move(indices);
    } else {
      // Vertices without indices are used in order, three to a triangle; writing out 0, 1, 2 and
      // so on means the mesh has indices in both cases.
      for (size_t i = 0; i < count; ++i) mesh->indices.push_back(static_cast<uint32_t>(i));
    }
    if (mesh->indices.size() % 3 != 0) {
      Fail(where + ".indices", "a triangle list needs a multiple of 3 indices");
      return nullptr;
    }
    return mesh;
  }

  // Fills the mesh's bone indices, weights and bind poses. A primitive with neither joints nor
  // weights succeeds and stays unskinned; one with only half of the pair is refused.
  bool Skinning(const tinygltf::Primitive& in, const std::string& attributes, size_t count,
                int skinIndex, Mesh& mesh) {
    const auto joints = in.attributes.find("JOINTS_0");
    const auto weights = in.attributes.find("WEIGHTS_0");
    const bool hasJoints = joints != in.attributes.end(),
               hasWeights = weights != in.attributes.end();
    if (!hasJoints && !hasWeights) return true;
    if (hasJoints != hasWeights)
      return Fail(attributes + (hasJoints ? "WEIGHTS_0" : "JOINTS_0"), "is missing");
    // Joint numbers count within a skin, so without a node that supplies one they mean nothing.
    if (skinIndex < 0 || static_cast<size_t>(skinIndex) >= out_->skins.size())
      return Fail(attributes + "JOINTS_0", "the mesh is drawn by no node with a skin");
    const GltfSkin& skin = out_->skins[static_cast<size_t>(skinIndex)];
    std::vector<uint32_t> j;
    std::vector<float> w;
    if (!read_.Integers(joints->second, attributes + "JOINTS_0", TINYGLTF_TYPE_VEC4, j))
      return false;
    if (!read_.Floats(weights->second, attributes + "WEIGHTS_0", TINYGLTF_TYPE_VEC4, true, w))
      return false;
    if (j.size() != count * 4 || w.size() != count * 4)
      return Fail(attributes + "JOINTS_0", "needs 4 joints and 4 weights per position");
    for (size_t v = 0; v < count; ++v) {
      std::array<uint8_t, Mesh::kBonesPerVertex> bones{};
      float sum = 0.0f;
      for (size_t k = 0; k < 4; ++k) {
        const float weight = w[v * 4 + k];
        if (!std::isfinite(weight) || weight < 0.0f)
          return Fail(attributes + "WEIGHTS_0", "weights are finite and not negative");
        // Slots of zero weight may hold any joint number, so they are not checked and become bone
        // 0. With 10 joints, joints (4, 9, 77, 0) and weights (0.7, 0.3, 0, 0) give bones (4, 9,
        // 0, 0).
        if (weight > 0.0f && j[v * 4 + k] >= skin.joints.size())
          return Fail(attributes + "JOINTS_0", "joint " + std::to_string(j[v * 4 + k]) +
                                                   " is past the skin's " +
                                                   std::to_string(skin.joints.size()));
        bones[k] = static_cast<uint8_t>(weight > 0.0f ? j[v * 4 + k] : 0);
        sum += weight;
      }
      // Leaves room for rounding: a sum of 0.995 passes and 0.98 does not. The weights are stored
      // as read, without being scaled to exactly 1.
      if (std::fabs(sum - 1.0f) > 0.01f)
        return Fail(attributes + "WEIGHTS_0", "the weights of vertex " + std::to_string(v) +
                                                  " sum to " + std::to_string(sum) + ", not 1");
      mesh.boneIndices.push_back(bones);
      mesh.boneWeights.emplace_back(w[v * 4], w[v * 4 + 1], w[v * 4 + 2], w[v * 4 + 3]);
    }
    // In the order of the skin's joints, which is what the bone indices above count in.
    mesh.bindPoses = skin.inverseBindMatrices;
    return true;
  }

  // The bone name a clip gives `node`: "" for the animated root, the node's name when it is
  // the first of that name below the root (depth first, as the animator looks bones up), else
  // the path of names from the root.
  std::string BoneName(int node, const std::string& where) {
    // With one root, that root is the animated object itself and paths start below it; with
    // several, the animated object is their parent and each root's name is part of a path.
    const bool singleRoot = out_->roots.size() == 1;
    if (singleRoot && node == out_->roots[0]) return "";
    std::vector<int> chain;
    // Climbs from the node to the top, or to the child of the single root, so the chain is in
    // reverse and is read backwards below.
    for (int at = node; at >= 0; at = out_->nodes[static_cast<size_t>(at)].parent) {
      chain.push_back(at);
      if (singleRoot && out_->nodes[static_cast<size_t>(at)].parent == out_->roots[0]) break;
    }
    const std::string& name = out_->nodes[static_cast<size_t>(node)].name;
    // Returns "" as for the animated root; Channel tells the two apart by comparing the node with
    // the root.
    if (name.empty()) {
      Fail(where, "animates a node without a name");
      return {};
    }
    // If "L" and then "R" below the root both have a child "Hand", the first is called "Hand" and
    // the second "R/Hand".
    if (FirstBelowRoot(name) == node) return name;
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      if (!path.empty()) path += '/';
      path += out_->nodes[static_cast<size_t>(*it)].name;
    }
    return path;
  }

  int FirstBelowRoot(const std::string& name) const {
    std::vector<int> top = out_->roots;
    // The single root is left out of the search, since it goes by "" and not by its name.
    if (top.size() == 1) top = out_->nodes[static_cast<size_t>(top[0])].children;
    for (const int node : top) {
      const int found = FirstNamed(node, name);
      if (found >= 0) return found;
    }
    return -1;
  }

  // Tests a node before its children and the children in order. The recursion ends because Nodes
  // has refused cycles.
  int FirstNamed(int node, const std::string& name) const {
    const GltfNode& n = out_->nodes[static_cast<size_t>(node)];
    if (n.name == name) return node;
    for (const int child : n.children) {
      const int found = FirstNamed(child, name);
      if (found >= 0) return found;
    }
    return -1;
  }

  template <class T>
  void Keys(const std::vector<float>& times, const std::vector<float>& values, bool step,
            std::vector<Keyframe<T>>& out, T (*make)(const float*)) {
    // Counts the floats per key, so T must consist of nothing but floats: 3 for Vec3, 4 for Quat.
    constexpr size_t n = sizeof(T) / sizeof(float);
    for (size_t k = 0; k < times.size(); ++k) {
      const T value = make(values.data() + k * n);
      // A step holds each key's value up to the next key: the previous value is repeated at the
      // next key's time, which the clip's sampling reads as a jump there.
      if (step && k > 0) out.push_back({times[k], out.back().value});
      out.push_back({times[k], value});
    }
  }

  void Animations() {
    for (size_t a = 0; a < in_.animations.size(); ++a) {
      const tinygltf::Animation& anim = in_.animations[a];
      const std::string where = At("animations", a);
      auto clip = std::make_shared<AnimationClip>();
      clip->name = anim.name.empty() ? "animation" + std::to_string(a) : anim.name;
      // glTF has no loop flag; clips loop unless the animation's extras say "loop": false.
      clip->loop = !(anim.extras.Has("loop") && anim.extras.Get("loop").IsBool() &&
                     !anim.extras.Get("loop").Get<bool>());
      // One channel drives one property of one node; Channel gathers those of the same node into
      // one BoneCurves.
      for (size_t c = 0; c < anim.channels.size(); ++c) {
        Channel(anim, anim.channels[c], At(where + ".channels", c), *clip);
      }
      out_->animations.push_back(std::move(clip));
    }
  }

  // Checks a channel and its sampler in full before the clip is touched, then adds its keys to the
  // curve for the node. A problem ends only this channel, so the remaining ones are still looked
  // at.
  void Channel(const tinygltf::Animation& anim, const tinygltf::AnimationChannel& channel,
               const std::string& where, AnimationClip& clip) {
    if (channel.target_node < 0 || static_cast<size_t>(channel.target_node) >= out_->nodes.size()) {
      Fail(where + ".target.node", "names no node");
      return;
    }
    if (channel.sampler < 0 || static_cast<size_t>(channel.sampler) >= anim.samplers.size()) {
      Fail(where + ".sampler", "names no sampler");
      return;
    }
    const tinygltf::AnimationSampler& sampler = anim.samplers[static_cast<size_t>(channel.sampler)];
    // Turns "animations[0].channels[2]" into "animations[0].samplers[1]", so a fault is reported
    // at the sampler that holds it.
    const std::string samplerWhere = where.substr(0, where.find(".channels")) + ".samplers[" +
                                     std::to_string(channel.sampler) + "]";
    const bool step = sampler.interpolation == "STEP";
    // An empty interpolation counts as LINEAR.
    if (!step && sampler.interpolation != "LINEAR" && !sampler.interpolation.empty()) {
      Fail(samplerWhere + ".interpolation",
           "only LINEAR and STEP are read (" + sampler.interpolation + ")");
      return;
    }
    const std::string& path = channel.target_path;
    const bool rotation = path == "rotation";
    if (!rotation && path != "translation" && path != "scale") {
      Fail(where + ".target.path", "only translation, rotation and scale are read (" + path + ")");
      return;
    }
    std::vector<float> times, values;
    if (!read_.Floats(sampler.input, samplerWhere + ".input", TINYGLTF_TYPE_SCALAR, false, times))
      return;
    // Only rotations may be stored as integers; translations and scales must be floats.
    if (!read_.Floats(sampler.output, samplerWhere + ".output",
                      rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, rotation, values))
      return;
    const size_t n = rotation ? 4 : 3;
    // Keys reads n values for each time without looking again, so the lengths must agree here. The
    // check for empty lists also lets times.back() be used below.
    if (times.empty() || values.size() != times.size() * n) {
      Fail(samplerWhere, "needs one output per input, and at least one");
      return;
    }
    if (!AllFinite(times) || !AllFinite(values)) {
      Fail(samplerWhere, "holds values that are not finite");
      return;
    }
    for (size_t k = 0; k < times.size(); ++k) {
      // Strictly rising, so times of 0, 0.5, 0.5 are refused. The only equal times in a clip's
      // curve then come from Keys, where they mark a step.
      if (times[k] < 0.0f || (k > 0 && times[k] <= times[k - 1])) {
        Fail(samplerWhere + ".input", "times must rise from 0 or later");
        return;
      }
    }
    const std::string bone = BoneName(channel.target_node, where + ".target.node");
    // An empty name is right only for the single root; otherwise BoneName has reported a problem
    // and the channel is dropped.
    if (bone.empty() && !(out_->roots.size() == 1 && channel.target_node == out_->roots[0])) return;
    // A node's translation, rotation and scale come as separate channels, so an entry made by an
    // earlier one is looked for first. The pointer is used before `bones` can grow again.
    BoneCurves* curves = nullptr;
    for (BoneCurves& c : clip.bones)
      if (c.bone == bone) curves = &c;
    if (!curves) {
      clip.bones.push_back({});
      curves = &clip.bones.back();
      curves->bone = bone;
    }
    // The clip lasts until the latest key of its channels: ends at 1.0 and 1.5 give 1.5.
    clip.length = std::max(clip.length, times.back());
    if (rotation) {
      Keys<Quat>(times, values, step, curves->rotation,
                 [](const float* v) { return GltfModel::MirrorZ(Quat(v[3], v[0], v[1], v[2])); });
    } else {
      // Scales go in unchanged while positions and rotations are mirrored, as for the node
      // transforms.
      if (path == "scale") {
        Keys<Vec3>(times, values, step, curves->scale,
                   [](const float* v) { return Vec3(v[0], v[1], v[2]); });
      } else {
        Keys<Vec3>(times, values, step, curves->position,
                   [](const float* v) { return GltfModel::MirrorZ(Vec3(v[0], v[1], v[2])); });
      }
    }
  }

  const tinygltf::Model& in_;
  fs::path folder_;
  std::vector<std::string>& problems_;
  Reader read_;
  // Set by Run; the stages read what earlier ones have stored through it.
  GltfModel* out_ = nullptr;
};

// tinygltf's messages, one problem a line.
void AddLines(const std::string& text, std::vector<std::string>& problems) {
  // Empty lines are skipped and the last line needs no newline: "a\n\nb" gives "glTF: a" and
  // "glTF: b".
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) problems.push_back("glTF: " + text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::shared_ptr<GltfModel> GltfModel::Load(const fs::path& file,
                                           std::vector<std::string>& problems) {
  const ContentFileRead read = ReadContentFile(file, kMaxFileBytes);
  if (!read.Ok()) {
    problems.push_back("file: " + read.Reason(kMaxFileBytes));
    return nullptr;
  }
  // Only a view: `read` owns the bytes and outlives the call below.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(read.bytes.data()),
                                       read.bytes.size());
  fs::path folder = file.parent_path();
  // A bare file name has no parent path, and an empty folder would forbid external files
  // altogether; "." allows those beside the model.
  if (folder.empty()) folder = ".";
  return FromBytes(bytes, folder, problems);
}

std::shared_ptr<GltfModel> GltfModel::FromBytes(std::span<const uint8_t> bytes,
                                                const fs::path& folder,
                                                std::vector<std::string>& problems) {
  // The second limit is there because tinygltf takes the length as an unsigned int.
  if (bytes.size() > kMaxFileBytes || bytes.size() > std::numeric_limits<unsigned>::max()) {
    problems.push_back("file: more than the " + std::to_string(kMaxFileBytes) +
                       " bytes a model may have");
    return nullptr;
  }
  const bool binary = IsGlb(bytes);
  // Must come before parsing, as the parser relies on the chunk sizes that are checked here.
  if (binary && !CheckGlb(bytes, problems)) return nullptr;
  if (!binary && (bytes.empty() || (bytes[0] != '{' && bytes[0] != ' ' && bytes[0] != '\n' &&
                                    bytes[0] != '\t' && bytes[0] != '\r' && bytes[0] != 0xEF))) {
    problems.push_back("header: neither the glb magic \"glTF\" nor a JSON glTF file");
    return nullptr;
  }
  // This and `images` are handed to the loader by address, so they must live until parsing is
  // over.
  FileAccess access{folder};
  // Remembered because KeepImage reports bad images without making the parser fail.
  const size_t before = problems.size();
  ImageLoad images{&problems};
  tinygltf::TinyGLTF loader;
  loader.SetFsCallbacks({&FileExistsInside, &KeepPath, &ReadInside, &NoWrite, &access});
  loader.SetImageLoader(&KeepImage, &images);
  tinygltf::Model model;
  std::string err, warn;
  const std::string base = folder.empty() ? std::string() : folder.string();
  const bool ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                                       static_cast<unsigned>(bytes.size()), base)
                         : loader.LoadASCIIFromString(&model, &err, &warn,
                                                      reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<unsigned>(bytes.size()), base);
  if (!ok) {
    // The parser may fail without a message; a general one takes its place, so a null model comes
    // with at least one problem.
    AddLines(err.empty() ? std::string("the file cannot be parsed") : err, problems);
    return nullptr;
  }
  // The parse can succeed although an embedded image was refused, and this is where that stops the
  // model.
  if (problems.size() != before) return nullptr;
  return Converter(model, folder, problems).Run();
}

glm::mat4 GltfModel::MirrorZ(const glm::mat4& m) {
  glm::mat4 out = m;
  // S m S: the third row and the third column change sign, their shared element twice.
  for (int i = 0; i < 4; ++i) {
    out[2][i] = -out[2][i];
    out[i][2] = -out[i][2];
  }
  return out;
}

// The first match in file order wins when names repeat, which need not be the node that BoneName's
// depth-first search finds. -1 when there is none.
int GltfModel::FindNode(std::string_view name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

// Shares the model's own clip instead of copying it, so a change to the result shows in the model
// too.
std::shared_ptr<AnimationClip> GltfModel::FindAnimation(std::string_view name) const {
  for (const auto& clip : animations)
    if (clip->name == name) return clip;
  return nullptr;
}

}  // namespace dabble
