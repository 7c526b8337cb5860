# The WebAssembly build (emcmake; scripts/web sets it up): the same targets as
# dependencies.cmake, made from the wasm libraries that scripts/web builds from Debian's sources
# into DABBLE_WEB_DEPS, plus Emscripten's own OpenAL and WebGL 2. Tests and benchmarks are native
# only, so their functions make nothing here.
set(DABBLE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH
  "Folder of the wasm dependencies that scripts/web builds")
set(DABBLE_WEB_CONTENT "${CMAKE_SOURCE_DIR}/content/sandbox" CACHE PATH
  "Content folder packed into the page's data file")

set(ENV{PKG_CONFIG_LIBDIR} "${DABBLE_WEB_DEPS}/prefix/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# The toolchain's find root keeps pkg-config's libraries as bare -l names.
link_directories("${DABBLE_WEB_DEPS}/prefix/lib")

# WebGL 2 functions come from Emscripten's GL library (GLES3/gl3.h) and OpenAL from its Web Audio
# one, so these two stand for link flags only.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)

# Header-only libraries, copied from the host's packages by scripts/web.
set(web_headers "${DABBLE_WEB_DEPS}/headers")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${web_headers}")
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE "${web_headers}/stb")
add_library(tinygltf INTERFACE)
target_include_directories(tinygltf SYSTEM INTERFACE "${web_headers}/tinygltf")
# find_package(nlohmann_json) in the main list finds this stand-in first.
file(WRITE "${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config.cmake"
  "add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE \"${web_headers}\")\n")
file(WRITE "${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config-version.cmake"
  "set(PACKAGE_VERSION 3.11.2)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")

# The canvas kernels' vector form becomes wasm SIMD.
add_compile_options(-msimd128)
# Asset keys are typeids of pointers to types that may be incomplete where a field names them,
# whose RTTI the compiler makes local to each file: compare type_info by name, as the native
# standard library does, not by address.
add_compile_definitions(_LIBCPP_TYPEINFO_COMPARISON_IMPLEMENTATION=2)
# Standard headers that Emscripten's libc++ has under other names. Its clang still finds the
# coroutine traits in std::experimental only, and warns that it will stop doing so.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)

function(dabble_tests)
endfunction()
function(dabble_bench)
endfunction()

# The page's program: WebGL 2 only, a growing heap, the content folder and the fonts preloaded
# at the paths the native game reads them from, IndexedDB for the store's folder, and the frame
# loop handed to the browser. The page (web/dabble.html) starts it with the arguments it wants.
function(dabble_web_app target)
  set(fonts /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','UTF8ToString',\
'addRunDependency','removeRunDependency']"
    "-sEXPORTED_FUNCTIONS=['_main','_free','_dabble_web_report','_dabble_web_pointer_log']"
    "SHELL:--preload-file ${DABBLE_WEB_CONTENT}@/content"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
    "SHELL:--exclude-file *.cpp" "SHELL:--exclude-file *.h")
endfunction()
