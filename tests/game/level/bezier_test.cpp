// The arc of the arcing shots: its ends, its peak, and what it keeps of the last call.
#include <gtest/gtest.h>

#include "game/level/Bezier.hpp"

using engine::Vector2;

namespace {

struct ArcCase {
    Vector2 from, to;
    float high = 0, t = 0;
    Vector2 expected;
};

TEST(Bezier, PointsOnTheArc) {
    const ArcCase cases[] = {
        {{0, 0}, {10, 0}, 5, 0.0f, {0, 0}},           // starts at the shooter
        {{0, 0}, {10, 0}, 5, 1.0f, {10, 0}},          // ends on the target
        {{0, 0}, {10, 0}, 5, 0.5f, {5, 2.5f}},        // the top: half the raise above the midpoint
        {{4, -2}, {-8, 2}, 5, 0.5f, {-2, 2.5f}},      // midpoint (-2, 0) raised by 5, halved
        {{4, -2}, {-8, 2}, 0, 0.25f, {1, -1}},        // no raise: a straight line
        {{0, 0}, {10, 0}, 5, 0.95f, {9.5f, 0.475f}},  // where an arcing shot ends: short of, and above, its aim
        {{0, 0}, {10, 0}, -2, 0.5f, {5, -1}},         // a negative raise bends downward
    };
    for (const ArcCase& c : cases) {
        Bezier b;
        const Vector2 p = b.GetBezier(c.from, c.to, c.high, c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << "t=" << c.t << " high=" << c.high;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << "t=" << c.t << " high=" << c.high;
        const Vector2 q = Bezier::Point(c.from, c.to, c.high, c.t);
        EXPECT_EQ(p, q);
    }
}

TEST(Bezier, KeepsTheControlPointAndTheRest) {
    Bezier b;
    const Vector2 p = b.GetBezier({2, 1}, {-6, 3}, 5, 0.3f);
    EXPECT_FLOAT_EQ(b.vTemp.x, -2);
    EXPECT_FLOAT_EQ(b.vTemp.y, 7);
    EXPECT_FLOAT_EQ(b._detal, 0.7f);
    EXPECT_EQ(b.vBezier, p);
}

}  // namespace
