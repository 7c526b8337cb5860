#pragma once
// What a one-step scene leans on: the game's services reset before and after, so that no scene
// sees another's, and a registered tuning asset. Declare it before the scene, so that the reset
// after comes once the scene is gone.
#include <memory>

#include "game/base/game_data.h"
#include "tests/support/game_services.h"

namespace dabble::test {

struct StepDefaults {
  // Registers a tuning asset whose tools glide at `toolLerpSpeed`.
  explicit StepDefaults(float toolLerpSpeed) {
    tuning = std::make_shared<GameData>();
    tuning->toolLerpSpeed = toolLerpSpeed;
    tuning->Init();
  }

  GameServicesReset reset;
  std::shared_ptr<GameData> tuning;
};

}  // namespace dabble::test
