#pragma once
// What a GL device can afford, judged from the name its driver gives (GL_RENDERER). A software rasteriser
// pays for every texel a filter reads in CPU time, so it gets the filters whose cost it can carry.

#include <string_view>

struct DeviceBudget {
    /// The CPU draws the pixels (Mesa's llvmpipe or softpipe, SwiftShader).
    bool Software = false;
    /// Cap on the anisotropic filtering of trilinear textures (1: none).
    float MaxAnisotropy = 8.0f;

    [[nodiscard]] static DeviceBudget ForRenderer(std::string_view renderer);
};
