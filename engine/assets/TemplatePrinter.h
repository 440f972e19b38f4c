#pragma once
// Writes a scene object tree as template JSON, reading every registered field through the field registry:
// the template that would build the same tree. References must point inside the tree and assets must have
// come from the store; what cannot be written is left null and reported.

#include "engine/assets/AssetProblem.h"

#include <string>

class ResourceStore;
class SceneObject;

struct PrintedTemplate {
    std::string Text;
    AssetProblems Problems; // File is the root object's name, Where the JSON path of the value
};

class TemplatePrinter {
public:
    [[nodiscard]] static PrintedTemplate Print(const SceneObject& root, const ResourceStore& store);
};
