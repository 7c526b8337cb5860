#pragma once
// Animator: plays the states of its controller on the bones under its object.
//
// Each layer has a playing state and, during a cross-fade, a target state whose weight rises
// linearly from 0 to 1 over the fade. A request for a state that is already the playing one
// (the target of a running fade counts as playing) keeps its time; any other state starts from
// its beginning. A cross-fade started during a fade replaces the state fading out with the
// previous target.
//
// The scene evaluates every animator once a frame before the late handlers
// (FramePhase::Animation, see AnimationSystem). A state started during a frame shows its first
// pose that frame and advances from the next one. Bones no clip of the controller animates are
// left alone; a bone channel (position, rotation, scale) some clip of the controller animates
// is written every evaluation, taking its value from when the animator first bound its bones
// where no state shown animates it.
//
// Clip events: as a layer's playing state passes an event of its clip, the calls `clipEvents`
// holds for the event's name run, after the evaluation has posed the bones. A state that
// becomes the playing one (started, restarted, or the end of a fade into it) passes its events
// from its beginning up to its time.
#include <cstdint>
#include <string>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/authored_event.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace dabble {

// The calls run when a playing clip passes its event of this name.
struct AnimatorClipCalls {
  std::string name;
  AuthoredEvent calls;
  void Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("calls", calls);
  }
};

class Animator : public Component {
 public:
  std::shared_ptr<const AnimatorController> controller;
  std::vector<AnimatorClipCalls> clipEvents;

  void Reflect(Reflector& r) override;

  // Switches at once to `state` on `layer` (-1: the first layer holding it). False, with a
  // warning in the log, when no such state exists.
  bool Play(std::string_view state, int layer = -1);
  // Blends to `state` over normalizedDuration x the target state's clip length (0 switches
  // at once). Same layer rule and failure as Play.
  bool CrossFade(std::string_view state, float normalizedDuration, int layer = -1);

  int LayerCount() const { return static_cast<int>(layers_.size()); }
  void SetLayerWeight(int layer, float weight);
  float LayerWeight(int layer) const;

  // The playing state of a layer ("" when there is none), its time in seconds and its time
  // as a share of its clip length (not wrapped).
  std::string_view CurrentState(int layer) const;
  float StateTime(int layer) const;
  float NormalizedTime(int layer) const;
  bool IsInTransition(int layer) const;
  // During a fade, the weight of the target state, 0..1; the state fading out has 1 minus it.
  float TransitionWeight(int layer) const;
  // The state fading out ("" outside a fade).
  std::string_view FadingState(int layer) const;

  // One evaluation: advances the layers by `deltaTime` seconds and poses the bones. Called by
  // the AnimationSystem; states started in frame `frame` are not advanced.
  void Evaluate(double deltaTime, int64_t frame);

 protected:
  void OnCreate() override;

 private:
  struct LayerRun {
    int current = -1;  // index of the state shown (fading out during a fade)
    double currentTime = 0;
    int64_t currentStarted = -1;
    int next = -1;  // target of a running fade, or -1
    double nextTime = 0;
    int64_t nextStarted = -1;
    double fadeElapsed = 0;
    double fadeDuration = 0;
    float weight = 1;
    int eventState = -1;    // the state whose events have been passed up to eventTime
    double eventTime = -1;  // below 0: none yet
  };
  struct Bone {
    Ref<Transform> transform;
    Vec3 restPosition{0.0f};
    Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 restScale{1.0f};
    uint8_t channels = 0;  // channels some clip of the controller animates
  };
  struct Pose {
    std::vector<Vec3> position;
    std::vector<Quat> rotation;
    std::vector<Vec3> scale;
    std::vector<uint8_t> touched;  // bit 0 position, 1 rotation, 2 scale
  };

  bool Bind();
  int ResolveLayer(std::string_view state, int layer) const;
  const AnimatorState* StateAt(int layer, int index) const;
  float StateLength(int layer, int index) const;
  int BoneIndex(const std::string& path);
  const std::vector<int>& BonesOf(const AnimationClip& clip);
  void ResetPose(Pose& pose) const;
  void SampleInto(const AnimatorState* state, double time, Pose& pose);

  const AnimatorController* bound_ = nullptr;
  std::vector<LayerRun> layers_;
  std::vector<Bone> bones_;
  std::unordered_map<std::string, int> boneByPath_;
  std::unordered_map<const AnimationClip*, std::vector<int>> clipBones_;
  Pose from_, to_, result_;
};

}  // namespace dabble
