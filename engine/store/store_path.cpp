/*
 * Separates reading the environment from building the path, so the path rules depend on nothing
 * but their two arguments.
 */
#include "engine/store/store_path.h"

#include <cstdlib>

namespace dabble {

namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  // A string_view must not be built from null, so an unset variable becomes an empty view.
  return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::filesystem::path DefaultStorePathFrom(std::string_view xdgDataHome, std::string_view home) {
  std::filesystem::path dataHome(xdgDataHome);
  // An empty path is not absolute either, so unset and relative values both fall back to home.
  if (!dataHome.is_absolute()) {
    std::filesystem::path homePath(home);
    if (!homePath.is_absolute()) return {};
    dataHome = homePath / ".local" / "share";
  }
  return dataHome / "dabble" / "store.db";
}

std::filesystem::path DefaultStorePath() {
  return DefaultStorePathFrom(Env("XDG_DATA_HOME"), Env("HOME"));
}

}  // namespace dabble
