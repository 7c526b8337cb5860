#pragma once
// UIPopText: a picture thrown upward and faded out. Execute picks one of `sprites` at random,
// shows it at full opacity, launches it from where it is with a random upward momentum (up to
// `force`) under gravity x gravityScale, and enables this component; each frame then moves it,
// and once `time` seconds have passed fades it out over half a second. Fully transparent, it
// stops and disables this component. Executing again restarts at once, whatever the stage.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dabble {

class Image;
class SimplePhysics;
struct Sprite;

class UIPopText : public Component {
 public:
  static constexpr float kFadeRate = 2.0f;  // alpha per second

  // Settings.
  Ref<Image> graphics;
  Ref<SimplePhysics> physics;
  float force = 10;
  float gravityScale = 2;
  float time = 1;                                // seconds before the fade-out begins
  std::vector<std::shared_ptr<Sprite>> sprites;  // at least one

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  bool InAction() const { return inAction; }

  void Execute();
  // Stops the pop where it is, back at full opacity.
  void Clear();

 protected:
  void OnFrame() override;

 private:
  float nextTime = 0;  // game time at which the fade-out begins
  bool inAction = false;
};

}  // namespace dabble
