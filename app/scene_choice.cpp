#include "app/scene_choice.h"

#include "app/demo_scene.h"

namespace dabble {

void BuildScene(Scene& scene) { BuildDemoScene(scene); }

}  // namespace dabble
