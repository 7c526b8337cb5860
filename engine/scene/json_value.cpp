/*
 * Builds JSON values in code and looks members up by key. The Make functions start from a default
 * value, set its kind and fill the field that goes with it, so the other fields keep their
 * defaults. Objects grow through Add and are searched through Find, which relies on IndexOf.
 */
#include "engine/scene/json_value.h"

namespace dabble {

const JsonValue* JsonValue::Find(std::string_view key) const {
  const int i = IndexOf(key);
  return i < 0 ? nullptr : &members[static_cast<size_t>(i)].second;
}

// Scans from the front, so with a repeated key the first member wins.
int JsonValue::IndexOf(std::string_view key) const {
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].first == key) return static_cast<int>(i);
  }
  return -1;
}

namespace {

JsonValue OfKind(JsonValue::Kind kind) {
  JsonValue value;
  value.kind = kind;
  return value;
}

}  // namespace

JsonValue JsonValue::MakeString(std::string_view s) {
  JsonValue value = OfKind(Kind::String);
  value.text = std::string(s);
  return value;
}

JsonValue JsonValue::MakeArray() { return OfKind(Kind::Array); }

JsonValue JsonValue::MakeObject() { return OfKind(Kind::Object); }

JsonValue JsonValue::MakeBool(bool b) {
  JsonValue value = OfKind(Kind::Bool);
  value.boolean = b;
  return value;
}

JsonValue JsonValue::MakeInt(int64_t i) {
  JsonValue value = OfKind(Kind::Int);
  value.integer = i;
  return value;
}

JsonValue JsonValue::MakeUInt(uint64_t u) {
  JsonValue value = OfKind(Kind::UInt);
  value.unsignedInteger = u;
  return value;
}

// Widening a float to double is exact, so number holds the very same value and the flag records
// where it came from.
JsonValue JsonValue::MakeFloat(float f) {
  JsonValue value = MakeDouble(f);
  value.singlePrecision = true;
  return value;
}

JsonValue JsonValue::MakeDouble(double d) {
  JsonValue value = OfKind(Kind::Float);
  value.number = d;
  return value;
}

// Does not look for an existing key. The returned reference lasts until the next Add to the same
// object, which may move the members.
JsonValue& JsonValue::Add(std::string key, JsonValue value) {
  members.emplace_back(std::move(key), std::move(value));
  return members.back().second;
}

const char* JsonValue::KindName() const { return JsonKindName(kind); }

const char* JsonKindName(JsonValue::Kind kind) {
  switch (kind) {
    case JsonValue::Kind::Null: return "null";
    case JsonValue::Kind::Bool: return "a bool";
    case JsonValue::Kind::Int:
    case JsonValue::Kind::UInt:
    case JsonValue::Kind::Float: return "a number";
    case JsonValue::Kind::String: return "a string";
    case JsonValue::Kind::Array: return "an array";
    case JsonValue::Kind::Object: return "an object";
  }
  return "?";
}

}  // namespace dabble
