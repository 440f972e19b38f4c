#pragma once
// What a GL device can afford, judged from the name its driver gives (GL_RENDERER). A software rasteriser
// pays for every sample and every texel a filter reads in CPU time, so it gets the filters whose cost it
// can carry; a GPU gets them all.

#include <string>
#include <string_view>

/// The defaults are a GPU's.
struct DeviceBudget {
    /// The CPU draws the pixels (Mesa's llvmpipe or softpipe, SwiftShader).
    bool Software = false;
    /// Cap on the anisotropic filtering of trilinear textures (1: none).
    float MaxAnisotropy = 8.0f;
    /// Cap on the screen's samples per pixel (0: no multisampling).
    int MaxScreenSamples = 8;

    [[nodiscard]] static DeviceBudget ForRenderer(std::string_view renderer);
    /// The budget `setting` names ("gpu" or "software"), else, when it is empty, the renderer's. Any other
    /// setting leaves the renderer's budget and says in `error` what was wrong.
    [[nodiscard]] static DeviceBudget Choose(std::string_view renderer, std::string_view setting,
                                             std::string& error);
};
