/*
 * Checks Curve::Evaluate against numbers worked out by hand, first between two keys with tangents
 * and at the keys themselves, then outside the key range under the wrap modes.
 */
#include "engine/core/Curve.h"

#include <gtest/gtest.h>

namespace {

TEST(Curve, HermiteBetweenKeysMatchesHandComputedValues) {
    // From (0,0) with out-tangent 1 to (2,4) with in-tangent 0: at t=1, s=0.5:
    // h00=0.5 h10=0.125 h01=0.5 h11=-0.125 -> 0 + 0.125*2*1 + 0.5*4 + 0 = 2.25
    Curve c({{0, 0, 0, 1}, {2, 4, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 2.25f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 4.0f);
    // s=0.25: h00=0.84375 h10=0.140625 h01=0.15625 -> 0.140625*2 + 0.15625*4 = 0.90625
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.90625f);
}

TEST(Curve, WrapModesBeyondTheKeys) {
    struct Case {
        Curve::Wrap wrap;
        float time;
        float expected;
    };
    const Case cases[] = {
        {Curve::Wrap::Hold, 5.0f, 1.0f},       {Curve::Wrap::Hold, -1.0f, 0.0f},
        {Curve::Wrap::Loop, 1.25f, 0.25f},     {Curve::Wrap::Loop, -0.25f, 0.75f},
        {Curve::Wrap::PingPong, 1.25f, 0.75f}, {Curve::Wrap::PingPong, 2.5f, 0.5f},
    };
    for (const Case& k : cases) {
        // On this line the value equals the time, so each expected number is the wrapped time
        // itself: looping takes -0.25 to 0.75, and ping-pong takes 1.25 back to 2 - 1.25 = 0.75.
        Curve c = Curve::Linear(0, 0, 1, 1);
        // Both ends get the same mode, and the case's time decides which end is tested.
        c.SetPreWrap(k.wrap);
        c.SetPostWrap(k.wrap);
        EXPECT_NEAR(c.Evaluate(k.time), k.expected, 1e-5f) << "wrap " << int(k.wrap) << " at " << k.time;
    }
}

} // namespace
