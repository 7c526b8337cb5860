#include "engine/scene/json_value.h"

namespace dabble {

const JsonValue* JsonValue::Find(std::string_view key) const {
  const int i = IndexOf(key);
  return i < 0 ? nullptr : &members[static_cast<size_t>(i)].second;
}

int JsonValue::IndexOf(std::string_view key) const {
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].first == key) return static_cast<int>(i);
  }
  return -1;
}

JsonValue JsonValue::MakeString(std::string_view s) {
  return {.kind = Kind::String, .text = std::string(s)};
}

JsonValue JsonValue::MakeArray() { return {.kind = Kind::Array}; }

JsonValue JsonValue::MakeObject() { return {.kind = Kind::Object}; }

JsonValue JsonValue::MakeBool(bool b) { return {.kind = Kind::Bool, .boolean = b}; }

JsonValue JsonValue::MakeInt(int64_t i) { return {.kind = Kind::Int, .integer = i}; }

JsonValue JsonValue::MakeUInt(uint64_t u) { return {.kind = Kind::UInt, .unsignedInteger = u}; }

JsonValue JsonValue::MakeFloat(float f) {
  return {.kind = Kind::Float, .singlePrecision = true, .number = f};
}

JsonValue JsonValue::MakeDouble(double d) { return {.kind = Kind::Float, .number = d}; }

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
