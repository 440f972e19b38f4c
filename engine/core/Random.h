#pragma once
// The scene's one seeded random generator.

#include <cstdint>
#include <random>

class Random {
public:
    explicit Random(uint32_t seed = 1) : mEngine(seed) {}

    void Seed(uint32_t seed) { mEngine.seed(seed); }
    /// Integer in [min, max); min when the range is empty.
    [[nodiscard]] int Range(int min, int max);
    /// Float in [min, max], both ends included.
    [[nodiscard]] float Range(float min, float max);
    [[nodiscard]] float Value() { return Range(0.0f, 1.0f); }

private:
    // Our own mapping instead of std distributions keeps sequences identical across standard libraries.
    std::mt19937 mEngine;
};
