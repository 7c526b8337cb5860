/*
 * Looks up states by name with linear scans that report a miss as -1.
 */
#include "engine/anim/animator_controller.h"

namespace dabble {

int AnimatorController::FindState(int layer, std::string_view name) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i) {
    // With duplicate names on a layer the first wins, so later ones can't be reached by name.
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindLayerOf(std::string_view name) const {
  for (size_t l = 0; l < layers.size(); ++l) {
    if (FindState(static_cast<int>(l), name) >= 0) return static_cast<int>(l);
  }
  return -1;
}

}  // namespace dabble
