/*
 * Ties its subscription to the load event to the component's life: added on creation, removed with
 * the same object and method on destruction.
 */
#include "game/frame/game_camera_reset.h"

#include "game/frame/level_manager.h"
#include "game/steps/camera_state.h"
#include "game/steps/camera_system.h"

namespace dabble {

void GameCameraReset::OnCreate() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Add(this, &GameCameraReset::LevelLoaded);
  }
}

void GameCameraReset::OnDestroyed() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Remove(this, &GameCameraReset::LevelLoaded);
  }
}

void GameCameraReset::LevelLoaded(LevelMaster*) {
  // Runs on restarts too, since they also go through SpawnLevel.
  if (CameraSystem* cameras = CameraSystem::Default()) cameras->SetCurentState(CameraState::Start);
}

}  // namespace dabble
