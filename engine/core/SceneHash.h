#pragma once
// A fingerprint of the simulation's state after a frame: every node's local placement and whether its object
// is active, in tree order. Two builds that run the same frames agree on it bit for bit, or show the first
// frame where they part.

#include <cstdint>

class Scene;

[[nodiscard]] uint64_t HashScene(const Scene& scene);
