/*
 * Maps a curve name to an index, and an index plus a progress to a shaped progress. The position
 * of a name in kEasingNames is its index, and the switch in ComputeEasing uses the same numbers,
 * so the table and the cases must change together: a name inserted in the middle would shift the
 * later ones onto other curves. Unknown names and indices end at the linear curve instead of
 * failing.
 */
#include "jucecorvanelib/src/graphics/Easing.h"

#include <array>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::array<std::string_view, 31> kEasingNames = {
    "Linear",           "InQuad",          "OutQuad",           "InOutQuad",          "InCubic",
    "OutCubic",         "InOutCubic",      "InQuart",           "OutQuart",           "InOutQuart",
    "InQuint",          "OutQuint",        "InOutQuint",        "SineEaseIn",         "SineEaseOut",
    "SineEaseInOut",    "CircularEaseIn",  "CircularEaseOut",   "CircularEaseInOut",  "ExponentialEaseIn",
    "ExponentialEaseOut", "ExponentialEaseInOut", "ElasticEaseIn", "ElasticEaseOut",   "ElasticEaseInOut",
    "BackEaseIn",       "BackEaseOut",     "BackEaseInOut",     "BounceEaseIn",       "BounceEaseOut",
    "BounceEaseInOut"};

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
// This is 6 pi + pi / 2, so its sine is 1 and the elastic curves land on their end value: case 22
// at x = 1 gives 1 * 2^0 = 1.
constexpr float kThirteenHalfPi = 20.420353f;
constexpr float kSixth = 0.16666667f;

// The thresholds are compared in double so that the float nearest 4/11
// already falls on the second arc.
float Bounce(float p)
{
    // The four parabolas join at the value 1: at p = 8/11 the second gives 4.8 - 7.2 + 3.4 = 1 and
    // the third carries on from there. Between the joins the value dips, for instance to 0.71875
    // at p = 0.5, which makes the rebound.
    const double wide = p;
    if (wide < 4.0 / 11.0)
        return 7.5625f * p * p;
    if (wide < 8.0 / 11.0)
        return 9.075f * p * p - 9.9f * p + 3.4f;
    if (wide < 0.9)
        return 12.066482f * p * p - 19.635458f * p + 8.898061f;
    return 10.8f * p * p - 20.52f * p + 10.72f;
}

float Cube(float v) { return v * v * v; }
float Fifth(float v) { return v * v * v * v * v; }
} // namespace

std::int32_t GetEasingFromString(std::string_view name)
{
    for (std::size_t i = 0; i < kEasingNames.size(); ++i)
        if (kEasingNames[i] == name)
            return static_cast<std::int32_t>(i);
    return 0;
}

std::string_view GetEasingName(std::int32_t easing)
{
    if (easing < 0 || easing >= static_cast<std::int32_t>(kEasingNames.size()))
        return kEasingNames[0];
    return kEasingNames[static_cast<std::size_t>(easing)];
}

float ComputeEasing(float x, std::int32_t easing)
{
    // As x goes from 0 to 1, f runs from -1 to 0 and g from 1 to 0. They turn an "in" curve round
    // into its "out" curve: case 5 at x = 0.5 is -0.125 + 1 = 0.875, against 0.125 in case 4.
    const float f = x - 1.0f;
    const float g = 1.0f - x;
    switch (easing)
    {
        case 1: return x * x;
        case 2: return (2.0f - x) * x;
        case 3: return x < 0.5f ? 2.0f * x * x : (4.0f - 2.0f * x) * x - 1.0f;
        case 4: return Cube(x);
        case 5: return Cube(f) + 1.0f;
        case 6: return x < 0.5f ? 4.0f * Cube(x) : 0.5f * Cube(2.0f * x - 2.0f) + 1.0f;
        case 7: return x * x * x * x;
        // f cubed times g is minus f to the fourth: x = 0.5 gives -0.125 * 0.5 + 1 = 0.9375.
        case 8: return Cube(f) * g + 1.0f;
        case 9: return x < 0.5f ? 8.0f * x * x * x * x : 1.0f - 8.0f * f * f * f * f;
        case 10: return Fifth(x);
        case 11: return Fifth(f) + 1.0f;
        case 12: return x < 0.5f ? 16.0f * Fifth(x) : 0.5f * Fifth(2.0f * x - 2.0f) + 1.0f;
        case 13: return std::sin(f * kHalfPi) + 1.0f;
        case 14: return std::sin(x * kHalfPi);
        case 15: return 0.5f * (1.0f - std::cos(x * kPi));
        // The circular curves need x within 0 to 1. Above 1 the root here has a negative argument
        // and gives NaN, as does the one in case 17 for x below 0.
        case 16: return 1.0f - std::sqrt(1.0f - x * x);
        case 17: return std::sqrt((2.0f - x) * x);
        case 18:
            return x < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * x * x))
                            : 0.5f * (std::sqrt((2.0f * x - 3.0f) * (1.0f - 2.0f * x)) + 1.0f);
        // 2^-10 is about 0.001 rather than 0, so the start is returned as it is; cases 20 and 21
        // pin their ends for the same reason.
        case 19: return x == 0.0f ? x : std::pow(2.0f, 10.0f * f);
        case 20: return x == 1.0f ? x : 1.0f - std::pow(2.0f, -10.0f * x);
        case 21:
            if (x == 0.0f || x == 1.0f)
                return x;
            return x < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * x - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, 10.0f - 20.0f * x);
        case 22: return std::sin(kThirteenHalfPi * x) * std::pow(2.0f, 10.0f * f);
        case 23: return std::sin(-kThirteenHalfPi - kThirteenHalfPi * x) * std::pow(2.0f, -10.0f * x) + 1.0f;
        case 24:
        {
            const float c = 2.0f * x - 1.0f;
            if (x < 0.5f)
                return 0.5f * std::sin(kThirteenHalfPi * 2.0f * x) * std::pow(2.0f, 10.0f * c);
            return 0.5f * std::sin(-kThirteenHalfPi - kThirteenHalfPi * c) * std::pow(2.0f, -10.0f * c) + 1.0f;
        }
        // The sine term pulls the curve below 0 before it rises: x = 0.3 gives about 0.027 - 0.040
        // = -0.013. Users of the result must accept values outside 0 to 1.
        case 25: return Cube(x) - x * std::sin(kPi * x) * kSixth;
        case 26: return 1.0f - (Cube(g) - g * std::sin(kPi * g) * kSixth);
        case 27:
        {
            if (x < 0.5f)
            {
                const float b = 2.0f * x;
                return 0.5f * (Cube(b) - b * std::sin(kPi * b));
            }
            const float h = 1.0f - (2.0f * x - 1.0f);
            return 0.5f * (1.0f - (Cube(h) - h * std::sin(kPi * h)) + 1.0f);
        }
        case 28: return 1.0f - Bounce(g);
        case 29: return Bounce(x);
        // Each half runs a whole bounce at double speed: x = 0.75 gives 0.5 * (Bounce(0.5) + 1),
        // about 0.859.
        case 30: return x < 0.5f ? 0.5f * (1.0f - Bounce(1.0f - 2.0f * x)) : 0.5f * (Bounce(2.0f * x - 1.0f) + 1.0f);
        default: return x;
    }
}

} // namespace Corvane::JuceCorvaneLib
