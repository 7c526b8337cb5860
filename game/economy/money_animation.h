#pragma once
// MoneyAnimation: coins that fly from a point of the screen (or of the world, projected through
// the main camera) to `_moneyTarget`, whose child each coin becomes and on whose origin it lands.
//
// One flight, 1.25 s:
//   pop-up   0.25 s, back-out: the coin's local scale grows from 0 to `scale`
//   flight   1 s, v from 0 to 1 with quad-in easing: the coin moves from its start to the origin,
//            straight or along the quadratic arc through `_arcAnchor`, with a sideways wobble
//            at right angles to the start vector whose envelope rises from 0 at v = 0 to its
//            peak at v = 0.5 and falls back to 0 at v = 1; its scale is `scale` times
//            `_scaleOverLifetime` at v and its opacity `_alphaOverLifetime` at v
//   landing  0.25 s, back-in: the scale shrinks to a quarter of `scale`; then onAnimCompleted,
//            the caller's onComplete, the coin goes inactive into the queue for reuse, and
//            the "CoinDing" sound plays
// While the pop-up runs it alone sets the scale; the flight takes the scale over from the frame
// in which the pop-up ends.
// Positions are in `_moneyTarget`'s local frame, x and y only.
#include <deque>
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "engine/math/vec.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace dabble {

class MoneyAnimation : public Component {
 public:
  static constexpr float kPopUpDuration = 0.25f;
  static constexpr float kFlightDuration = 1.0f;
  static constexpr float kLandingDuration = 0.25f;
  static constexpr float kLandingScale = 0.25f;  // of the flight's scale
  static constexpr float kWobbleSpeed = 1.2f;    // noise x per second of game time
  static constexpr int kSeedRange = 10000;       // seeds 0..9999

  // Settings.
  Ref<RectTransform> _moneyTarget;                  // required: where the coins land
  Ref<RectTransform> _arcAnchor;                    // required: the control point of the arc
  Ref<Image> _moneyImage;                           // required: the template of one coin
  std::shared_ptr<const Curve> _scaleOverLifetime;  // required: by flight progress 0..1
  std::shared_ptr<const Curve> _alphaOverLifetime;  // required: by flight progress 0..1

  // Once for every coin that lands.
  Event<> onAnimCompleted;

  void Reflect(Reflector& r) override;

  RectTransform* MoneyTarget() const { return _moneyTarget.Get(); }
  // Landed coins waiting, inactive, for reuse.
  const std::deque<Ref<Image>>& Moneys() const { return moneys; }

  // Starts one coin flight from `position` (screen pixels, or world units when worldPosition)
  // at full size `scale`; onComplete (may be empty) runs when this coin has landed.
  void PlayMoneyUpAnim(Vec3 position, float scale, std::function<void()> onComplete,
                       bool worldPosition, bool arcTrajectory);
  // The point at t (clamped to 0..1) of the quadratic Bezier curve a, b, c.
  static Vec2 QuadraticLerp(Vec2 a, Vec2 b, Vec2 c, float t);
  // The wobble's envelope: 2v up to v = 0.5, then 1 - 2 (v - 0.5).
  static float WobbleEnvelope(float v);
  // The coin's local position at flight progress v, with `noise` the Perlin value (about
  // 0..1) of this frame: the base point plus the wobble at right angles to `start`.
  static Vec2 FlightPosition(Vec2 start, Vec2 anchor, bool arcTrajectory, float v, float noise);
  void DoDing();

 private:
  struct Flight;

  void FlightStep(const Flight& flight, float v);
  void Land(const std::shared_ptr<Flight>& flight);
  // A coin from the queue, activated, or a fresh copy of the template.
  Image* TakeCoin();

  std::deque<Ref<Image>> moneys;
};

}  // namespace dabble
