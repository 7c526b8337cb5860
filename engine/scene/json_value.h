#pragma once
// JsonValue: the parsed form of a scene or asset file. Each value keeps the byte offset where it
// starts in its text, so every problem found later can name its line and column. Members keep
// the order of the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dabble {

class JsonValue {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, UInt, Float, String, Array, Object };
  // A key and its value (defined below, once JsonValue is complete).
  struct Member;

  Kind kind = Kind::Null;
  // Written as a float: printed with the fewest digits that read back to the same float.
  bool singlePrecision = false;
  bool boolean = false;
  uint32_t offset = 0;  // byte offset of the value's first character
  int64_t integer = 0;
  uint64_t unsignedInteger = 0;
  double number = 0;
  // The string's value; for a Float parsed from text, the number as written.
  std::string text;
  std::vector<JsonValue> items;
  std::vector<Member> members;

  bool IsNumber() const { return kind == Kind::Int || kind == Kind::UInt || kind == Kind::Float; }
  bool IsObject() const { return kind == Kind::Object; }
  bool IsArray() const { return kind == Kind::Array; }
  bool IsString() const { return kind == Kind::String; }
  // The member's value, or nullptr.
  const JsonValue* Find(std::string_view key) const;
  // The member's index, or -1.
  int IndexOf(std::string_view key) const;

  static JsonValue MakeString(std::string_view s);
  static JsonValue MakeBool(bool b);
  static JsonValue MakeInt(int64_t v);
  static JsonValue MakeUInt(uint64_t v);
  static JsonValue MakeFloat(float v);
  static JsonValue MakeDouble(double v);
  static JsonValue MakeArray();
  static JsonValue MakeObject();
  JsonValue& Add(std::string key, JsonValue value);
  const char* KindName() const;
};

struct JsonValue::Member {
  Member() = default;
  Member(std::string key, JsonValue value) : first(std::move(key)), second(std::move(value)) {}

  std::string first;  // the key
  JsonValue second;   // its value
};

// Kind names for messages ("a number", "an object", ...).
const char* JsonKindName(JsonValue::Kind kind);

}  // namespace dabble
