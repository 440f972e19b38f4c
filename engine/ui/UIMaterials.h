#pragma once
// The scene's UI materials: the default one that graphics without their own draw with, and shaders found by
// name (<assets>/Shaders/<name>.glsl) for materials made at run time.

#include "engine/core/Scene.h"

#include <memory>
#include <string_view>

class Material;
class Shader;

class UIMaterials : public SceneService {
public:
    static constexpr std::string_view kDefaultShader = "UI/Default";

    explicit UIMaterials(Scene& scene);
    ~UIMaterials() override;
    /// The current scene's UI materials.
    [[nodiscard]] static UIMaterials& Current();

    /// Shared by every graphic without a material of its own; made on first use.
    [[nodiscard]] const std::shared_ptr<Material>& Default();
    /// The shader of that name, or null after logging which file is missing or broken.
    [[nodiscard]] std::shared_ptr<const Shader> FindShader(std::string_view name);

private:
    Scene& mScene;
    std::shared_ptr<Material> mDefault;
};
