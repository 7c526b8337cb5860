#pragma once
// ControllerPaint: the step in which the player paints the character. Every ray that hits the
// character becomes a canvas pixel p (texture coordinate x canvasSize, truncated) and, when p
// lies far enough from the previous stamp attempt, a stamp of the step's action with radius
// w = canvasSize x radius (truncated):
//   skip when distacneScale x w^2 > |p - lastPixelPosition|^2 (strictly greater, in floats);
//   otherwise lastPixelPosition := p (also when the canvas then refuses the stamp), and a stamp
//   the canvas takes makes the tool do its action.
// lastPixelPosition starts at (0, 0) and is never reset, not even by a restart.
//
// Path mode (the follower has a path): progress follows the follower (unclamped, it may read
// above 1), refreshed in every processed frame, so a finished step keeps the fraction it ended
// at; at the end the action runs on and the canvas stays active, collider on.
// Free mode: progress stays where it was; at the end the action stops, the canvas is filled
// when autoFinish is set, and cleared.
// Appear initialises the canvas (its undo copy) and gives the tool the brush colour; Restart
// stops the action and restores the canvas to that copy.
//
// Quick strokes in the free modes: a fast finger moves the cast point far between two frames,
// and stamps only at the frames' hits would leave a row of dots. When a hit passes the spacing
// test and the stroke's last stamp was made from this finger's stroke (no lift, no miss since),
// the gap is filled: rays cast from points evenly between the two cast points, one per spacing
// (sqrt(distacneScale) x w pixels, at least 1) of canvas distance, each stamping where it hits,
// through the action's usual CanPaint rule. Casting (rather than stamping along the straight
// line in the texture) keeps the stamps on the surface under the stroke where it crosses a
// seam between texture islands or leaves the silhouette. The tool acts once a frame when any
// of the frame's stamps was taken. Path mode stamps only at its hits (its follower moves in
// small steps).
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "game/casting/controller_tool_mover.h"
#include "game/painting/paint_action.h"
#include "game/painting/paint_canvas.h"

namespace dabble {

class ControllerPaint : public ControllerToolMover {
 public:
  // Settings.
  Ref<PaintAction> action;
  float radius = 0.0375f;      // of the canvas size
  float distacneScale = 0.5f;  // of the squared radius in pixels: the least squared spacing

  void Reflect(Reflector& r) override;

  PaintCanvas* Canvas() const { return canvas.Get(); }
  PaintAction* Action() const { return action.Get(); }
  Vec2i LastPixelPosition() const { return lastPixelPosition; }

  float Progress() const override;
  // Only along a path: in the free modes nothing advances the progress.
  bool ProgressCanReachFull() const override { return PathMode(); }
  void Init(LevelMaster& level) override;
  bool Appear() override;
  bool Restart() override;
  void InputUp(const UIDrag& touch) override;

 protected:
  bool HandleProcess() override;
  void OnRayHit(const Ray& ray, const RayHit& hit) override;
  void OnRayMiss(const Ray& ray, const RayHit& hit) override;

 private:
  // Stamps between the stroke's last stamp (cast from strokeOrigin_) and the hit at pixel `to`
  // of a ray from `origin`; true when any stamp was taken.
  bool FillStrokeGap(const Ray& ray, Vec2i to, int w);

  Ref<PaintCanvas> canvas;  // the level character's, taken in Init
  Vec2i lastPixelPosition{0, 0};
  bool inStroke_ = false;  // the last stamp attempt was this stroke's, cast from strokeOrigin_
  Vec3 strokeOrigin_{0.0f};
};

}  // namespace dabble
