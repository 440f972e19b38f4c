#pragma once
// A keyed curve: cubic Hermite between keys, with a wrap mode before the first and after the last key.

#include <vector>

class Curve {
public:
    struct Key {
        float Time = 0;
        float Value = 0;
        float InTangent = 0;
        float OutTangent = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    enum class Wrap { Hold, Loop, PingPong };

    Curve() = default;
    explicit Curve(std::vector<Key> keys, Wrap pre = Wrap::Hold, Wrap post = Wrap::Hold);
    /// A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);

    [[nodiscard]] float Evaluate(float time) const;
    [[nodiscard]] const std::vector<Key>& Keys() const noexcept { return mKeys; }
    /// Keys are kept sorted by time.
    void SetKeys(std::vector<Key> keys);
    [[nodiscard]] Wrap PreWrap() const noexcept { return mPre; }
    [[nodiscard]] Wrap PostWrap() const noexcept { return mPost; }
    void SetPreWrap(Wrap w) noexcept { mPre = w; }
    void SetPostWrap(Wrap w) noexcept { mPost = w; }
    [[nodiscard]] float Duration() const noexcept {
        return mKeys.empty() ? 0 : mKeys.back().Time - mKeys.front().Time;
    }

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    std::vector<Key> mKeys;
    Wrap mPre = Wrap::Hold;
    Wrap mPost = Wrap::Hold;
};
