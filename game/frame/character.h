#pragma once
// Character: the figure of a level. It hands the level's steps what they work on: the
// paintable canvas, the collider, the head bone that decorations follow, and the animation
// driver the level uses.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace dabble {

class PaintCanvas;
class Collider;
class CharacterAnimation;

class Character final : public Component {
 public:
  // Settings.
  Ref<dabble::PaintCanvas> paintCanvas;
  Ref<Transform> headBone;
  Ref<dabble::Collider> coll;
  Ref<CharacterAnimation> anim;

  void Reflect(Reflector& r) override;

  dabble::PaintCanvas* PaintCanvas() const { return paintCanvas.Get(); }
  Transform* HeadBone() const { return headBone.Get(); }
  dabble::Collider* Collider() const { return coll.Get(); }
  CharacterAnimation* Animation() const { return anim.Get(); }
};

}  // namespace dabble
