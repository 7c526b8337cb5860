#pragma once
// The engine demo scene (dabble_demo): two lit, textured meshes turning slowly in front of a
// camera, a button whose label (with an inline sprite) counts its clicks, and a short tone.
namespace dabble {

class Scene;

void BuildDemoScene(Scene& scene);

}  // namespace dabble
