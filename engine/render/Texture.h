#pragma once
// What every texture has: a size in pixels and its sampling settings.

#include "engine/render/GpuResource.h"

#include <string>

/// Trilinear: bilinear within a mip chain made on the device at each upload, blended between its levels.
enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Clamp, Repeat };

class Texture : public GpuResource {
public:
    std::string Name;
    FilterMode Filter = FilterMode::Bilinear;
    WrapMode Wrap = WrapMode::Clamp;

    [[nodiscard]] int Width() const noexcept { return mWidth; }
    [[nodiscard]] int Height() const noexcept { return mHeight; }

protected:
    Texture(int width, int height);
    void resize(int width, int height);

private:
    int mWidth;
    int mHeight;
};
