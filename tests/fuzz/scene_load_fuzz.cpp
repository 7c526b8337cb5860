// Fuzz target: the scene loader on a content folder whose scene.json holds arbitrary bytes, built
// as templates (the content check, where no handler runs). Bad content comes back as problems,
// never as a crash; content without problems writes back to text that loads without problems and
// writes back to the same text.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_writer.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

void WriteSceneFile(const dabble::fuzz::FuzzFolder& folder, const char* data, size_t size) {
  folder.Empty();
  std::ofstream out(folder.Path() / "scene.json", std::ios::binary);
  out.write(data, static_cast<std::streamsize>(size));
  DABBLE_FUZZ_CHECK(out.good());
}

// Loads scene.json as templates; the written-back text when it loaded without problems, else empty.
std::string LoadAndWrite(const dabble::SceneTypes& types, const std::filesystem::path& folder,
                         bool& clean) {
  using namespace dabble;
  SceneLoader loader(types, folder);
  loader.LoadAssetFiles();
  Scene scene;
  scene.GetLog().ClearSinks();
  const std::vector<SceneObject*> roots = loader.LoadScene(scene, "scene.json", true);
  clean = loader.Problems().Empty();
  if (!clean) return {};
  SceneProblems problems;
  std::string text = dabble::WriteScene(roots, loader, "scene.json", problems);
  DABBLE_FUZZ_CHECK(problems.Empty());
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dabble;
  static const SceneTypes types = SceneTypes::WithEngineTypes();
  static const fuzz::FuzzFolder folder("dabble-scene-fuzz");

  WriteSceneFile(folder, reinterpret_cast<const char*>(data), size);
  bool clean = false;
  const std::string written = LoadAndWrite(types, folder.Path(), clean);
  if (!clean) return 0;

  WriteSceneFile(folder, written.data(), written.size());
  bool cleanAgain = false;
  const std::string rewritten = LoadAndWrite(types, folder.Path(), cleanAgain);
  DABBLE_FUZZ_CHECK(cleanAgain);
  DABBLE_FUZZ_CHECK(rewritten == written);
  return 0;
}
