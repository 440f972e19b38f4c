# Shared compile settings and the helper that turns a layer folder into one static library.

add_library(game_options INTERFACE)
target_compile_options(game_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
target_include_directories(game_options INTERFACE ${PROJECT_SOURCE_DIR})
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports false -Wrestrict and -Wstringop-overflow inside std::string and std::vector at -O3.
  target_compile_options(game_options INTERFACE -Wno-restrict -Wno-stringop-overflow)
endif()
if(GAME_WERROR)
  target_compile_options(game_options INTERFACE -Werror)
endif()
if(GAME_SANITIZE)
  target_compile_options(game_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(game_options INTERFACE -fsanitize=address,undefined)
endif()

# game_layer(<target> [PUBLIC <targets>...] [PRIVATE <targets>...])
# One static library from every .cpp below the calling folder. Components, loaders and animation events
# register from the layer's registration function, so nothing depends on the linker keeping unreferenced
# objects. PUBLIC: the layers below and the libraries our public headers expose; PRIVATE: third-party
# libraries only this layer's .cpp files and internal headers include.
# Headers are included from the root ("engine/core/Node.h").
function(game_layer target)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC game_options ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
