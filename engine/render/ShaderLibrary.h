#pragma once
// Finds shaders by name in a folder of shader files ("UI/ImageGreyShader" -> <root>/UI/ImageGreyShader.glsl).

#include "engine/render/Shader.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ShaderLibrary {
public:
    /// `root` is the shader folder, normally <assets>/Shaders.
    explicit ShaderLibrary(std::filesystem::path root);

    /// The shader of that name, read and parsed once; null when it is missing or broken (see LastError()).
    [[nodiscard]] std::shared_ptr<const Shader> Find(std::string_view name);
    /// Why the latest failed Find failed: the file, the line and the reason.
    [[nodiscard]] const std::string& LastError() const noexcept { return mLastError; }
    /// The names of every shader file below the root, sorted.
    [[nodiscard]] std::vector<std::string> Names() const;
    [[nodiscard]] const std::filesystem::path& Root() const noexcept { return mRoot; }

    static constexpr std::string_view kExtension = ".glsl";

private:
    struct Entry {
        std::shared_ptr<const Shader> Loaded;
        std::string Error;
    };
    Entry load(const std::string& name) const;

    std::filesystem::path mRoot;
    std::map<std::string, Entry, std::less<>> mCache;
    std::string mLastError;
};
