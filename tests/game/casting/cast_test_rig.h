#pragma once
// Pieces of the casting tests: paths built from world positions, and a headless scene (the
// camera rig of the step tests) with a real mesh collider, tuning data, a touch surface that
// delivers held touches late in every frame as the process panel does, and a cast step kind
// that records every ray it casts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "engine/ui/pointer_event_data.h"
#include "game/casting/controller_cast.h"
#include "game/casting/path_follower.h"
#include "game/casting/point_path.h"
#include "game/base/game_data.h"
#include "game/base/ui_drag.h"
#include "tests/game/casting/held_touch_delivery.h"
#include "tests/game/steps/camera_test_rig.h"

namespace dabble::test {

// A path on object `name` whose children, one per position, are its points. The creation
// handler runs once the points are set.
inline PointPath& MakePath(Scene& scene, const std::vector<Vec3>& positions,
                           const std::string& name = "Path") {
  Scene::CreationBatch batch(scene);
  SceneObject& object = scene.CreateObject(name);
  PointPath& path = object.AddComponent<PointPath>();
  for (size_t i = 0; i < positions.size(); ++i) {
    SceneObject& point = scene.CreateObject(std::string("p").append(std::to_string(i)), &object);
    point.GetTransform().SetPosition(positions[i]);
    path.points.emplace_back(&point.GetTransform());
  }
  return path;
}

// Records each ray and its outcome.
class RecordingCast final : public ControllerCast {
 public:
  struct Shot {
    Ray ray;
    RayHit hit;
    bool hitSomething;
  };
  std::vector<Shot> shots;

  using ControllerCast::CheckFinish;
  using ControllerCast::HandleRay;
  using ControllerCast::ReturnCamOnStartPos;
  bool HasInput() const { return hasInput; }
  Vec3 LazyTouch() const { return lazyTouch; }
  Vec3 StartCastPosition() const { return startCastPosition; }
  Vec3 CamStartPos() const { return camStartPos; }

 protected:
  void OnRayHit(const Ray& ray, const RayHit& hit) override { shots.push_back({ray, hit, true}); }
  void OnRayMiss(const Ray& ray, const RayHit& hit) override { shots.push_back({ray, hit, false}); }
};

class CastRig : public CameraRig {
 protected:
  static constexpr int kCharacterLayer = 3;
  static constexpr uint32_t kCharacterMask = 1u << kCharacterLayer;

  CastRig() {
    data = std::make_shared<GameData>();
    data->Init();
    SceneObject& character = scene.CreateObject("Character");
    character.SetLayer(kCharacterLayer);
    collider = &character.AddComponent<MeshCollider>();
    collider->SetSharedMesh(Quad(10.0f));
    touch = &scene.CreateObject("Surface").AddComponent<UIDrag>();
    delivery = &scene.CreateObject("Delivery").AddComponent<HeldTouchDelivery>();
    delivery->Attach(*touch);
  }
  ~CastRig() override { GameData::ResetDefault(); }

  // A square of side `size` in the z = 0 plane around the origin, texture coordinates 0..1.
  static std::shared_ptr<Mesh> Quad(float size) {
    auto mesh = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    mesh->positions = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
  }

  // A cast step on the live view A, with a follower on `path` (none: a free-mode step), bound
  // to the level, appearing, and receiving the held touches.
  // `configure` adjusts the settings before the step is bound.
  RecordingCast& AddCast(PointPath* path, bool touchMove = false,
                         const std::function<void(RecordingCast&)>& configure = nullptr) {
    SceneObject& object = scene.CreateObject("Cast");
    RecordingCast& step = object.AddComponent<RecordingCast>();
    PathFollower& f = object.AddComponent<PathFollower>();
    f.path = path;
    f.speed = 4.0f;
    step.follower = &f;
    step.cam = cams[0];
    step.targetLayer = kCharacterMask;
    step.touchMove = touchMove;
    if (configure) configure(step);
    step.Init(*level);
    Start(step);
    delivery->step = &step;
    return step;
  }

  PointerEventData At(Vec2 position) const {
    PointerEventData e;
    e.position = position;
    e.pressPosition = position;
    return e;
  }
  // The finger goes down: the surface records it and the step (the delivery's) hears it at once.
  void Press(ControllerBase& step, Vec2 position) {
    EXPECT_EQ(delivery->step.Get(), &step);
    touch->OnPointerDown(At(position));
  }
  void Drag(Vec2 position) { touch->OnDrag(At(position)); }
  void Release(ControllerBase& step) {
    EXPECT_EQ(delivery->step.Get(), &step);
    touch->OnPointerUp(At(touch->Position()));
  }

  std::shared_ptr<GameData> data;
  MeshCollider* collider = nullptr;
  UIDrag* touch = nullptr;
  HeldTouchDelivery* delivery = nullptr;
};

}  // namespace dabble::test
