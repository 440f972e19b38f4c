/*
 * Evaluates a keyed curve in stages: a time outside the keys is folded back or clamped by the wrap
 * mode, then the two keys around it are found by binary search and blended. The search needs keys
 * sorted by time, so the constructor, and Linear through it, store them with SetKeys.
 */
#include "engine/core/Curve.h"

#include <algorithm>
#include <cmath>

Curve::Curve(std::vector<Key> keys, Wrap pre, Wrap post) : mPre(pre), mPost(post) {
    SetKeys(std::move(keys));
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

void Curve::SetKeys(std::vector<Key> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
    mKeys = std::move(keys);
}

float Curve::Evaluate(float time) const {
    if (mKeys.empty()) return 0;
    if (mKeys.size() == 1) return mKeys.front().Value;
    const float start = mKeys.front().Time;
    const float end = mKeys.back().Time;
    const float length = end - start;
    if (length > 0 && (time < start || time > end)) {
        const Wrap wrap = time < start ? mPre : mPost;
        const float offset = time - start;
        if (wrap == Wrap::Loop) {
            // With keys from 0 to 2, time 5 becomes 5 - 2 * 2 = 1 and time -0.5 becomes 1.5; floor
            // rounds down, which keeps times before the start in range.
            time = start + (offset - length * std::floor(offset / length));
        } else if (wrap == Wrap::PingPong) {
            const float cycle = offset - 2 * length * std::floor(offset / (2 * length));
            // With the same keys a cycle is 4 long: time 3 is on the way back and reads 4 - 3 = 1.
            time = start + (cycle <= length ? cycle : 2 * length - cycle);
        } else {
            return time < start ? mKeys.front().Value : mKeys.back().Value;
        }
    }
    if (time <= start) return mKeys.front().Value;
    if (time >= end) return mKeys.back().Value;
    auto next =
        std::upper_bound(mKeys.begin(), mKeys.end(), time, [](float t, const Key& k) { return t < k.Time; });
    const Key& k1 = *next;
    const Key& k0 = *(next - 1);
    const float dt = k1.Time - k0.Time;
    if (dt <= 0) return k1.Value;
    const float s = (time - k0.Time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt.
    return h00 * k0.Value + h10 * dt * k0.OutTangent + h01 * k1.Value + h11 * dt * k1.InTangent;
}
