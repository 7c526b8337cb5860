#pragma once
// Small glTF files made in code: a JSON document with one binary buffer that accessors,
// images and inverse bind matrices are appended to, packed as .glb or written as .gltf with an
// external .bin.
#include <stb/stb_image_write.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/glb_file.h"

namespace dabble::test {

// A w x h PNG whose pixel (x, y) from the top is (x * 40, y * 40, 200, 255).
inline std::vector<uint8_t> TestPng(int w = 2, int h = 2) {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (const int v : {x * 40, y * 40, 200, 255}) pixels.push_back(static_cast<uint8_t>(v));
  std::vector<uint8_t> out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data),
                      static_cast<uint8_t*>(data) + size);
      },
      &out, w, h, 4, pixels.data(), w * 4);
  return out;
}

struct GltfBuilder {
  nlohmann::json doc = {{"asset", {{"version", "2.0"}}}};
  std::vector<uint8_t> bin;

  int Push(const char* list, nlohmann::json item) {
    doc[list].push_back(std::move(item));
    return static_cast<int>(doc[list].size()) - 1;
  }
  int View(const void* data, size_t size) {
    while (bin.size() % 4) bin.push_back(0);
    const size_t offset = bin.size();
    bin.insert(bin.end(), static_cast<const uint8_t*>(data),
               static_cast<const uint8_t*>(data) + size);
    return Push("bufferViews", {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
  }
  // An accessor over new floats ("VEC3", ...).
  int Floats(const std::vector<float>& values, const char* type, size_t perElement) {
    const int view = View(values.data(), values.size() * 4);
    return Push("accessors", {{"bufferView", view},
                              {"componentType", 5126},
                              {"count", values.size() / perElement},
                              {"type", type}});
  }
  int Shorts(const std::vector<uint16_t>& values, const char* type, size_t perElement) {
    const int view = View(values.data(), values.size() * 2);
    return Push("accessors", {{"bufferView", view},
                              {"componentType", 5123},
                              {"count", values.size() / perElement},
                              {"type", type}});
  }
  // One triangle (a mesh of one primitive) with normals, texture coordinates and indices.
  int Triangle(int material = -1) {
    nlohmann::json primitive = {{"attributes",
                                 {{"POSITION", Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3)},
                                  {"NORMAL", Floats({0, 0, -1, 0, 0, -1, 0, 0, -1}, "VEC3", 3)},
                                  {"TEXCOORD_0", Floats({0, 0, 1, 0, 0, 1}, "VEC2", 2)}}},
                                {"indices", Shorts({0, 1, 2}, "SCALAR", 1)}};
    if (material >= 0) primitive["material"] = material;
    return Push("meshes", {{"name", "Tri"}, {"primitives", {primitive}}});
  }
  int Node(nlohmann::json node) { return Push("nodes", std::move(node)); }
  void Scene(std::vector<int> roots) {
    doc["scenes"] = {{{"nodes", roots}}};
    doc["scene"] = 0;
  }
  // An image stored in the buffer.
  int EmbeddedImage(const std::vector<uint8_t>& png) {
    const int view = View(png.data(), png.size());
    return Push("images", {{"bufferView", view}, {"mimeType", "image/png"}});
  }

  std::vector<uint8_t> Glb() {
    if (!bin.empty()) doc["buffers"] = {{{"byteLength", bin.size()}}};
    return PackGlb(doc.dump(), bin);
  }
  // `name`.gltf with its buffer in `name`.bin beside it; returns the .gltf path.
  std::filesystem::path WriteGltf(const std::filesystem::path& folder, const std::string& name) {
    doc["buffers"] = {{{"byteLength", bin.size()}, {"uri", name + ".bin"}}};
    std::ofstream(folder / (name + ".bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
    std::ofstream(folder / (name + ".gltf"), std::ios::binary) << doc.dump();
    return folder / (name + ".gltf");
  }
};

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace dabble::test
