/*
 * Compiles both stages of a shader with glslang and turns what the compiler rejects into asset
 * problems. RegisterShaderCheck hands the check to ResourceStore; the check takes the dialects in
 * turn, parsing both stages first and linking them only if both parsed. Failure logs go through
 * firstError, which leaves one line number and one message. With GAME_NO_SHADER_CHECK defined both
 * functions remain but do nothing, so callers need no condition.
 */
#include "engine/render/ShaderCheck.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/internal/Loaders.h"
#include "engine/render/Shader.h"

#if defined(GAME_NO_SHADER_CHECK)

void RegisterShaderCheck() {
}

AssetProblems CheckShaderSources(const Shader&) {
    return {};
}

#else

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

/// The first "ERROR: 0:LINE: message" of a compiler log, as (line, message).
std::pair<int, std::string> firstError(const std::string& log) {
    const std::size_t at = log.find("ERROR: ");
    if (at == std::string::npos) return {0, log};
    std::string line = log.substr(at + 7, log.find('\n', at) - (at + 7));
    int number = 0;
    // "0:12: 'x' : undeclared identifier": the string index, then the line.
    if (const std::size_t colon = line.find(':'); colon != std::string::npos) {
        char* end = nullptr;
        const long parsed = std::strtol(line.c_str() + colon + 1, &end, 10);
        if (end && *end == ':' && parsed > 0 && parsed < 1000000) {
            number = static_cast<int>(parsed);
            line.erase(0, static_cast<std::size_t>(end - line.c_str()) + 1);
        }
    }
    while (!line.empty() && line.front() == ' ')
        line.erase(0, 1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return {number, line};
}

} // namespace

void RegisterShaderCheck() {
    ResourceStore::RegisterCheck<const Shader>(
        [](const Shader& shader, const std::string&) { return CheckShaderSources(shader); });
}

AssetProblems CheckShaderSources(const Shader& shader) {
    // Process-wide tables the compiler builds once; they live as long as the program.
    [[maybe_unused]] static const bool kStarted = glslang::InitializeProcess();
    struct Dialect {
        ShaderDialect Value;
        int Version;
        EProfile Profile;
        const char* Name;
    };
    static constexpr Dialect kDialects[] = {{ShaderDialect::Glsl330, 330, ECoreProfile, "GLSL 3.30"},
                                            {ShaderDialect::GlslEs300, 300, EEsProfile, "GLSL ES 3.00"}};
    AssetProblems problems;
    for (const Dialect& d : kDialects) {
        glslang::TShader vertex(EShLangVertex);
        glslang::TShader fragment(EShLangFragment);
        bool compiled = true;
        for (auto [stage, unit, name] : {std::tuple{ShaderStage::Vertex, &vertex, "vertex"},
                                         std::tuple{ShaderStage::Fragment, &fragment, "fragment"}}) {
            const std::string source = shader.Source(stage, d.Value);
            const char* text = source.c_str();
            // setStrings keeps the pointer rather than a copy, so source and text must live until
            // parse returns.
            unit->setStrings(&text, 1);
            if (unit->parse(GetDefaultResources(), d.Version, d.Profile, false, false, EShMsgDefault))
                continue;
            compiled = false;
            const auto [line, message] = firstError(unit->getInfoLog());
            problems.push_back(
                {shader.File(), "", line, 0,
                 std::string(d.Name) + " " + name + " stage does not compile: " + SafeText(message)});
        }
        // Linking needs two parsed stages; the next dialect is still tried, so one call can report
        // problems in both.
        if (!compiled) continue;
        // Declared after the two stages so that it is destroyed before them, as glslang requires
        // of a linked program.
        glslang::TProgram program;
        program.addShader(&vertex);
        program.addShader(&fragment);
        if (!program.link(EShMsgDefault))
            problems.push_back({shader.File(), "", 0, 0,
                                std::string(d.Name) + " stages do not link: " +
                                    SafeText(firstError(program.getInfoLog()).second)});
    }
    return problems;
}

#endif
