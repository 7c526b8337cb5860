/*
 * Turns the controller's states into bone poses, one evaluation at a time. Bind ties the animator
 * to its controller, building the layer runs and the tables from clip curves to bones. Play and
 * CrossFade then only edit a layer's run, while Evaluate advances the runs, samples their clips
 * into scratch poses, blends layer over layer and writes the transforms last. Bones are referred
 * to by index into bones_, which only grows and is not reordered, so the indices cached in
 * boneByPath_ and clipBones_ stay valid across controllers.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/core/scene.h"
#include "engine/math/move.h"
#include "engine/math/rotation.h"

namespace dabble {
namespace {

// Bits of both Bone::channels (what the controller's clips can animate) and Pose::touched (what
// the sampled states did animate).
constexpr uint8_t kPosition = 1, kRotation = 2, kScale = 4;

// A child is tested before its own subtree, and that subtree before the next sibling: with
// children A (holding a Hand) and Hand, the name "Hand" finds the one under A. The root itself is
// not tested.
SceneObject* FindDescendant(SceneObject& root, std::string_view name) {
  for (size_t i = 0; i < root.ChildCount(); ++i) {
    SceneObject& child = root.Child(i);
    if (child.Name() == name) return &child;
    if (SceneObject* found = FindDescendant(child, name)) return found;
  }
  return nullptr;
}

// For "Arm/Hand" the loop steps to the direct child Arm, leaving "Hand", then to Hand, leaving an
// empty path that ends it. A missing step makes `at` null, which also ends the loop and is the
// result.
SceneObject* FindBone(SceneObject& root, std::string_view path) {
  if (path.empty()) return &root;
  if (path.find('/') == std::string_view::npos) return FindDescendant(root, path);
  SceneObject* at = &root;
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    at = at->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

}  // namespace

void Animator::Reflect(Reflector& r) {
  r.Field("controller", controller, FieldFlags::Required);
  r.Field("clipEvents", clipEvents);
}

// Only registers; binding waits for the first evaluation or the first call that needs the layers.
void Animator::OnCreate() { GetScene().Service<AnimationSystem>().Register(*this); }

// Cheap while the controller pointer is unchanged; returns whether there is a controller. A change
// puts each layer back to its default state and initial weight, but keeps bones_, so rest poses
// remain those taken when a bone was first found, not whatever the old controller last wrote.
bool Animator::Bind() {
  if (controller.get() == bound_) return bound_ != nullptr;
  bound_ = controller.get();
  layers_.clear();
  clipBones_.clear();
  // BonesOf collects the channels anew from the new controller's clips. A bone only the old
  // controller animated stays at 0 and is no longer written.
  for (Bone& bone : bones_) bone.channels = 0;
  if (!bound_) return false;
  for (const AnimatorLayer& layer : bound_->layers) {
    LayerRun run;
    const int count = static_cast<int>(layer.states.size());
    // A default outside the list leaves the layer without a state; StateAt answers nullptr for -1,
    // so it contributes nothing.
    run.current = layer.defaultState >= 0 && layer.defaultState < count ? layer.defaultState : -1;
    run.weight = layer.weight;
    layers_.push_back(run);
    // Every bone is found, and its rest pose taken, before any pose is written.
    for (const AnimatorState& state : layer.states) {
      // Called for its side effects: it fills clipBones_, bones_ and the channel bits.
      if (state.clip) BonesOf(*state.clip);
    }
  }
  return true;
}

// A path that finds nothing is cached as -1 as well, so the hierarchy is searched and the warning
// logged once per path.
int Animator::BoneIndex(const std::string& path) {
  auto it = boneByPath_.find(path);
  if (it != boneByPath_.end()) return it->second;
  int index = -1;
  if (SceneObject* object = FindBone(Owner(), path)) {
    Transform& t = object->GetTransform();
    for (size_t i = 0; i < bones_.size(); ++i) {
      // Different paths can reach one object, such as "Hand" and "Arm/Hand". They must share an
      // entry, or the transform would be written twice and the later write would undo the earlier.
      if (bones_[i].transform.Get() == &t) index = static_cast<int>(i);
    }
    if (index < 0) {
      index = static_cast<int>(bones_.size());
      bones_.push_back({Ref<Transform>(t), t.LocalPosition(), t.LocalRotation(), t.LocalScale()});
    }
  } else {
    GetScene().GetLog().Warn("Animator on " + Owner().Path() + ": no bone '" + path + "'");
  }
  boneByPath_.emplace(path, index);
  return index;
}

// Returns indices parallel to clip.bones, with -1 for a bone not found. The reference points into
// an unordered_map, so later insertions leave it valid; the clear in Bind does not.
const std::vector<int>& Animator::BonesOf(const AnimationClip& clip) {
  auto it = clipBones_.find(&clip);
  if (it != clipBones_.end()) return it->second;
  std::vector<int> indices;
  for (const BoneCurves& curves : clip.bones) {
    const int b = BoneIndex(curves.bone);
    // Pushed even when -1, since SampleInto pairs indices[c] with clip.bones[c].
    indices.push_back(b);
    if (b < 0) continue;
    Bone& bone = bones_[static_cast<size_t>(b)];
    if (!curves.position.empty()) bone.channels |= kPosition;
    if (!curves.rotation.empty()) bone.channels |= kRotation;
    if (!curves.scale.empty()) bone.channels |= kScale;
  }
  return clipBones_.emplace(&clip, std::move(indices)).first->second;
}

const AnimatorState* Animator::StateAt(int layer, int index) const {
  if (!bound_ || layer < 0 || layer >= static_cast<int>(bound_->layers.size())) return nullptr;
  const auto& states = bound_->layers[static_cast<size_t>(layer)].states;
  if (index < 0 || index >= static_cast<int>(states.size())) return nullptr;
  return &states[static_cast<size_t>(index)];
}

// Gives 0 without a state or clip, which makes CrossFade switch at once and NormalizedTime answer
// 0.
float Animator::StateLength(int layer, int index) const {
  const AnimatorState* state = StateAt(layer, index);
  return state && state->clip ? state->clip->length : 0.0f;
}

// Reads bound_ unchecked, so call it only after Bind has returned true.
int Animator::ResolveLayer(std::string_view state, int layer) const {
  return layer == -1 ? bound_->FindLayerOf(state) : layer;
}

bool Animator::Play(std::string_view state, int layer) { return CrossFade(state, 0.0f, layer); }

// Binds first, so it works before the first evaluation. The fade lasts a share of the target's
// clip: 0.25 of a 2 s clip is 0.5 s, whatever the state's speed.
bool Animator::CrossFade(std::string_view state, float normalizedDuration, int layer) {
  const int l = Bind() ? ResolveLayer(state, layer) : -1;
  const int s = l >= 0 ? bound_->FindState(l, state) : -1;
  if (s < 0) {
    GetScene().GetLog().Warn("Animator on " + Owner().Path() + ": no state '" + std::string(state) +
                             "' on layer " + std::to_string(layer));
    return false;
  }
  // Evaluate compares this stamp with its own frame, to hold a new state at its first pose for the
  // frame it started in.
  const int64_t frame = GetScene().GetTime().frameCount;
  LayerRun& run = layers_[static_cast<size_t>(l)];
  const double duration = static_cast<double>(normalizedDuration) * StateLength(l, s);
  const int playing = run.next >= 0 ? run.next : run.current;
  // The fade in progress gives way: its target becomes the state shown.
  auto settle = [&run] {
    if (run.next < 0) return;
    run.current = run.next;
    run.currentTime = run.nextTime;
    run.currentStarted = run.nextStarted;
    run.next = -1;
  };
  // While A fades to B, a request for B with a duration lets that fade run on unchanged; only a
  // duration of 0 cuts it short.
  if (s == playing) {
    if (duration <= 0) settle();  // a switch at once ends the fade, keeping the state's time
    return true;
  }
  // While A fades to B, a request for C makes B current here and then fades B to C. A request for
  // A takes the same way and starts A from 0.
  settle();
  // With no state to fade from, the switch is immediate too. No fade is running at this point,
  // because settle has cleared `next`.
  if (duration <= 0 || run.current < 0) {
    run.current = s;
    run.currentTime = 0;
    run.currentStarted = frame;
    return true;
  }
  run.next = s;
  run.nextTime = 0;
  run.nextStarted = frame;
  run.fadeElapsed = 0;
  // Above 0 here, since the branch above took the other durations; TransitionWeight and Evaluate
  // divide by it.
  run.fadeDuration = duration;
  return true;
}

// Binds first so that the layers exist; a later controller change restores the layer's own weight.
// The value is stored as given and clamped in Evaluate.
void Animator::SetLayerWeight(int layer, float weight) {
  Bind();
  if (layer >= 0 && layer < LayerCount()) layers_[static_cast<size_t>(layer)].weight = weight;
}

float Animator::LayerWeight(int layer) const {
  return layer >= 0 && layer < LayerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

std::string_view Animator::CurrentState(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  const AnimatorState* state = StateAt(layer, run.next >= 0 ? run.next : run.current);
  return state ? std::string_view(state->name) : std::string_view();
}

std::string_view Animator::FadingState(int layer) const {
  if (!IsInTransition(layer)) return {};
  const AnimatorState* state = StateAt(layer, layers_[static_cast<size_t>(layer)].current);
  return state ? std::string_view(state->name) : std::string_view();
}

float Animator::StateTime(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return 0.0f;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  return static_cast<float>(run.next >= 0 ? run.nextTime : run.currentTime);
}

// Not wrapped: 3 s into a 2 s clip gives 1.5.
float Animator::NormalizedTime(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return 0.0f;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  const float length = StateLength(layer, run.next >= 0 ? run.next : run.current);
  return length > 0.0f ? StateTime(layer) / length : 0.0f;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

float Animator::TransitionWeight(int layer) const {
  if (!IsInTransition(layer)) return 1.0f;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  return static_cast<float>(std::min(1.0, run.fadeElapsed / run.fadeDuration));
}

// Starts from the rest pose, so a channel the sampled clip lacks enters a fade with its rest
// value.
void Animator::ResetPose(Pose& pose) const {
  const size_t n = bones_.size();
  pose.position.resize(n);
  pose.rotation.resize(n);
  pose.scale.resize(n);
  pose.touched.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    pose.position[i] = bones_[i].restPosition;
    pose.rotation[i] = bones_[i].restRotation;
    pose.scale[i] = bones_[i].restScale;
  }
}

void Animator::SampleInto(const AnimatorState* state, double time, Pose& pose) {
  if (!state || !state->clip) return;
  const AnimationClip& clip = *state->clip;
  const std::vector<int>& indices = BonesOf(clip);
  const float t = clip.ClipTime(time);
  for (size_t c = 0; c < clip.bones.size(); ++c) {
    const int b = indices[c];
    // Skips bones that were not found and indices beyond the size ResetPose gave the pose.
    if (b < 0 || static_cast<size_t>(b) >= pose.touched.size()) continue;
    const BoneCurves& curves = clip.bones[c];
    const auto i = static_cast<size_t>(b);
    if (!curves.position.empty()) {
      pose.position[i] = AnimationClip::Sample(curves.position, t);
      pose.touched[i] |= kPosition;
    }
    if (!curves.rotation.empty()) {
      pose.rotation[i] = AnimationClip::Sample(curves.rotation, t);
      pose.touched[i] |= kRotation;
    }
    if (!curves.scale.empty()) {
      pose.scale[i] = AnimationClip::Sample(curves.scale, t);
      pose.touched[i] |= kScale;
    }
  }
}

// For each layer: advance the times, close a finished fade, collect events, sample, then blend
// onto result_. Transforms and event calls wait until all layers are done.
void Animator::Evaluate(double deltaTime, int64_t frame) {
  if (!Bind()) return;
  ResetPose(result_);
  std::vector<const ClipEvent*> passed;
  for (int l = 0; l < LayerCount(); ++l) {
    LayerRun& run = layers_[static_cast<size_t>(l)];
    const AnimatorState* current = StateAt(l, run.current);
    if (current && run.currentStarted != frame) run.currentTime += deltaTime * current->speed;
    if (run.next >= 0 && run.nextStarted != frame) {
      run.nextTime += deltaTime * StateAt(l, run.next)->speed;
      // The fade runs on plain time while the states advance by their own speeds.
      run.fadeElapsed += deltaTime;
    }
    // Closed before events and sampling, so the target already counts as the playing state in this
    // evaluation.
    if (run.next >= 0 && run.fadeElapsed >= run.fadeDuration) {
      run.current = run.next;
      run.currentTime = run.nextTime;
      run.currentStarted = run.nextStarted;
      run.next = -1;
    }
    if (!clipEvents.empty()) {
      // Another state, or a time that went back, means a new beginning. Starting at -1 includes
      // events at 0: a state that ends its fade in at 0.4 s passes those from 0 to 0.4.
      if (run.current != run.eventState || run.currentTime < run.eventTime) {
        run.eventState = run.current;
        run.eventTime = -1;
      }
      if (const AnimatorState* playing = StateAt(l, run.current); playing && playing->clip) {
        playing->clip->EventsPassed(run.eventTime, run.currentTime, passed);
      }
      // The inclusive end becomes the next exclusive start, so an event at 0.5 falls in the step
      // from 0.4 to 0.5 and not in the one from 0.5 to 0.6.
      run.eventTime = run.currentTime;
    }

    ResetPose(from_);
    SampleInto(StateAt(l, run.current), run.currentTime, from_);
    if (run.next >= 0) {
      ResetPose(to_);
      SampleInto(StateAt(l, run.next), run.nextTime, to_);
      // Below 1, as finished fades were closed above. At 0.1 s of a 0.5 s fade it is 0.2, taking a
      // position from 0 towards 10 to 2.
      const float w = static_cast<float>(run.fadeElapsed / run.fadeDuration);
      for (size_t i = 0; i < from_.touched.size(); ++i) {
        // A channel only one of the two states animates still counts for the layer, blended with
        // the other side's rest value.
        from_.touched[i] |= to_.touched[i];
        from_.position[i] = LerpUnclamped(from_.position[i], to_.position[i], w);
        from_.rotation[i] = SlerpUnclamped(from_.rotation[i], to_.rotation[i], w);
        from_.scale[i] = LerpUnclamped(from_.scale[i], to_.scale[i], w);
      }
    }

    // The base layer always counts fully; higher layers blend over it by their weight.
    const float weight = l == 0 ? 1.0f : Clamp01(run.weight);
    // Skips only the blending; the layer's times and events have already moved on.
    if (weight <= 0.0f) continue;
    for (size_t i = 0; i < from_.touched.size(); ++i) {
      const uint8_t bits = from_.touched[i];
      if (!bits) continue;
      if (weight >= 1.0f) {
        if (bits & kPosition) result_.position[i] = from_.position[i];
        if (bits & kRotation) result_.rotation[i] = from_.rotation[i];
        if (bits & kScale) result_.scale[i] = from_.scale[i];
      } else {
        if (bits & kPosition) {
          // result_ holds the layers below: 2 there and 6 here at weight 0.25 gives 3.
          result_.position[i] = LerpUnclamped(result_.position[i], from_.position[i], weight);
        }
        if (bits & kRotation) {
          result_.rotation[i] = SlerpUnclamped(result_.rotation[i], from_.rotation[i], weight);
        }
        if (bits & kScale) {
          result_.scale[i] = LerpUnclamped(result_.scale[i], from_.scale[i], weight);
        }
      }
    }
  }
  for (size_t i = 0; i < bones_.size(); ++i) {
    // Uses the controller's channels, not the touched bits, so a channel no shown state animates
    // goes back to rest instead of keeping its last value.
    const uint8_t bits = bones_[i].channels;
    Transform* t = bits ? bones_[i].transform.Get() : nullptr;
    if (!t) continue;
    if (bits & kPosition) t->SetLocalPosition(result_.position[i]);
    if (bits & kRotation) t->SetLocalRotation(result_.rotation[i]);
    if (bits & kScale) t->SetLocalScale(result_.scale[i]);
  }
  // Names copied: a call may change the controller or the list.
  std::vector<std::string> names;
  for (const ClipEvent* e : passed) names.push_back(e->name);
  for (const std::string& name : names) {
    // Iterates over a copy, so `c` outlives a call that edits the list; the next name sees the
    // edit. Entries sharing a name all run.
    for (const AnimatorClipCalls& c : std::vector<AnimatorClipCalls>(clipEvents)) {
      if (c.name == name) c.calls.Invoke(GetScene());
    }
  }
}

}  // namespace dabble
