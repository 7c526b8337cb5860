#pragma once
// A readable C++ type name for messages ("dabble::Texture2D" -> "Texture2D").
#include <string>
#include <typeindex>

namespace dabble {

std::string ReadableTypeName(std::type_index type);

}  // namespace dabble
