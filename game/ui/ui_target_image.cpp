/*
 * Listens for loaded levels from creation to destruction and hands each level's picture to the
 * image. The slides are independent of that: Show and Hide both tween the holder's local x through
 * SlideTo, between 0 and the position stored in OnCreate.
 */
#include "game/ui/ui_target_image.h"

#include "engine/core/assert.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/image.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"

namespace dabble {

void UITargetImage::Reflect(Reflector& r) {
  r.Field("targetTransform", targetTransform, FieldFlags::Required);
  r.Field("target", target, FieldFlags::Required);
}

void UITargetImage::OnCreate() {
  LevelManager* levels = LevelManager::Default();
  DABBLE_ASSERT(levels, "UITargetImage needs the level manager");
  if (levels) levels->OnLevelLoaded.Add(this, &UITargetImage::LevelLoaded);
  const Transform* holder = targetTransform.Get();
  DABBLE_ASSERT(holder, "UITargetImage needs its holder");
  // Must be read before the first slide moves the holder, since Hide returns to this x.
  if (holder) targetPos = holder->LocalPosition();
}

void UITargetImage::OnDestroyed() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Remove(this, &UITargetImage::LevelLoaded);
  }
}

void UITargetImage::LevelLoaded(LevelMaster* level) {
  Image* image = target.Get();
  DABBLE_ASSERT(image, "UITargetImage needs its image");
  // A null level leaves the previous picture in place.
  if (image && level) image->SetSprite(level->TargetImage());
}

void UITargetImage::Show() { SlideTo(0.0f); }

void UITargetImage::Hide() { SlideTo(targetPos.x); }

void UITargetImage::SlideTo(float x) {
  Transform* holder = targetTransform.Get();
  DABBLE_ASSERT(holder, "UITargetImage needs its holder");
  if (!holder) return;
  // OutBack runs past x before settling, so the holder briefly overshoots both ends.
  TweenLocalMoveX(GetScene().Service<TweenManager>(), *holder, x, kSlideDuration)
      .SetEase(Ease::OutBack);
}

}  // namespace dabble
