// Drawing costs on the machine at hand (llvmpipe when headless): a crowd of instanced low-poly objects
// at the portrait screen size, texture uploads after pixel painting, and the painting itself.

#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <random>

namespace {

// Members are destroyed in reverse order, so the backend goes while its window still exists. Keep
// Win declared before Backend.
struct Gl {
    std::unique_ptr<Window> Win;
    std::unique_ptr<GlRenderBackend> Backend;
    std::string Error;
};

// The window and backend are created on the first call and shared by the benchmarks that draw. On
// failure Backend stays null and Error holds the reason, so callers must test Backend before using
// it.
Gl& gl() {
    static Gl context = [] {
        Gl c;
        // The last argument 0 leaves a driver already set in the environment in place.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings settings;
        settings.Headless = true;
        c.Win = Window::Create(settings, c.Error);
        if (c.Win) {
            c.Backend = GlRenderBackend::Create(c.Error);
        }
        return c;
    }();
    return context;
}

// Shaders come through the store of a scene that lives as long as the benchmarks.
std::shared_ptr<const Shader> shader(const char* name) {
    // Built on the first call. The benchmarks that use it call gl() first, so at exit this scene
    // is destroyed before the window and backend.
    static Scene scene;
    return Shader::Find(name);
}

// `count` objects spread over a run-like strip: figures (capsules), crates (boxes) and saws.
void BM_DrawCrowd(benchmark::State& state) {
    Gl& c = gl();
    if (!c.Backend) {
        // Error belongs to the static context, so the pointer passed here stays valid.
        state.SkipWithError(c.Error.c_str());
        return;
    }
    const auto count = static_cast<int>(state.range(0));
    // These meshes and the two materials below must outlive `items`, which holds plain pointers to
    // them.
    const std::shared_ptr<Mesh> meshes[] = {Mesh::Capsule(0.3f, 1.6f, 8, 2), Mesh::Box(),
                                            Mesh::ToothedDisc()};
    Material lit(shader("Lit"));
    Material unlit(shader("Unlit"));
    const Material* materials[] = {&lit, &unlit};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-6.0f, 7.0f);
    std::uniform_real_distribution<float> z(0.0f, 60.0f);
    std::vector<DrawItem> items;
    long long triangles = 0;
    for (int i = 0; i < count; ++i) {
        // Mesh repeats every 3 objects and material every 2, so all 6 pairings occur, interleaved:
        // neighbours in the list never share a mesh or a material.
        const Mesh& mesh = *meshes[i % 3];
        triangles += static_cast<long long>(mesh.TriangleCount());
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(x(random), 0.8f, z(random)));
        // The red channel takes five values in turn, 0.2, 0.35, 0.5, 0.65 and 0.8, so colour
        // varies between objects with the same mesh and material.
        items.push_back({&mesh, materials[i % 2], model,
                         Rgba{0.2f + 0.6f * static_cast<float>(i % 5) / 4.0f, 0.5f, 0.3f, 1.0f}});
    }
    RenderView view;
    view.Position = {0, 9, -9};
    view.View = RenderView::LookAt(view.Position, {0, 0, 12});
    view.Projection = RenderView::Perspective(60.0f, 540.0f / 960.0f, 0.3f, 200.0f);
    for (auto _ : state) {
        c.Backend->BeginFrame(540, 960);
        c.Backend->Draw(view, items);
        c.Backend->EndFrame();
        // Waits for the device inside the timed loop; without it an iteration could end with
        // drawing still queued.
        c.Backend->Finish();
    }
    // View and items are the same in each frame, so the figures after the last one stand for all.
    // The triangle count is summed from the submitted meshes, not asked of the backend.
    state.counters["draw_calls"] = c.Backend->Stats().DrawCalls;
    state.counters["triangles"] = static_cast<double>(triangles);
}
// Wall time is used because a software rasteriser works on its own threads, which the main
// thread's CPU time leaves out.
BENCHMARK(BM_DrawCrowd)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The death splash: 20 discs of up to 130 pixels painted pixel by pixel, then one upload and draw.
void BM_PaintSplashesAndUpload(benchmark::State& state) {
    Gl& c = gl();
    if (!c.Backend) {
        state.SkipWithError(c.Error.c_str());
        return;
    }
    auto texture = std::make_shared<Texture2D>(512, 512);
    Material unlit(shader("Unlit"));
    unlit.SetTexture("_MainTex", texture);
    const auto plane = Mesh::Plane();
    const DrawItem item{plane.get(), &unlit, glm::mat4(1.0f), Rgba::White()};
    RenderView view;
    // The camera looks straight down, so the up vector has to be a horizontal one; a vertical one
    // would be parallel to the view.
    view.View = RenderView::LookAt({0, 2, 0}, {0, 0, 0}, Vec3::Forward());
    view.Projection = RenderView::Perspective(60.0f, 1.0f, 0.3f, 10.0f);
    // The generator is not reseeded between iterations, so each paints different discs, over those
    // already in the texture.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> size(20, 129);
    std::uniform_int_distribution<int> centre(0, 511);
    for (auto _ : state) {
        for (int splash = 0; splash < 20; ++splash) {
            const int a = size(random);
            const int half = a / 2;
            const int cx = centre(random);
            const int cy = centre(random);
            // The start is clamped to 0 but the length stays `a`, so near the low edge the square
            // reaches past the disc. With cy = 30 and a = 129, half is 64 and rows 0 to 129 are
            // visited, though the disc ends at row 93.
            for (int i = std::max(cy - half, 0); i <= std::max(cy - half, 0) + a && i < 512; ++i) {
                for (int j = std::max(cx - half, 0); j <= std::max(cx - half, 0) + a && j < 512; ++j) {
                    // Squared distances avoid a root per pixel. The comparison is strict: with a =
                    // 20, half is 10 and a row through the centre paints 19 pixels.
                    if ((j - cx) * (j - cx) + (i - cy) * (i - cy) < half * half) {
                        texture->SetPixel(j, i, Rgba::Green());
                    }
                }
            }
        }
        // Runs once after all 20 discs and before the draw, so the frame shows the pixels just
        // painted.
        texture->Apply();
        // The small 64 x 64 target keeps rasterising cheap beside the painting and the upload.
        c.Backend->BeginFrame(64, 64);
        c.Backend->Draw(view, {&item, 1});
        c.Backend->EndFrame();
        c.Backend->Finish();
    }
}
BENCHMARK(BM_PaintSplashesAndUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a frame costs the CPU for walking the scene's renderers, with a backend that draws nothing.
void BM_SceneFrameWithoutDevice(benchmark::State& state) {
    Scene scene;
    scene.CreateObject("Camera").AddComponent<Camera>();
    // Shared by all crates, so the walk meets many renderers but a single material.
    auto material = std::make_shared<Material>(Shader::Find("Lit"));
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& object = scene.CreateObject("Crate");
        object.AddComponent<MeshFilter>().Shape = MeshShape::Box;
        object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        // Rows of ten, one unit apart: crate 57 stands at x = 7, z = 5, and 2000 crates make 200
        // rows.
        object.GetNode().SetPosition({static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10)});
    }
    for (auto _ : state) {
        scene.Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_SceneFrameWithoutDevice)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
