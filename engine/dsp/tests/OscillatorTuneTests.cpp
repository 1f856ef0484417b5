// The block retune of audio-rate FM against the voice's own retune rule, on
// every vector target: the same periods, cycles and segments to the bit.

#include "engine/dsp/oscillators/OscillatorLanes.h"
#include "engine/dsp/oscillators/OscillatorRetune.h"
#include "engine/dsp/simd/VectorTarget.h"
#include "engine/dsp/tests/VectorTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

using namespace Corvane::Processor;

namespace
{
/** The voice's own retune rule for one frequency at one width. */
struct Retuned
{
    // A period is counted in ticks of the oversampled rate and needs 64 bits: at 24576000 ticks a
    // second, one cycle of 0.0107 Hz spans about 2.3e9 ticks, past a signed 32-bit integer.
    std::int64_t tunedPeriod;
    double tunedCycles;
    std::int64_t periodTicks;
    std::int64_t firstTicks;
    OscillatorRetune::Slopes slopes;
};

// Builds the reference value by value with the OscillatorRetune functions, so that each entry of a
// tuned block can be held against one scalar result.
Retuned PerSampleRetune(double frequency, float width, float rate, int oversampling)
{
    Retuned r{};
    r.tunedPeriod = OscillatorRetune::TunedPeriod(static_cast<double>(oversampling) * rate, frequency);
    // Cycles count per output sample, so this divides by the plain rate, while the period above
    // uses rate times oversampling. 440 Hz at 44100 gives about 0.00998.
    r.tunedCycles = frequency / rate;
    // Only an exact 0.5 takes the half case. 0.4999 and 0.5001 in the width list stay on the
    // general path right beside it.
    const bool half = width == 0.5f;
    r.periodTicks = r.tunedPeriod;
    r.firstTicks = OscillatorRetune::FirstTicks(r.periodTicks, half, width);
    r.slopes = OscillatorRetune::SlopesOf(r.periodTicks, r.firstTicks, half, oversampling);
    return r;
}

TEST(OscillatorTune, BlockRetuneMatchesThePerSampleRetuneOnEveryTarget)
{
    // The frequency limits, a period of two ticks, rounding edges and plain
    // pitches; widths at and beside the half and at the limits.
    const double frequencies[] = {0.0107,  0.0113, 1.0,     27.5,      55.000001, 261.6255653, 440.0,   441.3,
                                  1234.567, 4186.0, 9999.99, 12345.678, 19999.999, 20000.0,     16.35,   3.0e3,
                                  7.77,    98.0,   150.5,   333.3333,  6000.0,    17000.1,     0.5,     2.0};
    const float widths[] = {0.0f, 0.0001f, 0.1f, 0.25f, 0.4999f, 0.5f, 0.5001f, 0.7f, 0.95f, 1.0f};
    struct Rate
    {
        float rate;
        int oversampling;
    };
    // The last three pairs share one tick rate, 48000 * 512 = 96000 * 256 = 192000 * 128 =
    // 24576000, so among them only the output rate and the oversampling factor differ.
    const Rate rates[] = {{44100.0f, 512}, {48000.0f, 512}, {96000.0f, 256}, {192000.0f, 128}};
    ForEachVectorTarget([&] {
        for (const Rate& r : rates)
            for (float width : widths)
                for (int block : {kBlockLength, 1, 7, kBlockLength - 1})
                {
                    SCOPED_TRACE(::testing::Message() << VectorTargetName(ActiveVectorTarget()) << " rate " << r.rate
                                                      << " width " << width << " block " << block);
                    OscillatorTune tune;
                    // The whole array is filled whatever the block length, repeating the 24
                    // frequencies. A block of 1 therefore tunes 0.0107 alone, and a block of 7
                    // stops at 440.
                    for (int i = 0; i < kBlockLength; ++i)
                        tune.frequency[static_cast<std::size_t>(i)] = frequencies[i % std::size(frequencies)];
                    TuneOscillatorBlock(tune, block, static_cast<double>(r.oversampling) * r.rate, r.rate,
                                        r.oversampling, width);
                    EXPECT_EQ(tune.width, width);
                    int wrong = 0;
                    for (int i = 0; i < block; ++i)
                    {
                        const auto s = static_cast<std::size_t>(i);
                        const Retuned e = PerSampleRetune(tune.frequency[s], width, r.rate, r.oversampling);
                        // Equality is exact on purpose, with no tolerance. The tick counts are
                        // cast to double for it, which loses nothing below 2^53.
                        const bool same = static_cast<double>(e.tunedPeriod) == tune.tunedPeriod[s] &&
                                          e.tunedCycles == tune.tunedCycles[s] &&
                                          static_cast<double>(e.periodTicks) == tune.periodTicks[s] &&
                                          static_cast<double>(e.firstTicks) == tune.firstTicks[s] &&
                                          e.slopes.segmentTicks == tune.segmentTicks[s] &&
                                          e.slopes.tickSlope == tune.tickSlope[s] &&
                                          e.slopes.sampleSlope == tune.sampleSlope[s] &&
                                          e.slopes.firstJump == tune.firstJump[s];
                        if (!same)
                        {
                            ++wrong;
                            ADD_FAILURE() << "frequency " << tune.frequency[s];
                        }
                        // Ends this block after its fourth mismatch to keep the log short. The
                        // count starts again for the next case, which still runs.
                        if (wrong > 3)
                            break;
                    }
                }
    });
}
} // namespace
