#include "engine/core/scene_object.h"

#include "engine/core/assert.h"
#include "engine/core/scene.h"
#include "engine/core/utf8.h"

namespace dabble {

SceneObject::SceneObject(Scene& scene, std::string name, bool isTemplate)
    : scene_(&scene), name_(std::move(name)), transform_(*this), isTemplate_(isTemplate) {}

SceneObject::~SceneObject() = default;

namespace {

// A name for a message: at most kShownNameBytes, cut at a character boundary.
constexpr size_t kShownNameBytes = 64;
void AppendShownName(std::string& out, const std::string& name) {
  if (name.size() <= kShownNameBytes) {
    out += name;
    return;
  }
  size_t end = 0;
  while (end < name.size()) {
    const size_t next = end + ReadUtf8(name, end).length;
    if (next > kShownNameBytes) break;
    end = next;
  }
  out.append(name, 0, end);
  out += "...";
}

}  // namespace

std::string SceneObject::Path() const {
  // Walked up without recursion. A path of more levels than a message can use keeps its root and
  // its last levels, and says how many it leaves out between them.
  constexpr size_t kShownLevels = 24;
  std::vector<const SceneObject*> chain;  // this object first, its root last
  for (const SceneObject* o = this; o; o = o->parent_) chain.push_back(o);
  std::string out;
  AppendShownName(out, chain.back()->name_);
  size_t next = chain.size() - 1;  // the level below the root, counted from this object
  if (chain.size() > kShownLevels) {
    out += "/...(" + std::to_string(chain.size() - kShownLevels) + " levels)";
    next = kShownLevels - 1;
  }
  while (next-- > 0) {
    out += '/';
    AppendShownName(out, chain[next]->name_);
  }
  return out;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->ApplyActivation(*this);
}

void SceneObject::SetLayer(int layer) {
  DABBLE_ASSERT(layer >= 0 && layer < 32, "layer must be 0..31");
  // Where the assert lets execution continue, an out-of-range layer leaves the old one in place.
  if (layer < 0 || layer >= 32) return;
  layer_ = layer;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

void SceneObject::SetActiveInHierarchyFlag(bool active) {
  activeInHierarchy_ = active;
  for (const auto& c : components_) c->SetFlags(c->enabled_, active, c->destroying_);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, Component::Factory factory) {
  Component& c = *component;
  // Owner and flags are set before OnComponentAttached, so the scene receives a component that
  // already belongs here.
  c.owner_ = this;
  c.factory_ = factory;
  c.SetFlags(c.enabled_, activeInHierarchy_, c.destroying_);
  components_.push_back(std::move(component));
  scene_->OnComponentAttached(c);
  return c;
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive, std::vector<Component*>& toCreate,
                                           std::vector<Component*>& toEnable,
                                           std::vector<Component*>& toDisable) {
  const bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    // SetActiveInHierarchyFlag, folded into the one walk over the components: no handler runs
    // here, and the flags it writes are not among those read below.
    activeInHierarchy_ = now;
    for (const auto& c : components_) {
      c->SetFlags(c->enabled_, now, c->destroying_);
      if (c->destroying_) continue;
      // A component never created is queued for creation even when disabled; the other two lists
      // take only created, enabled ones.
      if (now) {
        if (!c->created_) toCreate.push_back(c.get());
        else if (c->enabled_) toEnable.push_back(c.get());
      } else if (c->created_ && c->enabled_) {
        toDisable.push_back(c.get());
      }
    }
  }
  // Children are visited even when this object's value is unchanged; with `now` false they become
  // inactive whatever their own switches say.
  for (const auto& child : children_) {
    child->RefreshActiveInHierarchy(now, toCreate, toEnable, toDisable);
  }
}

}  // namespace dabble
