/*
 * Maps raw draws of the 32-bit Mersenne Twister onto integer and float ranges.
 */
#include "engine/core/Random.h"

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracting in 64 bits keeps an extreme range from overflowing int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(mEngine() % span));
}

float Random::Range(float min, float max) {
    const double unit = static_cast<double>(mEngine()) / 4294967295.0; // [0, 1]
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}
