/*
 * Writes a JsonValue tree as text in an indented or a compact layout, both using the same scalar
 * writer. The indented one recurses through Pretty, which tries a flat container on a single line
 * with Compact before breaking it up. Members and items keep their stored order.
 */
#include "engine/scene/json_print.h"

#include <charconv>
#include <cmath>

#include "engine/core/reflect.h"

namespace dabble {
namespace {

constexpr size_t kInlineWidth = 72;

template <class T>
void AppendShortest(std::string& out, T value) {
  char buf[64];
  // Gives the shortest text that reads back as the same value, well within 64 characters. 3 comes
  // out as \"3\" and gains \".0\" below; 1e+20 already has an exponent and is left alone.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string_view text(buf, static_cast<size_t>(end - buf));
  out.append(text);
  // Keep a float looking like one, so that it reads back as a number with a fraction.
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void AppendScalar(std::string& out, const JsonValue& v) {
  using Kind = JsonValue::Kind;
  switch (v.kind) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += v.boolean ? "true" : "false"; break;
    case Kind::Int: out += std::to_string(v.integer); break;
    case Kind::UInt: out += std::to_string(v.unsignedInteger); break;
    case Kind::Float:
      if (!v.text.empty()) {
        out += v.text;
      } else if (!std::isfinite(v.number)) {
        // JSON has no literals for these values, so they are written as strings.
        out += std::isnan(v.number) ? "\"NaN\"" : v.number > 0 ? "\"Infinity\"" : "\"-Infinity\"";
      } else if (v.singlePrecision) {
        // Narrowed so that the shortest form is chosen for a float: 0.1f prints as 0.1, not as the
        // 0.10000000149011612 of its double.
        AppendShortest(out, static_cast<float>(v.number));
      } else {
        AppendShortest(out, v.number);
      }
      break;
    case Kind::String: AppendJsonString(out, v.text); break;
    // Containers add nothing here; Compact and Pretty handle them before calling.
    default: break;
  }
}

bool IsContainer(const JsonValue& v) { return v.IsArray() || v.IsObject(); }

void Compact(std::string& out, const JsonValue& v, bool spaces) {
  if (v.IsArray()) {
    out += '[';
    for (size_t i = 0; i < v.items.size(); ++i) {
      if (i) out += spaces ? ", " : ",";
      Compact(out, v.items[i], spaces);
    }
    out += ']';
  } else if (v.IsObject()) {
    out += '{';
    for (size_t i = 0; i < v.members.size(); ++i) {
      if (i) out += spaces ? ", " : ",";
      AppendJsonString(out, v.members[i].first);
      out += spaces ? ": " : ":";
      Compact(out, v.members[i].second, spaces);
    }
    out += '}';
  } else {
    AppendScalar(out, v);
  }
}

// Flat: no member or item holds a container other than an array of plain values.
bool Flat(const JsonValue& v) {
  const auto plain = [](const JsonValue& e) {
    if (!IsContainer(e)) return true;
    if (!e.IsArray()) return false;
    for (const auto& i : e.items) {
      if (IsContainer(i)) return false;
    }
    return true;
  };
  // Arrays are held to a stricter rule than objects: {\"a\": [1, 2]} is flat, but [[1, 2]] is not.
  if (v.IsArray()) {
    for (const auto& i : v.items) {
      if (IsContainer(i)) return false;
    }
    return true;
  }
  for (const auto& [k, m] : v.members) {
    if (!plain(m)) return false;
  }
  return true;
}

void Pretty(std::string& out, const JsonValue& v, int indent) {
  if (!IsContainer(v)) {
    AppendScalar(out, v);
    return;
  }
  if (v.items.empty() && v.members.empty()) {
    out += v.IsArray() ? "[]" : "{}";
    return;
  }
  if (Flat(v)) {
    std::string line;
    Compact(line, v, true);
    // An array of plain values stays on one line at any length. An object must fit the width: at
    // indent 4 its text may take up to 68 characters.
    if (v.IsArray() || line.size() + static_cast<size_t>(indent) <= kInlineWidth) {
      out += line;
      return;
    }
  }
  // Children sit two spaces deeper than the closing bracket, which returns to `indent`.
  const std::string pad(static_cast<size_t>(indent) + 2, ' ');
  out += v.IsArray() ? "[\n" : "{\n";
  const size_t n = v.IsArray() ? v.items.size() : v.members.size();
  for (size_t i = 0; i < n; ++i) {
    out += pad;
    if (v.IsObject()) {
      AppendJsonString(out, v.members[i].first);
      out += ": ";
    }
    Pretty(out, v.IsArray() ? v.items[i] : v.members[i].second, indent + 2);
    if (i + 1 < n) out += ',';
    out += '\n';
  }
  out.append(static_cast<size_t>(indent), ' ');
  out += v.IsArray() ? ']' : '}';
}

}  // namespace

std::string PrintJson(const JsonValue& value) {
  std::string out;
  Pretty(out, value, 0);
  // Only the indented form ends with a newline.
  out += '\n';
  return out;
}

std::string PrintJsonCompact(const JsonValue& value) {
  std::string out;
  Compact(out, value, false);
  return out;
}

}  // namespace dabble
