#pragma once
// Graphic: the base of everything a canvas draws (images, labels). It has a colour, a flag
// saying whether it takes pointers, and a tint that buttons cross-fade (drawn colour = colour
// x tint, alpha further multiplied by the canvas groups above).
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_placement.h"

namespace dabble {

class QuadBatch2D;
class RectTransform;

class Graphic : public Component {
 public:
  RgbaF color{1, 1, 1, 1};
  bool pointerTarget = true;  // takes (and consumes) pointer presses that land on it

  void Reflect(Reflector& r) override;

  const RgbaF& GetColor() const { return color; }
  void SetColor(const RgbaF& value) { color = value; }
  float GetAlpha() const { return color.a; }
  void SetAlpha(float value) { color.a = value; }

  // Fades the tint to `target` over `duration` seconds (0: at once), in unscaled time when
  // `ignoreTimeScale`; without `useAlpha` the tint's alpha stays as it is.
  void CrossFadeColor(const RgbaF& target, float duration, bool ignoreTimeScale, bool useAlpha);
  const RgbaF& TintColor() const { return tint_; }

  // The rect transform on this object, or nullptr.
  RectTransform* GetRectTransform() const;
  // This graphic's placement worked out now from its transform chain.
  UIPlacement CurrentPlacement() const;

  // Whether a screen point lies on this graphic.
  bool HitTest(Vec2 screenPoint) const { return HitTestAt(screenPoint, CurrentPlacement()); }
  // Appends this graphic's quads; `groupAlpha` is the product of the canvas groups above.
  void Populate(QuadBatch2D& batch, float groupAlpha) {
    PopulateAt(batch, groupAlpha, CurrentPlacement());
  }

  // The same at a known placement: the canvas registry passes the one its layout pass found,
  // which saves walking the parent chain per graphic. Subclasses implement these two.
  virtual bool HitTestAt(Vec2 screenPoint, const UIPlacement& placement) const;
  virtual void PopulateAt(QuadBatch2D& batch, float groupAlpha, const UIPlacement& placement) = 0;

 protected:
  void OnFrame() override;  // advances the tint fade; overrides call it
  // color x tint with alpha times groupAlpha.
  RgbaF DrawColor(float groupAlpha) const;

 private:
  RgbaF tint_{1, 1, 1, 1};
  RgbaF tintFrom_{1, 1, 1, 1};
  RgbaF tintTo_{1, 1, 1, 1};
  float tintElapsed_ = 0;
  float tintDuration_ = 0;
  bool tintUnscaled_ = false;
  bool tintFading_ = false;
};

}  // namespace dabble
