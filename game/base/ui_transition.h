#pragma once
// UITransition: the covering transition, an iris. The cover (`image`) is a sprite just in front
// of the camera, drawn only outside the sprite `mask`; the mask's uniform scale runs 1 -> 0
// (out-quad, 0.5 s) to close the view, and 0 -> 1 (in-quad, 0.5 s) to open it again.
//
// Execute(onComplete): once the view is fully covered, 0.5 s after the call, OnFill is raised and
// then `onComplete` runs; the view opens after that. Each call carries its own completion
// action: when calls overlap, every action runs exactly once, 0.5 s after its own call, and the
// view stays covered until the last pending one has run. A call while the view opens closes it
// again from where it is. A call with `ready` runs its action only once `ready()` holds (asked
// at its moment and then every frame), the view covered until then: what the action loads may
// still be on its way.
//
// Placement (first frame): the object becomes a child of the camera brain's camera, on its view
// axis just past the near plane, and is scaled so that the cover encloses the whole view. The
// scale is refitted every frame, after the camera rig has written the field of view, so the
// view stays covered when the window's aspect or the lens changes. The cover sits on this
// object or under it; the mask sits under it (this object's own scale is the fit).
//
// While the opening (the ellipse inscribed in the mask sprite's rectangle, a little inside its
// soft edge) holds the whole view, nothing of the cover can show: cover and mask are switched off
// and cost the frame nothing. Where it does not (a screen too wide for the iris), they stay on.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "engine/tween/tween_handle.h"

namespace dabble {

class Camera;
class SpriteMask;
class SpriteRenderer;

class UITransition : public Component {
 public:
  static constexpr float kHalfDuration = 0.5f;    // closing, and again opening, seconds
  static constexpr float kNearOffset = 0.01f;     // distance of the cover past the near plane
  static constexpr float kCoverMargin = 1.02f;    // the cover overlaps the view's edges by 2%
  static constexpr float kOpeningMargin = 0.98f;  // of the opening's radii, surely inside the mask

  // Settings.
  Ref<SpriteRenderer> image;
  Ref<SpriteMask> mask;

  Event<> OnFill;

  void Reflect(Reflector& r) override;
  // After the camera rig, which writes the camera's field of view late in the frame.
  int ExecutionOrder() const override { return ExecutionOrder::Late + 1; }

  void Execute(std::function<void()> onComplete, std::function<bool()> ready = nullptr);
  void Execute() { Execute(nullptr); }

  // A transition is closing, holding the view covered, or opening.
  bool IsRunning() const;

  // The uniform scale at which the cover, `distance` in front of the camera, encloses the view
  // of `camera` (field of view in degrees, converted here; the camera's aspect), given the
  // cover's rectangle (min, max) in this object's unscaled XY plane. 0 if the rectangle does
  // not contain the view's centre, which no scale can fix.
  static float CoverScale(const Camera& camera, float distance, Vec2 coverMin, Vec2 coverMax);

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  // Scales the object to the view, and switches cover and mask off while the opening holds it.
  void FitToView();
  // The view's corners, `distance` in front of the camera, lie inside the opening (with this
  // object scaled by `scale`).
  bool OpeningHoldsView(const Camera& camera, float distance, float scale) const;
  void Covered(const std::function<void()>& onComplete);
  // Runs the actions whose moment has come and whose readiness holds.
  void RunWaiting();

  Ref<Camera> camera_;
  TweenHandle closing_;
  TweenHandle opening_;
  int pending_ = 0;  // Execute calls whose action has not run yet
  struct Waiting {
    std::function<void()> action;
    std::function<bool()> ready;
  };
  std::vector<Waiting> waiting_;  // covered, each action waiting for its readiness
};

}  // namespace dabble
