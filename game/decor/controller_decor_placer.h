#pragma once
// ControllerDecorPlacer: the decor step. A tool-mover step that hands every ray hit to its
// holder, whose free spots within `radius` of the hit receive copies of `decorTemplate`; each
// placement makes the tool do its action. Progress reads the holder's percent (0 until every
// spot is filled, then 1); a written progress is stored but never read back.
//
//   Init      the holder learns the decoration and the character's collider; the step keeps the
//             character's head bone
//   Appear    the spots move under the head bone and the holder grows its hints
//   end       in the free modes the hints still showing are hidden; path mode leaves them
//   Restart   the holder is cleared and set up again, count back to 0, so the player can
//             decorate the spots afresh
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/casting/controller_tool_mover.h"
#include "game/decor/holder_decor.h"

namespace dabble {

class ControllerDecorPlacer : public ControllerToolMover {
 public:
  // Settings.
  Ref<SceneObject> decorTemplate;  // required: the decoration this step places
  Ref<HolderDecor> decor;          // required: the holder with this step's spots
  float radius = 0.2f;             // world units a hit may lie from a free spot

  void Reflect(Reflector& r) override;

  HolderDecor* Decor() const { return decor.Get(); }
  Transform* HeadBone() const { return headBone.Get(); }

  float Progress() const override;
  void Init(LevelMaster& level) override;
  bool Appear() override;
  bool Restart() override;

 protected:
  bool HandleProcess() override;
  void OnRayHit(const Ray& ray, const RayHit& hit) override;

 private:
  Ref<Transform> headBone;  // the level character's, taken in Init
};

}  // namespace dabble
