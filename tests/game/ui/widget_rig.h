#pragma once
// A headless game UI scene for the button and widget tests: the UI rig (camera, transition, UI
// manager with its five panels, touch surface) on a fixed 0.05 s frame, plus one overlay canvas
// at the reference resolution to put widgets on, and helpers for level templates, the camera
// system and the pointer. Every registered default is reset before and after.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/sound_holder.h"
#include "game/base/game_data.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/steps/camera_system.h"
#include "game/ui/ui_button.h"
#include "tests/game/base/ui_rig.h"
#include "tests/support/game_services.h"
#include "tests/support/placed_rect.h"

namespace dabble::testing {

inline constexpr double kFrame = 0.05;

inline PointerEvent Down(Vec2 p) { return {PointerAction::Down, 0, p}; }
inline PointerEvent Move(Vec2 p) { return {PointerAction::Move, 0, p}; }
inline PointerEvent Up(Vec2 p) { return {PointerAction::Up, 0, p}; }

// A sprite of one colour, `size` pixels square.
inline std::shared_ptr<Sprite> SolidSprite(Rgba32 color, int size = 4) {
  auto texture = std::make_shared<Texture2D>(size, size);
  texture->Fill(color);
  return Sprite::Create(texture);
}

struct WidgetRig : GameServicesReset, UIRig {
  WidgetRig() {
    scene.SetClock(std::make_unique<FixedClock>(kFrame));
    canvasObject = &scene.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
  }

  // A UI object of `size` reference pixels centred at `centre` (canvas-local, origin
  // bottom-left) under `parent` (the canvas by default).
  SceneObject& AddRect(const std::string& name, Vec2 centre, Vec2 size,
                       SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent ? parent : canvasObject);
    test::PlaceRect(o, centre, size);
    return o;
  }

  // An image with a toolkit button (no fades) and a game button of type T on it, created the way
  // content creates them.
  template <class T = UIButton, class B = Button>
  T& AddButton(const std::string& name, Vec2 centre = {540, 960}, Vec2 size = {200, 100}) {
    Scene::CreationBatch batch(scene);
    SceneObject& o = AddRect(name, centre, size);
    o.AddComponent<Image>();
    B& toolkit = o.AddComponent<B>();
    toolkit.colors.fadeDuration = 0;
    T& game = o.AddComponent<T>();
    game.button = &toolkit;
    return game;
  }

  // One frame with these pointer events.
  void Frame(std::initializer_list<PointerEvent> events) {
    for (const PointerEvent& e : events) scene.GetInput().PushPointer(e);
    scene.Tick();
  }
  // A press in one frame and the release in the next, at the same place.
  void Tap(Vec2 at) {
    Frame({Down(at)});
    Frame({Up(at)});
  }

  // A level manager over `count` minimal level templates "Level <i>", each with a target picture.
  LevelManager& AddLevels(int count) {
    for (int i = 0; i < count; ++i) {
      SceneObject& root = scene.CreateTemplate("Level " + std::to_string(i));
      LevelMaster& master = root.AddComponent<LevelMaster>();
      master.targetImage = SolidSprite({static_cast<uint8_t>(10 * i), 0, 0, 255});
      levelTemplates.push_back(&master);
    }
    Scene::CreationBatch batch(scene);
    LevelManager& m = scene.CreateObject("Levels").AddComponent<LevelManager>();
    for (LevelMaster* t : levelTemplates) m.levels.emplace_back(t);
    return m;
  }
  // Index of the running level's template, or -1.
  int RunningLevel() const {
    const LevelManager* m = LevelManager::Default();
    const LevelMaster* level = m ? m->CurrentLevel() : nullptr;
    for (size_t i = 0; level && i < levelTemplates.size(); ++i) {
      if (level->Owner().Name() == levelTemplates[i]->Owner().Name()) return static_cast<int>(i);
    }
    return -1;
  }

  // A camera system without camera objects: it keeps the state only.
  CameraSystem& AddCameraSystem() {
    return scene.CreateObject("Cameras").AddComponent<CameraSystem>();
  }

  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  std::vector<LevelMaster*> levelTemplates;
};

}  // namespace dabble::testing
