#pragma once
// EnumNames: the names scene files write for the values of each enum type a reflected field
// holds. An enum without a table is written and read as its number.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dabble {

class EnumNames {
 public:
  struct Table {
    std::vector<std::pair<std::string, int64_t>> names;
    const std::string* NameOf(int64_t value) const;
    bool ValueOf(std::string_view name, int64_t& value) const;
    std::string List() const;  // "A, B, C" for messages
  };

  template <class E>
  void Register(std::initializer_list<std::pair<const char*, E>> names) {
    Table table;
    for (const auto& [name, value] : names)
      table.names.emplace_back(name, static_cast<int64_t>(value));
    tables_[typeid(E)] = std::move(table);
  }

  const Table* Find(std::type_index type) const;
  // The tables that have a value of this name.
  std::vector<const Table*> TablesNaming(std::string_view name) const;

 private:
  std::unordered_map<std::type_index, Table> tables_;
};

}  // namespace dabble
