#pragma once
// CharacterFraming: places a view (a virtual camera's object) so that the level's whole
// character fills the room a panel leaves it: between the lowest bottom edge of the `above`
// rectangles and the highest top edge of the `below` ones, within the screen's sides, with
// `margin` (a share of the screen's height) kept clear on every side. The view keeps its
// rotation; only its position moves. It follows the screen's shape every frame (a resized
// window, a landscape screen), with the camera brain's camera and the view's field of view.
// With `selectorSteps` it places, instead of `view`, the cameras of the level's brush selection
// steps (their tray below the character), from the level's start, so that a step that cuts to
// its view finds it placed already.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/character_bounds.h"

namespace dabble {

class Camera;
class LevelMaster;
class VirtualCamera;

class CharacterFraming final : public Component {
 public:
  // Settings.
  Ref<VirtualCamera> view;
  std::vector<Ref<RectTransform>> above;
  std::vector<Ref<RectTransform>> below;
  float margin = 0.03f;
  bool selectorSteps = false;

  void Reflect(Reflector& r) override;

  // Where a camera of this rotation, vertical field (degrees) and aspect sees `box` filling the
  // normalised screen band [bandMin, bandMax] (-1..1 on both axes) as fully as it fits, centred.
  static Vec3 FramePosition(const WorldBox& box, const Quat& rotation, float verticalFov,
                            float aspect, Vec2 bandMin, Vec2 bandMax);

 protected:
  void OnCreate() override;
  void OnDestroyed() override;
  void OnFrame() override;

 private:
  void LevelLoaded(LevelMaster* level);
  std::vector<VirtualCamera*> Views() const;
  void Place(VirtualCamera& v, const Camera& camera, Vec2 bandMin, Vec2 bandMax);

  Ref<LevelMaster> level_;
  WorldBox box_;  // the character's, in its own object's space, once it has meshes
  // What each view was last placed from, and the local position that left it at: a frame in
  // which none of it changed would set the very same position (FramePosition's 24 rounds).
  struct Placed {
    const Transform* view = nullptr;
    Quat rotation;
    glm::mat4 parentToWorld;
    float fov = 0, aspect = 0;
    Vec2 bandMin, bandMax;
    Vec3 local;
  };
  std::vector<Placed> placed_;
};

}  // namespace dabble
