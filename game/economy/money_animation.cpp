/*
 * Flies coin images from a given position to a money target and reuses them afterwards.
 * PlayMoneyUpAnim takes a queued coin or copies one, parents it to the target and starts a pop-up
 * scale tween and a flight tween that feeds FlightStep. When the flight ends, Land runs a last
 * scale tween, notifies the listeners and the caller, then hides and queues the coin. A shared
 * Flight record carries the state between these callbacks.
 */
#include "game/economy/money_animation.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/noise.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_shortcuts.h"
#include "game/audio/sound_holder.h"

namespace dabble {

// State of one coin's flight, shared by the tween callbacks so that it outlives the call that made
// it. start and anchor are in the target's local space, where the target is the origin.
struct MoneyAnimation::Flight {
  bool arcTrajectory = false;
  float scale = 1;
  std::function<void()> onComplete;
  // Second noise coordinate, so that coins flying at the same time tend to wobble differently.
  int seed = 0;
  Ref<Image> coin;
  Vec2 start{0.0f};
  Vec2 anchor{0.0f};
  TweenHandle popUp;
};

void MoneyAnimation::Reflect(Reflector& r) {
  r.Field("_moneyTarget", _moneyTarget, FieldFlags::Required);
  r.Field("_arcAnchor", _arcAnchor, FieldFlags::Required);
  r.Field("_moneyImage", _moneyImage, FieldFlags::Required);
  r.Field("_scaleOverLifetime", _scaleOverLifetime, FieldFlags::Required);
  r.Field("_alphaOverLifetime", _alphaOverLifetime, FieldFlags::Required);
}

// A quadratic Bezier curve from a to c, pulled toward b. For a = (0, 0), b = (0, 10), c = (10, 10)
// and t = 0.5, p is (0, 5), q is (5, 10) and the result is (2.5, 7.5).
Vec2 MoneyAnimation::QuadraticLerp(Vec2 a, Vec2 b, Vec2 c, float t) {
  const float s = Clamp01(t);
  const Vec2 p = a + (b - a) * s;
  const Vec2 q = b + (c - b) * s;
  return p + (q - p) * s;
}

// A triangle that is 0 at both ends and 1 at v = 0.5, so the wobble cannot shift the start or the
// landing point. For 0.75 it gives 1 - 2 * 0.25 = 0.5.
float MoneyAnimation::WobbleEnvelope(float v) {
  return v <= 0.5f ? 2.0f * v : 1.0f - 2.0f * (v - 0.5f);
}

Vec2 MoneyAnimation::FlightPosition(Vec2 start, Vec2 anchor, bool arcTrajectory, float v,
                                    float noise) {
  const Vec2 origin(0.0f);
  const Vec2 b = arcTrajectory ? QuadraticLerp(start, anchor, origin, v)
                               : start + (origin - start) * Clamp01(v);
  // The offset follows (start.y, -start.x), which is perpendicular to the straight path and grows
  // with its length. With start (100, 0), noise 0.75 and v = 0.5, k is 0.25 and the coin shifts by
  // (0, -25).
  const float k = (noise - 0.5f) * WobbleEnvelope(v);
  return Vec2(b.x + start.y * k, b.y - start.x * k);
}

Image* MoneyAnimation::TakeCoin() {
  while (!moneys.empty()) {
    // A queued coin is gone when something destroyed it (its target, for one).
    Image* coin = moneys.front().Get();
    moneys.pop_front();
    if (coin) {
      coin->Owner().SetActive(true);
      return coin;
    }
  }
  // The copy has no parent yet; PlayMoneyUpAnim attaches new and reused coins alike.
  SceneObject* copy = GetScene().Copy(&_moneyImage->Owner(), nullptr);
  copy->GetTransform().SetLocalScale(Vec3(0.0f));
  return copy->GetComponent<Image>();
}

void MoneyAnimation::PlayMoneyUpAnim(Vec3 position, float scale, std::function<void()> onComplete,
                                     bool worldPosition, bool arcTrajectory) {
  Scene& scene = GetScene();
  auto flight = std::make_shared<Flight>();
  flight->arcTrajectory = arcTrajectory;
  flight->scale = scale;
  flight->onComplete = std::move(onComplete);
  flight->seed = scene.GetRandom().Range(0, kSeedRange);

  Image* coin = TakeCoin();
  flight->coin = coin;
  Transform& t = coin->GetTransform();
  t.SetLocalScale(Vec3(0.0f));
  Transform& target = _moneyTarget->GetTransform();
  t.SetParent(&target, true);
  if (worldPosition) {
    // Without a main camera the world position is used unconverted.
    if (const Camera* camera = Camera::Main(scene)) position = camera->WorldToScreenPoint(position);
  }
  t.SetPosition(position);

  TweenManager& tweens = scene.Service<TweenManager>();
  // The handle is kept so FlightStep can tell when the pop-up has finished.
  flight->popUp = TweenLocalScale(tweens, t, Vec3(scale), kPopUpDuration).SetEase(Ease::OutBack);

  // Read only after the coin has its new parent and position, so that start is in the same space
  // as anchor and the flight ends at the target's origin.
  flight->start = Vec2(t.LocalPosition());
  flight->anchor = Vec2(target.InverseTransformPoint(_arcAnchor->GetTransform().Position()));

  // The callbacks capture a reference instead of this, so a tween that outlasts the component
  // finds it gone and does not call into it.
  const Ref<MoneyAnimation> self(this);
  tweens
      .To(
          [self, flight](float v) {
            if (MoneyAnimation* a = self.Get()) a->FlightStep(*flight, v);
          },
          0.0f, 1.0f, kFlightDuration)
      .SetEase(Ease::InQuad)
      .SetTarget(t)
      .OnComplete([self, flight] {
        if (MoneyAnimation* a = self.Get()) a->Land(flight);
      });
}

void MoneyAnimation::FlightStep(const Flight& flight, float v) {
  Image* coin = flight.coin.Get();
  if (!coin) return;
  const float noise =
      PerlinNoise(GetScene().GetTime().now * kWobbleSpeed, static_cast<float>(flight.seed));
  Transform& t = coin->GetTransform();
  t.SetLocalPosition(
      Vec3(FlightPosition(flight.start, flight.anchor, flight.arcTrajectory, v, noise), 0.0f));
  // The pop-up tween drives the scale while it runs; writing the curve's value in the same frames
  // would fight it.
  if (!flight.popUp.IsActive()) {
    t.SetLocalScale(Vec3(1.0f) * _scaleOverLifetime->Evaluate(v) * flight.scale);
  }
  coin->SetAlpha(_alphaOverLifetime->Evaluate(v));
}

void MoneyAnimation::Land(const std::shared_ptr<Flight>& flight) {
  Image* coin = flight->coin.Get();
  // If the coin is gone there is no landing, so neither the event nor the caller's callback runs.
  if (!coin) return;
  const Ref<MoneyAnimation> self(this);
  TweenLocalScale(GetScene().Service<TweenManager>(), coin->GetTransform(),
                  Vec3(1.0f) * flight->scale * kLandingScale, kLandingDuration)
      .SetEase(Ease::InBack)
      .OnComplete([self, flight] {
        if (MoneyAnimation* a = self.Get()) a->onAnimCompleted.Raise();
        // Runs even when the animation is gone, because the callback is held by the flight, not by
        // the component.
        if (flight->onComplete) flight->onComplete();
        // The handlers above may have destroyed the animation or the coin.
        MoneyAnimation* a = self.Get();
        Image* landed = flight->coin.Get();
        if (!a || !landed) return;
        landed->Owner().SetActive(false);
        // Queued only after the handlers have run, so a flight started by one of them cannot take
        // this coin while it is still landing.
        a->moneys.emplace_back(landed);
        a->DoDing();
      });
}

void MoneyAnimation::DoDing() {
  // Without a default holder the coin lands silently.
  if (SoundHolder* sounds = SoundHolder::Default()) {
    sounds->PlayFromSoundPack(GetScene(), "CoinDing", false);
  }
}

}  // namespace dabble
