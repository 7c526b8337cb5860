/*
 * Finds registered operations by splitting a call at its first dot and searching the type's map,
 * then its operations; an unknown name gives null or an empty string.
 */
#include "engine/core/callable_types.h"

namespace dabble {

std::shared_ptr<const CallableOperation> CallableTypes::Find(std::string_view call) const {
  const size_t dot = call.find('.');
  if (dot == std::string_view::npos) return nullptr;
  const auto type = types_.find(call.substr(0, dot));
  if (type == types_.end()) return nullptr;
  const auto op = type->second.operations.find(call.substr(dot + 1));
  return op == type->second.operations.end() ? nullptr : op->second;
}

std::string CallableTypes::OperationsOf(std::string_view type) const {
  std::string out;
  const auto it = types_.find(type);
  if (it == types_.end()) return out;
  // The map is ordered, so the names come out sorted.
  for (const auto& [name, op] : it->second.operations) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

}  // namespace dabble
