/*
 * Turns a field's static type into a table of functions on void pointers, so that a visitor can
 * copy, remap, dump, write or read it without knowing the type. Reflect calls Field, which picks
 * the table with OpsFor and hands it to the virtual Visit; the visitor then calls the entry it
 * needs. The entries lead to DumpValue, RemapValue, WriteValue and ReadValue, which pick a branch
 * at compile time and recurse into lists and nested structs. Branch order matters, because a type
 * can pass several of the tests.
 */
#pragma once
// Reflection of component settings. A component's Reflect(Reflector&) lists its settings and
// references and nothing else; the same listing serves template copies (copy, then remap
// references into the copied tree), the state dump and the validation of content.
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/field_range.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace dabble {

// Required: validation reports the field when it is empty. NonFinite: the file may give the
// field Infinity, -Infinity or NaN (no other float field accepts them).
enum class FieldFlags : unsigned { None = 0, Required = 1, NonFinite = 2 };

// True when the two share a bit, so asking for None gives false. A field with both flags has the
// value 3, and 3 & 2 finds NonFinite.
constexpr bool HasFlag(FieldFlags flags, FieldFlags flag) {
  return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) != 0;
}

// Source object -> its copy, for every object of a copied tree.
using ObjectRemap = std::unordered_map<const Object*, Object*>;

// What can be done with one field of a given type, without knowing the type.
struct FieldOps {
  // Plain assignment: references in the copy still point at the source's targets until remap has
  // run.
  void (*copy)(void* dst, const void* src);
  void (*remap)(void* field, const ObjectRemap& map);  // null when the type holds no reference
  bool (*isEmpty)(const void* field);                  // null when the type can't be empty
  void (*dump)(const void* field, std::string& out);   // appends a JSON value
  // To and from scene files; null when the format cannot hold the type.
  void (*write)(const void* field, FieldWriter& out);
  void (*read)(void* field, FieldReader& in);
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
  // A numeric field (a number, a vector or colour of numbers, or a list of them) whose every
  // number read from a file must lie in `range`.
  template <class T>
  void Field(std::string_view name, T& value, FieldRange range,
             FieldFlags flags = FieldFlags::None) {
    static_assert(HoldsNumbers<std::remove_cv_t<T>>(), "a range is for numeric fields");
    VisitInRange(name, &value, OpsFor<std::remove_cv_t<T>>(), flags, range);
  }
  virtual void Visit(std::string_view name, void* field, const FieldOps& ops, FieldFlags flags) = 0;
  // Readers of files check the range; every other visitor sees a plain field.
  virtual void VisitInRange(std::string_view name, void* field, const FieldOps& ops,
                            FieldFlags flags, const FieldRange&) {
    Visit(name, field, ops, flags);
  }

 private:
  template <class T>
  static constexpr bool HoldsNumbers() {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) return true;
    else if constexpr (std::is_same_v<T, RgbaF>) return true;
    else if constexpr (requires {
                         T::length();
                         typename T::value_type;
                       })
      return std::is_arithmetic_v<typename T::value_type>;  // glm vectors
    else if constexpr (IsVectorOf<T> && !std::is_same_v<T, std::string>)
      return HoldsNumbers<typename T::value_type>();
    else return false;
  }
  // std::string has both member types too, so HoldsNumbers must exclude it by name, or its char
  // elements would count as numbers.
  template <class T>
  static constexpr bool IsVectorOf = requires {
    typename T::value_type;
    typename T::allocator_type;
  };
};

// ---- per-type operations -------------------------------------------------------------------

void AppendJsonString(std::string& out, std::string_view text);
// Writes nine significant digits, enough to restore a float; 1234567891 comes out as
// 1.23456789e+09. Infinity and NaN become null, as JSON has no number for them.
void AppendJsonNumber(std::string& out, double value);

template <class T>
concept Reflectable = requires(T& t, Reflector& r) {
  t.Reflect(r);
};
// A settings struct that cannot list itself (an engine data type, say) is listed by a free
// function ReflectFields(T&, Reflector&) found next to it.
template <class T>
concept ExternallyReflectable = requires(T& t, Reflector& r) {
  ReflectFields(t, r);
};

// A field type that carries its own trip through files, copies and dumps (authored events).
template <class T>
concept SelfCodedField = requires(T& t, const T& c, FieldWriter& w, FieldReader& r,
                                  const ObjectRemap& m, std::string& out) {
  c.WriteField(w);
  t.ReadField(r);
  t.RemapField(m);
  c.DumpField(out);
};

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

// Decides whether a type gets a remap entry. A Reflectable struct answers true without a look
// inside, since its fields are known only when Reflect runs. A list answers for its element, so
// std::vector<float> gives false.
template <class T>
constexpr bool HoldsReferences() {
  if constexpr (IsRef<T>::value || SelfCodedField<T>) return true;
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
  // Must run before Reflect, with End after it. Resetting first_ keeps the comma off the first
  // field, which gives {"a":1,"b":2}.
  void Begin() {
    out_ += '{';
    first_ = true;
  }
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
  if constexpr (SelfCodedField<T>) {
    v.DumpField(out);
  } else if constexpr (std::is_same_v<T, bool>) {
    // bool is also arithmetic, so without this earlier branch true would be dumped as 1.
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
    AppendJsonNumber(out, v.x);
    out += ',';
    AppendJsonNumber(out, v.y);
    out += ',';
    AppendJsonNumber(out, v.z);
    out += ',';
    AppendJsonNumber(out, v.w);
    out += ']';
  } else if constexpr (std::is_same_v<T, RgbaF> || std::is_same_v<T, Rgba32>) {
    out += '[';
    AppendJsonNumber(out, v.r);
    out += ',';
    AppendJsonNumber(out, v.g);
    out += ',';
    AppendJsonNumber(out, v.b);
    out += ',';
    AppendJsonNumber(out, v.a);
    out += ']';
  } else if constexpr (IsRef<T>::value) {
    // Get, not Raw, so a reference whose target has been destroyed is dumped as null, like one
    // never set.
    const auto* target = v.Get();
    if (target)
      AppendJsonNumber(out, static_cast<double>(static_cast<const Object*>(target)->InstanceId()));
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

// Turns references into the source tree into references into its copy. It must run after the copy,
// while the field still holds source pointers. A target outside the copied tree is not in the map
// and stays as it is, so both share it.
template <class T>
void RemapValue(T& v, const ObjectRemap& map) {
  if constexpr (SelfCodedField<T>) {
    v.RemapField(map);
  } else if constexpr (IsRef<T>::value) {
    auto* raw = v.Raw();
    if (!raw) return;
    auto it = map.find(static_cast<const Object*>(raw));
    if (it != map.end()) {
      using Target = std::remove_pointer_t<decltype(raw)>;
      // The downcast is unchecked and relies on the map pairing an object with a copy of the same
      // type. The new Ref also takes the copy's life token, so the source's destruction no longer
      // empties it.
      v = T(static_cast<Target*>(it->second));
    }
  } else if constexpr (IsVector<T>::value) {
    for (auto& e : v) RemapValue(e, map);
  } else if constexpr (Reflectable<T>) {
    RemapReflector r(map);
    v.Reflect(r);
  }
}

// ---- scene file codec ----------------------------------------------------------------------

template <class T>
struct IsCodecVec : std::false_type {};
template <glm::length_t N, class E, glm::qualifier Q>
struct IsCodecVec<glm::vec<N, E, Q>> : std::true_type {};

// Decides whether OpsFor fills write and read; a type that gives false can still be copied and
// dumped. A list answers for its element: std::vector<std::vector<int>> gives true,
// std::vector<glm::dvec2> false, since the reader takes glm vectors only as floats or ints.
template <class T>
constexpr bool HasCodec() {
  if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                std::is_same_v<T, std::string> || std::is_same_v<T, glm::quat> ||
                std::is_same_v<T, RgbaF> || std::is_same_v<T, Rgba32> || IsRef<T>::value ||
                IsSharedPtr<T>::value || Reflectable<T> || ExternallyReflectable<T> ||
                SelfCodedField<T>) {
    return true;
  } else if constexpr (IsCodecVec<T>::value) {
    return std::is_same_v<typename T::value_type, float> ||
           std::is_same_v<typename T::value_type, int>;
  } else if constexpr (IsVector<T>::value) {
    return HasCodec<typename T::value_type>();
  } else {
    return false;
  }
}

// Carries the static type across the untyped Struct call: its address is the ReflectFn, and
// `value` must point to a T. A type with both listings uses its own Reflect.
template <class T>
void ReflectNested(void* value, Reflector& r) {
  if constexpr (Reflectable<T>) static_cast<T*>(value)->Reflect(r);
  else ReflectFields(*static_cast<T*>(value), r);
}

// A branch here needs its counterpart in ReadValue, accepting the same form, and its type must
// pass HasCodec or OpsFor leaves both entries null.
template <class T>
void WriteValue(const T& v, FieldWriter& out) {
  if constexpr (SelfCodedField<T>) {
    v.WriteField(out);
  } else if constexpr (std::is_same_v<T, bool>) {
    out.Bool(v);
  } else if constexpr (std::is_enum_v<T>) {
    out.Enum(typeid(T), static_cast<int64_t>(v));
  } else if constexpr (std::is_same_v<T, float>) {
    out.Float(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    out.Double(static_cast<double>(v));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    out.Int(static_cast<int64_t>(v));
  } else if constexpr (std::is_integral_v<T>) {
    // Kept apart from Int because a uint64_t above 9223372036854775807 does not fit in int64_t.
    out.UInt(static_cast<uint64_t>(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    out.String(v);
  } else if constexpr (IsCodecVec<T>::value) {
    out.BeginArray();
    for (int i = 0; i < T::length(); ++i) WriteValue(v[i], out);
    out.EndArray();
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    out.BeginArray();
    out.Float(v.x);
    out.Float(v.y);
    out.Float(v.z);
    out.Float(v.w);
    out.EndArray();
  } else if constexpr (std::is_same_v<T, RgbaF> || std::is_same_v<T, Rgba32>) {
    out.BeginArray();
    WriteValue(v.r, out);
    WriteValue(v.g, out);
    WriteValue(v.b, out);
    WriteValue(v.a, out);
    out.EndArray();
  } else if constexpr (IsRef<T>::value) {
    using Target = std::remove_cv_t<std::remove_pointer_t<decltype(v.Raw())>>;
    // Get sends a destroyed target as null. The lambda captures nothing, as RefMatch is a plain
    // function pointer, yet it knows Target, so the writer can test which part of an object the
    // field accepts.
    out.Reference(static_cast<const Object*>(v.Get()),
                  [](const Object* o) { return dynamic_cast<const Target*>(o) != nullptr; });
  } else if constexpr (IsSharedPtr<T>::value) {
    out.Asset(AssetTypeKey<typename T::element_type>(), v.get());
  } else if constexpr (IsVector<T>::value) {
    out.BeginArray();
    // Iterating std::vector<bool> may yield a proxy; the cast gives the real element type, so that
    // the bool branch is chosen.
    for (const auto& e : v) WriteValue(static_cast<const typename T::value_type&>(e), out);
    out.EndArray();
  } else if constexpr (Reflectable<T> || ExternallyReflectable<T>) {
    out.Struct(const_cast<T*>(&v), &ReflectNested<T>);
  } else {
    static_assert(HasCodec<T>(), "no scene file codec for this type");
  }
}

// A failed read leaves the field as it was. Some branches pass the field itself and rely on the
// reader for that; the others read into a local, which may hold nothing usable after false, and
// assign only on true.
template <class T>
void ReadValue(T& v, FieldReader& in) {
  if constexpr (SelfCodedField<T>) {
    v.ReadField(in);
  } else if constexpr (std::is_same_v<T, bool>) {
    in.Bool(v);
  } else if constexpr (std::is_enum_v<T>) {
    int64_t raw;
    if (in.Enum(typeid(T), raw)) v = static_cast<T>(raw);
  } else if constexpr (std::is_same_v<T, float>) {
    in.Float(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    double d;
    if (in.Double(d)) v = static_cast<T>(d);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    int64_t raw;
    // The limits of T go with the request so that the cast cannot lose bits: an int8_t field asks
    // for -128 to 127, where an unchecked 200 would become -56.
    if (in.Int(raw, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())) {
      v = static_cast<T>(raw);
    }
  } else if constexpr (std::is_integral_v<T>) {
    uint64_t raw;
    if (in.UInt(raw, std::numeric_limits<T>::max())) v = static_cast<T>(raw);
  } else if constexpr (std::is_same_v<T, std::string>) {
    in.String(v);
  } else if constexpr (IsCodecVec<T>::value) {
    typename T::value_type values[T::length()];
    bool ok;
    if constexpr (std::is_same_v<typename T::value_type, float>) {
      ok = in.Floats(values, T::length());
    } else {
      ok = in.Ints(values, T::length());
    }
    if (ok)
      for (int i = 0; i < T::length(); ++i) v[i] = values[i];
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    float q[4];
    // The reader fills x, y, z, w but glm's constructor takes w first; the identity arrives as 0,
    // 0, 0, 1 and w is q[3] = 1.
    if (in.Rotation(q)) v = glm::quat(q[3], q[0], q[1], q[2]);  // w, x, y, z
  } else if constexpr (std::is_same_v<T, RgbaF>) {
    float c[4];
    if (in.Floats(c, 4)) v = RgbaF{c[0], c[1], c[2], c[3]};
  } else if constexpr (std::is_same_v<T, Rgba32>) {
    uint8_t c[4];
    if (in.Bytes(c, 4)) v = Rgba32{c[0], c[1], c[2], c[3]};
  } else if constexpr (IsRef<T>::value) {
    using Target = std::remove_pointer_t<decltype(v.Raw())>;
    Object* target = nullptr;
    const RefMatch match = [](const Object* o) {
      return dynamic_cast<const Target*>(o) != nullptr;
    };
    if (in.Reference(target, match, typeid(std::remove_cv_t<Target>))) {
      v = T(dynamic_cast<Target*>(target));
    }
  } else if constexpr (IsSharedPtr<T>::value) {
    std::shared_ptr<void> asset;
    if (in.Asset(asset, AssetTypeKey<typename T::element_type>())) {
      // The cast is unchecked, so the reader must return an asset of the type whose key was
      // passed.
      v = std::static_pointer_cast<typename T::element_type>(asset);
    }
  } else if constexpr (IsVector<T>::value) {
    size_t count;
    if (!in.BeginArray(count)) return;
    // Elements start at their defaults and the field is replaced only after the last one. With
    // three elements and a bad second, the list still has three and the second keeps its default,
    // so later ones do not shift. A failed BeginArray leaves the old list whole.
    T values(count);
    for (size_t i = 0; i < count; ++i) {
      in.Element(i);
      // std::vector<bool> elements are proxies that cannot bind to the bool& ReadValue takes, so
      // each goes through a local.
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        bool b = false;
        ReadValue(b, in);
        values[i] = b;
      } else {
        ReadValue(values[i], in);
      }
    }
    in.EndArray();
    v = std::move(values);
  } else if constexpr (Reflectable<T> || ExternallyReflectable<T>) {
    in.Struct(&v, &ReflectNested<T>);
  } else {
    static_assert(HasCodec<T>(), "no scene file codec for this type");
  }
}

// Builds one table per type on first use and keeps it for the whole run, so a visitor may store
// the reference. The lambdas capture nothing, which lets them convert to plain function pointers.
template <class T>
const FieldOps& OpsFor() {
  static const FieldOps ops = [] {
    FieldOps o{};
    o.copy = [](void* dst, const void* src) {
      *static_cast<T*>(dst) = *static_cast<const T*>(src);
    };
    if constexpr (HoldsReferences<T>()) {
      o.remap = [](void* f, const ObjectRemap& map) { RemapValue(*static_cast<T*>(f), map); };
    }
    if constexpr (IsRef<T>::value || IsSharedPtr<T>::value) {
      // A Ref also counts as empty once its target is destroyed. Strings, lists and numbers get no
      // entry, so "" and 0 are ordinary values here.
      o.isEmpty = [](const void* f) { return !*static_cast<const T*>(f); };
    }
    o.dump = [](const void* f, std::string& out) { DumpValue(*static_cast<const T*>(f), out); };
    // A type without a codec must skip these bodies: instantiating WriteValue or ReadValue for it
    // would trip their static_assert.
    if constexpr (HasCodec<T>()) {
      o.write = [](const void* f, FieldWriter& out) { WriteValue(*static_cast<const T*>(f), out); };
      o.read = [](void* f, FieldReader& in) { ReadValue(*static_cast<T*>(f), in); };
    }
    return o;
  }();
  return ops;
}

}  // namespace dabble
