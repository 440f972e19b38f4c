#pragma once
// What one draw of a list needs to know about the camera, the target and the light, and the items drawn.

#include "engine/core/Math.h"

#include <glm/mat4x4.hpp>

#include <optional>

class Mesh;
class Material;
class RenderTexture;

enum class ClearMode { ColorAndDepth, DepthOnly, None };

/// A rectangle of whole pixels on a target, origin lower left.
struct PixelRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct RenderView {
    glm::mat4 View{1.0f};
    glm::mat4 Projection{1.0f};
    Vec3 Position;     ///< camera position in the world
    float Near = 0.3f; ///< clip distances, also handed to shaders that read depth
    float Far = 1000.0f;
    ClearMode Clear = ClearMode::ColorAndDepth;
    Rgba Background = Rgba::Black();
    /// What lies behind the scene at the bottom and the top of the target (the sky gradient, else the clear
    /// colour twice); fog fades towards it.
    Rgba BackgroundBottom = Rgba::Black();
    Rgba BackgroundTop = Rgba::Black();
    float FogStart = 0.0f;           ///< distance from the camera where fog begins, world units
    float FogEnd = 0.0f;             ///< where it hides everything; no fog unless FogEnd > FogStart
    RenderTexture* Target = nullptr; ///< null: the screen; must outlive the draw call
    Vec3 LightDirection = Vec3(0.3f, -1.0f, 0.6f).Normalized(); ///< the way the light travels
    Rgba LightColor = Rgba::White();
    Rgba AmbientColor = {0.45f, 0.45f, 0.5f, 1.0f};
    float Time = 0.0f; ///< seconds, for animated shaders
    /// The items draw only into these pixels of the target (the clear is not limited); none: all of it.
    std::optional<PixelRect> Scissor;

    // Camera maths in the world's convention: +z forward, +x right, +y up.
    /// A camera at `position` turned by `rotation` (its local +z is where it looks).
    [[nodiscard]] static glm::mat4 ViewMatrix(const Vec3& position, const Quat& rotation);
    [[nodiscard]] static glm::mat4 LookAt(const Vec3& eye, const Vec3& target, const Vec3& up = Vec3::Up());
    /// `fovY` is the full vertical field of view in degrees; `aspect` is width / height.
    [[nodiscard]] static glm::mat4 Perspective(float fovY, float aspect, float near, float far);
    /// Maps (left..right, bottom..top) in view space to the target; used for pixel-space drawing.
    [[nodiscard]] static glm::mat4 Orthographic(float left, float right, float bottom, float top, float near,
                                                float far);

    /// Pixels on a `width` x `height` target, origin lower left; z is the distance in front of the camera
    /// (negative behind it).
    [[nodiscard]] Vec3 WorldToScreenPoint(const Vec3& world, float width, float height) const;
};

/// One thing to draw. The pointers are not owned and must stay valid for the draw call only.
struct DrawItem {
    const Mesh* Geometry = nullptr;
    const Material* Surface = nullptr;
    glm::mat4 Model{1.0f};
    Rgba Color = Rgba::White(); ///< per-instance tint, normally the material's "_Color"
};
