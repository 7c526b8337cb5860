/*
 * Names the methods that can be called on scene objects and animators by name. The lambdas spell
 * out the argument lists for Play and CrossFade, and pass them on unchanged.
 */
#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/scene/scene_types.h"

namespace dabble {

void RegisterEngineCallables(CallableTypes& c) {
  c.Register<SceneObject>("SceneObject").Operation("SetActive", &SceneObject::SetActive);
  c.Register<Animator>("Animator")
      .Operation("Play", [](Animator& a, std::string_view state) { a.Play(state); })
      .Operation("CrossFade", [](Animator& a, std::string_view state, float normalizedDuration) {
        a.CrossFade(state, normalizedDuration);
      });
}

}  // namespace dabble
