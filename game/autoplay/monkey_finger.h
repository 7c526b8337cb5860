#pragma once
// MonkeyFinger: random input for the first frames of a bot's run (`dabble --autoplay
// --monkey-frames N`), then the player bot takes over and must play on from wherever the game
// was left. For `frames` frames, seeded, it feeds the pointer stream and the keys as careless
// hands and a restless window would:
//   taps      a finger down for a few frames, anywhere on the screen or on a pressable button
//   drags     a finger travelling for up to a second and a half, now and then past an edge
//   fingers   two to five fingers down at once, each dragging its own way
//   edges     presses that start outside the screen (a captured mouse, a touch at the bezel)
//   keys      every key code the shell forwards (0 to 127), one after another
//   resizes   the scene's screen changes size now and then, down to a single pixel
// Each finger's events are well formed (down, moves, up), as the platform delivers them. When
// the frames are over every finger is lifted, the screen gets its first size back and the bot
// is enabled (it is created disabled, so its first frame comes only then).
#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace dabble {

class PlayerBot;

class MonkeyFinger : public Component {
 public:
  // Settings (read at the first frame).
  uint64_t seed = 0;
  int64_t frames = 0;  // frames of random input
  Ref<PlayerBot> bot;  // enabled once the frames are over

  struct Counts {
    int64_t taps = 0;
    int64_t buttonTaps = 0;  // taps aimed at a pressable button
    int64_t drags = 0;
    int64_t multiFinger = 0;  // gestures with two or more fingers
    int64_t offScreen = 0;    // events at points outside the screen
    int64_t keys = 0;
    int64_t resizes = 0;
    int64_t events = 0;  // pointer events in all
  };
  const Counts& GetCounts() const { return counts_; }
  bool Done() const { return done_; }

  static constexpr int kMaxFingers = 5;

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  struct Finger {
    bool down = false;
    Vec2 at{0.0f};
    Vec2 velocity{0.0f};  // pixels per frame
    int framesLeft = 0;
  };

  void StartGesture();
  void MoveFingers();
  void Send(int id, int action, Vec2 at);
  void Resize();
  void Finish();
  Vec2 ScreenSize() const;
  float MaxSpeed() const;  // pixels per frame
  Vec2 AnyPoint(bool offScreen);
  // The centre of a pressable button picked at random, if any is pressable.
  bool ButtonPoint(Vec2& at);

  Random rng_;
  std::array<Finger, kMaxFingers> fingers_{};
  int64_t frame_ = 0;
  int nextKey_ = 0;
  int firstWidth_ = 0;
  int firstHeight_ = 0;
  bool done_ = false;
  Counts counts_;
};

}  // namespace dabble
