// dabble_demo: the engine on its own, with no game: lit textured meshes, a button with a label
// and an inline sprite that reacts to the mouse, and a short tone. Takes the shell's options of
// dabble (--headless, --frames, --screenshot-dir, ...), not those that need the game's content
// (--content, --save-scene, --autoplay and its partners).
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/app_options.h"
#include "engine/platform/app_shell.h"
#include "examples/engine_demo/demo_scene.h"

int main(int argc, char** argv) {
  using namespace dabble;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  AppOptionsResult parsed = ParseAppOptions(args);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "dabble_demo: %s\n", parsed.error.c_str());
    return AppShell::kExitUsage;
  }
  if (parsed.options.help) {
    std::fputs(AppUsage().data(), stdout);
    std::fputs(
        "dabble_demo runs the engine alone: --content, --save-scene and --autoplay are "
        "dabble's\n",
        stdout);
    return AppShell::kExitOk;
  }
  const AppOptions& o = parsed.options;
  for (const auto& [given, option] :
       {std::pair{!o.contentDir.empty(), "--content"},
        std::pair{!o.saveScene.empty(), "--save-scene"}, std::pair{o.autoplay, "--autoplay"}}) {
    if (given) {
      std::fprintf(stderr,
                   "dabble_demo: option %s is the game's (run dabble); the demo has no content\n",
                   option);
      return AppShell::kExitUsage;
    }
  }
  return AppShell(std::move(parsed.options)).Run([](Scene& scene) {
    BuildDemoScene(scene);
    return true;
  });
}
