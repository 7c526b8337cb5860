#pragma once
// SpillingRings: the rings of a spilling brush that are still growing, oldest first, and the
// stamp that starts them. Works on any pixel store with CanPaint, PaintHardDisc and
// DrawCircleOutline (the optimised CanvasPixels and the plain CanvasReference alike);
// PaintActionCircleSpilling drives it with the scene's frame time.
#include <cstddef>
#include <list>

#include "game/painting/spilling_circle.h"

namespace dabble {

class SpillingRings {
 public:
  enum class Stamp { Refused, Done, Growing };

  // A hard disc of radius w at (cx, cy) and its ring from w - 2 to overRadiusScale * w, advanced
  // once at once; the ring is kept (Growing) unless that advance already finished it.
  template <class PixelStore>
  Stamp Paint(PixelStore& pixels, int cx, int cy, int w, float overRadiusScale,
              float spillingSpeedScale, float frameTime) {
    if (!pixels.CanPaint(cx, cy)) return Stamp::Refused;
    pixels.PaintHardDisc(cx, cy, w, 1.0f);
    const int target = static_cast<int>(overRadiusScale * static_cast<float>(w));
    const int start = w - 2;
    SpillingCircle ring(cx, cy, start, target,
                        spillingSpeedScale * static_cast<float>(target - start));
    if (ProcessSpilling(pixels, ring, frameTime)) return Stamp::Done;
    spillings.push_back(ring);
    return Stamp::Growing;
  }

  // Advances every ring once, drawing the radii it grows past; drops the finished ones.
  template <class PixelStore>
  void Update(PixelStore& pixels, float frameTime) {
    for (auto it = spillings.begin(); it != spillings.end();) {
      if (ProcessSpilling(pixels, *it, frameTime)) it = spillings.erase(it);
      else ++it;
    }
  }

  template <class PixelStore>
  static bool ProcessSpilling(PixelStore& pixels, SpillingCircle& s, float frameTime) {
    if (s.Check(frameTime)) return true;
    for (int k = 0; k < s.Different(); ++k)
      pixels.DrawCircleOutline(s.X(), s.Y(), s.LastRadius() + k, 1.0f);
    return false;
  }

  bool Empty() const { return spillings.empty(); }
  size_t Count() const { return spillings.size(); }
  void Clear() { spillings.clear(); }
  const std::list<SpillingCircle>& List() const { return spillings; }

 private:
  std::list<SpillingCircle> spillings;
};

}  // namespace dabble
