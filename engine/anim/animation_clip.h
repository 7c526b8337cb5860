#pragma once
// AnimationClip: keyframed local position, rotation and scale of bones (child transforms of
// the animated object, named by `bone`), with a length and a loop flag. Keys of a channel are
// in ascending time; between keys values are interpolated linearly (rotations along the
// shorter arc); before the first key and after the last the end value holds. A bone's channel
// without keys is not animated by the clip.
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace dabble {

template <class T>
struct Keyframe {
  float time = 0;
  T value{};
};

struct BoneCurves {
  // "" is the animated object itself; a name with '/' is a path of child names; a plain name
  // is the first descendant of that name, depth first.
  std::string bone;
  std::vector<Keyframe<Vec3>> position;
  std::vector<Keyframe<Quat>> rotation;
  std::vector<Keyframe<Vec3>> scale;
};

// A named moment of a clip; an animator playing the clip runs the calls it holds for the name.
struct ClipEvent {
  float time = 0;  // seconds of clip time
  std::string name;
};

class AnimationClip {
 public:
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<BoneCurves> bones;
  std::vector<ClipEvent> events;

  // The events a state passes as its time goes from `from` (exclusive) to `to` (inclusive),
  // in the order passed: every round of a looping clip, once for one that holds at its end.
  // A state that has just begun starts from a time below 0, so an event at 0 is passed.
  void EventsPassed(double from, double to, std::vector<const ClipEvent*>& out) const;

  // The clip time shown at `stateTime` seconds into playing it: wrapped when looping, held at
  // the end otherwise.
  float ClipTime(double stateTime) const;

  static Vec3 Sample(const std::vector<Keyframe<Vec3>>& keys, float time);
  static Quat Sample(const std::vector<Keyframe<Quat>>& keys, float time);
};

}  // namespace dabble
