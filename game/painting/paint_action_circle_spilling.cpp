/*
 * Feeds scene time and canvas pixels to a set of growing paint rings. Paint stamps and switches
 * the component on when a ring is left growing; OnFrame then advances the rings and switches the
 * component off once it finds none. Stop cuts this short by emptying the set.
 */
#include "game/painting/paint_action_circle_spilling.h"

#include "engine/core/scene.h"
#include "game/base/field_ranges.h"

namespace dabble {

void PaintActionCircleSpilling::Reflect(Reflector& r) {
  r.Field("overRadiusScale", overRadiusScale, kScaleRange);
  r.Field("spillingSpeedScale", spillingSpeedScale, kScaleRange);
}

float PaintActionCircleSpilling::FrameTime() const { return GetScene().GetTime().deltaTime; }

bool PaintActionCircleSpilling::Paint(int x, int y, int w, int) {
  PaintCanvas* target = canvas.Get();
  if (!target) return false;
  // With w 10 and scales 1.5 and 1, the ring starts at 8, targets 15 and grows 7 pixels a second.
  // Frames of 0.1 s take it to 8.7, drawing nothing, then to 9.4, outlining radius 8.
  const auto stamp = spillings.Paint(target->MutablePixels(), x, y, w, overRadiusScale,
                                     spillingSpeedScale, FrameTime());
  if (stamp == SpillingRings::Stamp::Growing) SetEnabled(true);
  return stamp != SpillingRings::Stamp::Refused;
}

void PaintActionCircleSpilling::Stop() {
  SetEnabled(false);
  spillings.Clear();
}

bool PaintActionCircleSpilling::ProcessSpilling(SpillingCircle& spilling) {
  PaintCanvas* target = canvas.Get();
  // Without a canvas the ring still ages, so it finishes on time though nothing is drawn.
  if (!target) return spilling.Check(FrameTime());
  return SpillingRings::ProcessSpilling(target->MutablePixels(), spilling, FrameTime());
}

void PaintActionCircleSpilling::DrawCircleOutline(int cx, int cy, int r, float a) {
  if (PaintCanvas* target = canvas.Get()) target->MutablePixels().DrawCircleOutline(cx, cy, r, a);
}

void PaintActionCircleSpilling::OnFrame() {
  if (spillings.Empty()) {
    SetEnabled(false);
    return;
  }
  PaintCanvas* target = canvas.Get();
  if (!target) {
    // The canvas is gone: nothing left to grow on.
    spillings.Clear();
    return;
  }
  spillings.Update(target->MutablePixels(), FrameTime());
}

}  // namespace dabble
