#pragma once
// A backend that draws nothing and writes down what it was asked, for tests of what the scene renderer
// sends to the device.

#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"

#include <string>
#include <vector>

class RecordingBackend final : public RenderBackend {
public:
    struct DrawCall {
        RenderView View;
        std::vector<DrawItem> Items;
    };
    // Holds the raw pointers as passed and owns none of them, so what they point to may be gone by
    // the time a test looks; comparing addresses needs no live object.
    struct BlitCall {
        const Texture* Source;
        RenderTexture* Destination;
        const Material* Surface;
    };
    std::vector<DrawCall> Draws;
    std::vector<BlitCall> Blits;
    /// "draw", "blit", "begin", "end", in order.
    std::vector<std::string> Calls;

    [[nodiscard]] std::string Description() const override { return "recording"; }
    void BeginFrame(int width, int height) override {
        mWidth = width;
        mHeight = height;
        Calls.push_back("begin");
    }
    void Draw(const RenderView& view, std::span<const DrawItem> items) override {
        // The span only borrows the caller's items, so they are copied into a vector that outlasts
        // the call.
        Draws.push_back({view, {items.begin(), items.end()}});
        Calls.push_back("draw");
    }
    void Blit(const Texture* source, RenderTexture* destination, const Material* material) override {
        Blits.push_back({source, destination, material});
        Calls.push_back("blit");
    }
    void EndFrame() override { Calls.push_back("end"); }
    [[nodiscard]] std::shared_ptr<Texture2D> ReadPixels(const RenderTexture*) override { return nullptr; }
    bool CopyTexture(const Texture& source, Texture2D& destination) override {
        // Only a source that is a Texture2D can be copied. For another kind the cast gives null,
        // and the result is false with the destination untouched.
        const auto* cpu = dynamic_cast<const Texture2D*>(&source);
        return cpu != nullptr && Texture2D::Copy(*cpu, destination);
    }
    [[nodiscard]] RenderStats Stats() const override { return {}; }
    [[nodiscard]] int ScreenWidth() const override { return mWidth; }
    [[nodiscard]] int ScreenHeight() const override { return mHeight; }
    [[nodiscard]] std::vector<std::string> TakeErrors() override { return {}; }

    /// The red channel of every item drawn, in drawing order: tests tag each item with an id there.
    [[nodiscard]] std::vector<float> DrawnIds() const {
        std::vector<float> ids;
        for (const DrawCall& draw : Draws)
            for (const DrawItem& item : draw.Items)
                ids.push_back(item.Color.r);
        return ids;
    }

    // Empties the three logs together so they stay in step; the screen size stays as the last
    // BeginFrame set it.
    void Clear() {
        Draws.clear();
        Blits.clear();
        Calls.clear();
    }

private:
    int mWidth = 0;
    int mHeight = 0;
};
