#pragma once
// The two ends of a reflected field's trip through a file. Each field type's FieldOps write the
// value to a FieldWriter and read it back from a FieldReader; the file format lives behind these
// interfaces (engine/scene), so the per-type code is compiled where the type is known and knows
// nothing of the format.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace dabble {

class CallableTypes;
class Object;
class Reflector;

// Whether an object (a scene object, a transform or a component) can be held by a reference
// field of some type: the field's type decides which of an object's parts a path means.
using RefMatch = bool (*)(const Object* candidate);
// Visits the fields of a nested settings struct.
using ReflectFn = void (*)(void* value, Reflector& r);

// The key of an asset type in the asset registry. A pointer type, so that a field may hold an
// asset whose type is only declared where the field is.
template <class T>
const std::type_info& AssetTypeKey() {
  return typeid(std::remove_cv_t<T>*);
}

class FieldWriter {
 public:
  virtual ~FieldWriter() = default;
  virtual void Null() = 0;
  virtual void Bool(bool value) = 0;
  virtual void Int(int64_t value) = 0;
  virtual void UInt(uint64_t value) = 0;
  virtual void Float(float value) = 0;
  virtual void Double(double value) = 0;
  virtual void String(std::string_view value) = 0;
  virtual void Enum(const std::type_info& type, int64_t value) = 0;
  virtual void BeginArray() = 0;
  virtual void EndArray() = 0;
  virtual void Struct(void* value, ReflectFn reflect) = 0;
  virtual void Reference(const Object* target, RefMatch match) = 0;
  virtual void Asset(const std::type_info& type, const void* asset) = 0;
};

// Every read reports its own problem (naming the value's place) and returns false when the
// value cannot be used; the field then keeps what it had.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  virtual bool Bool(bool& out) = 0;
  virtual bool Int(int64_t& out, int64_t min, int64_t max) = 0;
  virtual bool UInt(uint64_t& out, uint64_t max) = 0;
  virtual bool Float(float& out) = 0;
  virtual bool Double(double& out) = 0;
  virtual bool String(std::string& out) = 0;
  virtual bool Enum(const std::type_info& type, int64_t& out) = 0;
  // Numbers into `out` (vectors, colours): an array of exactly `count` numbers.
  virtual bool Floats(float* out, int count) = 0;
  virtual bool Bytes(uint8_t* out, int count) = 0;
  virtual bool Ints(int* out, int count) = 0;
  // A rotation: [x, y, z, w] or {"euler": [x, y, z]} in degrees; out is x, y, z, w.
  virtual bool Rotation(float* xyzw) = 0;
  // Arrays: the element count, then Element(i) for each i in order, then EndArray.
  virtual bool BeginArray(size_t& count) = 0;
  virtual void Element(size_t index) = 0;
  virtual void EndArray() = 0;
  virtual bool Struct(void* value, ReflectFn reflect) = 0;
  // null reads as nullptr with true.
  virtual bool Reference(Object*& out, RefMatch match, const std::type_info& type) = 0;
  virtual bool Asset(std::shared_ptr<void>& out, const std::type_info& type) = 0;
  // For values a type reads by hand (authored calls): a problem at the value being read.
  virtual void Problem(std::string message) = 0;
  // The operations authored calls may name; null where none can be called.
  virtual const CallableTypes* Callables() const { return nullptr; }
};

}  // namespace dabble
