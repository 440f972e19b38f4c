#pragma once
// Internal to engine/render (includes GL): compiling and linking shaders, and the uniforms a program exposes.

#include "engine/render/Shader.h"

#include "engine/render/internal/GlHeaders.h"

#include <cstdint>
#include <string>
#include <vector>

struct GlProgram {
    std::uint64_t Version = 0; // of the shader it was built from: a shader reloaded in place builds again
    GLuint Program = 0;
    bool Failed = false;
    GLint View = -1;
    GLint Projection = -1;
    GLint CameraPosition = -1;
    GLint LightDirection = -1;
    GLint LightColor = -1;
    GLint AmbientColor = -1;
    GLint ProjectionParams = -1;
    GLint ScreenParams = -1;
    GLint Time = -1;
    GLint FogParams = -1;
    GLint BackgroundBottom = -1;
    GLint BackgroundTop = -1;
    GLint DepthUnit = -1; // texture unit of _CameraDepthTexture, -1 when the shader does not read it
    struct Slot {
        ShaderProperty Property;
        GLint Location = -1;
        GLint Unit = -1;
    };
    std::vector<Slot> Slots;
    std::uint64_t GlobalsSerial = 0; // the Draw whose globals are already set
};

/// Compiles and links both stages of `shader`; 0 and `log` set on failure.
[[nodiscard]] GLuint GlBuildProgram(const Shader& shader, ShaderDialect dialect, std::string& log);
/// Finds the uniforms of the built `program.Program` and gives each texture property its unit.
void GlFindUniforms(GlProgram& program, const Shader& shader);
void GlFreeProgram(GlProgram& program);
