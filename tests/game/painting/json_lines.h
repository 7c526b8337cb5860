#pragma once
// A small JSON reader for the test vectors: objects, arrays, strings without escapes, integers,
// true, false and null. Throws on anything else.
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace dabble::test {

struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  long long number = 0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> fields;

  const Json& operator[](const std::string& key) const {
    auto it = fields.find(key);
    if (it == fields.end()) throw std::runtime_error("missing field " + key);
    return it->second;
  }
  bool IsNull() const { return kind == Kind::Null; }
  int Int() const { return static_cast<int>(number); }

  static Json Parse(const std::string& s) {
    size_t pos = 0;
    Json v = Value(s, pos);
    Skip(s, pos);
    if (pos != s.size()) throw std::runtime_error("trailing characters");
    return v;
  }

 private:
  static void Skip(const std::string& s, size_t& pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\r' || s[pos] == '\n'))
      ++pos;
  }
  static void Expect(const std::string& s, size_t& pos, char c) {
    Skip(s, pos);
    if (pos >= s.size() || s[pos] != c) throw std::runtime_error(std::string("expected ") + c);
    ++pos;
  }
  static bool Literal(const std::string& s, size_t& pos, const char* word) {
    const std::string w(word);
    if (s.compare(pos, w.size(), w) != 0) return false;
    pos += w.size();
    return true;
  }
  static std::string String(const std::string& s, size_t& pos) {
    Expect(s, pos, '"');
    const size_t end = s.find('"', pos);
    if (end == std::string::npos) throw std::runtime_error("unterminated string");
    std::string out = s.substr(pos, end - pos);
    if (out.find('\\') != std::string::npos) throw std::runtime_error("escapes not supported");
    pos = end + 1;
    return out;
  }
  static Json Value(const std::string& s, size_t& pos) {
    Skip(s, pos);
    if (pos >= s.size()) throw std::runtime_error("unexpected end");
    Json v;
    const char c = s[pos];
    if (c == '{') {
      v.kind = Kind::Object;
      ++pos;
      Skip(s, pos);
      if (s[pos] == '}') return ++pos, v;
      for (;;) {
        std::string key = String(s, pos);
        Expect(s, pos, ':');
        v.fields[key] = Value(s, pos);
        Skip(s, pos);
        if (s[pos] == ',') {
          ++pos;
          continue;
        }
        Expect(s, pos, '}');
        return v;
      }
    }
    if (c == '[') {
      v.kind = Kind::Array;
      ++pos;
      Skip(s, pos);
      if (s[pos] == ']') return ++pos, v;
      for (;;) {
        v.items.push_back(Value(s, pos));
        Skip(s, pos);
        if (s[pos] == ',') {
          ++pos;
          continue;
        }
        Expect(s, pos, ']');
        return v;
      }
    }
    if (c == '"') {
      v.kind = Kind::String;
      v.text = String(s, pos);
      return v;
    }
    if (Literal(s, pos, "true")) {
      v.kind = Kind::Bool;
      v.boolean = true;
      return v;
    }
    if (Literal(s, pos, "false")) {
      v.kind = Kind::Bool;
      return v;
    }
    if (Literal(s, pos, "null")) return v;
    size_t used = 0;
    v.number = std::stoll(s.substr(pos, 24), &used);
    if (pos + used < s.size() && (s[pos + used] == '.' || s[pos + used] == 'e'))
      throw std::runtime_error("only integers");
    pos += used;
    v.kind = Kind::Number;
    return v;
  }
};

// Every non-empty line of a JSON-lines file, parsed.
inline std::vector<Json> LoadJsonLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<Json> cases;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) cases.push_back(Json::Parse(line));
  }
  return cases;
}

}  // namespace dabble::test
