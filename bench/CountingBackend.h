#pragma once
// A backend that draws nothing and counts the items and draws it is handed, for benchmarks of what the CPU
// side sends: unlike the null backend, the canvas draws on it.

#include "engine/render/RenderBackend.h"

#include <string>
#include <vector>

namespace bench {

class CountingBackend final : public RenderBackend {
public:
    int Items = 0;
    int Draws = 0;
    [[nodiscard]] std::string Description() const override { return "counting"; }
    void BeginFrame(int, int) override { Items = Draws = 0; }
    void Draw(const RenderView&, std::span<const DrawItem> items) override {
        Items += static_cast<int>(items.size());
        ++Draws;
    }
    void Blit(const Texture*, RenderTexture*, const Material*) override {}
    void EndFrame() override {}
    [[nodiscard]] std::shared_ptr<Texture2D> ReadPixels(const RenderTexture*) override { return nullptr; }
    bool CopyTexture(const Texture&, Texture2D&) override { return false; }
    [[nodiscard]] RenderStats Stats() const override { return {}; }
    [[nodiscard]] int ScreenWidth() const override { return 540; }
    [[nodiscard]] int ScreenHeight() const override { return 960; }
    [[nodiscard]] std::vector<std::string> TakeErrors() override { return {}; }
};

} // namespace bench
