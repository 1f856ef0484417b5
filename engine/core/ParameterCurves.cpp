/*
 * Turns normalised parameter values into engine units, mostly by evaluating short tables of
 * straight segments, otherwise by an exponential. The curves centred on 0.5 first fold x through
 * Distance, look up a magnitude and then put the side back. Nothing is kept between calls, and
 * only Width limits its result, so elsewhere an x outside 0..1 runs on along the first or last
 * segment. A slope or offset cannot be changed alone: the neighbouring segment must still meet it
 * at the breakpoint, or the curve jumps there.
 */
#include "engine/core/ParameterCurves.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor::ParameterCurves
{

namespace
{
/** One straight segment: y = slope * x + offset, used below `end`. */
struct Segment
{
    // Exclusive: an x equal to it already uses the next segment. The last segment's end is never
    // compared.
    float end;
    float slope;
    float offset;
};

/** The first segment whose end lies above x; the last one covers the rest. */
template <std::size_t N>
float Piecewise(const Segment (&segments)[N], float x)
{
    for (std::size_t s = 0; s + 1 < N; ++s)
        if (x < segments[s].end)
            return segments[s].slope * x + segments[s].offset;
    return segments[N - 1].slope * x + segments[N - 1].offset;
}

// Folds 0..1 onto 0..0.5, so a table indexed by it is used only up to 0.5 even though its last end
// reads 1.0.
float Distance(float x)
{
    return std::fabs(x - 0.5f);
}
} // namespace

float BipolarAmount(float x)
{
    static constexpr Segment kSegments[] = {
        {0.05f, 0.0019999999f, 0.0f},
        {0.3f, 0.99959993f, -0.049879998f},
        {0.45f, 2.333334f, -0.4500002f},
        {1.0f, 7.9999976f, -2.9999988f},
    };
    // For x = 0.25 the distance is 0.25, the second segment gives 0.2 and the result is -0.2.
    const float a = Piecewise(kSegments, Distance(x));
    // The first segment is nearly flat, so this cuts to exact zero within about 0.045 of the
    // centre; without it a centred knob would leak a tiny modulation.
    if (a < 0.00009f)
        return 0.0f;
    return x > 0.5f ? a : -a;
}

float Decibel(float x)
{
    static constexpr Segment kSegments[] = {
        {0.05f, 400.0f, -100.0f},
        {0.5f, 151.11111f, -87.55556f},
        {1.0f, 48.0f, -36.0f},
    };
    // x = 0.5 gives -12 dB, 0.75 gives 0 dB and 1 gives +12 dB.
    return Piecewise(kSegments, x);
}

float DecibelToLinear(float dB)
{
    // The lowest value of Decibel, -100 dB, becomes 0.00001 and not zero.
    return std::pow(10.0f, dB / 20.0f);
}

float FilterFrequency(float x)
{
    static constexpr Segment kSegments[] = {
        {0.05f, 400.0f, 20.0f},
        {0.2f, 1066.6666f, -13.333333f},
        {0.3f, 7999.9995f, -1399.9999f},
        {1.0f, 30064.287f, -8019.286f},
    };
    return Piecewise(kSegments, x);
}

float FineTune(float x)
{
    static constexpr Segment kSegments[] = {
        {0.1f, 0.0050000004f, 0.0f},
        {0.2f, 0.025f, -0.0019999999f},
        {0.3f, 0.16999999f, -0.030999996f},
        {1.0f, 0.19731548f, -0.03919465f},
    };
    const float offset = Piecewise(kSegments, Distance(x));
    // The two sides mirror by addition, not as reciprocals: 1.0595 at the top, 0.9405 at the
    // bottom.
    return x > 0.5f ? 1.0f + offset : 1.0f - offset;
}

float FollowerTime(float x)
{
    static constexpr Segment kSegments[] = {
        {0.1f, 80.0f, 2.0f},
        {0.2f, 200.0f, -10.0f},
        {0.7f, 40.0f, 22.0f},
        {1.0f, 833.3333f, -533.3333f},
    };
    return Piecewise(kSegments, x);
}

float GateTime(float x)
{
    static constexpr Segment kSegments[] = {
        {0.5f, 1000.0f, 0.0f},
        {0.8f, 5000.0f, -1999.9999f},
        {1.0f, 15000.001f, -10000.001f},
    };
    // x = 0.5 falls in the second segment and gives 500 ms.
    return Piecewise(kSegments, x);
}

float LfoDelay(float x)
{
    static constexpr Segment kSegments[] = {
        {0.1f, 1000.0f, 0.0f},
        {0.2f, 4000.0f, -300.0f},
        {0.7f, 1000.0f, 300.0f},
        {1.0f, 6666.6665f, -3666.6665f},
    };
    return Piecewise(kSegments, x);
}

float LfoRangeTune(float x)
{
    static constexpr Segment kSegments[] = {
        {0.1f, 5.0f, 1.0f},
        {0.2f, 25.0f, -1.0f},
        {0.3f, 119.99999f, -19.999998f},
        {1.0f, 80.00001f, -8.000003f},
    };
    const float r = Piecewise(kSegments, Distance(x));
    // Here the sides are true reciprocals, 32 at x = 1 and 1/32 at x = 0. The table starts at 1
    // for distance 0, so the division is never by zero within 0..1.
    return x > 0.5f ? r : 1.0f / r;
}

float LfoRate(float x)
{
    static constexpr Segment kSegments[] = {
        {0.1f, 0.1875f, 0.00625f},
        {0.2f, 0.75f, -0.05f},
        {0.3f, 8.999999f, -1.6999998f},
        {1.0f, 27.142859f, -7.1428576f},
    };
    return Piecewise(kSegments, x);
}

float ReleaseTime(float x)
{
    static constexpr Segment kSegments[] = {
        {0.05f, 560.0f, 2.0f},
        {0.2f, 1800.0f, -60.0f},
        {0.7f, 9400.0f, -1580.0f},
        {1.0f, 216666.66f, -146666.66f},
    };
    return Piecewise(kSegments, x);
}

float Time(float x)
{
    // The -1 makes x = 0 exactly 0 ms; x = 0.5 gives 14^2 - 1 = 195 ms.
    return std::pow(14.0f, 4.0f * x) - 1.0f;
}

float Width(float x)
{
    static constexpr Segment kSegments[] = {
        {0.1f, 0.099999994f, 0.0f},
        {0.5f, 0.6f, -0.05f},
        {0.9f, 0.6000001f, -0.05000003f},
        {1.0f, 0.09999988f, 0.40000013f},
    };
    // An x of 1.2 would reach 0.52 without the clamp.
    return std::clamp(Piecewise(kSegments, x), 0.0f, 0.5f);
}

float Resonance(float x)
{
    static constexpr Segment kSegments[] = {
        {0.1f, 40.0f, 0.0f},
        {0.5f, 35.0f, 0.49999994f},
        {0.8f, 5.999997f, 15.000001f},
        {1.0f, 1.0000039f, 18.999996f},
    };
    return Piecewise(kSegments, x);
}

float FilterGain(float x)
{
    static constexpr Segment kSegments[] = {
        {0.2f, 200.0f, -60.0f},
        {0.5f, 66.666664f, -33.333332f},
        {0.8f, 20.0f, -10.0f},
        {1.0f, 90.00001f, -66.00001f},
    };
    // x = 0.5 is the unity point: 20 * 0.5 - 10 = 0 dB.
    return Piecewise(kSegments, x);
}

float RingModFrequency(float x)
{
    static constexpr Segment kSegments[] = {
        {0.05f, 99.799995f, 0.01f},
        {0.2f, 300.0f, -10.0f},
        {0.3f, 4499.9995f, -849.99994f},
        {1.0f, 6428.572f, -1428.5715f},
    };
    return Piecewise(kSegments, x);
}

// Range 1 has no zero point, running from 2 Hz at x = 0 to 1024 Hz at x = 1. The others are linear
// and signed, with no shift at 0.5: range 3 at x = 0.75 gives +25 Hz. Any range outside 1..4 takes
// the widest span.
float FrequencyShift(int range, float x)
{
    switch (range)
    {
    case 1:
        return 2.0f * std::exp2(9.0f * x);
    case 2:
        return 10.0f * (x - 0.5f);
    case 3:
        return 100.0f * (x - 0.5f);
    case 4:
        return 1000.0f * (x - 0.5f);
    default:
        return 10000.0f * (x - 0.5f);
    }
}

float ChorusDelay(float x)
{
    static constexpr Segment kSegments[] = {
        {0.3f, 3.3333333f, 0.0f},
        {0.5f, 20.000002f, -5.0000005f},
        {0.8f, 49.999996f, -19.999998f},
        {1.0f, 50.000004f, -20.000004f},
    };
    return Piecewise(kSegments, x);
}

float EffectRate(float x)
{
    static constexpr Segment kSegments[] = {
        {0.01f, 9.99999f, 1e-7f},
        {0.1f, 1.1111112f, 0.08888889f},
        {0.3f, 23.999998f, -2.1999998f},
        {1.0f, 14.285714f, 0.7142855f},
    };
    // x = 0 leaves a minute rate of 1e-7 Hz, not an exact zero.
    return Piecewise(kSegments, x);
}

float ChorusStereoRate(float x)
{
    // Each slope and offset is a tenth of the one in EffectRate, with the same breakpoints.
    static constexpr Segment kSegments[] = {
        {0.01f, 0.99999905f, 1e-8f},
        {0.1f, 0.11111112f, 0.008888889f},
        {0.3f, 2.3999999f, -0.21999998f},
        {1.0f, 1.4285715f, 0.07142855f},
    };
    return Piecewise(kSegments, x);
}

float SemitoneRatio(float semitones)
{
    return std::exp2(semitones / 12.0f);
}

} // namespace Corvane::Processor::ParameterCurves
