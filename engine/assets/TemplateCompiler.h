#pragma once
// Turns template JSON into the pre-parsed form, collecting every problem on the way.

#include "engine/assets/AssetProblem.h"

#include <memory>
#include <string>
#include <string_view>

class ObjectTemplate;
class ResourceStore;
struct TemplateData;

class TemplateCompiler {
public:
    /// Null when any problem was found; the problems are appended.
    [[nodiscard]] static std::shared_ptr<ObjectTemplate> Compile(std::string_view text, std::string file,
                                                                 std::string path, ResourceStore& store,
                                                                 AssetProblems& problems);
    [[nodiscard]] static const TemplateData& DataOf(const ObjectTemplate& objectTemplate);
};
