# Shared compile settings and the helper that turns a layer folder into one static library.

add_library(game_options INTERFACE)
target_compile_options(game_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
target_include_directories(game_options INTERFACE ${PROJECT_SOURCE_DIR})
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports false -Wrestrict, -Wstringop-overflow and -Warray-bounds inside std::string and
  # std::vector at -O3 (the last in string concatenations once the common headers are precompiled).
  target_compile_options(game_options INTERFACE -Wno-restrict -Wno-stringop-overflow -Wno-array-bounds)
endif()
if(GAME_WERROR)
  target_compile_options(game_options INTERFACE -Werror)
endif()
if(GAME_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "GAME_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage for the fuzzer in every layer; only the fuzz targets link libFuzzer's main.
  target_compile_options(game_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
  target_link_options(game_options INTERFACE -fsanitize=address,undefined)
elseif(GAME_SANITIZE)
  # float-cast-overflow is not part of GCC's "undefined": a float from content cast to an int out of range.
  target_compile_options(game_options INTERFACE -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(game_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()

# Seconds a test may run before it fails, so that a hung test fails in minutes instead of at CI's limit: the
# rest take under 30 s, the runs that play whole levels under the sanitizers up to 11 minutes on a busy
# machine (tests/SlowTests.cmake.in).
set(GAME_TEST_TIMEOUT 300)
set(GAME_SLOW_TEST_TIMEOUT 2400)

# Precompiled headers: GLM and the scene, fields and asset store that nearly every file includes.
option(GAME_PCH "Precompile the heavy common headers" ON)
set(GAME_PCH_HEADERS
  ${PROJECT_SOURCE_DIR}/engine/core/Math.h
  ${PROJECT_SOURCE_DIR}/engine/core/Scene.h
  ${PROJECT_SOURCE_DIR}/engine/core/Fields.h
  ${PROJECT_SOURCE_DIR}/engine/assets/ResourceStore.h)

# game_pch(<target> [REUSE_FROM <target>])
function(game_pch target)
  cmake_parse_arguments(ARG "" "REUSE_FROM" "" ${ARGN})
  if(NOT GAME_PCH)
    return()
  endif()
  if(ARG_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${GAME_PCH_HEADERS})
  endif()
endfunction()

# game_layer(<target> [PUBLIC <targets>...] [PRIVATE <targets>...])
# One static library from every .cpp below the calling folder. Components, loaders and animation events
# register from the layer's registration function, so nothing depends on the linker keeping unreferenced
# objects. It links the layers its folders use in the layer table (cmake/layers.txt) publicly; PUBLIC: the
# third-party libraries our public headers expose; PRIVATE: those only this layer's .cpp files and internal
# headers include.
# Headers are included from the root ("engine/core/Node.h").
function(game_layer target)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  game_layer_links(${target} layers)
  target_link_libraries(${target} PUBLIC game_options ${layers} ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  game_pch(${target})
endfunction()
