# Shared compile settings and helpers that turn a source tree into one static library per layer.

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

# game_layer(<target> FOLDERS <folders>... DEPS <targets>...)
# Layers are shared libraries: components register themselves from static initialisers, which a static
# archive would drop when nothing else in their file is referenced.
# The layer's sources are every .cpp below its folders; headers are included from the root ("engine/core/Node.h").
function(game_layer target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources AND EMSCRIPTEN)
    # The web links statically; game_all keeps every object of the layers.
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC game_options ${ARG_DEPS})
  elseif(sources)
    add_library(${target} SHARED ${sources})
    target_link_libraries(${target} PUBLIC game_options ${ARG_DEPS})
    target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE game_options ${ARG_DEPS})
  endif()
endfunction()
