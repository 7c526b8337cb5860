#pragma once
// AssetParams: the settings of one asset definition (or a generator's "params"), read with the
// same checks as a component's fields. Keys never read are reported as unknown when the
// definition is finished.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/scene/json_value.h"

namespace dabble {

class LateFiles;

template <class T>
struct PropertyValue {
  std::string name;
  T value{};
};

class AssetParams {
 public:
  virtual ~AssetParams() = default;

  // Reads `key` into `value` when present; false when absent or when its value is wrong (that
  // problem is reported).
  template <class T>
  bool Get(std::string_view key, T& value) {
    return ReadKey(key, &value, OpsFor<std::remove_cv_t<T>>(), nullptr);
  }
  // The same for a numeric value that must lie in `range` (a problem is reported when not).
  template <class T>
  bool Get(std::string_view key, T& value, FieldRange range) {
    return ReadKey(key, &value, OpsFor<std::remove_cv_t<T>>(), &range);
  }
  // The value at `key`, or `fallback` when it is absent or wrong.
  template <class T>
  T Value(std::string_view key, T fallback) {
    Get(key, fallback);
    return fallback;
  }
  template <class T>
  T Value(std::string_view key, T fallback, FieldRange range) {
    T value = fallback;
    return Get(key, value, range) ? value : fallback;
  }
  // Every field of a reflected value, each from the key of its name.
  template <class T>
  void ReadFields(T& value) {
    ReadStruct(&value, &ReflectNested<T>);
  }
  // An object of named values at `key` ({"_Color": [1, 0, 0, 1], ...}), each read as a T.
  template <class T>
  void GetProperties(std::string_view key, std::vector<PropertyValue<T>>& out) {
    ReadEach(key, [&out](const std::string& name, FieldReader& in) {
      PropertyValue<T> v{name, T{}};
      ReadValue(v.value, in);
      out.push_back(std::move(v));
    });
  }
  bool Has(std::string_view key) const { return Json().Find(key) != nullptr; }
  // A path inside the content folder named by the definition.
  virtual std::filesystem::path ContentPath(std::string_view relative) const = 0;
  // The files of the content that arrive after start-up, or null when all are here.
  virtual LateFiles* Late() const { return nullptr; }
  // Reports a problem with the definition (or with `key` of it).
  virtual void Fail(std::string message, std::string_view key = {}) = 0;
  virtual const JsonValue& Json() const = 0;

 protected:
  // `range`: null, or the range every number of the value must lie in.
  virtual bool ReadKey(std::string_view key, void* field, const FieldOps& ops,
                       const FieldRange* range) = 0;
  virtual void ReadStruct(void* value, ReflectFn reflect) = 0;
  virtual void ReadEach(std::string_view key,
                        const std::function<void(const std::string&, FieldReader&)>& each) = 0;
};

}  // namespace dabble
