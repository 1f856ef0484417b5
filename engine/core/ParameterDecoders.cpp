/*
 * Maps normalised values to switches, modes, table entries and step ratios. Almost all the
 * multi-way choices go through Bucket, which fixes how boundaries, the top value 1.0 and bad input
 * are treated, and then index a table or shift the result. The order of a table is therefore part
 * of the meaning of a stored value: moving an entry changes what existing settings select.
 */
#include "engine/core/ParameterDecoders.h"

#include "engine/include/FilterType.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor::ParameterDecoders
{

namespace
{
/** int(24x), 0..24: FREQ_OSCn and ACCORD_OSCn reach 24 at x = 1. */
int Step24(float x)
{
    return std::clamp(static_cast<int>(24.0f * x), 0, 24);
}
} // namespace

int Bucket(float x, int count)
{
    // In single precision, so that a boundary such as 5.0f / 6.0f lands in
    // the upper bucket like the exact fraction.
    const float scaled = x * static_cast<float>(count);
    // Written as a negated test so that a NaN also lands in bucket 0 instead of reaching the
    // integer cast.
    if (!(scaled > 0.0f))
        return 0;
    // x = 1 scales to count itself, one past the last bucket, and is pulled back.
    return std::min(static_cast<int>(scaled), count - 1);
}

int TempoDivision(float x)
{
    static constexpr int kDivisions[16] = {-8, -7, -6, -5, -4, -3, -2, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The list skips -1 and 0, so x = 0.45 gives 1 and x = 0.5 gives 2.
    return kDivisions[Bucket(x, 16)];
}

std::int32_t FilterTypeCode(float select, float type)
{
    static constexpr FilterType kBiquads[7] = {FilterType::LowPass,  FilterType::BandPass,  FilterType::Notch,
                                               FilterType::HighPass, FilterType::LowShelf,  FilterType::HighShelf,
                                               FilterType::Bell};
    FilterType code = FilterType::LowPass;
    // TYPE matters only in the first and last quarters of SELECT; for example SELECT 0.1 with TYPE
    // 0.5 is bucket 3, the high-pass.
    if (select < 0.25f)
        code = kBiquads[Bucket(type, 7)];
    else if (select < 0.5f)
        code = FilterType::LadderLowPass;
    else if (select < 0.75f)
        code = FilterType::CascadeHighPass;
    else
        code = type < 0.5f ? FilterType::CascadeBandReject : FilterType::CascadeBandPass;
    return static_cast<std::int32_t>(code);
}

float OscillatorStepRatio(float x, bool octaveMode)
{
    static constexpr float kOctaveRatios[25] = {
        1.0f / 64.0f, 1.0f / 48.0f, 1.0f / 32.0f, 1.0f / 24.0f, 1.0f / 16.0f, 1.0f / 12.0f, 1.0f / 8.0f,
        1.0f / 6.0f,  1.0f / 4.0f,  1.0f / 3.0f,  1.0f / 2.0f,  2.0f / 3.0f,  1.0f,         4.0f / 3.0f,
        2.0f,         8.0f / 3.0f,  4.0f,         16.0f / 3.0f, 8.0f,         32.0f / 3.0f, 16.0f,
        64.0f / 3.0f, 32.0f,        128.0f / 3.0f, 64.0f};
    const int n = Step24(x);
    // Step 12, x = 0.5, is ratio 1 in both modes. The top step 24 is 64 in octave mode but only 2
    // as semitones.
    return octaveMode ? kOctaveRatios[n] : std::exp2(static_cast<float>(n - 12) / 12.0f);
}

float IntervalRatio(float x)
{
    return std::exp2(static_cast<float>(Step24(x) - 12) / 12.0f);
}

OscillatorRange Range(float x)
{
    static constexpr OscillatorRange kRanges[6] = {
        {1.0f / 1024.0f, true}, {0.25f, false}, {0.5f, false}, {1.0f, false}, {2.0f, false}, {4.0f, false}};
    return kRanges[Bucket(x, 6)];
}

KeyboardChoice Keyboard(float x)
{
    const int choice = Bucket(x, 6);
    if (choice == 0)
        return {true, 0};
    // Bucket 1 gives follower 0, the keyboard without a follower; x = 0.5 is bucket 3 and gives
    // follower 2.
    return {false, choice - 1};
}

std::int32_t SyncMode(float x)
{
    return OnBelowHalf(x) ? 2 : 1;
}

LfoClock LfoClockMode(float x)
{
    return static_cast<LfoClock>(Bucket(x, 3));
}

std::int32_t SequencerWait(float x)
{
    // Rounds 1 + 7x to the nearest whole number: the cast truncates, and the extra 0.5 turns that
    // into rounding. x = 0.5 gives 5.
    return std::clamp(static_cast<std::int32_t>(7.0f * x + 1.5f), 1, 8);
}

std::int32_t SequencerNext(float x)
{
    const int tenth = Bucket(x, 10);
    // The first tenth stops; the following ones count from step 0, so x = 0.5 is step 4.
    if (tenth == 0)
        return -1;
    return tenth == 9 ? 8 : tenth - 1;
}

std::int32_t ShiftRange(float x)
{
    return Bucket(x, 5) + 1;
}

std::int32_t PhaserStages(float x)
{
    return x < 0.5f ? 6 : 12;
}

std::int32_t VoiceCount(float x)
{
    // Clamping first keeps the count within 1..32; x = 0.5 rounds 15.5 up to 16 and gives 17
    // voices.
    return 1 + static_cast<std::int32_t>(std::lround(31.0f * std::clamp(x, 0.0f, 1.0f)));
}

int Vowel(float x)
{
    return Bucket(x, 5);
}

} // namespace Corvane::Processor::ParameterDecoders
