// dabble: the app. Parses the shell's options, builds the chosen scene (app/scene_choice.h),
// checks its content and runs it.
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/scene_choice.h"
#include "engine/platform/app_options.h"
#include "engine/platform/app_shell.h"
#include "game/frame/content_validation.h"

int main(int argc, char** argv) {
  using namespace dabble;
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
  return AppShell(std::move(parsed.options)).Run([](Scene& scene) {
    BuildScene(scene);
    return !ValidateContent(scene);
  });
}
