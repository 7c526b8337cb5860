#include "app/scene_choice.h"

namespace dabble {

// The shipped game (content/game); the paint sandbox stays at content/sandbox (--content).
std::filesystem::path DefaultContentFolder() {
  return std::filesystem::path(DABBLE_CONTENT_DIR) / "game";
}

}  // namespace dabble
