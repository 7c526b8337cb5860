// dabble: the app. Parses the shell's options, loads and checks the content folder (every
// problem listed; exit 1 before anything is opened for writing), then runs it: the scene file
// is built again in the shell's scene, and the content validation runs on it. With
// --save-scene the checked scene is written back to a file instead of running.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <string_view>
#include <vector>

#include "app/scene_choice.h"
#include "game/frame/canvas_report.h"
#include "game/registry/component_types.h"
#include "engine/platform/allocator_arena.h"
#include "engine/platform/app_options.h"
#include "engine/platform/app_shell.h"
#include "engine/platform/output_file.h"
#include "engine/platform/output_guard.h"
#include "engine/store/store_path.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_writer.h"
#include "game/autoplay/autoplay_setup.h"
#include "game/frame/content_validation.h"

namespace {

constexpr std::string_view kSceneFile = "scene.json";

void PrintProblems(const dabble::SceneProblems& problems) {
  for (const auto& p : problems.All()) std::fprintf(stderr, "dabble: %s\n", p.Format().c_str());
}

// Writes the checked scene to --save-scene's file, which may be neither the store, the script
// nor a file of the content itself.
int SaveScene(const dabble::AppOptions& options, const std::vector<dabble::SceneObject*>& roots,
              const dabble::SceneLoader& loader) {
  using namespace dabble;
  const std::filesystem::path store =
      options.storePath.empty() ? DefaultStorePath() : options.storePath;
  const auto clash =
      ProtectedFileAt(options.saveScene, RunInputs(store, options.inputFile, options.contentDir));
  if (!clash.empty()) {
    std::fprintf(stderr,
                 "dabble: --save-scene %s would overwrite %s, which this run reads or "
                 "keeps; choose another path\n",
                 options.saveScene.string().c_str(), clash.string().c_str());
    return AppShell::kExitUsage;
  }
  SceneProblems problems;
  const std::string text = WriteScene(roots, loader, kSceneFile, problems);
  if (!problems.Empty()) {
    PrintProblems(problems);
    return AppShell::kExitFailure;
  }
  std::string error;
  auto file = OutputFile::Open(options.saveScene, error);
  if (!file || !file->Commit(text, error)) {
    std::fprintf(stderr, "dabble: %s\n", error.c_str());
    return AppShell::kExitFailure;
  }
  return AppShell::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace dabble;
  UseOneAllocatorArena();
  KeepLargeBlocksForReuse();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  AppOptionsResult parsed = ParseAppOptions(args);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "dabble: %s\n", parsed.error.c_str());
    return AppShell::kExitUsage;
  }
  if (parsed.options.help) {
    std::fputs(AppUsage().data(), stdout);
    return AppShell::kExitOk;
  }

  const SceneTypes types = ContentSceneTypes();
  const std::filesystem::path folder =
      parsed.options.contentDir.empty() ? DefaultContentFolder() : parsed.options.contentDir;
  std::error_code ec;
  if (const auto status = std::filesystem::status(folder, ec);
      status.type() != std::filesystem::file_type::directory) {
    const std::string why = status.type() == std::filesystem::file_type::not_found
                                ? "there is no such folder"
                            : ec ? ec.message()
                                 : "it is not a folder";
    std::fprintf(stderr, "dabble: cannot run the content folder %s: %s\n", folder.string().c_str(),
                 why.c_str());
    return AppShell::kExitFailure;
  }
  SceneLoader loader(types, folder);
  loader.LoadAssetFiles();
  // The check: the whole scene built as templates, where no handler runs.
  Scene check;
  const std::vector<SceneObject*> roots = loader.LoadScene(check, kSceneFile, true);
  if (!loader.Problems().Empty()) {
    PrintProblems(loader.Problems());
    std::fprintf(stderr, "dabble: %zu problem(s) in the content at %s\n", loader.Problems().Count(),
                 folder.string().c_str());
    return AppShell::kExitFailure;
  }

  // The shell keeps its outputs off the content's files as off the store's and the script's.
  parsed.options.contentDir = folder;
  if (!parsed.options.saveScene.empty()) return SaveScene(parsed.options, roots, loader);

  const AppOptions tooling = parsed.options;
  return AppShell(std::move(parsed.options)).Run([&loader, &tooling](Scene& scene) {
    loader.LoadScene(scene, kSceneFile);
    if (!loader.Problems().Empty()) {
      PrintProblems(loader.Problems());
      return false;
    }
    RegisterCanvasReport(scene);
    AddAutoplay(scene, tooling);
    return !ValidateContent(scene);
  });
}
