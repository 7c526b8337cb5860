#pragma once
// Canvas: the root of a screen-overlay UI tree. Its enabled flag means "drawn": a disabled
// canvas is neither drawn nor hit by pointers, and neither is anything under it.
//
// A root canvas (no canvas above it) covers the screen: each layout pass places it at the
// screen's centre and scales it by ScaleFactor(), so its children are laid out in reference
// pixels while their world positions are screen pixels. Root canvases draw, and take pointers,
// by sort order (higher on top), then by creation order; within a canvas later siblings and
// children draw over earlier ones. A canvas under another canvas is drawn in its hierarchy
// place within its root; its enabled flag still hides its subtree. Root canvases draw through
// the render world's overlay path, after the 3D scene.
#include "engine/core/component.h"
#include "engine/core/screen.h"
#include "engine/math/vec.h"
#include "engine/render/render_world.h"

namespace dabble {

class Canvas : public Component, public OverlayDrawer {
 public:
  int sortOrder = 0;
  Vec2 referenceResolution{1080.0f, 1920.0f};
  // 0 scales with the screen width, 1 with the height, in between a logarithmic blend.
  float matchWidthOrHeight = 0.0f;
  // When set, the match follows the screen's shape instead: the width on screens narrower than
  // the reference, the height on wider ones, so the whole reference rectangle always fits (a
  // centred portrait column on a landscape screen) and corner-anchored children reach the
  // screen's corners.
  bool matchByAspect = false;

  void Reflect(Reflector& r) override;

  // Screen pixels per reference pixel.
  static float ScaleFactorFor(const Screen& screen, Vec2 reference, float match);
  // The match a root canvas with these settings uses on this screen.
  static float MatchFor(const Screen& screen, Vec2 reference, float match, bool byAspect);
  // This canvas's scale factor (a nested canvas uses its root's).
  float ScaleFactor() const;
  bool IsRootCanvas() const;
  // The nearest enclosing root canvas (this one if it is a root).
  const Canvas& RootCanvas() const;

  // Places and scales a root canvas to cover the screen (done by every layout pass).
  void FitToScreen();

  void DrawOverlay(QuadBatch2D& batch) override;
  int OverlayOrder() const override { return sortOrder; }

 protected:
  void OnCreate() override;
};

}  // namespace dabble
