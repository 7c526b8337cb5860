/*
 * Brings a character to its painted and decorated end state in one pass over the level's steps.
 * Selector steps only set state on the canvas and a later paint step fills with it, so the order
 * of the list decides the result. Decor steps take their direction from rays cast at the body.
 */
#include "game/characters/level_finished_look.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/ray.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/decor/controller_decor_placer.h"
#include "game/frame/character.h"
#include "game/frame/level_master.h"
#include "game/painting/controller_paint.h"
#include "game/painting/controller_selector.h"
#include "game/painting/paint_canvas.h"
#include "game/steps/controller_state_machine.h"

namespace dabble {

namespace {

// Steps cast along +Z from in front of the character: so does the placement here.
constexpr float kCastFrom = 10.0f;

void PlaceDecor(const ControllerDecorPlacer& step, Character& character,
                std::vector<SceneObject*>& placed) {
  const HolderDecor* holder = step.Decor();
  Collider* body = character.Collider();
  if (!holder || !body) return;
  Scene& scene = step.GetScene();
  const bool wasEnabled = body->IsEnabled();
  // The collider may be switched off at this point, so it is enabled for the casts and put back
  // afterwards.
  body->SetEnabled(true);
  for (const Ref<Transform>& spot : holder->points) {
    if (!spot) continue;
    const Vec3 at = spot->Position();
    // The ray runs from 10 in front of the spot to 10 behind it: for a spot at z 0.5, from -9.5 to
    // 10.5. The mask keeps to the body's layer.
    const auto hit =
        scene.Service<Physics>().CastRay(Ray({at.x, at.y, at.z - kCastFrom}, {0.0f, 0.0f, 1.0f}),
                                         2.0f * kCastFrom, 1u << body->Owner().Layer());
    // The hit supplies only the direction; the decoration sits at the spot itself. On a miss it
    // faces back along the ray.
    const Vec3 normal = hit ? hit->normal : Vec3(0.0f, 0.0f, -1.0f);
    placed.push_back(scene.Copy(step.decorTemplate.Get(), &spot->Owner(), at,
                                LookRotation(normal, Vec3(0.0f, 1.0f, 0.0f))));
  }
  body->SetEnabled(wasEnabled);
}

}  // namespace

std::vector<SceneObject*> ApplyFinishedLook(LevelMaster& level) {
  std::vector<SceneObject*> placed;
  Character* character = level.Character();
  ControllerStateMachine* steps = level.Controllers();
  if (!character || !steps || !character->PaintCanvas()) return placed;
  PaintCanvas& canvas = *character->PaintCanvas();
  for (const auto& ref : steps->controllers) {
    ControllerBase* step = ref.Get();
    if (auto* selector = dynamic_cast<ControllerSelector*>(step)) {
      // Without a first brush, the colour and pattern set by an earlier selector stay in force.
      if (!selector->Paints().empty() && selector->Paints().front()) {
        const PaintTool& brush = *selector->Paints().front();
        canvas.SetColor(brush.Color());
        canvas.SetPattern(brush.Pattern());
      }
      canvas.SetStencil(selector->stencil);
      if (selector->over) canvas.ShowOver(selector->over, selector->appendOver);
    } else if (dynamic_cast<ControllerPaint*>(step)) {
      canvas.Init();
      canvas.SetAllCanvasPixels();
      canvas.Clear();
    } else if (auto* decor = dynamic_cast<ControllerDecorPlacer*>(step)) {
      PlaceDecor(*decor, *character, placed);
    }
  }
  return placed;
}

}  // namespace dabble
