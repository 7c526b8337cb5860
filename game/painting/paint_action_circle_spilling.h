#pragma once
// PaintActionCircleSpilling: a hard round stamp whose paint then runs outward as a ring, from
// the stamp's edge to overRadiusScale times its radius, in about 1 / spillingSpeedScale seconds.
// The component is enabled while rings are growing; its frame handler advances them by the
// scene's frame time.
#include <cstddef>

#include "game/painting/paint_action_circle.h"
#include "game/painting/spilling_rings.h"

namespace dabble {

class PaintActionCircleSpilling : public PaintActionCircle {
 public:
  using SpillingCircle = dabble::SpillingCircle;

  float overRadiusScale = 1.5f;
  float spillingSpeedScale = 1.0f;

  bool Paint(int x, int y, int w, int h) override;
  // Drops every ring at once; what they painted stays.
  void Stop() override;

  // Advances one ring by this frame's time and outlines the radii it grew past; true when it
  // had already finished.
  bool ProcessSpilling(SpillingCircle& spilling);
  // Midpoint circle of radius r with its copy one pixel diagonally outward, every write with
  // alpha a.
  void DrawCircleOutline(int cx, int cy, int r, float a);

  // The rings still growing, oldest first.
  const std::list<SpillingCircle>& Spillings() const { return spillings.List(); }

  void Reflect(Reflector& r) override;

 protected:
  void OnFrame() override;

 private:
  float FrameTime() const;

  SpillingRings spillings;
};

}  // namespace dabble
