/*
 * Loads shaders by name from one root folder and remembers each outcome. Find asks the cache
 * first; on a miss, load checks the name, reads the file and parses it, and the entry is stored
 * whether it holds a shader or an error. A failed name therefore fails again without touching the
 * disk, even if its file has since been added.
 */
#include "engine/render/ShaderLibrary.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Names are relative paths without extension; nothing may climb out of the root.
bool isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find(':') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is seen: for "UI/" the last pass starts at
    // 3, finds an empty part and rejects the name.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

ShaderLibrary::ShaderLibrary(std::filesystem::path root) : mRoot(std::move(root)) {
}

std::shared_ptr<const Shader> ShaderLibrary::Find(std::string_view name) {
    auto it = mCache.find(name);
    if (it == mCache.end()) {
        it = mCache.emplace(std::string(name), load(std::string(name))).first;
    }
    // Cached failures set the text again, so it fits the latest failed call; a success leaves the
    // old text in place.
    if (!it->second.Loaded) {
        mLastError = it->second.Error;
    }
    return it->second.Loaded;
}

ShaderLibrary::Entry ShaderLibrary::load(const std::string& name) const {
    const std::string display = "Shaders/" + name + std::string(kExtension);
    if (!isSafeName(name)) {
        return {nullptr, "shader name '" + name + "' is not a relative path inside the shader folder"};
    }
    std::ifstream in(mRoot / (name + std::string(kExtension)), std::ios::binary);
    if (!in) {
        return {nullptr, display + ": no such shader (looked in " + mRoot.string() + ")"};
    }
    std::ostringstream text;
    text << in.rdbuf();
    Shader::ParseResult parsed = Shader::Parse(name, display, text.str());
    return {std::move(parsed.Asset), std::move(parsed.Error)};
}

std::vector<std::string> ShaderLibrary::Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(mRoot, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == kExtension) {
            std::filesystem::path relative = std::filesystem::relative(it->path(), mRoot);
            relative.replace_extension();
            // generic_string writes forward slashes on every platform, the form Find takes.
            names.push_back(relative.generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}
