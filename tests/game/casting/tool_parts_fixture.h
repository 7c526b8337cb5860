#pragma once
// A scene for the tool's behaviour parts: the tuning asset, a main camera (one-shot sounds play
// on "AudioPlayer" objects under it), the sound packs "Clean" and "Wash", the pool manager and a
// tool ("Brush", a ToolHit) whose events the parts listen to. Registered defaults are reset
// before and after.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/camera.h"
#include "game/audio/sound_holder.h"
#include "game/casting/tool_hit.h"
#include "game/pooling/pool_manager.h"
#include "tests/game/casting/tool_fixture.h"

namespace dabble::test {

inline std::shared_ptr<AudioClip> SilentClip(const char* name, float seconds) {
  return AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f),
                                1000, 1);
}

class ToolPartsFixture : public ToolFixture {
 protected:
  static constexpr double k60 = 1.0 / 60.0;

  ToolPartsFixture() {
    PoolManager::ResetDefault();
    sounds = std::make_shared<SoundHolder>();
    sounds->soundPacks = {{"Clean", {{SilentClip("clean", 10), 1}}},
                          {"Wash", {{SilentClip("wash", 10), 0.8f}}},
                          {"Empty", {}}};
    sounds->Init();
    Scene::CreationBatch batch(scene);
    camera = &scene.CreateObject("Main Camera").AddComponent<Camera>();
    pools = &scene.CreateObject("Pools").AddComponent<PoolManager>();
    tool = &scene.CreateObject("Brush").AddComponent<ToolHit>();
  }
  ~ToolPartsFixture() override {
    PoolManager::ResetDefault();
    SoundHolder::ResetDefault();
  }

  // A part of kind T on its own child of the tool, listening to the tool. `configure` sets it
  // up before its creation handler runs, as content does.
  template <class T>
  T& Part(const std::string& name, const std::function<void(T&)>& configure = {}) {
    Scene::CreationBatch batch(scene);
    SceneObject& object = scene.CreateObject(name, &tool->Owner());
    T& part = object.AddComponent<T>();
    part.tool = *tool;
    if (configure) configure(part);
    return part;
  }
  // The one-shot sounds playing now.
  size_t Players() const {
    size_t n = 0;
    SceneObject& cam = camera->Owner();
    for (size_t i = 0; i < cam.ChildCount(); ++i) n += cam.Child(i).Name() == "AudioPlayer";
    return n;
  }
  float Now() const { return scene.GetTime().now; }

  std::shared_ptr<SoundHolder> sounds;
  Camera* camera = nullptr;
  PoolManager* pools = nullptr;
  ToolHit* tool = nullptr;
};

}  // namespace dabble::test
