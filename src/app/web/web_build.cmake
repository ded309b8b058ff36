# Settings of the web build (emcmake): emscripten's compiler and C++ library, with the two
# things they lack here made up for.

# nlohmann-json is header-only; take Debian's headers alone, not the whole /usr/include, which is
# the desktop's and would shadow emscripten's own.
find_path(BIKEWORKS_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${BIKEWORKS_JSON_HEADERS}/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann
     SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${CMAKE_BINARY_DIR}/json-include)

# The game throws in the runner and the loaders; coroutines transfer control with tail calls
# (every current browser has WebAssembly tail calls); <coroutine> comes from compat/.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)

set(BIKEWORKS_APP OFF CACHE BOOL "" FORCE)
set(BIKEWORKS_BENCH OFF CACHE BOOL "" FORCE)

# Components register themselves from static initialisers: the game library is linked whole,
# which CMake knows for wasm-ld only when told.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
