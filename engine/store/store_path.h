#pragma once

#include <filesystem>
#include <string_view>

namespace dabble {

// Where the store file lives: "<xdgDataHome>/dabble/store.db", or "<home>/.local/share/dabble/
// store.db" when xdgDataHome is empty or relative (relative values are not valid XDG paths).
// Empty when neither gives an absolute folder.
std::filesystem::path DefaultStorePathFrom(std::string_view xdgDataHome, std::string_view home);

// DefaultStorePathFrom with $XDG_DATA_HOME and $HOME of this process (unset reads as empty).
std::filesystem::path DefaultStorePath();

}  // namespace dabble
