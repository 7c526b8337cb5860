#pragma once
// The one place that picks what the app runs when no --content folder is given.
#include <filesystem>

namespace dabble {

// The shipped content folder the app runs by default.
std::filesystem::path DefaultContentFolder();

}  // namespace dabble
