#pragma once
// The squad: figures in 11 columns marching along +z. Its update moves every figure and clears the
// targets that the enemies then set.

#include "engine/core/Component.h"

#include <span>
#include <vector>

namespace crowd {

class Enemy;
class Figure;

class Squad final : public Component {
public:
    static constexpr int kLayer = 8;

    /// Creates `count` figures, figure i at its start place.
    void Build(int count);
    void Update() override;

    [[nodiscard]] size_t Size() const noexcept { return mHandles.size(); }
    [[nodiscard]] Figure& FigureAt(size_t index) const;
    /// Where each figure stands this frame, by index.
    [[nodiscard]] std::span<const Vec3> Positions() const noexcept { return mPositions; }
    /// Targets, by figure; reset every frame, so the pointers never outlive it.
    [[nodiscard]] std::span<const Enemy*> Targets() noexcept { return mTargets; }
    /// z of the front figure (figure 0), 0 without figures.
    [[nodiscard]] float FrontZ() const noexcept { return mPositions.empty() ? 0.0f : mPositions.front().z; }

private:
    std::vector<Handle<Figure>> mHandles;
    std::vector<float> mStartZ;
    std::vector<Vec3> mPositions;
    std::vector<const Enemy*> mTargets;
};

} // namespace crowd
