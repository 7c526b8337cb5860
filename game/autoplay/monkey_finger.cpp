#include "game/autoplay/monkey_finger.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/autoplay/player_bot.h"
#include "game/autoplay/screen_rect.h"
#include "game/ui/ui_button.h"

namespace dabble {
namespace {

// Key codes the shell forwards from the keyboard: ASCII.
constexpr int kKeyCodes = 128;
// Chances per frame.
constexpr float kGestureChance = 0.25f;  // a new gesture while no finger is down
constexpr float kKeyChance = 0.05f;
constexpr float kResizeChance = 1.0f / 400.0f;

void CollectButtons(const SceneObject& object, std::vector<const UIButton*>& out) {
  for (const UIButton* b : object.GetComponents<UIButton>()) out.push_back(b);
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectButtons(object.Child(i), out);
}

}  // namespace

void MonkeyFinger::OnFirstFrame() {
  rng_.Seed(seed ^ 0x6d6f6e6b6579ull);  // apart from the bot's own sequence of the same seed
  const Screen& screen = GetScene().GetScreen();
  firstWidth_ = screen.width;
  firstHeight_ = screen.height;
  if (frames <= 0) Finish();
}

Vec2 MonkeyFinger::ScreenSize() const {
  const Screen& screen = GetScene().GetScreen();
  return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float MonkeyFinger::MaxSpeed() const {
  const Vec2 size = ScreenSize();
  return 0.03f * std::max(size.x, size.y) + 1.0f;
}

Vec2 MonkeyFinger::AnyPoint(bool offScreen) {
  const Vec2 size = ScreenSize();
  if (!offScreen) return {rng_.Range(0.0f, size.x), rng_.Range(0.0f, size.y)};
  // Beyond one of the edges, by up to half the screen.
  Vec2 p(rng_.Range(-0.5f, 1.5f) * size.x, rng_.Range(-0.5f, 1.5f) * size.y);
  switch (rng_.Range(0, 4)) {
    case 0: p.x = -rng_.Range(1.0f, 0.5f * size.x + 1.0f); break;
    case 1: p.x = size.x + rng_.Range(1.0f, 0.5f * size.x + 1.0f); break;
    case 2: p.y = -rng_.Range(1.0f, 0.5f * size.y + 1.0f); break;
    default: p.y = size.y + rng_.Range(1.0f, 0.5f * size.y + 1.0f); break;
  }
  return p;
}

bool MonkeyFinger::ButtonPoint(Vec2& at) {
  Scene& scene = GetScene();
  std::vector<const UIButton*> buttons;
  for (size_t i = 0; i < scene.RootCount(); ++i) CollectButtons(scene.Root(i), buttons);
  std::vector<ScreenRect> pressable;
  for (const UIButton* b : buttons) {
    if (auto rect = PressableRect(b)) pressable.push_back(*rect);
  }
  if (pressable.empty()) return false;
  const ScreenRect& r =
      pressable[static_cast<size_t>(rng_.Range(0, static_cast<int>(pressable.size())))];
  at = {rng_.Range(r.min.x, r.max.x), rng_.Range(r.min.y, r.max.y)};
  return true;
}

void MonkeyFinger::Send(int id, int action, Vec2 at) {
  const Vec2 size = ScreenSize();
  if (at.x < 0 || at.y < 0 || at.x > size.x || at.y > size.y) ++counts_.offScreen;
  ++counts_.events;
  GetScene().GetInput().PushPointer({static_cast<PointerAction>(action), id, at});
}

void MonkeyFinger::StartGesture() {
  const float kind = rng_.Value();
  if (kind < 0.45f) {
    // A tap: on a button half of the time, else anywhere (now and then beyond the edge).
    Finger& f = fingers_[0];
    Vec2 at;
    if (rng_.Value() < 0.5f && ButtonPoint(at)) {
      ++counts_.buttonTaps;
    } else {
      at = AnyPoint(rng_.Value() < 0.1f);
    }
    f = {true, at, Vec2(0.0f), rng_.Range(1, 5)};
    ++counts_.taps;
    Send(0, static_cast<int>(PointerAction::Down), at);
    return;
  }
  // Drags: one finger, or several at once; each starts on the screen (now and then beyond the
  // edge) and heads its own way, fast enough to leave the screen on a long drag.
  const int count = kind < 0.8f ? 1 : rng_.Range(2, kMaxFingers + 1);
  const float maxSpeed = MaxSpeed();
  for (int i = 0; i < count; ++i) {
    Finger& f = fingers_[static_cast<size_t>(i)];
    const Vec2 at = AnyPoint(rng_.Value() < 0.1f);
    const Vec2 dir = rng_.InsideUnitCircle();
    f = {true, at, dir * rng_.Range(0.0f, maxSpeed), rng_.Range(2, 91)};
    Send(i, static_cast<int>(PointerAction::Down), at);
  }
  ++(count > 1 ? counts_.multiFinger : counts_.drags);
}

void MonkeyFinger::MoveFingers() {
  const float maxSpeed = MaxSpeed();
  for (size_t i = 0; i < fingers_.size(); ++i) {
    Finger& f = fingers_[i];
    if (!f.down) continue;
    if (--f.framesLeft <= 0) {
      f.down = false;
      Send(static_cast<int>(i), static_cast<int>(PointerAction::Up), f.at);
      continue;
    }
    if (f.velocity == Vec2(0.0f)) continue;  // a tap holds still
    // A wandering hand: the direction turns a little each frame, the speed stays in bounds.
    f.velocity += rng_.InsideUnitCircle() * (0.1f * glm::length(f.velocity) + 0.5f);
    if (const float speed = glm::length(f.velocity); speed > maxSpeed)
      f.velocity *= maxSpeed / speed;
    f.at += f.velocity;
    Send(static_cast<int>(i), static_cast<int>(PointerAction::Move), f.at);
  }
}

void MonkeyFinger::Resize() {
  Screen& screen = GetScene().GetScreen();
  if (rng_.Value() < 0.2f) {
    screen = Screen{rng_.Range(1, 33), rng_.Range(1, 33)};  // a window dragged down to nothing
  } else {
    screen = Screen{rng_.Range(200, 2401), rng_.Range(200, 2401)};
  }
  ++counts_.resizes;
}

void MonkeyFinger::Finish() {
  done_ = true;
  for (size_t i = 0; i < fingers_.size(); ++i) {
    if (!fingers_[i].down) continue;
    fingers_[i].down = false;
    Send(static_cast<int>(i), static_cast<int>(PointerAction::Up), fingers_[i].at);
  }
  if (firstWidth_ > 0 && firstHeight_ > 0)
    GetScene().GetScreen() = Screen{firstWidth_, firstHeight_};
  GetScene().GetLog().Info(
      "monkey: " + std::to_string(frame_) +
      " frame(s) of random input: " + std::to_string(counts_.taps) + " tap(s) (" +
      std::to_string(counts_.buttonTaps) + " on buttons), " + std::to_string(counts_.drags) +
      " drag(s), " + std::to_string(counts_.multiFinger) + " multi-finger gesture(s), " +
      std::to_string(counts_.offScreen) + " off-screen event(s), " + std::to_string(counts_.keys) +
      " key(s), " + std::to_string(counts_.resizes) + " resize(s); the bot plays on");
  if (PlayerBot* b = bot.Get()) b->SetEnabled(true);
  SetEnabled(false);
}

void MonkeyFinger::OnLateFrame() {
  if (done_) return;
  if (frame_ >= frames) {
    Finish();
    return;
  }
  ++frame_;
  MoveFingers();
  const bool anyDown =
      std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.down; });
  if (!anyDown && rng_.Value() < kGestureChance) StartGesture();
  if (rng_.Value() < kKeyChance) {
    GetScene().GetInput().PushKey(nextKey_);
    nextKey_ = (nextKey_ + 1) % kKeyCodes;
    ++counts_.keys;
  }
  if (rng_.Value() < kResizeChance) Resize();
}

}  // namespace dabble
