/*
 * Implements RenderBackend with just a screen size and counters as state, so code written against
 * that interface runs without a device. BeginFrame sets both, Draw adds to the counters and the
 * getters read them back. The remaining calls do nothing or return empty results, except
 * CopyTexture, which can succeed.
 */
#pragma once
// Draws nothing: for simulation runs without a display. Counts what it was asked to draw.

#include "engine/render/RenderBackend.h"

class NullRenderBackend final : public RenderBackend {
public:
    [[nodiscard]] std::string Description() const override { return "null"; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void Draw(const RenderView& view, std::span<const DrawItem> items) override;
    void Blit(const Texture* source, RenderTexture* destination, const Material* material) override;
    void EndFrame() override {}
    [[nodiscard]] std::shared_ptr<Texture2D> ReadPixels(const RenderTexture* source) override;
    bool CopyTexture(const Texture& source, Texture2D& destination) override;
    [[nodiscard]] RenderStats Stats() const override { return mStats; }
    [[nodiscard]] int ScreenWidth() const override { return mWidth; }
    [[nodiscard]] int ScreenHeight() const override { return mHeight; }
    [[nodiscard]] std::vector<std::string> TakeErrors() override { return {}; }

private:
    RenderStats mStats;
    // Reported until the first BeginFrame replaces it.
    int mWidth = 540;
    int mHeight = 960;
};
