#pragma once
// The shipped game (content/game; see GameContent) built in a benchmark's own scene as the app
// builds it: the content's scene file loaded and validated, a fixed 1/60 s clock, a 540 x 960
// screen, the in-memory store and the null audio device, in a process whose threads share one
// allocator arena. The render device is the null one unless the caller installed another before
// building.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/frame/canvas_report.h"
#include "game/registry/component_types.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/platform/allocator_arena.h"
#include "engine/platform/app_options.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/game_services.h"
#include "game/audio/sound_holder.h"
#include "game/autoplay/autoplay_setup.h"
#include "game/base/camera_brain.h"
#include "game/base/game_data.h"
#include "game/base/ui_manager.h"
#include "game/economy/money_service.h"
#include "game/frame/content_validation.h"
#include "game/frame/level_manager.h"
#include "game/pooling/pool_manager.h"
#include "game/steps/camera_system.h"

namespace dabble::bench {

// content/game, or the folder DABBLE_GAME_CONTENT names (a copy of it, to measure a variant).
inline std::filesystem::path GameContent() {
  if (const char* dir = std::getenv("DABBLE_GAME_CONTENT"); dir && *dir) return dir;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" /
         "game";
}

// Builds the game into `scene` (fresh, with nothing in it but the devices the caller chose).
// `tooling` adds what the app's options add (the player bot for autoplay). False, with the
// reason in `error`, when the content has problems.
inline bool BuildShippedGame(Scene& scene, const AppOptions& tooling, std::string& error) {
  UseOneAllocatorArena();  // as the app's main does, before the first worker thread
  KeepLargeBlocksForReuse();
  scene.GetLog().ClearSinks();
  scene.GetScreen() = {540, 960};
  scene.SetClock(std::make_unique<FixedClock>(1.0 / 60.0));
  if (tooling.seed) scene.GetRandom().Seed(*tooling.seed);
  const SceneTypes types = ContentSceneTypes();
  SceneLoader loader(types, GameContent());
  loader.LoadAssetFiles();
  loader.LoadScene(scene, "scene.json");
  if (!loader.Problems().Empty()) {
    error = loader.Problems().Format();
    return false;
  }
  RegisterCanvasReport(scene);
  AddAutoplay(scene, tooling);
  if (ValidateContent(scene)) {
    error = "the content does not validate";
    return false;
  }
  return true;
}

}  // namespace dabble::bench
