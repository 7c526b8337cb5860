/*
 * Drives a HolderDecor through the life of a tool-mover step. Init gives the holder its template
 * and collider, Appear then sets up the spots, and ray hits fill them until HandleProcess ends the
 * step. The base class runs first in these overrides, and where it returns false the holder is
 * left untouched.
 */
#include "game/decor/controller_decor_placer.h"

#include "game/base/field_ranges.h"
#include "game/frame/character.h"
#include "game/frame/level_master.h"

namespace dabble {

void ControllerDecorPlacer::Reflect(Reflector& r) {
  ControllerToolMover::Reflect(r);
  r.Field("decorTemplate", decorTemplate, FieldFlags::Required);
  r.Field("decor", decor, FieldFlags::Required);
  r.Field("radius", radius, kLocalPositionRange);
}

float ControllerDecorPlacer::Progress() const {
  const HolderDecor* holder = decor.Get();
  return holder ? holder->Percent() : 0.0f;
}

void ControllerDecorPlacer::Init(LevelMaster& level) {
  const Character* character = level.Character();
  headBone = character ? character->HeadBone() : nullptr;
  if (HolderDecor* holder = decor.Get()) {
    holder->SetDecorTemplate(decorTemplate.Get());
    holder->SetCollider(character ? character->Collider() : nullptr);
  }
  ControllerToolMover::Init(level);
}

bool ControllerDecorPlacer::Appear() {
  if (!ControllerToolMover::Appear()) return false;
  decor->SetHeadBone(headBone.Get());
  decor->Init();
  return true;
}

void ControllerDecorPlacer::OnRayHit(const Ray& ray, const RayHit& hit) {
  ControllerToolMover::OnRayHit(ray, hit);
  // Affect reports whether this hit placed something, so the tool does not act on hits that reach
  // no free spot.
  if (decor->Affect(hit, radius)) {
    if (dabble::Tool* t = tool.Get()) t->Execute();
  }
}

bool ControllerDecorPlacer::HandleProcess() {
  if (!ControllerToolMover::HandleProcess()) return false;
  if (!PathMode()) decor->AffectAll();
  return true;
}

bool ControllerDecorPlacer::Restart() {
  if (!ControllerToolMover::Restart()) return false;
  // Clear has to come first, as it drops the old records and count. The spots already hang under
  // the head bone since Appear, so SetHeadBone is not repeated.
  decor->Clear();
  decor->Init();
  return true;
}

}  // namespace dabble
