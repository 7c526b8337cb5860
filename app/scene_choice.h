#pragma once
// The one place that picks what the app runs.
namespace dabble {

class Scene;

// Fills the scene the shell runs. Swapping the demo for the game's scene changes only its body.
void BuildScene(Scene& scene);

}  // namespace dabble
