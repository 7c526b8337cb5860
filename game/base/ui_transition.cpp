/*
 * Closes an iris over the camera's view, runs the callers' actions while nothing can be seen, and
 * opens it again. Execute starts or joins a closing; when a call's moment comes, its action goes
 * into a waiting list, which RunWaiting empties as the actions become ready. A count of calls not
 * yet run decides whether the view may open after an action. Separately, every late frame refits
 * the cover to the camera's view and switches cover and mask off while the opening is wide enough.
 */
#include "game/base/ui_transition.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/assert.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_shortcuts.h"
#include "game/base/camera_brain.h"

namespace dabble {

namespace {

glm::mat4 LocalMatrix(const Transform& t) {
  // Applied to a point from right to left: scale, then rotation, then translation.
  return glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
         glm::scale(glm::mat4(1.0f), t.LocalScale());
}

// The bounding rectangle of `image`'s sprite in the XY plane of `root`, before root's own
// scale. False when the image is not `root` or under it, or has no sprite.
bool CoverRect(const SpriteRenderer& image, const Transform& root, Vec2& min, Vec2& max) {
  if (!image.sprite) return false;
  glm::mat4 m(1.0f);
  const Transform* t = &image.GetTransform();
  // Each parent's matrix goes on the left, taking the point one level up. The walk stops short of
  // root because FitToView writes root's scale from this result; including it would feed the last
  // fit into the next.
  for (; t && t != &root; t = t->Parent()) m = LocalMatrix(*t) * m;
  if (!t) return false;
  const glm::vec2 lo = image.sprite->WorldMin();
  const glm::vec2 hi = lo + image.sprite->WorldSize();
  min = Vec2(INFINITY);
  max = Vec2(-INFINITY);
  // All four corners are needed: a rotation between the image and root can make any of them the
  // extreme one.
  for (const glm::vec2 corner : {lo, glm::vec2(hi.x, lo.y), glm::vec2(lo.x, hi.y), hi}) {
    const glm::vec4 p = m * glm::vec4(corner, 0.0f, 1.0f);
    min = glm::min(min, Vec2(p));
    max = glm::max(max, Vec2(p));
  }
  return true;
}

// Half the width and height of the camera's view `distance` in front of it.
Vec2 ViewHalfExtents(const Camera& camera, float distance) {
  // For example, a 90 degree field of view at distance 1 gives a half height of 1, and an aspect
  // of 2 then gives a half width of 2.
  const float halfHeight = distance * std::tan(glm::radians(camera.VerticalFieldOfView()) * 0.5f);
  return {halfHeight * camera.Aspect(), halfHeight};
}

}  // namespace

void UITransition::Reflect(Reflector& r) {
  r.Field("image", image, FieldFlags::Required);
  r.Field("mask", mask, FieldFlags::Required);
}

float UITransition::CoverScale(const Camera& camera, float distance, Vec2 coverMin, Vec2 coverMax) {
  if (!(coverMin.x < 0.0f && coverMin.y < 0.0f && coverMax.x > 0.0f && coverMax.y > 0.0f)) {
    return 0.0f;
  }
  const Vec2 half = ViewHalfExtents(camera, distance);
  const float halfWidth = half.x, halfHeight = half.y;
  // The side that reaches least far for its half of the view decides. With a view half of (2, 1)
  // and a cover from (-0.5, -1) to (1, 1), the ratios are 2, 4, 1 and 1, so the result is 4 * 1.02
  // = 4.08.
  const float scale = std::max({halfWidth / coverMax.x, halfWidth / -coverMin.x,
                                halfHeight / coverMax.y, halfHeight / -coverMin.y});
  return scale * kCoverMargin;
}

void UITransition::OnFirstFrame() {
  SpriteRenderer* cover = image.Get();
  DABBLE_ASSERT(cover, "UITransition needs its cover image");
  if (cover) cover->SetEnabled(true);
  const CameraBrain* brain = CameraBrain::Default();
  Camera* camera = brain ? brain->Camera() : nullptr;
  DABBLE_ASSERT(camera, "UITransition needs the camera brain's camera to cover");
  if (!camera) return;
  camera_ = camera;
  GetTransform().SetParent(&camera->GetTransform(), false);
  // The identity rotation keeps the cover parallel to the view plane; CoverScale compares the two
  // at a single distance and relies on this.
  GetTransform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  FitToView();
}

void UITransition::OnLateFrame() {
  // Actions run before the fit, so that the fit takes in whatever they have just changed.
  RunWaiting();
  FitToView();
}

void UITransition::FitToView() {
  const Camera* camera = camera_.Get();
  SpriteRenderer* cover = image.Get();
  if (!camera || !cover) return;
  const float distance = camera->nearClipPlane + kNearOffset;
  // Along the camera's own forward axis: the object is the camera's child.
  GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, 1.0f) * distance);
  Vec2 min, max;
  if (!CoverRect(*cover, GetTransform(), min, max)) return;
  const float scale = CoverScale(*camera, distance, min, max);
  DABBLE_ASSERT(scale > 0.0f, "the transition's cover does not contain the view's centre");
  if (scale <= 0.0f) return;
  GetTransform().SetLocalScale(Vec3(scale));
  // Tests the mask's transform and sprite, not its enabled flag, so a mask switched off below
  // comes back on once a closing has shrunk it enough.
  const bool open = OpeningHoldsView(*camera, distance, scale);
  cover->SetEnabled(!open);
  if (SpriteMask* opening = mask.Get()) opening->SetEnabled(!open);
}

bool UITransition::OpeningHoldsView(const Camera& camera, float distance, float scale) const {
  const SpriteMask* opening = mask.Get();
  if (!opening || !opening->sprite) return false;
  glm::mat4 m(1.0f);
  const Transform* t = &opening->GetTransform();
  for (; t && t != &GetTransform(); t = t->Parent()) m = LocalMatrix(*t) * m;
  // A mask scaled to 0 has no inverse matrix, so the closed iris must be caught before the
  // inversion.
  if (!t || std::abs(glm::determinant(glm::mat2(m))) < 1e-12f) return false;  // closed
  const glm::mat4 toSprite = glm::inverse(m);
  const glm::vec2 lo = opening->sprite->WorldMin();
  const glm::vec2 radii = opening->sprite->WorldSize() * 0.5f * kOpeningMargin;
  const glm::vec2 centre = lo + opening->sprite->WorldSize() * 0.5f;
  // Dividing by the fit brings the view's half size into this object's unscaled plane, the space
  // `m` maps into: a half width of 0.4 at scale 2 becomes 0.2.
  const Vec2 half = ViewHalfExtents(camera, distance) / scale;
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sy : {-1.0f, 1.0f}) {
      const glm::vec4 p = toSprite * glm::vec4(sx * half.x, sy * half.y, 0.0f, 1.0f);
      // In units of the radii the ellipse is a unit circle: (0.6, 0.7) gives 0.85 and lies inside,
      // (0.8, 0.7) gives 1.13 and does not. An ellipse is convex, so four corners inside it prove
      // the whole view is.
      const glm::vec2 d = (glm::vec2(p) - centre) / radii;
      if (!(glm::dot(d, d) <= 1.0f)) return false;
    }
  }
  return true;
}

bool UITransition::IsRunning() const {
  // The count also covers the time when the view is held closed for an action that is not ready
  // and no tween is running.
  return pending_ > 0 || closing_.IsActive() || opening_.IsActive();
}

void UITransition::Execute(std::function<void()> onComplete, std::function<bool()> ready) {
  SpriteMask* opening = mask.Get();
  DABBLE_ASSERT(opening, "UITransition needs its mask");
  if (!opening) return;
  // Counted at the call, not when covered, so that an earlier call's action finishing meanwhile
  // does not open the view.
  ++pending_;
  TweenManager& tweens = GetScene().Service<TweenManager>();
  Ref<UITransition> self(this);
  auto covered = [self, action = std::move(onComplete), ready = std::move(ready)] {
    UITransition* t = self.Get();
    if (!t) return;
    t->waiting_.push_back({action, ready});
    t->RunWaiting();
  };
  // With calls at 0 s and 0.2 s, the first action runs at 0.5 s and leaves one pending; the second
  // runs at 0.7 s and the view opens then.
  if (closing_.IsActive()) {
    // The view is already closing and will be covered before this call's moment comes.
    tweens.Sequence()
        .AppendInterval(kHalfDuration)
        .AppendCallback(std::move(covered))
        .SetTarget(*this);
    return;
  }
  // Both tweens write the mask's scale, so the opening one has to stop before the closing one
  // starts.
  opening_.Kill();
  closing_ = TweenLocalScale(tweens, opening->GetTransform(), Vec3(0.0f), kHalfDuration);
  closing_.SetEase(Ease::OutQuad).OnComplete(std::move(covered));
}

void UITransition::RunWaiting() {
  // In call order; an action may start another transition, which adds to the list.
  for (size_t i = 0; i < waiting_.size();) {
    if (waiting_[i].ready && !waiting_[i].ready()) {
      ++i;
      continue;
    }
    // Taken out of the list before it runs, since the action may change the list. The index stays
    // put because the erase moves the next entry into this place; entries that are not ready are
    // stepped over and do not hold up later ones.
    const std::function<void()> action = std::move(waiting_[i].action);
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
    Covered(action);
  }
}

void UITransition::Covered(const std::function<void()>& onComplete) {
  // With a single call pending the count drops to 0 here; an Execute inside the action raises it
  // to 1, and the return below keeps the view closed for it.
  --pending_;
  OnFill.Raise();
  if (onComplete) onComplete();
  // Another caller's moment is still to come (or the action started a transition itself):
  // the view stays covered until then.
  if (pending_ > 0) return;
  SpriteMask* opening = mask.Get();
  if (!opening) return;
  opening_ = TweenLocalScale(GetScene().Service<TweenManager>(), opening->GetTransform(),
                             Vec3(1.0f), kHalfDuration);
  opening_.SetEase(Ease::InQuad);
}

}  // namespace dabble
