#pragma once
// The paint sandbox: one friendly figure with its canvas and collider, a brush on a paint step,
// the camera rig and a full-screen touch surface whose presses reach the step through
// SandboxProcess. The app shows it until the full game lands; the end-to-end tests run it.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/math/vec.h"

namespace dabble {

class Character;
class ControllerPaint;
class PointPath;
class SandboxProcess;
class ToolHit;

struct PaintSandboxOptions {
  // With points (2n + 1 of them, world space), the paint step follows this path while the
  // finger is held; without, it paints under the finger (touch mode).
  std::vector<Vec3> path;
  float pathSpeed = 0.6f;  // world units per second along the path
  bool keyHelp = true;     // a line of key help at the bottom of the screen
};

struct PaintSandbox {
  Ref<Character> character;
  Ref<ControllerPaint> step;
  Ref<ToolHit> tool;
  Ref<SandboxProcess> process;
  Ref<PointPath> path;
};

// Builds the sandbox in `scene` and registers its tuning asset as GameData's Default. The level
// starts in the first frame.
PaintSandbox BuildPaintSandbox(Scene& scene, const PaintSandboxOptions& options = {});

// The app's scene: the sandbox in touch mode.
void BuildPaintSandboxScene(Scene& scene);

}  // namespace dabble
