#include "engine/scene/json_parse.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/scene/scene_problems.h"

namespace dabble {
namespace {

// A character iterator that publishes how far the parser has read, so each SAX event can be
// given the offset of the token it ends.
struct TrackingIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* p = nullptr;
  const char** reached = nullptr;

  reference operator*() const { return *p; }
  TrackingIterator& operator++() {
    ++p;
    *reached = p;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator old = *this;
    ++*this;
    return old;
  }
  // != is the rewritten ==.
  friend bool operator==(const TrackingIterator& a, const TrackingIterator& b) {
    return a.p == b.p;
  }
};

// Deeper nesting than any content needs is refused: the tree is walked and freed recursively.
constexpr size_t kMaxDepth = 256;
constexpr size_t kHashedFrom = 16;

bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

class DomBuilder {
 public:
  using json = nlohmann::json;
  DomBuilder(std::string_view text, const char** reached) : text_(text), reached_(reached) {}

  JsonValue root;
  std::string error;
  size_t errorOffset = 0;

  bool null() { return Put(JsonValue{}, Literal(4)); }
  bool boolean(bool b) {
    JsonValue v = JsonValue::MakeBool(b);
    return Put(std::move(v), Literal(b ? 4 : 5));
  }
  bool number_integer(json::number_integer_t i) {
    return Put(JsonValue::MakeInt(i), NumberStart());
  }
  bool number_unsigned(json::number_unsigned_t u) {
    return Put(JsonValue::MakeUInt(u), NumberStart());
  }
  bool number_float(json::number_float_t d, const std::string& raw) {
    JsonValue v = JsonValue::MakeDouble(d);
    v.text = raw;
    return Put(std::move(v), NumberStart());
  }
  bool string(std::string& s) {
    JsonValue v;
    v.kind = JsonValue::Kind::String;
    v.text = std::move(s);
    return Put(std::move(v), StringStart());
  }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) {
    if (TooDeep()) return false;
    JsonValue* v = Put(JsonValue::MakeObject(), Reached() - 1);
    stack_.push_back(v);
    keySets_.emplace_back();
    return true;
  }
  bool key(std::string& k) {
    JsonValue& object = *stack_.back();
    object.members.emplace_back(std::move(k), JsonValue{});
    if (RepeatsAnEarlierKey(object)) {
      error = "the key " + QuoteForMessage(object.members.back().first) +
              " appears twice in one object";
      errorOffset = StringStart();
      return false;
    }
    return true;
  }
  bool end_object() {
    stack_.pop_back();
    keySets_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    if (TooDeep()) return false;
    JsonValue* v = Put(JsonValue::MakeArray(), Reached() - 1);
    stack_.push_back(v);
    keySets_.emplace_back();
    return true;
  }
  bool end_array() {
    stack_.pop_back();
    keySets_.pop_back();
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    if (error.empty()) {
      error = e.what();
      // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." or
      // "[json.exception.out_of_range.406] number overflow ..." -> the reason.
      const size_t colon = error.find(": ");
      const size_t bracket = error.find("] ");
      if (colon != std::string::npos) error = error.substr(colon + 2);
      else if (bracket != std::string::npos) error = error.substr(bracket + 2);
      errorOffset = position == 0 ? 0 : position - 1;
    }
    return false;
  }

 private:
  // Whether the last key of `object` repeats an earlier one. Small objects are scanned; from
  // kHashedFrom keys on, a set of the keys' indices answers, so that an object of many keys is
  // read in linear time.
  bool RepeatsAnEarlierKey(const JsonValue& object) {
    std::unique_ptr<KeyIndexSet>& keys = keySets_.back();
    const uint32_t last = static_cast<uint32_t>(object.members.size() - 1);
    if (!keys) {
      for (uint32_t i = 0; i < last; ++i) {
        if (object.members[i].first == object.members[last].first) return true;
      }
      if (object.members.size() < kHashedFrom) return false;
      keys = std::make_unique<KeyIndexSet>(0, KeyHash{&object}, KeyEqual{&object});
      for (uint32_t i = 0; i <= last; ++i) keys->insert(i);
      return false;
    }
    return !keys->insert(last).second;
  }
  bool TooDeep() {
    if (stack_.size() < kMaxDepth) return false;
    error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    errorOffset = Reached() - 1;
    return true;
  }
  size_t Reached() const { return static_cast<size_t>(*reached_ - text_.data()); }
  size_t Literal(size_t length) const {
    // Literals end the token exactly, or one character later when followed by a delimiter
    // the lexer had to look at; walk back over the letters.
    size_t end = Reached();
    while (end > 0 && !(text_[end - 1] >= 'a' && text_[end - 1] <= 'z')) --end;
    return end >= length ? end - length : 0;
  }
  size_t NumberStart() const {
    size_t end = Reached();
    while (end > 0 && !IsNumberChar(text_[end - 1])) --end;
    while (end > 0 && IsNumberChar(text_[end - 1])) --end;
    return end;
  }
  size_t StringStart() const {
    // The closing quote is the last character read; find its opening quote.
    size_t i = Reached();
    while (i > 0 && text_[i - 1] != '"') --i;
    if (i == 0) return 0;
    --i;  // the closing quote
    while (i > 0) {
      --i;
      if (text_[i] != '"') continue;
      size_t slashes = 0;
      while (i > slashes && text_[i - 1 - slashes] == '\\') ++slashes;
      if (slashes % 2 == 0) return i;
    }
    return 0;
  }
  JsonValue* Put(JsonValue value, size_t offset) {
    value.offset = static_cast<uint32_t>(offset);
    if (stack_.empty()) {
      root = std::move(value);
      return &root;
    }
    JsonValue& top = *stack_.back();
    if (top.kind == JsonValue::Kind::Array) {
      top.items.push_back(std::move(value));
      return &top.items.back();
    }
    top.members.back().second = std::move(value);
    return &top.members.back().second;
  }

  std::string_view text_;
  const char** reached_;
  std::vector<JsonValue*> stack_;
  // Indices of an open object's members, hashed and compared by their keys (the object stays
  // where it is while it is open, so the indices stay good as its members grow).
  struct KeyHash {
    const JsonValue* object;
    size_t operator()(uint32_t i) const {
      return std::hash<std::string>()(object->members[i].first);
    }
  };
  struct KeyEqual {
    const JsonValue* object;
    bool operator()(uint32_t a, uint32_t b) const {
      return object->members[a].first == object->members[b].first;
    }
  };
  using KeyIndexSet = std::unordered_set<uint32_t, KeyHash, KeyEqual>;
  // The key sets of the open objects and arrays, innermost last (null until an object has many).
  std::vector<std::unique_ptr<KeyIndexSet>> keySets_;
};

}  // namespace

JsonParseResult ParseJson(std::string_view text) {
  const char* reached = text.data();
  DomBuilder builder(text, &reached);
  TrackingIterator first{text.data(), &reached};
  TrackingIterator last{text.data() + text.size(), &reached};
  // The last two flags refuse text after the root value and allow comments. Failure is read from
  // builder.error, not from the returned bool.
  nlohmann::json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json, true,
                            true);
  JsonParseResult result;
  if (!builder.error.empty()) {
    result.error = std::move(builder.error);
    result.errorOffset = builder.errorOffset;
    return result;
  }
  result.root = std::move(builder.root);
  return result;
}

LineIndex::LineIndex(std::string_view text) {
  starts_.push_back(0);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts_.push_back(i + 1);
  }
}

TextPosition LineIndex::At(size_t offset) const {
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const size_t line = static_cast<size_t>(it - starts_.begin());
  return {static_cast<int>(line), static_cast<int>(offset - starts_[line - 1] + 1)};
}

}  // namespace dabble
