/*
 * Checks the backend that works without a device: it counts draws for the statistics, has no
 * pixels to read back, and can still copy textures whose pixels are in main memory.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

TEST(NullRenderBackend, CountsWhatItIsAskedToDrawAndHasNoPixels) {
    Scene scene;
    NullRenderBackend backend;
    const auto box = Mesh::Box();
    const Material material(Shader::Find("Lit"));
    // The third item has no mesh and must be skipped without a count. The other two are boxes of
    // 12 triangles each, hence 2 instances and 24 triangles; the next BeginFrame sets the counts
    // back to zero.
    const DrawItem items[] = {{box.get(), &material}, {box.get(), &material}, {nullptr, &material}};
    backend.BeginFrame(540, 960);
    backend.Draw(RenderView{}, items);
    EXPECT_EQ(backend.Stats().Instances, 2);
    EXPECT_EQ(backend.Stats().Triangles, 24);
    EXPECT_EQ(backend.ReadPixels(nullptr), nullptr);
    backend.BeginFrame(540, 960);
    EXPECT_EQ(backend.Stats().Instances, 0);
}

TEST(NullRenderBackend, CopiesCpuTexturesWithoutADevice) {
    NullRenderBackend backend;
    Texture2D source(2, 2);
    source.SetPixel(1, 0, Rgba::Red());
    Texture2D destination(2, 2);
    EXPECT_TRUE(backend.CopyTexture(source, destination));
    EXPECT_EQ(destination.GetPixel(1, 0), Rgba::Red());
    const RenderTexture target(RenderTextureDesc{2, 2});
    EXPECT_FALSE(backend.CopyTexture(target, destination));
}
