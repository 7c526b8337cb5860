#pragma once
// SceneObject: a named node of the scene tree. It owns its transform, its components and its
// children. Objects belong either to the running scene or to a template tree (kept outside the
// running scene; no handler runs on a template).
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace dabble {

class Scene;

class SceneObject : public Object {
 public:
  SceneObject(Scene& scene, std::string name, bool isTemplate);
  ~SceneObject() override;

  Scene& GetScene() const { return *scene_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Slash-separated names from the root, for messages: at most 24 levels (a deeper path keeps
  // its root and its last levels) and 64 bytes of each name.
  std::string Path() const;

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Activation runs the creation handlers of components never created yet, then the enable
  // handlers; deactivation runs the disable handlers.
  void SetActive(bool active);

  int Layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31

  // True for objects of a template tree: kept outside the running scene.
  bool IsTemplate() const { return isTemplate_; }

  SceneObject* Parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  SceneObject& Child(size_t index) const { return *children_[index]; }
  // The first direct child with this name, or nullptr.
  SceneObject* FindChild(std::string_view name) const;

  template <class T, class... A>
  T& AddComponent(A&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Searches this object and its descendants, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  size_t ComponentCount() const { return components_.size(); }
  Component& ComponentAt(size_t index) const { return *components_[index]; }

 private:
  friend class Scene;
  friend class Transform;
  Component& Attach(std::unique_ptr<Component> component, Component::Factory factory);
  void SetActiveInHierarchyFlag(bool active);
  void RefreshActiveInHierarchy(bool parentActive, std::vector<Component*>& toCreate,
                                std::vector<Component*>& toEnable,
                                std::vector<Component*>& toDisable);

  Scene* scene_;
  std::string name_;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isTemplate_;
  bool destroying_ = false;
};

template <class T, class... A>
T& SceneObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = std::make_unique<T>(std::forward<A>(args)...);
  T& ref = *component;
  Component::Factory factory = nullptr;
  if constexpr (std::is_default_constructible_v<T>) {
    factory = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  }
  Attach(std::move(component), factory);
  return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->IsAlive()) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->IsAlive()) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (const auto& child : children_) {
    for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

}  // namespace dabble
