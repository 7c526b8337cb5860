#include "app/scene_choice.h"

#include "content/sandbox/sandbox_scene.h"

namespace dabble {

void BuildScene(Scene& scene) { BuildPaintSandboxScene(scene); }

}  // namespace dabble
