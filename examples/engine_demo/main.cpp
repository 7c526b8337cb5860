// dabble_demo: the engine on its own, with no game: lit textured meshes, a button with a label
// and an inline sprite that reacts to the mouse, and a short tone. Takes the same options as
// dabble (--headless, --frames, --screenshot-dir, ...).
#include <cstdio>
#include <string_view>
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
    return AppShell::kExitOk;
  }
  return AppShell(std::move(parsed.options)).Run([](Scene& scene) {
    BuildDemoScene(scene);
    return true;
  });
}
