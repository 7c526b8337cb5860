// Fuzz target: the glTF loader on arbitrary bytes (binary or JSON), with no external files. Bad
// input comes back as problems, never as a crash; a model that loads holds only what the game
// may use as it stands (indices inside their mesh, skins' joints inside their skins), and its
// scene builds.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/scene/gltf_instance.h"
#include "engine/scene/gltf_model.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dabble;
  std::vector<std::string> problems;
  const auto model = GltfModel::FromBytes(std::span<const uint8_t>(data, size), {}, problems);
  DABBLE_FUZZ_CHECK(model ? problems.empty() : !problems.empty());
  if (!model) return 0;
  for (const GltfMesh& mesh : model->meshes) {
    for (const GltfPrimitive& p : mesh.primitives) {
      DABBLE_FUZZ_CHECK(p.mesh && p.mesh->indices.size() % 3 == 0);
      for (const uint32_t i : p.mesh->indices) DABBLE_FUZZ_CHECK(i < p.mesh->positions.size());
      for (const auto& bones : p.mesh->boneIndices)
        for (const uint8_t b : bones) DABBLE_FUZZ_CHECK(b < p.mesh->bindPoses.size());
    }
  }
  for (const auto& image : model->images) {
    // Small images are decoded too; a large one would only cost the fuzzer time.
    if (!image || static_cast<int64_t>(image->width) * image->height > 4096) continue;
    std::string error;
    image->Decode(error);
  }
  Scene scene;
  scene.GetLog().ClearSinks();
  const GltfInstance instance = InstantiateGltf(scene, *model, nullptr, {});
  DABBLE_FUZZ_CHECK(instance.roots.size() == model->roots.size());
  return 0;
}
