#include "engine/ui/canvas_registry.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_transform.h"

namespace dabble {

void CanvasRegistry::Register(Canvas& canvas) { canvases_.emplace_back(&canvas); }

void CanvasRegistry::Refresh() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> roots;
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.Get();
    if (c->Owner().IsTemplate() || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
    roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  graphics_.clear();
  roots_.clear();
  for (Canvas* root : roots) {
    root->FitToScreen();
    const size_t begin = graphics_.size();
    Visit(root->Owner(), 1.0f, true, true);
    roots_.push_back({root, begin, graphics_.size()});
  }
}

void CanvasRegistry::Visit(SceneObject& object, float alpha, bool blocks, bool isRoot) {
  if (!object.ActiveInHierarchy()) return;
  // One pass over the components sorts out what this object holds.
  RectTransform* rect = nullptr;
  HorizontalLayoutGroup* layout = nullptr;
  const size_t firstGraphic = graphics_.size();
  for (size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& c = object.ComponentAt(i);
    if (!c.IsAlive()) continue;
    if (auto* graphic = dynamic_cast<Graphic*>(&c)) {
      if (c.IsEnabled()) graphics_.push_back({Ref<Graphic>(graphic), 1.0f, true});
    } else if (auto* rt = dynamic_cast<RectTransform*>(&c)) {
      if (!rect) rect = rt;
    } else if (const auto* group = dynamic_cast<const CanvasGroup*>(&c)) {
      if (!c.IsEnabled()) continue;
      if (group->ignoreParentGroups) {
        alpha = group->alpha;
        blocks = group->blocksPointer;
      } else {
        alpha *= group->alpha;
        blocks = blocks && group->blocksPointer;
      }
    } else if (auto* hl = dynamic_cast<HorizontalLayoutGroup*>(&c)) {
      if (c.IsEnabled() && !layout) layout = hl;
    } else if (!isRoot && !c.IsEnabled() && dynamic_cast<const Canvas*>(&c)) {
      graphics_.resize(firstGraphic);  // a disabled nested canvas hides its subtree
      return;
    }
  }
  if (!isRoot && rect) rect->SyncToParent();
  for (size_t i = firstGraphic; i < graphics_.size(); ++i) {
    graphics_[i].alpha = alpha;  // the object's own groups apply to its graphics too
    graphics_[i].blocksPointer = blocks;
  }
  if (layout) layout->ApplyLayout();
  for (size_t i = 0; i < object.ChildCount(); ++i) Visit(object.Child(i), alpha, blocks, false);
}

Graphic* CanvasRegistry::PointerTargetAt(Vec2 screenPoint) const {
  for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
    Graphic* g = it->graphic.Get();
    if (!g || !it->blocksPointer || !g->pointerTarget || !g->IsActiveAndEnabled()) continue;
    if (g->HitTest(screenPoint)) return g;
  }
  return nullptr;
}

void CanvasRegistry::DrawCanvas(const Canvas& canvas, QuadBatch2D& batch) {
  const int64_t frame = scene_.GetTime().frameCount;
  if (frame != drawFrame_ ||
      std::find(drawnThisFrame_.begin(), drawnThisFrame_.end(), &canvas) != drawnThisFrame_.end()) {
    Refresh();
    drawFrame_ = frame;
    drawnThisFrame_.clear();
  }
  drawnThisFrame_.push_back(&canvas);
  for (const RootRange& root : roots_) {
    if (root.canvas != &canvas) continue;
    for (size_t i = root.begin; i < root.end; ++i) {
      const UiGraphicEntry& e = graphics_[i];
      if (!(e.alpha > 0.0f)) continue;
      if (Graphic* g = e.graphic.Get()) g->Populate(batch, e.alpha);
    }
  }
}

}  // namespace dabble
