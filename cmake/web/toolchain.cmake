# Toolchain for the game's web build: Debian's Emscripten, with the libraries that
# scripts/web-deps.sh builds into build/web-deps/prefix.
#
#   scripts/web-deps.sh
#   cmake -S . -B build/web -G Ninja --toolchain cmake/web/toolchain.cmake
#   cmake --build build/web
#
# Another prefix: -DQB_WEB_DEPS_PREFIX=/path/to/prefix (or the same variable in the environment).

if(NOT QB_WEB_DEPS_PREFIX)
  if(DEFINED ENV{QB_WEB_DEPS_PREFIX})
    set(QB_WEB_DEPS_PREFIX "$ENV{QB_WEB_DEPS_PREFIX}")
  else()
    get_filename_component(QB_WEB_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../build/web-deps/prefix" ABSOLUTE)
  endif()
endif()
# CMake's own checks configure small projects with this file again; they need the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QB_WEB_DEPS_PREFIX)

if(NOT EMSCRIPTEN_ROOT_PATH)
  set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten)
endif()
include("${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake")

# The prefix comes before Emscripten's sysroot: the sysroot holds an SDL2 package of its own that
# stands for Emscripten's SDL2 port, which is downloaded from outside Debian's archive. SDL2_DIR
# is pinned too, so that no search order can pick that one.
foreach(var CMAKE_FIND_ROOT_PATH CMAKE_PREFIX_PATH)
  if(NOT QB_WEB_DEPS_PREFIX IN_LIST ${var})
    list(PREPEND ${var} "${QB_WEB_DEPS_PREFIX}")
  endif()
endforeach()
if(EXISTS "${QB_WEB_DEPS_PREFIX}/lib/cmake/SDL2/SDL2Config.cmake")
  set(SDL2_DIR "${QB_WEB_DEPS_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 built for the browser" FORCE)
endif()

# Debian's acorn lives in /usr/share/nodejs, where only Debian's own node looks by itself; emcc
# runs it when linking with optimisation. The launcher sets it for every link, whatever shell
# runs the build.
set(CMAKE_C_LINKER_LAUNCHER /usr/bin/env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER /usr/bin/env NODE_PATH=/usr/share/nodejs)

# Debian's emcc calls its HTML minifier with a malformed command and fails on any optimised link
# to .html; the page is small, so it is left as written.
if(NOT CMAKE_EXE_LINKER_FLAGS_INIT MATCHES "MINIFY_HTML")
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -sMINIFY_HTML=0")
endif()

# Runs the built .js under node for try_run and ctest. emcmake's default passes node a flag that
# node 20 refuses; node 18 and later fetch the .wasm by URL unless told not to, which fails for
# a file path.
find_program(QB_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${QB_NODE};--no-experimental-fetch" CACHE FILEPATH
    "Runs the built JavaScript" FORCE)
