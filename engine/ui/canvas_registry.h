#pragma once
// CanvasRegistry: the scene's canvases and the layout pass over them (scene service).
//
// Refresh() fits every root canvas to the screen, brings each rect transform up to date with
// its parent, applies layout groups, and lists the graphics to draw in drawing order: root
// canvases by sort order then creation order (the order the render world draws them in), and
// within a canvas depth first in hierarchy order. Inactive objects, disabled canvases and
// everything under them are left out. Each entry carries the product of the canvas group
// alphas above it and whether the groups let pointers hit it. Pointer routing refreshes before
// it hit-tests; drawing refreshes once per frame before the first canvas draws.
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/math/vec.h"

namespace dabble {

class Canvas;
class Graphic;
class QuadBatch2D;

struct UiGraphicEntry {
  Ref<Graphic> graphic;
  float alpha = 1.0f;
  bool blocksPointer = true;
};

class CanvasRegistry : public SceneService {
 public:
  explicit CanvasRegistry(Scene& scene) : scene_(scene) {}

  void Register(Canvas& canvas);
  void Refresh();
  // Every listed graphic, in drawing order.
  const std::vector<UiGraphicEntry>& Graphics() const { return graphics_; }

  // The topmost listed graphic that takes pointers at this screen position, or nullptr.
  Graphic* PointerTargetAt(Vec2 screenPoint) const;
  // Appends the quads of the graphics under root canvas `canvas`, refreshing first when this
  // is the first canvas drawn in this frame.
  void DrawCanvas(const Canvas& canvas, QuadBatch2D& batch);

 private:
  struct RootRange {
    const Canvas* canvas;
    size_t begin, end;  // in graphics_
  };
  void Visit(SceneObject& object, float alpha, bool blocks, bool isRoot);

  Scene& scene_;
  std::vector<Ref<Canvas>> canvases_;  // creation order
  std::vector<UiGraphicEntry> graphics_;
  std::vector<RootRange> roots_;
  int64_t drawFrame_ = -1;
  std::vector<const Canvas*> drawnThisFrame_;
};

}  // namespace dabble
