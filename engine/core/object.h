#pragma once
// Object: the base of everything the scene owns (scene objects, transforms, components).
// It carries an instance id and a life token that weak references (Ref<T>) watch: once the
// object is destroyed the token is gone and every reference to it reads as empty.
#include <cstdint>
#include <memory>

namespace dabble {

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Positive for objects made by content; negative for copies made at run time.
  int64_t InstanceId() const { return instanceId_; }
  // False once the object has been destroyed (its destroy handlers have run).
  bool IsAlive() const { return life_ != nullptr; }
  std::weak_ptr<const void> LifeToken() const { return life_; }

 protected:
  Object() = default;

 private:
  friend class Scene;
  friend class SceneObject;
  void SetInstanceId(int64_t id) { instanceId_ = id; }
  void MarkDestroyed() { life_.reset(); }

  int64_t instanceId_ = 0;
  std::shared_ptr<const void> life_ = std::make_shared<const char>(0);
};

}  // namespace dabble
