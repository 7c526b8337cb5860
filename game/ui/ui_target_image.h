#pragma once
// UITargetImage: shows the running level's target picture and slides its holder in and out
// along the local x axis: Show to x = 0, Hide back to the authored x (captured at creation),
// each over 0.5 s with an out-back ease. A slide does not stop one still running: both run to
// their ends, and where they overlap the later one's value stands.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"

namespace dabble {

class Image;
class LevelMaster;

class UITargetImage : public Component {
 public:
  static constexpr float kSlideDuration = 0.5f;

  // Settings.
  Ref<Transform> targetTransform;  // the sliding holder
  Ref<Image> target;               // shows the picture

  void Reflect(Reflector& r) override;

  // The holder's authored local position.
  const Vec3& TargetPos() const { return targetPos; }

  void Show();
  void Hide();

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void LevelLoaded(LevelMaster* level);
  void SlideTo(float x);

  Vec3 targetPos{0.0f};
};

}  // namespace dabble
