#pragma once
// A 200 x 100 GL screen cleared by a camera, with a root canvas drawn over it, for pixel tests of UI
// elements.

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "tests/common/GlTestContext.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

struct CanvasScreen {
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;
    static constexpr Rgba kBackground{0, 0, 0.4f, 1};

    GlTestContext& Gl;
    Scene& S = Gl.GetScene();
    Node& Root;

    explicit CanvasScreen(GlTestContext& gl) : Gl(gl), Root(setUp(gl.GetScene(), gl)) {}
    static Node& setUp(Scene& scene, GlTestContext& gl) {
        scene.SetScreenSize({kWidth, kHeight});
        scene.Service<SceneRenderer>().SetBackend(gl.SharedBackend());
        Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
        camera.ClearColor = kBackground;
        return ui_fixtures::CanvasRoot(scene).GetNode();
    }
    Image& AddImage(const char* name, Node& parent, float x, float y, float w, float h, Rgba colour) {
        Image& image = ui_fixtures::RectAt(S, name, parent, x, y, w, h).AddComponent<Image>();
        image.Color = colour;
        return image;
    }
    /// One frame; the device's errors fail the test. The screen's pixels, origin lower left.
    std::shared_ptr<Texture2D> Draw() {
        S.Frame(1.0f / 60.0f);
        for (const std::string& e : Gl.Backend().TakeErrors())
            ADD_FAILURE() << e;
        return Gl.Backend().ReadPixels(nullptr);
    }
};
