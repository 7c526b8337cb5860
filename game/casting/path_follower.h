#pragma once
// PathFollower: carries a point along a PointPath, one advance per physics step and only on
// request. Move() marks one pending move and returns the point as it stands; the next physics
// step evaluates the path at the current fraction, then advances the fraction by
// speed x PathScale x the physics step. Several requests between two physics steps count as
// one; a request in a frame without a physics step waits for the next one. The position thus
// trails the fraction by one advance.
//
// Past the end (fraction above 1, or not a number) the point runs on in a straight line, one
// last-step displacement per further move. The follower never stops by itself; its owner
// decides when the stroke is over.
//
// A follower without a path disables itself before its first frame; a disabled follower
// returns zero from Move() and requests nothing, and reports IsNearFinish as true.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "game/casting/point_path.h"

namespace dabble {

class PathFollower : public Component {
 public:
  // Settings.
  Ref<PointPath> path;
  float speed = 1;  // world units of control-polygon length per second of physics time

  void Reflect(Reflector& r) override;

  PointPath* Path() const { return path.Get(); }
  Vec3 Position() const { return position; }
  float Percent() const { return percent; }

  // Requests one advance at the next physics step; the point before that advance.
  Vec3 Move();
  // Back to the path's start (only while enabled). A pending request stays pending.
  void Restart();
  // maxPercent < percent < 1 while enabled; true while disabled.
  bool IsNearFinish(float maxPercent) const;

 protected:
  void OnFirstFrame() override;
  void OnPhysicsStep() override;

 private:
  float percent = 0;
  bool hasMove = false;
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};  // displacement of the last evaluated step, per physics step
};

}  // namespace dabble
