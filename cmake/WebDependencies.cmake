# The web build's libraries, built for WebAssembly by tools/web_deps.sh into one prefix, the header-only ones
# copied there from their Debian packages. They carry the native targets' names, so the layers link the same.

set(GAME_WEB_PREFIX "" CACHE PATH "the web libraries that tools/web_deps.sh built")
if(NOT "$ENV{GAME_WEB_PREFIX}" STREQUAL "")
  set(GAME_WEB_PREFIX "$ENV{GAME_WEB_PREFIX}" CACHE PATH "the web libraries that tools/web_deps.sh built" FORCE)
endif()
if(NOT EXISTS "${GAME_WEB_PREFIX}/versions.txt")
  message(FATAL_ERROR "GAME_WEB_PREFIX '${GAME_WEB_PREFIX}' holds no web libraries: tools/web_deps.sh builds "
                      "them and prints the folder (tools/web.sh does both)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${GAME_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${GAME_WEB_PREFIX}")

# Not emscripten's own SDL2 config, which asks for its port (a download).
find_package(SDL2 CONFIG REQUIRED PATHS "${GAME_WEB_PREFIX}/lib/cmake" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_package(SDL2_mixer CONFIG REQUIRED PATHS "${GAME_WEB_PREFIX}/lib/cmake" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2_mixer::SDL2_mixer-static)

# web_headers(<target> [SUBDIR <folder below include/>] [DEFINES <definitions>...])
function(web_headers target)
  cmake_parse_arguments(ARG "" "SUBDIR" "DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${GAME_WEB_PREFIX}/include/${ARG_SUBDIR}"
                                             INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()
web_headers(glm::glm)
web_headers(nlohmann_json::nlohmann_json)
web_headers(CLI11::CLI11)
web_headers(fmt::fmt)
web_headers(PkgConfig::STB SUBDIR stb)
# Debian links stb's implementations from libstb; here they are compiled in, the image decoder with only the
# formats a texture is read from (Texture2D.cpp: .png and .jpg). The others were about 30 KB of code that the
# page compiled when it read its first picture.
file(WRITE "${CMAKE_BINARY_DIR}/stb_implementations.cpp"
     "#define STB_IMAGE_IMPLEMENTATION\n#define STBI_ONLY_PNG\n#define STBI_ONLY_JPEG\n#define STBI_NO_HDR\n"
     "#define STBI_NO_LINEAR\n#include <stb_image.h>\n"
     "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n"
     "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
add_library(web_stb STATIC "${CMAKE_BINARY_DIR}/stb_implementations.cpp")
target_include_directories(web_stb SYSTEM PRIVATE "${GAME_WEB_PREFIX}/include/stb")
set_property(TARGET PkgConfig::STB APPEND PROPERTY INTERFACE_LINK_LIBRARIES web_stb)
# WebGL 2 through the GLES 3 headers of emscripten's own sysroot.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)

set(BULLET_INCLUDE_DIRS "${GAME_WEB_PREFIX}/include/bullet")
set(BULLET_LIBRARIES "")
foreach(lib BulletDynamics BulletCollision LinearMath)
  list(APPEND BULLET_LIBRARIES "${GAME_WEB_PREFIX}/lib/lib${lib}.a")
endforeach()
find_package(Freetype)

# The page's copy of the assets is made with fontTools and sox (tools/web_assets.py; tools/web_deps.sh installs
# both). Debian's fontTools is in the system's Python, which need not be the first python3 on PATH.
set(GAME_WEB_PYTHON "" CACHE FILEPATH "a Python with fontTools, for the page's copy of the assets")
if(NOT GAME_WEB_PYTHON)
  foreach(candidate /usr/bin/python3 python3)
    find_program(python_path ${candidate} NO_CACHE)
    if(python_path)
      execute_process(COMMAND ${python_path} -c "import fontTools.subset" RESULT_VARIABLE no_fonttools
                      OUTPUT_QUIET ERROR_QUIET)
      if(no_fonttools EQUAL 0)
        set(GAME_WEB_PYTHON ${python_path} CACHE FILEPATH "a Python with fontTools, for the page's copy of the assets" FORCE)
        break()
      endif()
    endif()
    unset(python_path)
  endforeach()
endif()
if(NOT GAME_WEB_PYTHON)
  message(FATAL_ERROR "no python3 with fontTools for the page's copy of the assets (Debian: python3-fonttools; "
                      "tools/web_deps.sh installs it)")
endif()
find_program(GAME_WEB_SOX sox)
if(NOT GAME_WEB_SOX)
  message(FATAL_ERROR "no sox for the page's copy of the sounds (Debian: sox; tools/web_deps.sh installs it)")
endif()

# Every compile and link: exceptions (the engine's guard catches those thrown by callbacks), and not the
# SDL 1 emulation that emscripten would otherwise put on the include path.
add_compile_options(-fwasm-exceptions -sUSE_SDL=0)
# fmt has no library here: header-only in every file, also those that reach it through another layer.
add_compile_definitions(FMT_HEADER_ONLY)
# WebGL extensions are enabled where they are used (GlHasExtension), not all of them as the context opens.
add_link_options(-fwasm-exceptions -sUSE_SDL=0 -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                 -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
                 -sALLOW_MEMORY_GROWTH=1
                 # JS helpers that SDL's audio calls and a link without emscripten's own SDL leaves out
                 "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl_js_helpers.json")
