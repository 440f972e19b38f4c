#pragma once
// A camera: draws the scene from its node (looking along the node's forward) into its target texture or
// the screen. Screen points are pixels, origin lower left, y up.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <glm/mat4x4.hpp>

#include <memory>

class Material;
class RenderTexture;

/// Sky: the colour and depth are cleared and the sky material is drawn behind everything.
enum class CameraClear { SolidColor, DepthOnly, Nothing, Sky };

class Camera : public Component {
public:
    enum DepthTextureModeFlags : int { DepthNone = 0, DepthTexture = 1, DepthNormals = 2, MotionVectors = 4 };

    float FieldOfView = 60.0f; // vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    CameraClear ClearFlags = CameraClear::SolidColor;
    Rgba ClearColor{0.55f, 0.75f, 0.95f, 1.0f};
    /// Drawn behind the scene when ClearFlags is Sky; null: the "Sky" shader's own gradient. Its
    /// "_BottomColor" and "_TopColor" are what fog fades into.
    std::shared_ptr<Material> SkyMaterial;
    /// Distance fade, world units from the camera; off unless FogEnd > FogStart.
    float FogStart = 0.0f;
    float FogEnd = 0.0f;
    /// Marked as a main camera; the scene's main camera is the most recently enabled one so marked.
    bool IsMain = true;
    int Depth = 0; // draw order among cameras, lower first
    /// Flags that effects set to ask for the camera's depth. Passes on the camera's object always get it
    /// as "_CameraDepthTexture" (the camera then draws into an image with a depth buffer).
    int DepthTextureMode = DepthNone;
    /// Null: the screen.
    std::shared_ptr<RenderTexture> TargetTexture;

    /// The scene's main camera, or null.
    [[nodiscard]] static Camera* Main();

    /// Pixels of the target texture, else of the screen.
    [[nodiscard]] Vec2 PixelSize() const;
    [[nodiscard]] glm::mat4 ViewMatrix() const;
    [[nodiscard]] glm::mat4 ProjectionMatrix() const;
    /// x, y in pixels from the lower left; z the distance in front of the camera (negative: behind).
    [[nodiscard]] Vec3 WorldToScreenPoint(const Vec3& world) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields& f);
};

GAME_ENUM_NAMES(Camera::DepthTextureModeFlags, {"None", 0}, {"Depth", 1}, {"DepthNormals", 2},
                {"MotionVectors", 4})
GAME_ENUM_NAMES(CameraClear, {"SolidColor", 0}, {"DepthOnly", 1}, {"Nothing", 2}, {"Sky", 3})
