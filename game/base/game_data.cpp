/*
 * Takes a shared reference to the asset as Default, keeping it alive until ResetDefault or another
 * Init.
 */
#include "game/base/game_data.h"

#include "engine/core/assert.h"

namespace dabble {

void GameData::Init() {
  std::shared_ptr<GameData> self = std::static_pointer_cast<GameData>(weak_from_this().lock());
  DABBLE_ASSERT(self != nullptr, "GameData must be held by a std::shared_ptr to register");
  if (self) _default = std::move(self);
}

}  // namespace dabble
