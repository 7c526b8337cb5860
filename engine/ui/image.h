#pragma once
// Image: draws a sprite (or plain colour without one) over its rectangle. In filled mode only
// a share of it is drawn: horizontally from the left or right edge, or radially around the
// centre, starting at the bottom, right, top or left and sweeping clockwise or not. The
// radial sweep is measured in the rectangle's normalised space, so a fill of 0.125 reaches a
// corner of any rectangle. Pointer hits use the whole rectangle, whatever the fill.
#include <memory>

#include "engine/ui/graphic.h"

namespace dabble {

struct Sprite;

class Image : public Graphic {
 public:
  enum class Type : uint8_t { Simple, Filled };
  enum class FillMethod : uint8_t { Horizontal, Radial360 };
  // Horizontal: 0 = left, 1 = right. Radial360: 0 = bottom, 1 = right, 2 = top, 3 = left.
  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;  // 0..1
  bool fillClockwise = true;

  void Reflect(Reflector& r) override;

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
  void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
  float FillAmount() const { return fillAmount; }
  // Clamped to 0..1 (NaN counts as 0).
  void SetFillAmount(float value);

  void PopulateAt(QuadBatch2D& batch, float groupAlpha, const UIPlacement& placement) override;
};

}  // namespace dabble
