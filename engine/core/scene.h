#pragma once
// Scene: owns every scene object, runs the frame and the lifecycle handlers, and holds the
// scene-wide services (tween manager, devices, ...).
//
// The frame (Tick):
//   1. time advances: frame time = min(real delta, 1/3 s) x time scale
//   2. pending first-frame handlers
//   3. fixed physics steps of 0.02 s while the accumulated time holds one (OnPhysicsStep)
//   4. pointer routing hooks, OnFrame, tween hooks, then routines whose wait has elapsed
//   5. animation hooks, then OnLateFrame
//   6. deferred destruction, then render hooks
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"

namespace dabble {

enum class FramePhase {
  PhysicsStep,     // once per physics step, before the components' OnPhysicsStep
  PointerRouting,  // before OnFrame
  Tweens,          // after OnFrame
  Animation,       // before OnLateFrame
  Render,          // after deferred destruction
  Count
};

// Base of scene services: owned by the scene, destroyed after every scene object.
class SceneService {
 public:
  virtual ~SceneService() = default;
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // ---- objects ------------------------------------------------------------------------------
  // A new object in the running scene, under `parent` (nullptr: a root). Components added to an
  // active object run their creation handlers at once, unless a creation batch is open.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // A new root of a template tree; children are added with CreateObject(name, templateObject).
  SceneObject& CreateTemplate(std::string name);

  // Deep copy of `source` (a template or a live object) under `parent` in the running scene.
  // Settings are copied through Reflect; references into the copied tree are remapped to the
  // copies. The creation handlers of the copy run before Copy returns, in execution order.
  // Copying an empty source returns nullptr.
  SceneObject* Copy(SceneObject* source, SceneObject* parent = nullptr);
  SceneObject* Copy(SceneObject* source, SceneObject* parent, const glm::vec3& position,
                    const glm::quat& rotation);

  // Destroys at the end of this frame, or once `delay` seconds of game time have passed.
  void Destroy(Object* target, float delay = 0);
  // Runs the destroy handlers now (components, then children) and detaches the object.
  // Destroying something already destroyed is a no-op.
  void DestroyNow(SceneObject* object);
  void DestroyNow(Component* component);

  size_t RootCount() const { return roots_.size(); }
  SceneObject& Root(size_t index) const { return *roots_[index]; }
  size_t TemplateCount() const { return templates_.size(); }
  SceneObject& Template(size_t index) const { return *templates_[index]; }
  // The first root (then template) with this name, or nullptr.
  SceneObject* FindRoot(std::string_view name) const;

  // While a batch is open, creation handlers of new components wait; closing the outermost
  // batch runs them all in execution order, then creation order. Content builds its scene
  // inside one batch so that services register before anything reads them.
  class CreationBatch {
   public:
    explicit CreationBatch(Scene& scene);
    ~CreationBatch();
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

   private:
    Scene& scene_;
  };

  // ---- the frame ----------------------------------------------------------------------------
  // Runs `frames` frames, each taking its real delta from the clock.
  void Tick(int frames = 1);
  // Runs one frame with the given real delta (seconds).
  void TickWith(double realDelta);
  void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
  void SetTimeScale(float scale) { time_.timeScale = scale; }
  const Time& GetTime() const { return time_; }

  // Hooks of engine systems into the frame (see FramePhase).
  void AddFrameHook(FramePhase phase, std::function<void()> hook);

  // ---- shared facilities --------------------------------------------------------------------
  Random& GetRandom() { return random_; }
  Log& GetLog() { return log_; }
  Input& GetInput() { return input_; }
  Screen& GetScreen() { return screen_; }

  // The scene's service of type T, created on first use with T(Scene&) unless one was set.
  template <class T>
  T& Service();
  template <class T>
  T* FindService() const;
  template <class T>
  void SetService(std::unique_ptr<T> service);

  // Number of components currently receiving OnFrame (for tests and benchmarks).
  size_t LiveComponentCount() const { return live_[1].size(); }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  int64_t NextId(bool runtimeCopy) { return runtimeCopy ? --lastCopyId_ : ++lastId_; }
  void OnComponentAttached(Component& component);
  // Runs the creation handlers of the batch (sorted here) or, while a batch is open, queues them.
  void RunCreation(std::vector<Component*>& batch);
  static void SortByExecution(std::vector<Component*>& list);
  // The lists ApplyActivation collects handlers in, one set per depth of nested activations:
  // borrowed empty, given back cleared.
  struct ActivationLists {
    std::vector<Component*> toCreate, toEnable, toDisable;
  };
  ActivationLists& BorrowActivationLists();
  void ReturnActivationLists(ActivationLists& lists);
  void CreateComponent(Component& component);
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  void RunFirstFrames();
  template <void (Component::*Handler)(), int Phase, uint8_t Bit>
  void Dispatch();
  void DestroyTree(SceneObject& object);
  void DestroyComponentHandlers(Component& component);
  void MarkTreeDestroyed(SceneObject& object);
  std::unique_ptr<SceneObject> Detach(SceneObject& object);
  void RunDeferredDestruction();
  void CollectGarbage();
  void RunHooks(FramePhase phase);
  void Reparent(SceneObject& object, SceneObject* newParent);
  void ApplyActivation(SceneObject& object);
  void RunRoutines();
  void StartRoutine(Component& owner, Routine routine);
  void StopRoutines(const Component& owner);
  std::unique_ptr<SceneObject> CopyTree(SceneObject& source, SceneObject* parent, ObjectRemap& map,
                                        std::vector<std::pair<Component*, Component*>>& pairs);
  static bool Earlier(const Component* a, const Component* b);

  template <class T>
  static size_t ServiceSlot();
  static size_t NextServiceSlot();

  Time time_;
  double physicsTime_ = 0;
  std::unique_ptr<Clock> clock_;
  Random random_;
  Log log_;
  Input input_;
  Screen screen_;

  int64_t lastId_ = 0;
  int64_t lastCopyId_ = 0;
  uint64_t lastSequence_ = 0;

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<std::unique_ptr<SceneObject>> templates_;

  // Components past their first frame that implement the physics, frame and late handlers,
  // sorted by (order, sequence).
  std::vector<Component*> live_[3];
  bool probe_[3] = {};  // a list holds components not yet called once in that phase
  bool liveNeedsSort_ = false;
  std::vector<Component*> firstFrameQueue_;
  std::vector<Component*> firstFrameSpare_;  // RunFirstFrames' walking buffer, kept for reuse
  std::vector<std::unique_ptr<ActivationLists>> activationLists_;  // by depth; stable addresses
  size_t activationDepth_ = 0;
  int batchDepth_ = 0;
  std::vector<Component*> batch_;

  struct PendingDestroy {
    Ref<Object> target;
    double time;
  };
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<std::unique_ptr<SceneObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;

  struct RunningRoutine {
    Ref<Component> owner;
    std::unique_ptr<Routine> routine;
    double resumeAt;
    int64_t resumeFrame;
  };
  std::vector<RunningRoutine> routines_;

  // A deque: a hook may add hooks while it runs without moving the one that is running.
  std::deque<std::function<void()>> hooks_[static_cast<int>(FramePhase::Count)];
  std::vector<std::unique_ptr<SceneService>> services_;
  std::vector<void*> serviceBySlot_;
};

// ---- service registry ---------------------------------------------------------------------

template <class T>
size_t Scene::ServiceSlot() {
  static const size_t slot = NextServiceSlot();
  return slot;
}

template <class T>
T* Scene::FindService() const {
  const size_t slot = ServiceSlot<T>();
  return slot < serviceBySlot_.size() ? static_cast<T*>(serviceBySlot_[slot]) : nullptr;
}

template <class T>
void Scene::SetService(std::unique_ptr<T> service) {
  static_assert(std::is_base_of_v<SceneService, T>);
  const size_t slot = ServiceSlot<T>();
  if (serviceBySlot_.size() <= slot) serviceBySlot_.resize(slot + 1, nullptr);
  serviceBySlot_[slot] = service.get();
  services_.push_back(std::move(service));
}

template <class T>
T& Scene::Service() {
  if (T* found = FindService<T>()) return *found;
  if constexpr (std::is_constructible_v<T, Scene&>) {
    SetService(std::make_unique<T>(*this));
  } else {
    SetService(T::MakeDefault(*this));
  }
  return *FindService<T>();
}

}  // namespace dabble
