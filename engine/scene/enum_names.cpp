/*
 * Translates enum values to names and back by scanning a table in registration order, so the first
 * match wins when a value has two names.
 */
#include "engine/scene/enum_names.h"

namespace dabble {

const std::string* EnumNames::Table::NameOf(int64_t value) const {
  for (const auto& [name, v] : names) {
    if (v == value) return &name;
  }
  return nullptr;
}

// `value` is written only on a match.
bool EnumNames::Table::ValueOf(std::string_view name, int64_t& value) const {
  for (const auto& [n, v] : names) {
    if (n == name) {
      value = v;
      return true;
    }
  }
  return false;
}

std::string EnumNames::Table::List() const {
  std::string out;
  for (const auto& [name, v] : names) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

const EnumNames::Table* EnumNames::Find(std::type_index type) const {
  const auto it = tables_.find(type);
  return it == tables_.end() ? nullptr : &it->second;
}

std::vector<const EnumNames::Table*> EnumNames::TablesNaming(std::string_view name) const {
  std::vector<const Table*> out;
  // Scratch output for ValueOf; only whether the name exists matters here. The tables come out in
  // hash map order.
  int64_t value;
  for (const auto& [type, table] : tables_) {
    if (table.ValueOf(name, value)) out.push_back(&table);
  }
  return out;
}

}  // namespace dabble
