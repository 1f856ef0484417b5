// The easing table: names to indices, the formulas at chosen points, the
// exact ends of the exponential curves, the bounce thresholds and the
// curves that leave 0..1.

#include "jucecorvanelib/src/graphics/Easing.h"

#include <gtest/gtest.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace
{

// Exercises the easing table through two calls that work as a pair: GetEasingFromString turns a
// name into an index, and ComputeEasing evaluates the curve with that index at x. Indices 0 to 30
// name curves, and index 0 doubles as the answer for a name that is not in the table. The tests
// share no state and can run in any order.
TEST(Easing, NamesAreMatchedExactlyAndUnknownNamesAreLinear)
{
    const std::pair<const char*, int> cases[] = {
        {"Linear", 0}, {"OutCubic", 5}, {"SineEaseInOut", 15}, {"BounceEaseInOut", 30},
        {"linear", 0}, {"", 0},         {"outcubic", 0},       {"Nope", 0}};
    for (const auto& [name, index] : cases)
        EXPECT_EQ(GetEasingFromString(name), index) << name;
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(GetEasingFromString(GetEasingName(i)), i);
}

TEST(Easing, IndicesOutsideTheTableReturnX)
{
    // 31 is the first index past the last curve and -1 lies below the first, so both edges of the
    // range are covered.
    for (int index : {31, -1, 1000})
        EXPECT_FLOAT_EQ(ComputeEasing(0.37f, index), 0.37f) << index;
}

TEST(Easing, FormulasAtChosenPoints)
{
    struct Case
    {
        const char* name;
        float x;
        float expected;
    };
    // Worked by hand: OutCubic at 0.5 is 1 - 0.5^3 = 0.875, and InOutQuart at 0.25 is 8 * 0.25^4 =
    // 0.03125. InQuad at 1.2 gives 1.44, which shows that x is not clamped to 1.
    const Case cases[] = {
        {"InOutQuad", 0.5f, 0.5f},          {"OutCubic", 0.5f, 0.875f},
        {"InOutQuart", 0.25f, 0.03125f},    {"ExponentialEaseInOut", 0.25f, 0.015625f},
        {"CircularEaseOut", 0.5f, 0.8660254f}, {"BounceEaseOut", 0.5f, 0.71875f},
        {"InQuad", 1.2f, 1.44f},            {"SineEaseInOut", 0.5f, 0.5f},
        {"InOutCubic", 0.75f, 0.9375f},     {"OutQuint", 0.5f, 0.96875f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ComputeEasing(c.x, GetEasingFromString(c.name)), c.expected, 1e-6f) << c.name << " " << c.x;
}

TEST(Easing, ExponentialEndsAreExact)
{
    // The bare formula 2^(10(x - 1)) gives 2^-10, about 0.00098, at x = 0. The 1e-3 tolerance of
    // the next test would accept that, so the ends are compared exactly here.
    EXPECT_EQ(ComputeEasing(0.0f, GetEasingFromString("ExponentialEaseIn")), 0.0f);
    EXPECT_EQ(ComputeEasing(1.0f, GetEasingFromString("ExponentialEaseOut")), 1.0f);
    EXPECT_EQ(ComputeEasing(0.0f, GetEasingFromString("ExponentialEaseInOut")), 0.0f);
    EXPECT_EQ(ComputeEasing(1.0f, GetEasingFromString("ExponentialEaseInOut")), 1.0f);
}

TEST(Easing, EveryCurveRunsFromZeroToOne)
{
    for (int i = 0; i < 31; ++i)
    {
        EXPECT_NEAR(ComputeEasing(0.0f, i), 0.0f, 1e-3f) << GetEasingName(i);
        EXPECT_NEAR(ComputeEasing(1.0f, i), 1.0f, 1e-3f) << GetEasingName(i);
    }
}

TEST(Easing, BounceThresholdIsComparedInDouble)
{
    // The float nearest 4/11 lies above the double threshold: second arc.
    const float p = static_cast<float>(4.0 / 11.0);
    ASSERT_GT(static_cast<double>(p), 4.0 / 11.0);
    // The arcs meet close to 1 at this point (1.2 - 3.6 + 3.4 for the second), so a tolerance
    // could not tell which one was taken. The exact comparison needs this expression to stay in
    // float.
    const float secondArc = 9.075f * p * p - 9.9f * p + 3.4f;
    EXPECT_EQ(ComputeEasing(p, GetEasingFromString("BounceEaseOut")), secondArc);
    EXPECT_NEAR(secondArc, 1.0f, 1e-5f);
}

TEST(Easing, OvershootingCurvesLeaveTheUnitRange)
{
    const int backOut = GetEasingFromString("BackEaseOut");
    const int backInOut = GetEasingFromString("BackEaseInOut");
    const int elasticOut = GetEasingFromString("ElasticEaseOut");
    EXPECT_GT(ComputeEasing(0.9f, backOut), 1.0f);
    EXPECT_LT(ComputeEasing(0.1f, backInOut), 0.0f);
    EXPECT_GT(ComputeEasing(0.9f, backInOut), 1.0f);
    // The curve oscillates, so its peak is searched for over 99 points instead of being assumed at
    // one x.
    float highest = 0.0f;
    for (int i = 1; i < 100; ++i)
        highest = std::max(highest, ComputeEasing(static_cast<float>(i) / 100.0f, elasticOut));
    EXPECT_GT(highest, 1.0f);
    // The out curve mirrors the in curve.
    const int backIn = GetEasingFromString("BackEaseIn");
    EXPECT_NEAR(ComputeEasing(0.3f, backOut), 1.0f - ComputeEasing(0.7f, backIn), 1e-6f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
