#pragma once
// CanvasRegistry: the scene's canvases and the layout pass over them (scene service).
//
// Refresh() fits every root canvas to the screen, brings each rect transform up to date with
// its parent, applies layout groups, and lists the graphics to draw in drawing order: root
// canvases by sort order then creation order (the order the render world draws them in), and
// within a canvas depth first in hierarchy order. Inactive objects, disabled canvases and
// everything under them are left out. Each entry carries the product of the canvas group
// alphas above it, whether the groups let pointers hit it, and its placement. Pointer routing
// refreshes before it hit-tests; drawing refreshes once per frame before the first canvas draws.
//
// The pass walks each canvas top-down once, so it works out every object's world matrix and
// rectangle from its parent's on the way (instead of every graphic walking its parent chain
// again), and hit tests and drawing use those placements: they hold until the hierarchy,
// transforms or rect transforms change, which is why both refresh right before use. The scene
// reports no changes, so every pass walks the whole tree again; what it reuses from earlier
// passes is checked against the current state first: what each component type is (fixed per
// dynamic type), each rect transform's world matrix (kept while its parent's matrix and its
// local position, rotation and scale are unchanged to the bit) and each entry's Ref (kept while
// it refers to the same live graphic).
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_component_kinds.h"
#include "engine/ui/ui_placement.h"

namespace dabble {

class Canvas;
class Graphic;
class QuadBatch2D;
class RectTransform;

struct UIGraphicEntry {
  Ref<Graphic> graphic;
  float alpha = 1.0f;
  bool blocksPointer = true;
  UIPlacement placement;  // as the pass found it
};

class CanvasRegistry : public SceneService {
 public:
  explicit CanvasRegistry(Scene& scene) : scene_(scene) {}

  void Register(Canvas& canvas);
  void Refresh();
  // Every listed graphic, in drawing order.
  const std::vector<UIGraphicEntry>& Graphics() const { return graphics_; }

  // The topmost listed graphic that takes pointers at this screen position (at the placements
  // of the last refresh), or nullptr.
  Graphic* PointerTargetAt(Vec2 screenPoint) const;
  // What each component type is, for the toolkit's hot loops.
  UIComponentKinds& Kinds() { return kinds_; }
  // Appends the quads of the graphics under root canvas `canvas`, refreshing first when this
  // is the first canvas drawn in this frame.
  void DrawCanvas(const Canvas& canvas, QuadBatch2D& batch);

 private:
  struct RootRange {
    const Canvas* canvas;
    size_t begin, end;  // in graphics_
  };
  // `parent` is the placement of the object's parent (for a root canvas, unused).
  void Visit(SceneObject& object, const UIPlacement& parent, float alpha, bool blocks, bool isRoot);
  // Appends `graphic` at the next entry.
  void List(Graphic& graphic);
  // parent x the object's local matrix, reused from the rect transform's memo when unchanged.
  static glm::mat4 WorldMatrix(const Transform& t, RectTransform* rect, const glm::mat4& parent);

  Scene& scene_;
  UIComponentKinds kinds_;
  std::vector<Ref<Canvas>> canvases_;  // creation order
  std::vector<Canvas*> sortedRoots_;   // scratch of Refresh
  std::vector<UIGraphicEntry> graphics_;
  size_t listed_ = 0;  // entries of graphics_ filled by the pass running
  std::vector<RootRange> roots_;
  int64_t drawFrame_ = -1;
  std::vector<const Canvas*> drawnThisFrame_;
};

}  // namespace dabble
