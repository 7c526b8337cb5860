/*
 * Keeps the canvases in creation order and flattens the hierarchy under the active roots into one
 * list of graphics, each with its accumulated alpha, pointer blocking and placement. Refresh sorts
 * the roots, then Visit descends from each one, handing its results down as arguments so that
 * siblings do not affect each other. Hit tests read the list backwards and drawing reads one
 * root's index range forwards, so both see the state of the latest Refresh.
 */
#include "engine/ui/canvas_registry.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_transform.h"

namespace dabble {

void CanvasRegistry::Register(Canvas& canvas) { canvases_.emplace_back(&canvas); }

namespace {

// Compares bytes, so 0.0 and -0.0 differ, which merely costs a recomputation. T must have no
// padding, since its bytes would be compared too.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

glm::mat4 CanvasRegistry::WorldMatrix(const Transform& t, RectTransform* rect,
                                      const glm::mat4& parent) {
  if (!rect) return parent * t.LocalMatrix();
  RectTransform::WorldMemo& memo = rect->worldMemo_;
  if (!memo.valid || !SameBits(memo.parent, parent) ||
      !SameBits(memo.position, t.LocalPosition()) || !SameBits(memo.rotation, t.LocalRotation()) ||
      !SameBits(memo.scale, t.LocalScale())) {
    memo = {parent,         t.LocalPosition(),        t.LocalRotation(),
            t.LocalScale(), parent * t.LocalMatrix(), true};
  }
  return memo.world;
}

void CanvasRegistry::Refresh() {
  // The loop below dereferences each Ref unchecked, so empty ones have to go first.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*>& roots = sortedRoots_;
  roots.clear();
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.Get();
    if (c->Owner().IsTemplate() || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
    roots.push_back(c);
  }
  // The sort must be stable to keep creation order among equals: A(1), B(0), C(1) becomes B, A, C.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  // Entries are overwritten in place: an entry that already refers to the same live graphic
  // keeps its Ref, which spares the reference-count traffic of rebuilding every Ref each pass.
  listed_ = 0;
  roots_.clear();
  for (Canvas* root : roots) {
    // Has to precede Visit, which reads the root's world matrix and rect.
    root->FitToScreen();
    const size_t begin = listed_;
    Visit(root->Owner(), UIPlacement{}, 1.0f, true, true);
    roots_.push_back({root, begin, listed_});
  }
  // Drops leftovers of a longer earlier pass. Trimming only after the walk is what lets List reuse
  // the entries.
  graphics_.resize(listed_);
}

void CanvasRegistry::List(Graphic& graphic) {
  // listed_ never exceeds the vector's size. A reused entry still holds its old alpha, blocking
  // and placement until Visit overwrites them.
  if (listed_ == graphics_.size()) {
    graphics_.push_back({Ref<Graphic>(&graphic), 1.0f, true, {}});
  } else if (graphics_[listed_].graphic.Get() != &graphic) {
    graphics_[listed_].graphic = Ref<Graphic>(&graphic);
  }
  ++listed_;
}

void CanvasRegistry::Visit(SceneObject& object, const UIPlacement& parent, float alpha, bool blocks,
                           bool isRoot) {
  if (!object.ActiveInHierarchy()) return;
  // One pass over the components sorts out what this object holds.
  RectTransform* rect = nullptr;
  HorizontalLayoutGroup* layout = nullptr;
  // Groups and the rect transform may come after a graphic in component order, so this object's
  // entries are filled in once the scan is done.
  const size_t firstGraphic = listed_;
  for (size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& c = object.ComponentAt(i);
    if (!c.IsAlive()) continue;
    switch (kinds_.Of(c).kind) {
      case UIKind::Graphic:
        if (c.IsEnabled()) List(static_cast<Graphic&>(c));
        break;
      case UIKind::RectTransform:
        if (!rect) rect = static_cast<RectTransform*>(&c);
        break;
      case UIKind::CanvasGroup: {
        if (!c.IsEnabled()) break;
        const auto& group = static_cast<const CanvasGroup&>(c);
        // Nested alphas 0.8 and 0.5 give 0.4, while a group that ignores its parents restarts at
        // its own 0.5. It also discards groups earlier on the same object.
        if (group.ignoreParentGroups) {
          alpha = group.alpha;
          blocks = group.blocksPointer;
        } else {
          alpha *= group.alpha;
          blocks = blocks && group.blocksPointer;
        }
        break;
      }
      case UIKind::HorizontalLayoutGroup:
        if (c.IsEnabled() && !layout) layout = static_cast<HorizontalLayoutGroup*>(&c);
        break;
      case UIKind::Canvas:
        if (!isRoot && !c.IsEnabled()) {
          listed_ = firstGraphic;  // a disabled nested canvas hides its subtree
          return;
        }
        break;
      case UIKind::Other: break;
    }
  }
  UIPlacement here;
  if (isRoot) {
    here.toWorld = object.GetTransform().LocalToWorld();
    if (rect) here.rect = rect->Rect();
  } else {
    // The sync comes first so that the matrix and rectangle below reflect the parent's current
    // rectangle.
    if (rect) rect->SyncToParent(parent.rect);
    here.toWorld = WorldMatrix(object.GetTransform(), rect, parent.toWorld);
    if (rect) here.rect = rect->RectIn(parent.rect);
  }
  here.hasRect = rect != nullptr;
  for (size_t i = firstGraphic; i < listed_; ++i) {
    graphics_[i].alpha = alpha;  // the object's own groups apply to its graphics too
    graphics_[i].blocksPointer = blocks;
    graphics_[i].placement = here;
  }
  // Runs before the descent, so what it changes on the children is picked up in this same pass.
  if (layout) layout->ApplyLayout();
  for (size_t i = 0; i < object.ChildCount(); ++i)
    Visit(object.Child(i), here, alpha, blocks, false);
}

Graphic* CanvasRegistry::PointerTargetAt(Vec2 screenPoint) const {
  // Backwards through drawing order, so the first hit is the topmost. Liveness and enabled state
  // are checked again because they may have changed since the refresh; alpha plays no part.
  for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
    Graphic* g = it->graphic.Get();
    if (!g || !it->blocksPointer || !g->pointerTarget || !g->IsActiveAndEnabled()) continue;
    if (g->HitTestAt(screenPoint, it->placement)) return g;
  }
  return nullptr;
}

void CanvasRegistry::DrawCanvas(const Canvas& canvas, QuadBatch2D& batch) {
  const int64_t frame = scene_.GetTime().frameCount;
  // A canvas drawn twice in one frame starts a new round of drawing: for A, B, A, B the refreshes
  // fall before each A.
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
      const UIGraphicEntry& e = graphics_[i];
      if (!(e.alpha > 0.0f)) continue;
      if (Graphic* g = e.graphic.Get()) g->PopulateAt(batch, e.alpha, e.placement);
    }
  }
}

}  // namespace dabble
