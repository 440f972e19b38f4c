/*
 * Compiles and links a shader's two stages into a GL program and looks up where its uniforms live.
 * GlBuildProgram comes first and returns 0 with a log on failure; GlFindUniforms then needs the
 * linked program and an entry with no slots yet. It also fixes each sampler's texture unit, which
 * the program remembers, so drawing code only has to bind textures to the units stored in the
 * entry. GlFreeProgram ends the program's life.
 */
#include "engine/render/internal/GlShaderProgram.h"

#include <algorithm>
#include <utility>

namespace {

// The compiler's or linker's log of a shader or program.
template <class GetInt, class GetLog> std::string infoLog(GLuint object, GetInt getInt, GetLog getLog) {
    GLint length = 0;
    getInt(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero. At least one byte is kept so that a length of 0
    // still gives a valid buffer, and returning through c_str() cuts the text at the first zero.
    std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
    getLog(object, length, nullptr, info.data());
    return info.c_str();
}

// The engine's own uniforms, set per view rather than per material.
constexpr std::pair<GLint GlProgram::*, const char*> kGlobalUniforms[] = {
    {&GlProgram::View, "u_View"},
    {&GlProgram::Projection, "u_Projection"},
    {&GlProgram::CameraPosition, "u_CameraPosition"},
    {&GlProgram::LightDirection, "u_LightDirection"},
    {&GlProgram::LightColor, "u_LightColor"},
    {&GlProgram::AmbientColor, "u_AmbientColor"},
    {&GlProgram::ProjectionParams, "u_ProjectionParams"},
    {&GlProgram::ScreenParams, "u_ScreenParams"},
    {&GlProgram::Time, "u_Time"},
    {&GlProgram::FogParams, "u_FogParams"},
    {&GlProgram::BackgroundBottom, "u_BackgroundBottom"},
    {&GlProgram::BackgroundTop, "u_BackgroundTop"}};

// Does not check the result; GlBuildProgram asks for it only if the link fails. GL copies the
// source, so the string need not outlive the call.
GLuint compileStage(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// Why a stage did not compile; empty if it did.
std::string stageProblem(GLuint shader, GLenum type) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return {};
    // The stage prefix keeps this from being empty even when the driver gives no log, so an empty
    // result reliably means the stage compiled.
    return std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
           " stage: " + infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
}

} // namespace

// Returns a program the caller must delete, or 0 with the first problem found in log. On success
// log is left untouched.
GLuint GlBuildProgram(const Shader& shader, ShaderDialect dialect, std::string& log) {
    // Asked once, after the link: each question waits for the device (in a page, for the browser's GPU
    // process), and a program that links had stages that compiled.
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, shader.Source(ShaderStage::Vertex, dialect));
    const GLuint fragment = compileStage(GL_FRAGMENT_SHADER, shader.Source(ShaderStage::Fragment, dialect));
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // Checked in order of cause: a stage that did not compile also makes the link fail, so the
        // link log is used only when both stages are fine.
        log = stageProblem(vertex, GL_VERTEX_SHADER);
        if (log.empty()) log = stageProblem(fragment, GL_FRAGMENT_SHADER);
        if (log.empty()) log = "link: " + infoLog(program, glGetProgramiv, glGetProgramInfoLog);
    }
    // A shader marked for deletion lives on while attached, so detaching lets the stages go now.
    // The linked program keeps its own code.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (ok == GL_TRUE) return program;
    glDeleteProgram(program);
    return 0;
}

void GlFindUniforms(GlProgram& e, const Shader& shader) {
    const GLuint p = e.Program;
    // A uniform the program does not use gets location -1, which GL ignores when a value is set,
    // so callers need no check.
    for (const auto& [location, name] : kGlobalUniforms)
        e.*location = glGetUniformLocation(p, name);
    // glUniform1i writes to the program in use, so this must precede the sampler assignments. The
    // program stays in use on return.
    glUseProgram(p);
    GLint unit = 0;
    for (const ShaderProperty& property : shader.Properties()) {
        GlProgram::Slot slot{property, glGetUniformLocation(p, property.Name.c_str()), -1};
        // Declared properties that the linked program does not use get neither a slot nor a
        // texture unit.
        if (slot.Location < 0) {
            continue;
        }
        if (property.Type == ShaderPropertyType::Texture) {
            // Units count only the textures in use: with three declared and the second unused, the
            // first gets 0 and the third gets 1. Other property types keep unit -1.
            slot.Unit = unit++;
            glUniform1i(slot.Location, slot.Unit);
        }
        e.Slots.push_back(std::move(slot));
    }
    // The depth texture takes the unit after the material's, so 2 when those use 0 and 1.
    if (const GLint depth = glGetUniformLocation(p, "_CameraDepthTexture"); depth >= 0) {
        e.DepthUnit = unit++;
        glUniform1i(depth, e.DepthUnit);
    }
}

void GlFreeProgram(GlProgram& program) {
    if (program.Program != 0) {
        glDeleteProgram(program.Program);
    }
}
