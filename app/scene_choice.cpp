#include "app/scene_choice.h"

namespace dabble {

// The paint sandbox, until the game's own content folder lands.
std::filesystem::path DefaultContentFolder() {
  return std::filesystem::path(DABBLE_CONTENT_DIR) / "sandbox";
}

}  // namespace dabble
