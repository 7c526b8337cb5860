#pragma once
// UICreativeCursor: a hand over the game that mirrors the player's finger (the engine's primary
// pointer, read directly so presses on buttons count too). It jumps to the pointer, or trails
// it (by interpolation, or at a capped speed of 200 x lazyCursorSpeed pixels per second that
// snaps onto the pointer once within reach); while a tool step is in process it glides after
// the step's tool instead, from the end of the step's appearing until it starts to hide. A press
// plays the hand's press; a release plays its tap for a press shorter than kTapTime, else its
// release. Positions are screen pixels: the hand lives on a screen-space canvas.
//
// The tuning data (GameData::Default()) is read every time it is used; with enableCursor false
// the cursor's object is deactivated at the first frame and nothing moves.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace dabble {

class ControllerBase;
class GameData;
class LevelMaster;
class Tool;
class UITutorialCursor;

class UICreativeCursor : public Component {
 public:
  static constexpr float kPressTime = 0.1f;    // seconds of the press and release animations
  static constexpr float kTapTime = 0.2f;      // a shorter press is a tap
  static constexpr float kTapDuration = 0.5f;  // x cursorAnimDurationScale
  static constexpr float kSpeedCapScale = 200.0f;

  // Settings.
  Ref<UITutorialCursor> cursor;

  void Reflect(Reflector& r) override;

  bool HasTool() const { return hasTool; }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  void OnLevelLoaded(LevelMaster* level);
  void OnLevelPreLoad(bool had, LevelMaster* previous);
  void OnStepChange(ControllerBase* step);
  void OnStepPreChange(ControllerBase* step);
  void OnToolAppeared();
  void OnToolHidden();
  // Where the hand goes this frame from `from`.
  Vec3 NextPosition(const GameData& tuning, Vec3 from) const;

  float startClick = 0;  // game time of the last press
  Ref<dabble::Tool> tool;
  bool hasTool = false;
};

}  // namespace dabble
