#pragma once
// The registered defaults a one-step scene leans on: the camera brain's and the tuning asset's,
// reset before and after, so that no scene sees another's. Declare it before the scene, so the
// reset after comes once the scene is gone.
#include <memory>

#include "game/base/camera_brain.h"
#include "game/base/game_data.h"

namespace dabble::test {

struct StepDefaults {
  // Registers a tuning asset whose tools glide at `toolLerpSpeed`.
  explicit StepDefaults(float toolLerpSpeed) {
    ResetAll();
    tuning = std::make_shared<GameData>();
    tuning->toolLerpSpeed = toolLerpSpeed;
    tuning->Init();
  }
  ~StepDefaults() { ResetAll(); }
  StepDefaults(const StepDefaults&) = delete;
  StepDefaults& operator=(const StepDefaults&) = delete;

  static void ResetAll() {
    CameraBrain::ResetDefault();
    GameData::ResetDefault();
  }

  std::shared_ptr<GameData> tuning;
};

}  // namespace dabble::test
