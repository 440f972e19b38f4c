#pragma once
// The GL entry points: epoxy on desktops, the GLES 3 headers (WebGL 2) in the browser.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
