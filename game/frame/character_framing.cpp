#include "game/frame/character_framing.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/rig/virtual_camera.h"
#include "game/base/camera_brain.h"
#include "game/frame/character.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/painting/controller_selector.h"
#include "game/steps/camera_object.h"
#include "game/steps/controller_camera.h"
#include "game/steps/controller_state_machine.h"

namespace dabble {
namespace {

// How the camera sees the box's corners: the normalised screen bounds.
struct Seen {
  Vec2 min{INFINITY};
  Vec2 max{-INFINITY};
};

Seen SeenFrom(const Vec3 corners[8], Vec3 camera, float tanHalf, float aspect) {
  Seen s;
  for (int i = 0; i < 8; ++i) {
    const Vec3 d = corners[i] - camera;
    const float depth = std::max(d.z, 1e-3f);
    const Vec2 n(d.x / (depth * tanHalf * aspect), d.y / (depth * tanHalf));
    s.min = glm::min(s.min, n);
    s.max = glm::max(s.max, n);
  }
  return s;
}

// The screen height of the rectangle's top (or bottom) edge at its own scale and rotation of
// rest: a button's pulse or bounce does not move the view.
float RestingEdgeY(const RectTransform& rt, bool top) {
  const Transform& t = rt.GetTransform();
  const glm::mat4 parent = t.Parent() ? t.Parent()->LocalToWorld() : glm::mat4(1.0f);
  const UIRect rect = rt.Rect();
  const float y = top ? rect.Max().y : rect.min.y;
  return (parent * glm::vec4(t.LocalPosition() + Vec3(0.0f, y, 0.0f), 1.0f)).y;
}

}  // namespace

void CharacterFraming::Reflect(Reflector& r) {
  r.Field("view", view);
  r.Field("above", above);
  r.Field("below", below);
  r.Field("margin", margin);
  r.Field("selectorSteps", selectorSteps);
}

Vec3 CharacterFraming::FramePosition(const WorldBox& box, const Quat& rotation, float verticalFov,
                                     float aspect, Vec2 bandMin, Vec2 bandMax) {
  // Worked in the view's own axes: it looks along +z there.
  const Quat toView = glm::conjugate(rotation);
  Vec3 corners[8];
  Vec3 lo(INFINITY), hi(-INFINITY);
  for (int i = 0; i < 8; ++i) {
    const Vec3 c((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                 (i & 4) ? box.max.z : box.min.z);
    corners[i] = toView * c;
    lo = glm::min(lo, corners[i]);
    hi = glm::max(hi, corners[i]);
  }
  const float tanHalf = std::tan(glm::radians(verticalFov) * 0.5f);
  const Vec2 band = glm::max(bandMax - bandMin, Vec2(1e-3f));
  const Vec2 bandMid = (bandMin + bandMax) * 0.5f;
  const Vec3 centre = (lo + hi) * 0.5f;
  const float front = lo.z;
  float distance = std::max(hi.y - lo.y, hi.x - lo.x) / tanHalf + 0.1f;  // from the front face
  Vec2 offset(0.0f);  // of the camera from the box's centre, across the view
  // A few rounds of scaling the distance to the band and shifting the picture onto it: the near
  // and far corners project differently, so each round corrects the last one's estimate.
  for (int round = 0; round < 24; ++round) {
    const Vec3 camera(centre.x + offset.x, centre.y + offset.y, front - distance);
    const Seen s = SeenFrom(corners, camera, tanHalf, aspect);
    const Vec2 span = s.max - s.min;
    const float grow = std::max(span.x / band.x, span.y / band.y);
    const float depth = centre.z - camera.z;
    const Vec2 shift = (s.min + s.max) * 0.5f - bandMid;
    offset += Vec2(shift.x * tanHalf * aspect, shift.y * tanHalf) * depth;
    distance = std::max((distance + (centre.z - front)) * grow - (centre.z - front), 0.05f);
  }
  return rotation * Vec3(centre.x + offset.x, centre.y + offset.y, front - distance);
}

void CharacterFraming::OnCreate() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Add(this, &CharacterFraming::LevelLoaded);
  }
}

void CharacterFraming::OnDestroyed() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Remove(this, &CharacterFraming::LevelLoaded);
  }
}

void CharacterFraming::LevelLoaded(LevelMaster* level) {
  level_ = level;
  box_ = {};
  placed_.clear();
}

std::vector<VirtualCamera*> CharacterFraming::Views() const {
  if (!selectorSteps) return {view.Get()};
  std::vector<VirtualCamera*> views;
  const LevelMaster* level = level_.Get();
  const ControllerStateMachine* steps = level ? level->Controllers() : nullptr;
  if (!steps) return views;
  // A view another step is working from stays where it is: that step waits for the camera to
  // reach its view, and it paints what it shows.
  const ControllerBase* current = steps->Current();
  const auto* working = dynamic_cast<const ControllerCamera*>(current);
  const CameraObject* busy =
      working && !dynamic_cast<const ControllerSelector*>(current) ? working->cam.Get() : nullptr;
  for (const Ref<ControllerBase>& step : steps->controllers) {
    const auto* selector = dynamic_cast<const ControllerSelector*>(step.Get());
    const CameraObject* camera = selector ? selector->cam.Get() : nullptr;
    VirtualCamera* v = camera && camera != busy ? camera->Virtual() : nullptr;
    if (v && std::find(views.begin(), views.end(), v) == views.end()) views.push_back(v);
  }
  return views;
}

void CharacterFraming::OnFrame() {
  const CameraBrain* brain = CameraBrain::Default();
  const Camera* camera = brain ? brain->Camera() : nullptr;
  if (!camera) return;
  if (!level_.Get()) {
    if (LevelManager* levels = LevelManager::Default()) level_ = levels->CurrentLevel();
  }
  const LevelMaster* level = level_.Get();
  const Character* character = level ? level->Character() : nullptr;
  if (!character) return;
  // Measured once a level, in the pose it is loaded in, so the idle motion does not make the
  // view breathe with it.
  if (!box_.valid) {
    box_ = CharacterBounds(*character);
    placed_.clear();
  }
  if (!box_.valid) return;

  const Screen& screen = GetScene().GetScreen();
  if (screen.width <= 0 || screen.height <= 0) return;
  const float h = static_cast<float>(screen.height);
  float top = h, bottom = 0.0f;
  for (const Ref<RectTransform>& r : above) {
    if (const RectTransform* rt = r.Get(); rt && rt->Owner().ActiveInHierarchy()) {
      top = std::min(top, RestingEdgeY(*rt, false));
    }
  }
  for (const Ref<RectTransform>& r : below) {
    if (const RectTransform* rt = r.Get(); rt && rt->Owner().ActiveInHierarchy()) {
      bottom = std::max(bottom, RestingEdgeY(*rt, true));
    }
  }
  const float aspect = camera->Aspect();
  const float clear = margin * 2.0f;  // of the -1..1 range
  const Vec2 bandMin(-1.0f + clear / aspect, bottom / h * 2.0f - 1.0f + clear);
  const Vec2 bandMax(1.0f - clear / aspect, top / h * 2.0f - 1.0f - clear);
  if (!(bandMax.y > bandMin.y)) return;
  for (VirtualCamera* v : Views()) {
    if (v) Place(*v, *camera, bandMin, bandMax);
  }
}

void CharacterFraming::Place(VirtualCamera& v, const Camera& camera, Vec2 bandMin, Vec2 bandMax) {
  const float aspect = camera.Aspect();
  const float fov = Camera::VerticalFieldOfViewFor(v.fieldOfView, camera.minAspect, aspect);
  Transform& t = v.GetTransform();
  const Transform* parent = t.Parent();
  const Placed now{&t,
                   t.Rotation(),
                   parent ? parent->LocalToWorld() : glm::mat4(1.0f),
                   fov,
                   aspect,
                   bandMin,
                   bandMax,
                   {}};
  auto last =
      std::find_if(placed_.begin(), placed_.end(), [&t](const Placed& p) { return p.view == &t; });
  if (last != placed_.end() && last->rotation == now.rotation &&
      last->parentToWorld == now.parentToWorld && last->fov == fov && last->aspect == aspect &&
      last->bandMin == bandMin && last->bandMax == bandMax && last->local == t.LocalPosition()) {
    return;
  }
  t.SetPosition(FramePosition(box_, now.rotation, fov, aspect, bandMin, bandMax));
  if (last == placed_.end()) last = placed_.insert(placed_.end(), now);
  *last = now;
  last->local = t.LocalPosition();
}

}  // namespace dabble
