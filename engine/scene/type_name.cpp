/*
 * Demangles a type's name through the C++ ABI, then strips each "dabble::" and any trailing stars
 * or spaces, so a pointer type reads like its pointee.
 */
#include "engine/scene/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace dabble {

std::string ReadableTypeName(std::type_index type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it must be released with std::free.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  const std::string prefix = "dabble::";
  for (size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix)) {
    name.erase(at, prefix.size());
  }
  while (!name.empty() && (name.back() == '*' || name.back() == ' ')) name.pop_back();
  return name;
}

}  // namespace dabble
