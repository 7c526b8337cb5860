#pragma once
// Test vectors as JSON lines: one object a line, read with the engine's JSON parser. A malformed
// line or a missing field throws, so a broken vector file fails the test that reads it.
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/json_parse.h"
#include "engine/scene/json_value.h"

namespace dabble::test {

// The field `key` of a vector object.
inline const JsonValue& Field(const JsonValue& object, std::string_view key) {
  const JsonValue* value = object.Find(key);
  if (!value) throw std::runtime_error("missing field " + std::string(key));
  return *value;
}

// An integer field's value.
inline int IntField(const JsonValue& object, std::string_view key) {
  const JsonValue& value = Field(object, key);
  if (value.kind == JsonValue::Kind::Int) return static_cast<int>(value.integer);
  if (value.kind == JsonValue::Kind::UInt) return static_cast<int>(value.unsignedInteger);
  throw std::runtime_error(std::string(key) + ": not an integer");
}

// Every non-empty line of a JSON-lines file, parsed.
inline std::vector<JsonValue> LoadJsonLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<JsonValue> cases;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    JsonParseResult parsed = ParseJson(line);
    if (!parsed.Ok()) throw std::runtime_error(path + ": " + parsed.error);
    cases.push_back(std::move(parsed.root));
  }
  return cases;
}

// The byte-exact canvas vectors, which the kernel and the component replays both read.
inline std::vector<JsonValue> LoadCanvasVectors() {
  return LoadJsonLines(DABBLE_TEST_DATA "/canvas_vectors.jsonl");
}

}  // namespace dabble::test
