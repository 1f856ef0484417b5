/*
 * Soft-clips a voice's block in place: each sample becomes two at double rate, both pass through
 * an arctangent curve, and a filter reduces them to one sample again. The same symmetric filter
 * serves both directions, split into two phases on the way up and used whole on the way down.
 * Every voice has its own pair of delay lines and write positions, which continue across blocks,
 * while the filter and the table are shared. Init has to run before Process, which leaves the
 * block unchanged as long as there are no lines.
 */
#include "engine/dsp/amplifiers/SoftClipper.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{
namespace
{
constexpr double kHalfFilter[SoftClipper::kTapsPerPhase] = {
    -0.000404385842, -0.000726230961, 0.0000483662116, 0.00185822333, 0.00247612222, 0.000295580321,
    -0.00217638987,  -0.000864607523, 0.00299427575,   0.00298724662, -0.00242004509, -0.0051312067,
    0.000826966199,  0.00728081525,   0.00237858278,   -0.00844812024, -0.00701133049, 0.00780981078,
    0.0126821654,    -0.00440606641,  -0.018473614,    -0.00255584167, 0.0230506029,   0.0137314877,
    -0.0245846449,   -0.0298017111,   0.0204749146,    0.0523946745,   -0.0057261412,  -0.0882307071,
    -0.0374637062,   0.185831745,     0.404464895};

// Twice the line length, because each value is stored in two places.
constexpr int kInputStride = 2 * SoftClipper::kInputLineLength;
constexpr int kOutputStride = 2 * SoftClipper::kOutputLineLength;
static_assert(SoftClipper::kInputLineLength >= 32 && SoftClipper::kOutputLineLength >= SoftClipper::kTaps,
              "a line holds what its filter reads");

// atan(x) for x in [-10, 10) at 819.2 entries per unit.
struct ArctangentTable
{
    std::array<float, SoftClipper::kTableEntries> entries{};
    ArctangentTable()
    {
        // Entry 8192 is x = 0, and neighbouring entries are 10 / 8192 apart.
        for (int i = 0; i < SoftClipper::kTableEntries; ++i)
            entries[i] = static_cast<float>(std::atan((i - 8192) * 10.0 / 8192.0));
    }
};

// Init fetches the table, so its construction happens there and not during Process.
const ArctangentTable& SharedArctangent()
{
    static const ArctangentTable table; // thread-safe one-time construction
    return table;
}

// Mirrors the stored half: h[0] equals h[65], and the two largest taps meet in the middle as h[32]
// and h[33].
const std::array<double, SoftClipper::kTaps> kFilter = [] {
    std::array<double, SoftClipper::kTaps> h{};
    for (int i = 0; i < SoftClipper::kTapsPerPhase; ++i)
    {
        h[i] = kHalfFilter[i];
        h[SoftClipper::kTaps - 1 - i] = kHalfFilter[i];
    }
    return h;
}();

// The filter in the order the loops walk the lines (oldest sample first):
// the two interpolation phases h[63], h[61] .. h[1] and h[64], h[62] .. h[2],
// and the decimation taps h[65] .. h[0].
struct Phases
{
    std::array<double, 32> odd{};
    std::array<double, 32> even{};
    std::array<double, SoftClipper::kTaps> reversed{};
};

// Has to stay below kFilter, since objects in one source file are initialised from top to bottom
// and this one reads it. The outermost taps h[0] and h[65] are in neither phase; only the
// decimation uses them.
const Phases kPhases = [] {
    Phases p;
    for (int j = 0; j < 32; ++j)
    {
        p.odd[j] = kFilter[63 - 2 * j];
        p.even[j] = kFilter[64 - 2 * j];
    }
    for (int k = 0; k < SoftClipper::kTaps; ++k)
        p.reversed[k] = kFilter[SoftClipper::kTaps - 1 - k];
    return p;
}();
} // namespace

const std::array<double, SoftClipper::kTaps>& SoftClipper::Filter()
{
    return kFilter;
}

void SoftClipper::Init()
{
    mInputLines = std::make_unique<float[]>(static_cast<std::size_t>(kInputStride) * kVoiceSlots);
    mOutputLines = std::make_unique<float[]>(static_cast<std::size_t>(kOutputStride) * kVoiceSlots);
    mTable = SharedArctangent().entries.data();
    ClearAll();
}

// mTable may stay set, because the shared table lives until the program ends.
void SoftClipper::Release()
{
    mInputLines.reset();
    mOutputLines.reset();
}

void SoftClipper::ClearVoice(int voice)
{
    // Makes clearing harmless before Init and after Release, when there are no lines.
    if (!mInputLines)
        return;
    std::fill_n(mInputLines.get() + static_cast<std::size_t>(voice) * kInputStride, kInputStride, 0.0f);
    std::fill_n(mOutputLines.get() + static_cast<std::size_t>(voice) * kOutputStride, kOutputStride, 0.0f);
    mInputWrite[voice] = 0;
    mOutputWrite[voice] = 0;
}

void SoftClipper::ClearAll()
{
    for (int v = 0; v < kVoiceSlots; ++v)
        ClearVoice(v);
}

// Interpolates linearly between table entries and holds the end values beyond +-10. For x = 1 the
// position is 9011.2, so the result lies a fifth of the way from entry 9011 to entry 9012, near
// 0.785.
float SoftClipper::Shape(double x) const
{
    if (x >= 10.0)
        return mTable[kTableEntries - 1];
    if (x >= -10.0)
    {
        const double position = x * 819.2 + 8192.0;
        // Limits i so that i + 1 is still inside the table when x is just below 10.
        const int i = std::min(static_cast<int>(position), kTableEntries - 2);
        const float fraction = static_cast<float>(position - i);
        return mTable[i] + (mTable[i + 1] - mTable[i]) * fraction;
    }
    if (x < -10.0)
        return mTable[0];
    // NaN fails all three comparisons and ends up here; returning 0 keeps it out of the output
    // line, where the filter would spread it over many samples.
    return 0.0f; // NaN
}

void SoftClipper::Process(float* block, int count, int voice)
{
    if (!mInputLines)
        return;
    float* inputLine = mInputLines.get() + static_cast<std::size_t>(voice) * kInputStride;
    float* outputLine = mOutputLines.get() + static_cast<std::size_t>(voice) * kOutputStride;
    int inWrite = mInputWrite[voice];
    int outWrite = mOutputWrite[voice];
    const double* odd = kPhases.odd.data();
    const double* even = kPhases.even.data();
    const double* decimation = kPhases.reversed.data();

    for (int n = 0; n < count; ++n)
    {
        // Each value is written twice, a line's length apart, so the newest
        // values of a line are always contiguous, ending at write + length.
        inputLine[inWrite] = block[n];
        inputLine[inWrite + kInputLineLength] = block[n];
        // With a line length of 32 and inWrite at 5, the newest sample sits at 5 and 37, and the
        // window is 6 to 37 with no wrap inside it.
        const float* in = inputLine + inWrite + kInputLineLength - 31; // 32 newest, oldest first
        // The mask works as a modulo only while the line length is a power of two.
        inWrite = (inWrite + 1) & (kInputLineLength - 1);

        // Four partial sums each: the additions do not wait on one another.
        double first[4] = {0.0, 0.0, 0.0, 0.0};
        double second[4] = {0.0, 0.0, 0.0, 0.0};
        for (int j = 0; j < 32; j += 4)
        {
            for (int k = 0; k < 4; ++k)
            {
                first[k] += in[j + k] * odd[j + k];
                second[k] += in[j + k] * even[j + k];
            }
        }
        // Each phase carries about half of the filter's total weight of roughly 1, so the factor 2
        // restores the level. The odd phase comes first because it is the earlier of the two
        // double-rate samples.
        const float shaped[2] = {Shape(2.0 * ((first[0] + first[1]) + (first[2] + first[3]))),
                                 Shape(2.0 * ((second[0] + second[1]) + (second[2] + second[3])))};
        for (float value : shaped)
        {
            outputLine[outWrite] = value;
            outputLine[outWrite + kOutputLineLength] = value;
            // Leaves outWrite one past the newest value, so the window below ends at outWrite - 1;
            // there the mask turns -1 into the last index of the line.
            outWrite = (outWrite + 1) & (kOutputLineLength - 1);
        }
        // The 66 newest values, oldest first, against the reversed filter.
        const float* recent =
            outputLine + ((outWrite - 1) & (kOutputLineLength - 1)) + kOutputLineLength - (kTaps - 1);
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        int k = 0;
        for (; k + 4 <= kTaps; k += 4)
            for (int m = 0; m < 4; ++m)
                sum[m] += recent[k + m] * decimation[k + m];
        // 66 taps are 16 groups of four plus two, so taps 64 and 65 go into sum[0] and sum[1].
        for (; k < kTaps; ++k)
            sum[k & 3] += recent[k] * decimation[k];
        block[n] = static_cast<float>((sum[0] + sum[1]) + (sum[2] + sum[3]));
    }
    // Stored so that the next block of this voice continues the lines without a break.
    mInputWrite[voice] = inWrite;
    mOutputWrite[voice] = outWrite;
}

} // namespace Corvane::Processor
