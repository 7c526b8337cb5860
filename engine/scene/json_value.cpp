#include "engine/scene/json_value.h"

namespace dabble {

const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const auto& m : members) {
    if (m.first == key) return &m.second;
  }
  return nullptr;
}

int JsonValue::IndexOf(std::string_view key) const {
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].first == key) return static_cast<int>(i);
  }
  return -1;
}

JsonValue JsonValue::MakeString(std::string_view s) {
  JsonValue v;
  v.kind = Kind::String;
  v.text = s;
  return v;
}

JsonValue JsonValue::MakeArray() {
  JsonValue v;
  v.kind = Kind::Array;
  return v;
}

JsonValue JsonValue::MakeObject() {
  JsonValue v;
  v.kind = Kind::Object;
  return v;
}

JsonValue JsonValue::MakeBool(bool b) {
  JsonValue v;
  v.kind = Kind::Bool;
  v.boolean = b;
  return v;
}

JsonValue JsonValue::MakeInt(int64_t i) {
  JsonValue v;
  v.kind = Kind::Int;
  v.integer = i;
  return v;
}

JsonValue JsonValue::MakeUInt(uint64_t u) {
  JsonValue v;
  v.kind = Kind::UInt;
  v.unsignedInteger = u;
  return v;
}

JsonValue JsonValue::MakeFloat(float f) {
  JsonValue v;
  v.kind = Kind::Float;
  v.number = f;
  v.singlePrecision = true;
  return v;
}

JsonValue JsonValue::MakeDouble(double d) {
  JsonValue v;
  v.kind = Kind::Float;
  v.number = d;
  return v;
}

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
