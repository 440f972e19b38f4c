#pragma once
// The GL entry points: epoxy on desktops, the GLES 3 headers (WebGL 2) in the browser.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#include <emscripten/html5_webgl.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstring>

// Anisotropic filtering's names, which the GLES 3 headers leave to the extension's own header.
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif
#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

/// Whether the current context lists `name` ("GL_EXT_..."), through the indexed query GL 3 and GLES 3 share.
/// A page enables the extension too: it enables none by itself (each takes the browser's GPU process a
/// question, about 15 ms for all of them before the first frame).
inline bool GlHasExtension(const char* name) {
#if defined(__EMSCRIPTEN__)
    return std::strncmp(name, "GL_", 3) == 0 &&
           emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), name + 3) == EM_TRUE;
#else
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* listed =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (listed && std::strcmp(listed, name) == 0) return true;
    }
    return false;
#endif
}
