/*
 * Takes a tree of objects and their components through creation, frames, copying and destruction.
 * An attached component gets its creation handlers at once, when a batch closes, or when its
 * object becomes active; it then waits in the first-frame queue and finally joins the live lists
 * that Dispatch walks in execution order. TickWith fixes the order of a frame, from advancing time
 * to collecting garbage. Destruction has two stages: handlers run and the tree is detached right
 * away, but the memory stays until CollectGarbage has dropped the raw pointers to it, so handlers
 * may destroy things while a list is being walked.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <string>

#include "engine/core/assert.h"
#include "engine/core/frame_timing.h"

namespace dabble {
namespace {
// Tolerance of game-time comparisons: sums of float frame times must not miss a deadline
// they reach exactly on paper.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Equal orders fall back to the attach sequence, which is raised for each new component. No two
// components therefore tie: orders 0, 0, 5 with sequences 7, 3, 1 sort as sequences 3, 7, 1.
bool Scene::Earlier(const Component* a, const Component* b) {
  return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
}

Scene::Scene() : clock_(std::make_unique<FixedClock>()) {}

Scene::~Scene() {
  // Destroying a suspended coroutine runs the destructors of its locals, so this happens while the
  // objects they may refer to still exist.
  routines_.clear();
  while (!roots_.empty()) DestroyNow(roots_.back().get());
  while (!templates_.empty()) DestroyNow(templates_.back().get());
  // These lists hold raw pointers into the objects and components freed just below.
  for (auto& list : live_) list.clear();
  firstFrameQueue_.clear();
  batch_.clear();
  deadComponents_.clear();
  deadObjects_.clear();
  // Services go last, newest first: they may hold references to each other.
  while (!services_.empty()) services_.pop_back();
}

size_t Scene::NextServiceSlot() {
  // One counter serves all scenes, so a slot number is handed out once per process.
  static size_t next = 0;
  return next++;
}

// ---- objects --------------------------------------------------------------------------------

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  const bool isTemplate = parent && parent->isTemplate_;
  auto object = std::make_unique<SceneObject>(*this, std::move(name), isTemplate);
  SceneObject& ref = *object;
  // The flag given to NextId follows the sign of the parent's id, and the transform's flag follows
  // the object's own id.
  ref.SetInstanceId(NextId(parent && parent->InstanceId() < 0));
  ref.transform_.SetInstanceId(NextId(ref.InstanceId() < 0));
  ref.parent_ = parent;
  ref.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  (parent ? parent->children_ : roots_).push_back(std::move(object));
  return ref;
}

SceneObject& Scene::CreateTemplate(std::string name) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name), true);
  SceneObject& ref = *object;
  ref.SetInstanceId(NextId(false));
  ref.transform_.SetInstanceId(NextId(false));
  templates_.push_back(std::move(object));
  return ref;
}

// Looks at top-level objects only. A root in the scene wins over a template of the same name, and
// the result is null if neither has it.
SceneObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& r : roots_) {
    if (r->Name() == name) return r.get();
  }
  for (const auto& t : templates_) {
    if (t->Name() == name) return t.get();
  }
  return nullptr;
}

void Scene::OnComponentAttached(Component& c) {
  c.SetInstanceId(NextId(c.owner_->InstanceId() < 0));
  c.sequence_ = ++lastSequence_;
  c.order_ = c.ExecutionOrder();
  // Components of templates are numbered but never created here. Outside a batch, one on an
  // inactive object is also left alone, until ApplyActivation finds it.
  if (c.owner_->isTemplate_) return;
  if (batchDepth_ > 0) {
    // Queued even if the owner is inactive now: RunCreation tests that when the batch closes,
    // after the objects have been set up.
    batch_.push_back(&c);
  } else if (c.owner_->activeInHierarchy_) {
    CreateComponent(c);
  }
}

Scene::CreationBatch::CreationBatch(Scene& scene) : scene_(scene) { ++scene_.batchDepth_; }

Scene::CreationBatch::~CreationBatch() {
  // Batches nest, and only the outermost one creates. The queue is swapped into a local first,
  // because handlers run with the depth at zero and may open batches of their own that fill batch_
  // again.
  if (--scene_.batchDepth_ == 0) {
    std::vector<Component*> batch;
    batch.swap(scene_.batch_);
    scene_.RunCreation(batch);
  }
}

void Scene::SortByExecution(std::vector<Component*>& list) {
  // Lists usually arrive in order already (a subtree activated again, components waiting for
  // their first frame); sorting those would only move nothing.
  if (!std::is_sorted(list.begin(), list.end(), Earlier)) {
    std::stable_sort(list.begin(), list.end(), Earlier);
  }
}

Scene::ActivationLists& Scene::BorrowActivationLists() {
  // The lists are held through pointers, so a reference borrowed by an outer call stays valid when
  // a nested call makes this vector grow.
  if (activationDepth_ == activationLists_.size()) {
    activationLists_.push_back(std::make_unique<ActivationLists>());
  }
  return *activationLists_[activationDepth_++];
}

// Must be called in reverse order of borrowing, since it just steps the depth back. Clearing keeps
// the storage for the next call at that depth.
void Scene::ReturnActivationLists(ActivationLists& lists) {
  lists.toCreate.clear();
  lists.toEnable.clear();
  lists.toDisable.clear();
  --activationDepth_;
}

void Scene::RunCreation(std::vector<Component*>& batch) {
  if (batch.empty()) return;
  // An enclosing batch is still open, so these components join it and are sorted together with the
  // rest.
  if (batchDepth_ > 0) {
    batch_.insert(batch_.end(), batch.begin(), batch.end());
    return;
  }
  // The order read at attach time may be out of date by now, as the component could have been
  // configured since.
  for (Component* c : batch) c->order_ = c->ExecutionOrder();
  SortByExecution(batch);
  for (Component* c : batch) {
    // An earlier handler in this loop may have created, destroyed or deactivated this component.
    // One skipped for inactivity is not lost: activating its object collects it again.
    if (c->created_ || c->destroying_ || !c->owner_->activeInHierarchy_) continue;
    CreateComponent(*c);
  }
}

void Scene::CreateComponent(Component& c) {
  // Set before the handler, so that an activation change inside OnCreate does not create the
  // component a second time.
  c.created_ = true;
  c.OnCreate();
  // Each handler may destroy its own component, so the flag is tested again after each call; a
  // destroyed one must not enter the queue.
  if (c.destroying_) return;
  if (c.enabled_ && c.owner_->activeInHierarchy_) c.OnEnabled();
  if (c.destroying_) return;
  c.firstFramePending_ = true;
  // Queued even when disabled; RunFirstFrames keeps it waiting until it can run.
  firstFrameQueue_.push_back(&c);
}

void Scene::ApplyActivation(SceneObject& object) {
  const bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : true;
  // Handlers may activate other objects while these lists are walked: each call borrows the
  // lists of its own depth, so none is allocated once that depth has been reached before.
  ActivationLists& lists = BorrowActivationLists();
  if (object.isTemplate_) {
    // A template needs its flags refreshed but no handlers, so all three results go into one list
    // that is then thrown away.
    object.RefreshActiveInHierarchy(parentActive, lists.toCreate, lists.toCreate, lists.toCreate);
    ReturnActivationLists(lists);
    return;
  }
  object.RefreshActiveInHierarchy(parentActive, lists.toCreate, lists.toEnable, lists.toDisable);
  // Disabling comes before enabling, and components that were never created come last, through
  // RunCreation.
  for (Component* c : lists.toDisable) {
    if (!c->destroying_) c->OnDisabled();
  }
  for (Component* c : lists.toEnable) {
    // Tested again because a handler called earlier in this pass may have switched the component
    // off.
    if (!c->destroying_ && c->Runnable()) c->OnEnabled();
  }
  RunCreation(lists.toCreate);
  ReturnActivationLists(lists);
}

void Scene::Reparent(SceneObject& object, SceneObject* newParent) {
  // Detach finds the sibling list through parent_, so it has to run before parent_ changes.
  std::unique_ptr<SceneObject> owned = Detach(object);
  object.parent_ = newParent;
  // World values depend on the parent chain and would be stale under the new parent.
  object.transform_.DropWorldValues();
  (newParent ? newParent->children_ : roots_).push_back(std::move(owned));
  ApplyActivation(object);
}

std::unique_ptr<SceneObject> Scene::Detach(SceneObject& object) {
  auto& siblings = object.parent_       ? object.parent_->children_
                   : object.isTemplate_ ? templates_
                                        : roots_;
  // From the back: the newest objects are the likeliest to go, and tearing a scene down
  // destroys its roots last first.
  for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
    if (it->get() == &object) {
      std::unique_ptr<SceneObject> owned = std::move(*it);
      // A reverse iterator's base() points one past its element, so the iterator is advanced
      // first: for the last of three siblings, std::next(it).base() is index 2, the element
      // itself.
      siblings.erase(std::next(it).base());
      return owned;
    }
  }
  DABBLE_ASSERT(false, "object is not among its parent's children");
  return nullptr;
}

// ---- copies ---------------------------------------------------------------------------------

namespace {
struct FieldRef {
  void* field;
  const FieldOps* ops;
};

// Records field addresses in the order Reflect visits them, so that Copy can pair the fields of
// two components by index. The addresses hold only while the component lives.
class CollectReflector final : public Reflector {
 public:
  std::vector<FieldRef> fields;
  void Visit(std::string_view, void* field, const FieldOps& ops, FieldFlags) override {
    fields.push_back({field, &ops});
  }
};
}  // namespace

// Clones objects, transforms and components without calling handlers or copying reflected fields.
// It fills map with source-to-copy addresses and pairs with the components, parents before
// children. The caller attaches the returned root afterwards, so copying an object beneath itself
// does not make the walk meet its own copy.
std::unique_ptr<SceneObject> Scene::CopyTree(
    SceneObject& source, SceneObject* parent, ObjectRemap& map,
    std::vector<std::pair<Component*, Component*>>& pairs) {
  const bool isTemplate = parent && parent->isTemplate_;
  auto object = std::make_unique<SceneObject>(*this, source.name_, isTemplate);
  SceneObject& copy = *object;
  copy.SetInstanceId(NextId(!isTemplate));
  copy.transform_.SetInstanceId(NextId(!isTemplate));
  copy.activeSelf_ = source.activeSelf_;
  copy.layer_ = source.layer_;
  copy.transform_.localPosition_ = source.transform_.localPosition_;
  copy.transform_.localRotation_ = source.transform_.localRotation_;
  copy.transform_.localScale_ = source.transform_.localScale_;
  copy.parent_ = parent;
  map[&source] = &copy;
  map[&source.transform_] = &copy.transform_;

  for (const auto& sc : source.components_) {
    // A component being torn down is left out, so a copy can have fewer components than its
    // source.
    if (sc->destroying_) continue;
    DABBLE_ASSERT(sc->factory_, "component type without a default constructor cannot be copied");
    if (!sc->factory_) continue;
    std::unique_ptr<Component> c = sc->factory_();
    c->owner_ = &copy;
    c->factory_ = sc->factory_;
    // Starts with the owner counted as inactive; Copy sets the real hierarchy flags once the whole
    // tree is attached.
    c->SetFlags(sc->enabled_, false, false);
    c->SetInstanceId(NextId(!isTemplate));
    c->sequence_ = ++lastSequence_;
    c->order_ = c->ExecutionOrder();
    map[sc.get()] = c.get();
    pairs.emplace_back(sc.get(), c.get());
    copy.components_.push_back(std::move(c));
  }
  for (size_t i = 0; i < source.children_.size(); ++i) {
    copy.children_.push_back(CopyTree(*source.children_[i], &copy, map, pairs));
  }
  return object;
}

// Works in stages: clone the tree, copy field values, redirect references, attach, set activity
// flags, then run creation handlers. Handlers come last so that they see a complete copy. Returns
// null for a missing, dead or dying source.
SceneObject* Scene::Copy(SceneObject* source, SceneObject* parent) {
  DABBLE_ASSERT(source && source->IsAlive(), "Copy needs a live source");
  if (!source || !source->IsAlive() || source->destroying_) return nullptr;
  ObjectRemap map;
  std::vector<std::pair<Component*, Component*>> pairs;
  std::unique_ptr<SceneObject> root = CopyTree(*source, parent, map, pairs);

  for (auto& [from, to] : pairs) {
    CollectReflector src, dst;
    from->Reflect(src);
    to->Reflect(dst);
    DABBLE_ASSERT(src.fields.size() == dst.fields.size(), "Reflect lists differ between copies");
    // If the lists differ in length, only the common leading fields are copied.
    const size_t n = std::min(src.fields.size(), dst.fields.size());
    for (size_t i = 0; i < n; ++i)
      dst.fields[i].ops->copy(dst.fields[i].field, src.fields[i].field);
  }
  // Needs the finished map and the copied values: a reference copied from the source still names a
  // source object, and one inside the tree has to name its counterpart in the copy.
  RemapReflector remap(map);
  for (auto& pair : pairs) pair.second->Reflect(remap);

  SceneObject& ref = *root;
  (parent ? parent->children_ : roots_).push_back(std::move(root));
  if (ref.isTemplate_) {
    ApplyActivation(ref);
    return &ref;
  }
  // Compute the hierarchy flags of the whole copy without running handlers yet.
  std::vector<SceneObject*> stack{&ref};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // A child is pushed only after its parent's flag is set, so the parent's value read here is
    // final. An object with activeSelf_ true under an inactive parent gets false.
    o->SetActiveInHierarchyFlag(o->activeSelf_ &&
                                (o->parent_ ? o->parent_->activeInHierarchy_ : true));
    for (auto& c : o->children_) stack.push_back(c.get());
  }
  std::vector<Component*> batch;
  batch.reserve(pairs.size());
  for (auto& pair : pairs) batch.push_back(pair.second);
  // If a creation batch is open, this only queues the components, and the copy is returned before
  // their handlers have run.
  RunCreation(batch);
  return &ref;
}

SceneObject* Scene::Copy(SceneObject* source, SceneObject* parent, const glm::vec3& position,
                         const glm::quat& rotation) {
  DABBLE_ASSERT(source && source->IsAlive(), "Copy needs a live source");
  if (!source || !source->IsAlive() || source->destroying_) return nullptr;
  // Place the copy before its creation handlers run, as they may read where they are.
  const glm::vec3 savedPos = source->transform_.localPosition_;
  const glm::quat savedRot = source->transform_.localRotation_;
  // Converts the world placement into the parent's space. With an unrotated, unscaled parent at x
  // = 10, a position of x = 12 becomes a local x of 2.
  const glm::mat4 parentInverse = parent ? parent->transform_.WorldToLocal() : glm::mat4(1.0f);
  const glm::quat parentRotInverse =
      parent ? glm::inverse(parent->transform_.Rotation()) : glm::quat(1, 0, 0, 0);
  // CopyTree reads the local placement from the source, so the source carries the new one during
  // the copy and gets its own back afterwards.
  source->transform_.SetLocalPosition(glm::vec3(parentInverse * glm::vec4(position, 1.0f)));
  source->transform_.SetLocalRotation(parentRotInverse * rotation);
  SceneObject* copy = Copy(source, parent);
  source->transform_.SetLocalPosition(savedPos);
  source->transform_.SetLocalRotation(savedRot);
  return copy;
}

// ---- destruction ----------------------------------------------------------------------------

void Scene::Destroy(Object* target, float delay) {
  if (!target || !target->IsAlive()) return;
  // A negative delay counts as zero. With the time at 2.0 and a delay of 0.5, the target goes in
  // the first destruction pass that finds the time at 2.5 or later.
  pendingDestroy_.push_back({Ref<Object>(target), time_.nowPrecise + std::max(0.0f, delay)});
}

void Scene::DestroyNow(SceneObject* object) {
  if (!object || !object->IsAlive() || object->destroying_) return;
  // Handlers run while the object is still attached and alive, so they can use its parent and
  // siblings. Only then is it detached, marked and parked for CollectGarbage.
  DestroyTree(*object);
  std::unique_ptr<SceneObject> owned = Detach(*object);
  MarkTreeDestroyed(*object);
  if (owned) deadObjects_.push_back(std::move(owned));
}

void Scene::DestroyNow(Component* component) {
  if (!component || !component->IsAlive() || component->destroying_) return;
  DestroyComponentHandlers(*component);
  component->MarkDestroyed();
  auto& list = component->owner_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == component) {
      // Ownership moves to the dead list instead of being freed, because the live lists and any
      // loop now running may still hold the pointer.
      deadComponents_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
}

void Scene::DestroyComponentHandlers(Component& c) {
  if (c.destroying_) return;
  // Set before the handlers, so a handler that destroys its own component again returns early.
  c.SetFlags(c.enabled_, c.ownerActive_, true);
  // A component that never had OnCreate gets neither OnDisabled nor OnDestroyed.
  if (!c.created_) return;
  if (c.enabled_ && c.owner_->activeInHierarchy_) c.OnDisabled();
  c.OnDestroyed();
}

void Scene::DestroyTree(SceneObject& object) {
  // Makes a nested DestroyNow on this object return at once. The object's own components are
  // handled before its children.
  object.destroying_ = true;
  // Handlers may add or remove components and children: walk snapshots.
  std::vector<Component*> components;
  for (auto& c : object.components_) components.push_back(c.get());
  for (Component* c : components) DestroyComponentHandlers(*c);
  std::vector<SceneObject*> children;
  for (auto& child : object.children_) children.push_back(child.get());
  for (SceneObject* child : children) {
    if (!child->destroying_) DestroyTree(*child);
  }
}

// Walks the current tree, not the snapshots of DestroyTree, so components and children added by
// handlers are marked too. CollectGarbage needs both marks on a component to drop its pointers.
void Scene::MarkTreeDestroyed(SceneObject& object) {
  object.destroying_ = true;
  object.MarkDestroyed();
  object.transform_.MarkDestroyed();
  for (auto& c : object.components_) {
    c->SetFlags(c->enabled_, c->ownerActive_, true);
    c->MarkDestroyed();
  }
  for (auto& child : object.children_) MarkTreeDestroyed(*child);
}

void Scene::RunDeferredDestruction() {
  if (pendingDestroy_.empty()) return;
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  for (auto& p : pendingDestroy_) {
    (p.time <= time_.nowPrecise + kTimeEpsilon ? due : later).push_back(std::move(p));
  }
  // Stored before any handler runs: a Destroy called from a handler below lands in this list and
  // waits for the next frame's pass, even with no delay.
  pendingDestroy_ = std::move(later);
  for (auto& p : due) {
    Object* target = p.target.Get();
    // The target may have gone since the request. If it was requested twice, the second request
    // has no effect.
    if (!target) continue;
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
      DestroyNow(object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
      DestroyNow(component);
    }
  }
}

void Scene::CollectGarbage() {
  if (deadObjects_.empty() && deadComponents_.empty()) return;
  auto gone = [](const Component* c) { return c->destroying_ && !c->IsAlive(); };
  // Pointers are removed before the memory is freed, since the predicate itself reads the
  // components.
  for (auto& list : live_) std::erase_if(list, gone);
  std::erase_if(firstFrameQueue_, gone);
  std::erase_if(batch_, gone);
  std::erase_if(routines_, [](const RunningRoutine& r) { return !r.owner; });
  deadComponents_.clear();
  deadObjects_.clear();
}

// ---- the frame ------------------------------------------------------------------------------

void Scene::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  hooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

void Scene::RunHooks(FramePhase phase) {
  auto& list = hooks_[static_cast<int>(phase)];
  for (size_t i = 0; i < list.size(); ++i) list[i]();
}

void Scene::Tick(int frames) {
  for (int i = 0; i < frames; ++i) TickWith(clock_->NextDelta());
}

void Scene::RunFirstFrames() {
  if (firstFrameQueue_.empty()) return;
  // The queue is walked from a second buffer that keeps its storage from frame to frame.
  std::vector<Component*> queue = std::move(firstFrameSpare_);
  queue.clear();
  // Components created by the handlers below go into the now empty member queue and get their
  // first frame in the next tick.
  queue.swap(firstFrameQueue_);
  SortByExecution(queue);
  for (Component* c : queue) {
    if (c->destroying_) continue;
    if (!c->Runnable()) {
      firstFrameQueue_.push_back(c);  // waits until it is enabled and active
      continue;
    }
    c->firstFramePending_ = false;
    c->firstFrameDone_ = true;
    c->OnFirstFrame();
    // A component that destroyed itself in OnFirstFrame does not join. The others enter all three
    // phase lists, and probing is turned on to find out which handlers they lack.
    if (!c->destroying_) {
      for (auto& list : live_) list.push_back(c);
      liveNeedsSort_ = true;
      for (bool& probe : probe_) probe = true;
    }
  }
  queue.clear();
  firstFrameSpare_ = std::move(queue);
}

template <void (Component::*Handler)(), int Phase, uint8_t Bit>
void Scene::Dispatch() {
  if (liveNeedsSort_) {
    // Sorting is put off until a dispatch needs it, so many newcomers cost one sort per list. It
    // needs no stability, as Earlier leaves no ties.
    for (auto& list : live_) std::sort(list.begin(), list.end(), Earlier);
    liveNeedsSort_ = false;
  }
  // The list does not grow during a dispatch: new components join in RunFirstFrames.
  std::vector<Component*>& list = live_[Phase];
  const size_t n = list.size();
  // The usual path, once the components in the list have been probed.
  if (!probe_[Phase]) {
    for (size_t i = 0; i < n; ++i) {
      Component* c = list[i];
      if (c->Runnable()) (c->*Handler)();
    }
    return;
  }
  // Components that joined since the last dispatch: drop those whose type has no such handler.
  bool missing = false;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->Runnable()) {
      (c->*Handler)();
      // Read after the call, so the bit may be set by the call itself. Erasing waits until the
      // loop is over, to keep the indexes valid.
      missing |= (c->missingHandlers_ & Bit) != 0;
    }
  }
  if (missing) std::erase_if(list, [](const Component* c) { return c->missingHandlers_ & Bit; });
  // Probing stays on while a component that cannot run lacks the missing bit, as it may not have
  // been tried yet.
  probe_[Phase] = std::any_of(list.begin(), list.end(), [](const Component* c) {
    return !c->Runnable() && !(c->missingHandlers_ & Bit);
  });
}

void Scene::TickWith(double realDelta) {
  // Measuring runs install a timing service; without one no clock is read.
  FrameTiming* timing = FindService<FrameTiming>();
  if (timing) timing->BeginFrame();
  // A long stall is cut to the maximum and a negative delta to zero. With a maximum of 0.1 and a
  // time scale of 0.5, a delta of 0.3 gives 0.1 unscaled and 0.05 scaled.
  const double unscaled = std::clamp(realDelta, 0.0, static_cast<double>(time_.maximumDeltaTime));
  const double scaled = unscaled * time_.timeScale;
  time_.frameDeltaPrecise = scaled;
  time_.unscaledDeltaPrecise = unscaled;
  time_.deltaTime = static_cast<float>(scaled);
  time_.unscaledDeltaTime = static_cast<float>(unscaled);
  // Totals are summed in double and the float values derived from them, so float rounding does not
  // build up over frames.
  time_.nowPrecise += scaled;
  time_.unscaledTimePrecise += unscaled;
  time_.now = static_cast<float>(time_.nowPrecise);
  time_.unscaledTime = static_cast<float>(time_.unscaledTimePrecise);
  ++time_.frameCount;

  input_.BeginFrame();
  if (const size_t dropped = input_.FramePressesDropped()) {
    log_.Warn("Input: " + std::to_string(dropped) + " presses dropped: at most " +
              std::to_string(Input::kMaxPointersDown) + " pointers are down at once");
  }
  RunFirstFrames();

  // Physics catches up in whole steps and carries the rest over: with a step of 0.02, a first
  // frame of 0.05 runs two steps and leaves 0.01. The step must be above zero for the loop to end.
  const double step = time_.fixedDeltaTime;
  while (physicsTime_ + step <= time_.nowPrecise + kTimeEpsilon) {
    physicsTime_ += step;
    time_.inPhysicsStep = true;
    // Handlers that read deltaTime see the step length during physics and the frame's length again
    // afterwards.
    time_.deltaTime = time_.fixedDeltaTime;
    RunHooks(FramePhase::PhysicsStep);
    Dispatch<&Component::OnPhysicsStep, 0, Component::kPhysicsHandler>();
    time_.inPhysicsStep = false;
    time_.deltaTime = static_cast<float>(scaled);
  }

  {
    FrameTiming::Scope routing(timing, FrameSpan::PointerRouting);
    RunHooks(FramePhase::PointerRouting);
  }
  Dispatch<&Component::OnFrame, 1, Component::kFrameHandler>();
  RunHooks(FramePhase::Tweens);
  RunRoutines();
  RunHooks(FramePhase::Animation);
  Dispatch<&Component::OnLateFrame, 2, Component::kLateHandler>();
  // Before rendering, so that objects due now are already detached when the render hooks run.
  // Their memory is released after those hooks.
  RunDeferredDestruction();
  RunHooks(FramePhase::Render);
  CollectGarbage();
  if (timing) timing->EndFrame();
}

// ---- routines -------------------------------------------------------------------------------

void Scene::StartRoutine(Component& owner, Routine routine) {
  // The first part runs right here, inside the caller. A routine that ends without waiting is
  // never stored.
  if (routine.Done() || owner.destroying_) return;
  const double wait = routine.Resume();
  if (routine.Done()) return;
  RunningRoutine r{Ref<Component>(&owner), std::make_unique<Routine>(std::move(routine)), 0, 0};
  // NextFrame reports a negative wait. Counting frames instead of time keeps a routine started in
  // OnFrame from resuming later in the same frame, which a wait of zero seconds would allow.
  if (wait < 0) r.resumeFrame = time_.frameCount + 1;
  else r.resumeAt = time_.nowPrecise + wait;
  routines_.push_back(std::move(r));
}

// Clears the owner but leaves the entry for RunRoutines to erase. This may be called from inside a
// routine, where erasing would destroy the running coroutine and shift the indexes of the walk.
void Scene::StopRoutines(const Component& owner) {
  for (auto& r : routines_) {
    if (r.owner.Raw() == &owner) r.owner.Reset();
  }
}

void Scene::RunRoutines() {
  const size_t n = routines_.size();  // routines started while resuming wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Component* owner = routines_[i].owner.Get();
    // An inactive object ends its routines for good; they do not resume when it is activated
    // again. The component's own enabled flag is not tested.
    if (!owner || !owner->owner_->activeInHierarchy_) {
      routines_[i].owner.Reset();
      continue;
    }
    // A resumeFrame above zero marks a wait by frame, and zero a wait by time.
    const bool due = routines_[i].resumeFrame > 0
                         ? time_.frameCount >= routines_[i].resumeFrame
                         : routines_[i].resumeAt <= time_.nowPrecise + kTimeEpsilon;
    if (!due) continue;
    // The routine is held through a pointer, so its address stays the same if it starts others and
    // the vector grows.
    Routine* routine = routines_[i].routine.get();
    const double wait = routine->Resume();
    RunningRoutine& r = routines_[i];  // the vector may have grown while the routine ran
    if (routine->Done()) {
      r.owner.Reset();
    } else if (wait < 0) {
      r.resumeFrame = time_.frameCount + 1;
    } else {
      r.resumeFrame = 0;
      // The new wait counts from this frame's time, not from the old deadline: a wait due at 1.00
      // but resumed at 1.01 and followed by 0.50 ends at 1.51.
      r.resumeAt = time_.nowPrecise + wait;
    }
  }
  std::erase_if(routines_, [](const RunningRoutine& r) { return !r.owner; });
}

}  // namespace dabble
