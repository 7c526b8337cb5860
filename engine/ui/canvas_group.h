#pragma once
// CanvasGroup: opacity and interactivity of everything under its object.
//   alpha         multiplies down nested groups (unless a group ignores its parents)
//   interactable  false makes every button below non-interactable
//   blocksPointer false lets pointers pass through every graphic below
#include "engine/core/component.h"

namespace dabble {

class SceneObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksPointer = true;
  bool ignoreParentGroups = false;

  void Reflect(Reflector& r) override;

  float GetAlpha() const { return alpha; }
  void SetAlpha(float value) { alpha = value; }

  // Whether groups on `object` and its ancestors leave it interactable.
  static bool AllowsInteraction(const SceneObject& object);
};

}  // namespace dabble
