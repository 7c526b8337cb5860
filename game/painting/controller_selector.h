#pragma once
// ControllerSelector: the step in which the player picks a brush. It moves the view to its
// camera, glides a display tool in front of the view, shows its overlay picture on the
// character and waits until AppyTool is called (by the brush buttons); touches are ignored.
//   Appear      the camera step's Appear; the tool jumps to its hide position; the overlay
//               fades in (kept for baking with appendOver)
//   appear      the tool glides to its view position; only once it has arrived does the camera
//               step's arrival and appear delay count
//   AppyTool    the canvas takes the brush's colour and pattern and the step's stencil (empty
//               ones switch those off), the tool acts, and the step is finished; a second call
//               before the step has hidden does all of it again with the new brush
//   Hide        the tool is deselected
//   hide        the tool glides to its hide position, then the hide delay counts
// Tool positions are in the axes of the view (CameraBrain::Default()'s object), recomputed
// every frame.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "engine/render/texture_2d.h"
#include "game/casting/tool.h"
#include "game/painting/paint_canvas.h"
#include "game/painting/paint_tool.h"
#include "game/steps/controller_camera.h"

namespace dabble {

class ControllerSelector : public ControllerCamera {
 public:
  // Settings.
  std::shared_ptr<Texture2D> stencil;  // given to the canvas with the chosen brush
  std::shared_ptr<Texture2D> over;     // shown on the character when the step appears
  bool appendOver = false;             // bake the overlay in when the next paint step begins
  std::vector<std::shared_ptr<PaintTool>> paints;  // the brushes offered, in display order
  Ref<dabble::Tool> tool;                          // the display tool
  Vec3 localViewToolPos{0.0f};
  Vec3 localHideToolPos{0.0f};
  float toolAppearSpeedScale = 1;

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  const std::vector<std::shared_ptr<PaintTool>>& Paints() const { return paints; }
  PaintCanvas* Canvas() const { return canvas.Get(); }
  dabble::Tool* Tool() const { return tool.Get(); }
  // View position + view rotation applied to localViewToolPos (localHideToolPos).
  Vec3 ToolViewPos() const;
  Vec3 ToolHidePos() const;

  void Init(LevelMaster& level) override;
  bool Appear() override;
  bool Hide() override;
  void InputDown(const UIDrag& touch) override;
  void InputUp(const UIDrag& touch) override;

  // Applies a brush and finishes the step.
  void AppyTool(const PaintTool& brush);

 protected:
  bool HandleApear() override;
  bool HandleHide() override;

 private:
  Vec3 FromView(Vec3 local) const;

  Ref<PaintCanvas> canvas;  // the level character's, taken in Init
};

}  // namespace dabble
