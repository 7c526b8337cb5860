// Fuzz target: the scene loader on a content folder of arbitrary files (a scene.json, asset
// files, templates and pictures; see content_archive.h), read with the game's types, built as
// templates (the content check, where no handler runs). Bad content comes back as problems,
// never as a crash or a stall; content without problems writes back to a scene.json that loads
// without problems beside the same files and writes back to the same text.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/registry/component_types.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_writer.h"
#include "tests/fuzz/content_archive.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // A path whose folder is already a file (or the other way round) is left out.
  if (ec || std::filesystem::is_directory(path, ec)) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
  for (const SceneProblem& p : loader.Problems().All()) {
    // Every part of a problem stays short, whatever the input.
    DABBLE_FUZZ_CHECK(p.Format().size() < 4 * SceneProblems::kMaxPartBytes + 64);
  }
  if (!clean) return {};
  SceneProblems problems;
  std::string text = dabble::WriteScene(roots, loader, "scene.json", problems);
  DABBLE_FUZZ_CHECK(problems.Empty());
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dabble;
  static const SceneTypes types = ContentSceneTypes();
  static const fuzz::FuzzFolder folder("dabble-scene-fuzz");

  folder.Empty();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const auto& [name, bytes] : fuzz::UnpackContent(input))
    WriteFile(folder.Path() / name, bytes);
  bool clean = false;
  const std::string written = LoadAndWrite(types, folder.Path(), clean);
  if (!clean) return 0;

  WriteFile(folder.Path() / "scene.json", written);
  bool cleanAgain = false;
  const std::string rewritten = LoadAndWrite(types, folder.Path(), cleanAgain);
  DABBLE_FUZZ_CHECK(cleanAgain);
  DABBLE_FUZZ_CHECK(rewritten == written);
  return 0;
}
