/*
 * Plays the reward for a won level: when the progress bar raises its bubble event, a pooled effect
 * is popped over the character and the character's transform is tweened up and back down. The
 * listener added at creation is removed at destruction, along with the running tween. The tween
 * handle, the transform it moves and that transform's resting height outlive each call, so a new
 * hop can set the previous one down before it starts.
 */
#include "game/ui/ui_win_celebration.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/tween/tween_manager.h"
#include "game/frame/character.h"
#include "game/frame/character_bounds.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/pooling/effect_dynamic.h"
#include "game/pooling/pool_manager.h"
#include "game/ui/ui_progress_bar.h"

namespace dabble {

void UIWinCelebration::Reflect(Reflector& r) {
  r.Field("bar", bar, FieldFlags::Required);
  r.Field("effect", effect);
  r.Field("hopHeight", hopHeight);
  r.Field("hopDuration", hopDuration);
}

void UIWinCelebration::OnCreate() {
  if (UIProgressBar* b = bar.Get()) b->OnBubble.Add(this, &UIWinCelebration::Celebrate);
}

void UIWinCelebration::OnDestroyed() {
  hop_.Kill();
  if (UIProgressBar* b = bar.Get()) b->OnBubble.Remove(this, &UIWinCelebration::Celebrate);
}

void UIWinCelebration::Celebrate() {
  const LevelManager* levels = LevelManager::Default();
  const LevelMaster* level = levels ? levels->CurrentLevel() : nullptr;
  Character* character = level ? level->Character() : nullptr;
  if (!character || !level->IsWin()) return;
  const WorldBox box = CharacterBounds(*character);
  EffectDynamic* burst = effect.Get();
  PoolManager* pools = PoolManager::Default();
  // A missing effect, pool or box skips just the burst; the hop below still runs, with height 0
  // when the box is not valid.
  if (burst && pools && box.valid) {
    const Vec3 overHead((box.min.x + box.max.x) * 0.5f, box.max.y, box.min.z);
    pools->Pop(burst, overHead, IdentityRotation(), true);
  }
  Hop(character->GetTransform(), box.valid ? (box.max.y - box.min.y) * hopHeight : 0.0f);
}

void UIWinCelebration::Hop(Transform& body, float height) {
  // A hop already under way lands first, so hops never add up.
  if (hop_.IsActive()) {
    hop_.Kill();
    if (Transform* t = hopping_.Get()) {
      Vec3 p = t->LocalPosition();
      p.y = restY_;
      t->SetLocalPosition(p);
    }
  }
  hopping_ = &body;
  restY_ = body.LocalPosition().y;
  Ref<Transform> held(&body);
  const float rest = restY_;
  // Only y is overwritten, so x and z changes made during the hop survive. The body is looked up
  // again at each step, and nothing is written once it is gone.
  auto setY = [held](float y) {
    if (Transform* t = held.Get()) {
      Vec3 p = t->LocalPosition();
      p.y = y;
      t->SetLocalPosition(p);
    }
  };
  TweenManager& tweens = GetScene().Service<TweenManager>();
  const float half = hopDuration * 0.5f;
  hop_ = tweens.Sequence()
             .Append(tweens.To(setY, rest, rest + height, half).SetEase(Ease::OutQuad))
             .Append(tweens.To(setY, rest + height, rest, half).SetEase(Ease::InQuad))
             .SetTarget(*this);
}

}  // namespace dabble
