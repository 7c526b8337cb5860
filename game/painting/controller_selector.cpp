/*
 * Layers a display tool and a canvas over the phases of the camera step. Appear and Hide do their
 * one-off work after the base class has agreed, while HandleApear and HandleHide move the tool
 * first and pass control to the base only once it has arrived. Init has to come first, because it
 * fetches the canvas that Appear and AppyTool write to. A null tool or canvas only drops its own
 * part of the work.
 */
#include "game/painting/controller_selector.h"

#include "engine/core/transform.h"
#include "engine/core/validation_report.h"
#include "engine/math/rotation.h"
#include "game/base/camera_brain.h"
#include "game/base/field_ranges.h"
#include "game/frame/character.h"
#include "game/frame/level_master.h"

namespace dabble {

void ControllerSelector::Reflect(Reflector& r) {
  ControllerCamera::Reflect(r);
  r.Field("stencil", stencil);
  r.Field("over", over);
  r.Field("appendOver", appendOver);
  r.Field("paints", paints);
  r.Field("tool", tool, FieldFlags::Required);
  r.Field("localViewToolPos", localViewToolPos, kLocalPositionRange);
  r.Field("localHideToolPos", localHideToolPos, kLocalPositionRange);
  r.Field("toolAppearSpeedScale", toolAppearSpeedScale, kScaleRange);
}

void ControllerSelector::Validate(ValidationReport& report) const {
  ControllerCamera::Validate(report);
  if (paints.empty()) {
    report.Warning(*this, "paints", "is empty: no brush can be chosen, so the step never ends");
  }
  for (const auto& brush : paints) {
    if (!brush) {
      report.Error(*this, "paints", "holds an empty brush");
      // One error stands for the whole list, however many entries are null.
      break;
    }
  }
}

// For an unrotated view at (1, 2, 3), local (0, 0, 5) becomes (1, 2, 8). Without a camera brain,
// local itself serves as the position.
Vec3 ControllerSelector::FromView(Vec3 local) const {
  if (const CameraBrain* brain = CameraBrain::Default()) {
    const Transform& view = brain->GetTransform();
    return view.Position() + Rotate(view.Rotation(), local);
  }
  return local;
}

Vec3 ControllerSelector::ToolViewPos() const { return FromView(localViewToolPos); }
Vec3 ControllerSelector::ToolHidePos() const { return FromView(localHideToolPos); }

void ControllerSelector::Init(LevelMaster& level) {
  const dabble::Character* character = level.Character();
  canvas = Ref<PaintCanvas>(character ? character->PaintCanvas() : nullptr);
  ControllerCamera::Init(level);
}

bool ControllerSelector::Appear() {
  if (!ControllerCamera::Appear()) return false;
  // Inside this class Tool names the accessor, so the type needs its dabble:: qualifier.
  if (dabble::Tool* t = tool.Get()) t->GetTransform().SetPosition(ToolHidePos());
  if (PaintCanvas* c = canvas.Get()) c->ShowOver(over, appendOver);
  return true;
}

bool ControllerSelector::HandleApear() {
  dabble::Tool* t = tool.Get();
  // The target is worked out again on each call, so the tool follows a view that is still moving.
  if (t && !t->MoveLerp(ToolViewPos(), toolAppearSpeedScale)) return false;
  return ControllerCamera::HandleApear();
}

bool ControllerSelector::Hide() {
  if (!ControllerCamera::Hide()) return false;
  if (dabble::Tool* t = tool.Get()) t->Deselect();
  return true;
}

bool ControllerSelector::HandleHide() {
  dabble::Tool* t = tool.Get();
  if (t && !t->MoveLerp(ToolHidePos(), toolAppearSpeedScale)) return false;
  return ControllerCamera::HandleHide();
}

// The step takes no touch input: choosing happens on the brush buttons.
void ControllerSelector::InputDown(const UIDrag&) {}
void ControllerSelector::InputUp(const UIDrag&) {}

void ControllerSelector::AppyTool(const PaintTool& brush) {
  if (PaintCanvas* c = canvas.Get()) {
    // SetColor also stores the colour in the canvas's color field, which PaintCanvas::Init
    // reapplies, so the choice carries over into the next paint step.
    c->SetColor(brush.Color());
    c->SetPattern(brush.Pattern());
    c->SetStencil(stencil);
  }
  if (dabble::Tool* t = tool.Get()) t->Execute();
  SetProgress(1);
  Finish();
}

}  // namespace dabble
