/*
 * Keeps types and generators in separate tables keyed by name, with an index from C++ type to
 * name, so a lookup by C++ type takes two steps.
 */
#include "engine/scene/asset_types.h"

#include "engine/scene/type_name.h"

namespace dabble {

void AssetTypes::AddType(Type type) {
  // A C++ type added under a second name is then found by that latest name.
  typeNames_[type.type] = type.name;
  // Copied first, because the key can't share a string with the value being moved.
  std::string name = type.name;
  types_.insert_or_assign(std::move(name), std::move(type));
}

void AssetTypes::AddGenerator(Generator generator) {
  std::string name = generator.name;
  generators_.insert_or_assign(std::move(name), std::move(generator));
}

const AssetTypes::Type* AssetTypes::FindType(std::string_view name) const {
  const auto it = types_.find(std::string(name));
  return it == types_.end() ? nullptr : &it->second;
}

const AssetTypes::Type* AssetTypes::FindType(std::type_index type) const {
  const auto it = typeNames_.find(type);
  return it == typeNames_.end() ? nullptr : FindType(it->second);
}

const AssetTypes::Generator* AssetTypes::FindGenerator(std::string_view name) const {
  const auto it = generators_.find(std::string(name));
  return it == generators_.end() ? nullptr : &it->second;
}

std::string AssetTypes::NameOf(std::type_index type) const {
  const auto it = typeNames_.find(type);
  return it == typeNames_.end() ? ReadableTypeName(type) : it->second;
}

}  // namespace dabble
