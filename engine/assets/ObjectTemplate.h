#pragma once
// An object template: a stored tree of scene objects, loaded from JSON ("Levels/Level1" is
// assets/Levels/Level1.json), checked and pre-parsed once, then instantiated as often as needed.
// The format is written up for designers in docs/templates.md.

#include "engine/assets/AssetProblem.h"

#include <memory>
#include <string>
#include <string_view>

class Node;
class ResourceStore;
class Scene;
class SceneObject;
struct TemplateData;

class ObjectTemplate {
public:
    /// Checks and pre-parses template JSON. `file` names the text in problems ("Levels/Level1.json") and
    /// `path` is its resource path; nested templates and assets come from `store`. Null when any problem was
    /// found; every problem is appended to `problems`.
    [[nodiscard]] static std::shared_ptr<ObjectTemplate> Parse(std::string_view text, std::string file,
                                                               std::string path, ResourceStore& store,
                                                               AssetProblems& problems);

    ObjectTemplate(const ObjectTemplate&) = delete;
    ObjectTemplate& operator=(const ObjectTemplate&) = delete;
    ~ObjectTemplate();

    /// Builds a fresh tree under `parent` (null: the scene root) with the template's local placement. The
    /// creation callbacks of the new components run before this returns, after every field is set.
    SceneObject& Instantiate(Scene& scene, Node* parent = nullptr) const;

    /// The resource path it was loaded from.
    [[nodiscard]] const std::string& Path() const noexcept;
    /// Required fields (Fields::Require) that its own components leave empty; the check reports them.
    [[nodiscard]] const AssetProblems& UnsetRequired() const noexcept;
    /// Scene objects one instance makes, nested templates included.
    [[nodiscard]] size_t ObjectCount() const noexcept;

private:
    friend class TemplateCompiler;
    explicit ObjectTemplate(std::unique_ptr<TemplateData> data);

    std::unique_ptr<TemplateData> mData;
};
