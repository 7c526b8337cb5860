/*
 * Runs the sandbox level frame by frame and turns key presses into changes of the paint step's
 * canvas, brush and state. Creation attaches the touch relay and subscribes to the step's
 * appearance and the machine's finish; destruction undoes both. A finish is only noted when its
 * event arrives, and a later OnFrame acts on it. The pattern and stencil choices live in two
 * flags, which are pushed to the canvas on a key press and again when the step appears.
 */
#include "game/sandbox/sandbox_process.h"

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "game/casting/tool.h"
#include "game/casting/tool_color.h"

namespace dabble {

void SandboxProcess::Reflect(Reflector& r) {
  r.Field("touch", touch, FieldFlags::Required);
  r.Field("level", level, FieldFlags::Required);
  r.Field("step", step, FieldFlags::Required);
  r.Field("colors", colors);
  r.Field("softBrush", softBrush);
  r.Field("spillingBrush", spillingBrush);
  r.Field("pattern", pattern);
  r.Field("stencil", stencil);
}

ControllerStateMachine* SandboxProcess::Machine() const {
  const LevelMaster* l = level.Get();
  return l ? l->Controllers() : nullptr;
}

// Null while the machine is disabled, even if it still has a current step, so the relay then has
// no step to pass the finger to.
ControllerBase* SandboxProcess::ActiveStep() const {
  ControllerStateMachine* m = Machine();
  return m && m->IsEnabled() ? m->Current() : nullptr;
}

void SandboxProcess::OnCreate() {
  if (UIDrag* t = touch.Get()) relay_.Attach(*this, *t);
  if (ControllerPaint* s = step.Get()) s->OnAppear.Add(this, &SandboxProcess::StepAppeared);
  if (ControllerStateMachine* m = Machine())
    m->OnFinish.Add(this, &SandboxProcess::MachineFinished);
}

void SandboxProcess::OnDestroyed() {
  relay_.Detach();
  if (ControllerPaint* s = step.Get()) s->OnAppear.Remove(this, &SandboxProcess::StepAppeared);
  if (ControllerStateMachine* m = Machine()) {
    m->OnFinish.Remove(this, &SandboxProcess::MachineFinished);
  }
}

void SandboxProcess::OnFrame() {
  LevelMaster* l = level.Get();
  if (!l) return;
  if (!started_) {
    started_ = true;
    l->Init();
    l->GameStart();
  } else if (machineFinished_) {
    // Cleared before Execute, so a finish raised inside that call is kept for the next frame
    // instead of being wiped.
    machineFinished_ = false;
    if (ControllerStateMachine* m = Machine()) m->Execute();
  }
  HandleKeys();
}

void SandboxProcess::OnLateFrame() { relay_.Held(); }

void SandboxProcess::HandleKeys() {
  const Input& input = GetScene().GetInput();
  // Bounded by the palette and by the four keys: with two colours only 1 and 2 act, and a fifth
  // colour would have no key because 5 picks a brush.
  for (size_t i = 0; i < colors.size() && i < 4; ++i) {
    if (input.KeyPressed('1' + static_cast<int>(i))) SelectColor(i);
  }
  if (input.KeyPressed('5') && softBrush) SelectBrush(*softBrush);
  if (input.KeyPressed('6') && spillingBrush) SelectBrush(*spillingBrush);
  if (input.KeyPressed('7')) SetPatternOn(!patternOn_);
  if (input.KeyPressed('8')) SetStencilOn(!stencilOn_);
  ControllerPaint* s = step.Get();
  if (!s) return;
  if (input.KeyPressed('r')) s->Restart();
  if (input.KeyPressed('f')) {
    // The fill comes first; Finish only leaves a request that the step acts on when it next
    // executes. Without a canvas the step is still asked to finish.
    if (PaintCanvas* canvas = s->Canvas(); canvas && canvas->HasCanvas()) {
      canvas->SetAllCanvasPixels();
    }
    s->Finish();
  }
}

void SandboxProcess::SelectColor(size_t index) {
  ControllerPaint* s = step.Get();
  if (!s || index >= colors.size()) return;
  PaintCanvas* canvas = s->Canvas();
  if (!canvas) return;
  canvas->SetColor(colors[index]);
  if (Tool* tool = s->Tool()) {
    if (ToolColor* color = tool->Color()) color->SetColor(canvas->GetColor());
  }
}

void SandboxProcess::SelectBrush(PaintAction& brush) {
  ControllerPaint* s = step.Get();
  if (!s) return;
  // The brush gets the step's canvas before it becomes the action, so the step does not switch to
  // a brush still holding another one.
  if (PaintCanvas* canvas = s->Canvas()) brush.SetCanvas(*canvas);
  s->action = brush;
}

void SandboxProcess::SetPatternOn(bool on) {
  patternOn_ = on;
  ApplyPatternAndStencil();
}

void SandboxProcess::SetStencilOn(bool on) {
  stencilOn_ = on;
  ApplyPatternAndStencil();
}

void SandboxProcess::StepAppeared() { ApplyPatternAndStencil(); }

// Both slots are written each time, null for a switched-off one, so nothing older stays on the
// canvas. With no canvas yet, the flags keep the choice until the step next appears.
void SandboxProcess::ApplyPatternAndStencil() {
  ControllerPaint* s = step.Get();
  PaintCanvas* canvas = s ? s->Canvas() : nullptr;
  if (!canvas) return;
  canvas->SetPattern(patternOn_ ? pattern : nullptr);
  canvas->SetStencil(stencilOn_ ? stencil : nullptr);
}

}  // namespace dabble
