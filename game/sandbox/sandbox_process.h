#pragma once
// SandboxProcess: drives the paint sandbox's level the way the in-level panel drives a real one,
// plus keyboard controls for trying brushes:
//   - starts the level in its first frame (after every first-frame handler, so the canvas has
//     its texture) and starts the step machine again whenever it has finished;
//   - carries the touch surface's finger to the current step through the game's relay
//     (StepTouchRelay), as the in-level panel does;
//   - keys: 1-4 brush colours, 5 soft brush, 6 spilling brush, 7 stripes on/off,
//     8 heart stencil on/off, R restarts the step (the canvas returns to its state at the
//     step's start), F finishes it (filling the canvas in free mode).
// Pattern and stencil are applied again whenever the step appears, since finishing a free
// paint step clears them from the canvas.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/texture_2d.h"
#include "game/frame/level_master.h"
#include "game/painting/controller_paint.h"
#include "game/painting/paint_action.h"
#include "game/steps/controller_state_machine.h"
#include "game/base/ui_drag.h"
#include "game/ui/step_touch_relay.h"

namespace dabble {

class SandboxProcess : public Component {
 public:
  // Settings.
  Ref<UIDrag> touch;
  Ref<LevelMaster> level;
  Ref<ControllerPaint> step;
  std::vector<Rgba32> colors;          // keys 1.. in order
  Ref<PaintAction> softBrush;          // key 5
  Ref<PaintAction> spillingBrush;      // key 6
  std::shared_ptr<Texture2D> pattern;  // key 7
  std::shared_ptr<Texture2D> stencil;  // key 8

  void Reflect(Reflector& r) override;

  bool PatternOn() const { return patternOn_; }
  bool StencilOn() const { return stencilOn_; }
  void SelectColor(size_t index);
  void SelectBrush(PaintAction& brush);
  void SetPatternOn(bool on);
  void SetStencilOn(bool on);

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  void StepAppeared();
  void MachineFinished() { machineFinished_ = true; }
  void ApplyPatternAndStencil();
  void HandleKeys();
  ControllerStateMachine* Machine() const;
  // The current step while the machine runs.
  ControllerBase* ActiveStep() const;

  bool started_ = false;
  bool machineFinished_ = false;
  bool patternOn_ = false;
  bool stencilOn_ = false;
  StepTouchRelay relay_{[this] { return ActiveStep(); }};
};

}  // namespace dabble
