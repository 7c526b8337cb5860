# Third-party libraries, all from Debian packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(glm REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

# stb ships headers only (Debian's libstb-dev also ships a compiled libstb).
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE /usr/include/stb)

# glTF models: TinyGLTF 2.7.0 (Debian's libtinygltf-dev; MIT licence, with a base64 part under
# a zlib-style licence and a URL decoder under the Boost licence, both permissive). Its code is
# compiled once, in engine/scene/gltf_model.cpp, over the nlohmann-json and stb above; Debian's
# shared libtinygltf is not used, so the browser build compiles the same header.
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)
file(STRINGS "${TINYGLTF_INCLUDE_DIR}/tiny_gltf.h" tinygltf_version REGEX "^//  - v2\\.7\\.0 ")
if(NOT tinygltf_version)
  message(FATAL_ERROR "tiny_gltf.h in ${TINYGLTF_INCLUDE_DIR} is not TinyGLTF 2.7.0")
endif()
add_library(tinygltf INTERFACE)
target_include_directories(tinygltf SYSTEM INTERFACE "${TINYGLTF_INCLUDE_DIR}")
