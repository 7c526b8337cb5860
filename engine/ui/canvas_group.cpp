/*
 * Decides whether an object may be interacted with by walking from it up the hierarchy until an
 * active group forbids it or cuts off its parents. Nothing is cached, so a changed flag counts on
 * the next call.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_registry.h"

namespace dabble {

void CanvasGroup::Reflect(Reflector& r) {
  r.Field("alpha", alpha);
  r.Field("interactable", interactable);
  r.Field("blocksPointer", blocksPointer);
  r.Field("ignoreParentGroups", ignoreParentGroups);
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  UIComponentKinds& kinds = object.GetScene().Service<CanvasRegistry>().Kinds();
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
      const Component& c = o->ComponentAt(i);
      if (!c.IsAlive() || kinds.Of(c).kind != UIKind::CanvasGroup) continue;
      const auto& g = static_cast<const CanvasGroup&>(c);
      if (!g.IsActiveAndEnabled()) continue;
      if (!g.interactable) return false;
      // The walk stops only after this object's remaining components are checked, so another group
      // here can still refuse.
      stop = stop || g.ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

}  // namespace dabble
