#include "engine/render/GlShaderProgram.h"

#include <algorithm>
#include <utility>

namespace {

// The compiler's or linker's log of a shader or program.
template <class GetInt, class GetLog> std::string infoLog(GLuint object, GetInt getInt, GetLog getLog) {
    GLint length = 0;
    getInt(object, GL_INFO_LOG_LENGTH, &length);
    std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
    getLog(object, length, nullptr, info.data());
    return info.c_str();
}

GLuint compileStage(GLenum type, const std::string& source, std::string& log) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    log = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
          " stage: " + infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    return 0;
}

} // namespace

GLuint GlBuildProgram(const Shader& shader, ShaderDialect dialect, std::string& log) {
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, shader.Source(ShaderStage::Vertex, dialect), log);
    if (vertex == 0) {
        return 0;
    }
    const GLuint fragment =
        compileStage(GL_FRAGMENT_SHADER, shader.Source(ShaderStage::Fragment, dialect), log);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        return program;
    }
    log = "link: " + infoLog(program, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(program);
    return 0;
}

void GlFindUniforms(GlProgram& e, const Shader& shader) {
    const GLuint p = e.Program;
    e.View = glGetUniformLocation(p, "u_View");
    e.Projection = glGetUniformLocation(p, "u_Projection");
    e.CameraPosition = glGetUniformLocation(p, "u_CameraPosition");
    e.LightDirection = glGetUniformLocation(p, "u_LightDirection");
    e.LightColor = glGetUniformLocation(p, "u_LightColor");
    e.AmbientColor = glGetUniformLocation(p, "u_AmbientColor");
    e.ProjectionParams = glGetUniformLocation(p, "u_ProjectionParams");
    e.ScreenParams = glGetUniformLocation(p, "u_ScreenParams");
    e.Time = glGetUniformLocation(p, "u_Time");
    e.FogParams = glGetUniformLocation(p, "u_FogParams");
    e.BackgroundBottom = glGetUniformLocation(p, "u_BackgroundBottom");
    e.BackgroundTop = glGetUniformLocation(p, "u_BackgroundTop");
    glUseProgram(p);
    GLint unit = 0;
    for (const ShaderProperty& property : shader.Properties()) {
        GlProgram::Slot slot{property, glGetUniformLocation(p, property.Name.c_str()), -1};
        if (slot.Location < 0) {
            continue;
        }
        if (property.Type == ShaderPropertyType::Texture) {
            slot.Unit = unit++;
            glUniform1i(slot.Location, slot.Unit);
        }
        e.Slots.push_back(std::move(slot));
    }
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
