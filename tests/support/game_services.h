#pragma once
// The game's scene-wide services register once per process (their Default); a test or benchmark
// that builds the game more than once in one process resets them between builds.
#include "game/audio/sound_holder.h"
#include "game/base/camera_brain.h"
#include "game/base/game_data.h"
#include "game/base/ui_manager.h"
#include "game/economy/money_service.h"
#include "game/frame/level_manager.h"
#include "game/pooling/pool_manager.h"
#include "game/steps/camera_system.h"

namespace dabble {

inline void ResetGameServices() {
  LevelManager::ResetDefault();
  UIManager::ResetDefault();
  PoolManager::ResetDefault();
  CameraSystem::ResetDefault();
  CameraBrain::ResetDefault();
  MoneyService::ResetDefault();
  GameData::ResetDefault();
  SoundHolder::ResetDefault();
}

// Resets the services when made and when gone: a fixture's first base or member (before its
// scene), so that no test sees another's registrations.
struct GameServicesReset {
  GameServicesReset() { ResetGameServices(); }
  ~GameServicesReset() { ResetGameServices(); }
  GameServicesReset(const GameServicesReset&) = delete;
  GameServicesReset& operator=(const GameServicesReset&) = delete;
};

}  // namespace dabble
