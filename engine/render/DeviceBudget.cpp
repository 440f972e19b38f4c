#include "engine/render/DeviceBudget.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

bool containsIgnoringCase(std::string_view text, std::string_view word) {
    const auto match = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return match != text.end();
}

} // namespace

DeviceBudget DeviceBudget::ForRenderer(std::string_view renderer) {
    // A browser may hide the device behind a generic name; it is then taken for the GPU it most likely is.
    constexpr std::array<std::string_view, 4> kSoftware = {"llvmpipe", "softpipe", "swiftshader", "software"};
    DeviceBudget budget;
    budget.Software = std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view word) {
        return containsIgnoringCase(renderer, word);
    });
    if (budget.Software) {
        // Measured on llvmpipe in the horde at 540x960: the 8x anisotropic filter took the frame from 20 to
        // 33 ms, 4x still cost 10 ms, all of it on the ground. A multisampled screen cost 8 ms more, two
        // samples as much as four, and a full-screen smoothing pass as much again.
        budget.MaxAnisotropy = 1.0f;
        budget.MaxScreenSamples = 0;
    }
    return budget;
}

DeviceBudget DeviceBudget::Choose(std::string_view renderer, std::string_view setting, std::string& error) {
    if (setting == "gpu") {
        return {};
    }
    if (setting == "software") {
        return ForRenderer("llvmpipe");
    }
    if (!setting.empty()) {
        error = "GAME_DEVICE_BUDGET: expected \"gpu\" or \"software\", got \"" + std::string(setting) +
                "\"; the device's own budget applies";
    }
    return ForRenderer(renderer);
}
