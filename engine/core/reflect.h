#pragma once
// Reflection of component settings. A component's Reflect(Reflector&) lists its settings and
// references and nothing else; the same listing serves template copies (copy, then remap
// references into the copied tree), the state dump and the validation of content.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace dabble {

enum class FieldFlags : unsigned { None = 0, Required = 1 };

// Source object -> its copy, for every object of a copied tree.
using ObjectRemap = std::unordered_map<const Object*, Object*>;

// What can be done with one field of a given type, without knowing the type.
struct FieldOps {
  void (*copy)(void* dst, const void* src);
  void (*remap)(void* field, const ObjectRemap& map);  // null when the type holds no reference
  bool (*isEmpty)(const void* field);                  // null when the type can't be empty
  void (*dump)(const void* field, std::string& out);   // appends a JSON value
};

class Reflector;

template <class T>
const FieldOps& OpsFor();

class Reflector {
 public:
  virtual ~Reflector() = default;
  template <class T>
  void Field(std::string_view name, T& value, FieldFlags flags = FieldFlags::None) {
    Visit(name, &value, OpsFor<std::remove_cv_t<T>>(), flags);
  }
  virtual void Visit(std::string_view name, void* field, const FieldOps& ops, FieldFlags flags) = 0;
};

// ---- per-type operations -------------------------------------------------------------------

void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonNumber(std::string& out, double value);

template <class T>
concept Reflectable = requires(T& t, Reflector& r) { t.Reflect(r); };

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
constexpr bool HoldsReferences() {
  if constexpr (IsRef<T>::value) return true;
  else if constexpr (IsVector<T>::value) return HoldsReferences<typename T::value_type>();
  else if constexpr (Reflectable<T>) return true;
  else return false;
}

// Visits the fields of a nested settings struct for remapping.
class RemapReflector final : public Reflector {
 public:
  explicit RemapReflector(const ObjectRemap& map) : map_(map) {}
  void Visit(std::string_view, void* field, const FieldOps& ops, FieldFlags) override {
    if (ops.remap) ops.remap(field, map_);
  }

 private:
  const ObjectRemap& map_;
};

// Appends a nested settings struct as a JSON object.
class DumpReflector final : public Reflector {
 public:
  explicit DumpReflector(std::string& out) : out_(out) {}
  void Begin() { out_ += '{'; first_ = true; }
  void End() { out_ += '}'; }
  void Visit(std::string_view name, void* field, const FieldOps& ops, FieldFlags) override {
    if (!first_) out_ += ',';
    first_ = false;
    AppendJsonString(out_, name);
    out_ += ':';
    ops.dump(field, out_);
  }

 private:
  std::string& out_;
  bool first_ = true;
};

template <class T>
void DumpValue(const T& v, std::string& out) {
  if constexpr (std::is_same_v<T, bool>) {
    out += v ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    AppendJsonNumber(out, static_cast<double>(static_cast<std::underlying_type_t<T>>(v)));
  } else if constexpr (std::is_arithmetic_v<T>) {
    AppendJsonNumber(out, static_cast<double>(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    AppendJsonString(out, v);
  } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                       std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::ivec2>) {
    out += '[';
    for (int i = 0; i < T::length(); ++i) {
      if (i) out += ',';
      AppendJsonNumber(out, static_cast<double>(v[i]));
    }
    out += ']';
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    out += '[';
    AppendJsonNumber(out, v.x); out += ',';
    AppendJsonNumber(out, v.y); out += ',';
    AppendJsonNumber(out, v.z); out += ',';
    AppendJsonNumber(out, v.w);
    out += ']';
  } else if constexpr (std::is_same_v<T, RgbaF> || std::is_same_v<T, Rgba32>) {
    out += '[';
    AppendJsonNumber(out, v.r); out += ',';
    AppendJsonNumber(out, v.g); out += ',';
    AppendJsonNumber(out, v.b); out += ',';
    AppendJsonNumber(out, v.a);
    out += ']';
  } else if constexpr (IsRef<T>::value) {
    const auto* target = v.Get();
    if (target) AppendJsonNumber(out, static_cast<double>(static_cast<const Object*>(target)->InstanceId()));
    else out += "null";
  } else if constexpr (IsSharedPtr<T>::value) {
    out += v ? "\"asset\"" : "null";
  } else if constexpr (IsVector<T>::value) {
    out += '[';
    bool first = true;
    for (const auto& e : v) {
      if (!first) out += ',';
      first = false;
      DumpValue(e, out);
    }
    out += ']';
  } else if constexpr (Reflectable<T>) {
    DumpReflector d(out);
    d.Begin();
    const_cast<T&>(v).Reflect(d);
    d.End();
  } else {
    out += "\"?\"";
  }
}

template <class T>
void RemapValue(T& v, const ObjectRemap& map) {
  if constexpr (IsRef<T>::value) {
    auto* raw = v.Raw();
    if (!raw) return;
    auto it = map.find(static_cast<const Object*>(raw));
    if (it != map.end()) {
      using Target = std::remove_pointer_t<decltype(raw)>;
      v = T(static_cast<Target*>(it->second));
    }
  } else if constexpr (IsVector<T>::value) {
    for (auto& e : v) RemapValue(e, map);
  } else if constexpr (Reflectable<T>) {
    RemapReflector r(map);
    v.Reflect(r);
  }
}

template <class T>
const FieldOps& OpsFor() {
  static const FieldOps ops = [] {
    FieldOps o{};
    o.copy = [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
    if constexpr (HoldsReferences<T>()) {
      o.remap = [](void* f, const ObjectRemap& map) { RemapValue(*static_cast<T*>(f), map); };
    }
    if constexpr (IsRef<T>::value || IsSharedPtr<T>::value) {
      o.isEmpty = [](const void* f) { return !*static_cast<const T*>(f); };
    }
    o.dump = [](const void* f, std::string& out) { DumpValue(*static_cast<const T*>(f), out); };
    return o;
  }();
  return ops;
}

}  // namespace dabble
