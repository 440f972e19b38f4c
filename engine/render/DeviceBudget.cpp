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
        // llvmpipe's 8x anisotropic filter doubled the horde's frame (about 20 ms more at 540x960), all of
        // it on the ground, whose steep view shows little of what the filter adds.
        budget.MaxAnisotropy = 1.0f;
    }
    return budget;
}
