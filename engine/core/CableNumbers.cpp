/*
 * Translates cable parameters into destination numbers and cable values into source numbers. The
 * destinations come from a table which the compiler fills from kRuns, so a lookup at run time is
 * one bounds check and one array read; the sources are computed directly from the value. The runs
 * depend on the order of ParamIndex, which the assertions guard in part, and nothing here changes
 * at run time.
 */
#include "engine/core/CableNumbers.h"

#include "engine/core/ParameterIndex.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Corvane::Processor
{

namespace
{
constexpr std::uint32_t I(ParamIndex p)
{
    return static_cast<std::uint32_t>(p);
}

/** A run of consecutive cable parameters addressing consecutive
    destinations, each `stride` apart. */
struct Run
{
    // Both ends belong to the run, so a single parameter has first equal to last.
    ParamIndex first;
    ParamIndex last;
    int destination;
    int stride;
};

namespace D = CableDestination;

// The parameter n places after first gets destination + stride * n. IN_SYNC_OSC9 is 71 places on
// and gets 71, the last number before kFilter. The follower runs interleave by stride 2: signals
// take 171, 173, 175, 177 and controls 172, 174, 176, 178.
constexpr Run kRuns[] = {
    {ParamIndex::IN_FM1_OSC1, ParamIndex::IN_SYNC_OSC9, D::kOscillator, 1},
    {ParamIndex::INPUT_FILTRE1, ParamIndex::IN_RM1_FILTRE3, D::kFilter, 1},
    {ParamIndex::INPUT1_SUPERMIXE, ParamIndex::INPUT16_SUPERMIXE, D::kMixer, 1},
    {ParamIndex::IN_AM1_SUPERMIXE, ParamIndex::IN_AM16_SUPERMIXE, D::kMixerAm, 1},
    {ParamIndex::INPUT_VCA1, ParamIndex::INPUT_VCA1, D::kAmplifier, 1},
    {ParamIndex::INPUT_VCA2, ParamIndex::INPUT_VCA2, D::kAmplifier + 1, 1},
    {ParamIndex::INPUT_AM_VCA1, ParamIndex::INPUT_AM_VCA1, D::kAmplifierAm, 1},
    {ParamIndex::INPUT_AM_VCA2, ParamIndex::INPUT_AM_VCA2, D::kAmplifierAm + 1, 1},
    {ParamIndex::IN_TRIGG_ADSR_VCA1, ParamIndex::IN_TRIGG_ADSR_AUX6, D::kEnvelopeTrigger, 1},
    {ParamIndex::INPUT1_TRIGG_DELAI1, ParamIndex::INPUT2_TRIGG_DELAI1, D::kTriggerDelay, 1},
    {ParamIndex::INPUT_NOISE_PASSE_BAS, ParamIndex::INPUT_NOISE_PASSE_HAUT, D::kNoise, 1},
    {ParamIndex::INPUT_FM_LFO1, ParamIndex::IN_TRIGG_LFO2, D::kLfo, 1},
    {ParamIndex::INPUT_FM_LFO_SEQUENCEUR, ParamIndex::INPUT_TRIG_SET8_SEQUENCEUR, D::kSequencer, 1},
    {ParamIndex::INPUT_SUIVEUR1, ParamIndex::INPUT_SUIVEUR4, D::kFollower, 2},
    {ParamIndex::INPUT_CONTROL_SUIVEUR1, ParamIndex::INPUT_CONTROL_SUIVEUR4, D::kFollower + 1, 2},
    {ParamIndex::INPUT_SAMPLE1, ParamIndex::INPUT_FM_SAMPLE2, D::kSampleHold, 1},
    {ParamIndex::INPUT_AUDIO_FORMANT, ParamIndex::INPUT_RMOD4_FORMANT, D::kFormant, 1},
    {ParamIndex::INPUT_BOD_SHIFT, ParamIndex::INPUT_FM3_BOD_SHIFT, D::kShifter, 1},
    {ParamIndex::INPUT_AUDIO_RINGMOD, ParamIndex::INPUT_DEPTH_RINGMOD, D::kRingModulator, 1},
};

// The runs rely on the parameter order; a reordered table must fail here.
static_assert(I(ParamIndex::IN_SYNC_OSC9) - I(ParamIndex::IN_FM1_OSC1) == 71);
// Three filters with five inputs make 15 parameters, hence a distance of 14. Only the distance
// between the ends is checked; the order inside a run must be kept by hand.
static_assert(I(ParamIndex::IN_RM1_FILTRE3) - I(ParamIndex::INPUT_FILTRE1) == 14);
static_assert(I(ParamIndex::INPUT16_SUPERMIXE) - I(ParamIndex::INPUT1_SUPERMIXE) == 15);
static_assert(I(ParamIndex::IN_AM16_SUPERMIXE) - I(ParamIndex::IN_AM1_SUPERMIXE) == 15);
static_assert(I(ParamIndex::IN_TRIGG_ADSR_AUX6) - I(ParamIndex::IN_TRIGG_ADSR_VCA1) == 7);
static_assert(I(ParamIndex::IN_TRIGG_LFO2) - I(ParamIndex::INPUT_FM_LFO1) == 5);
static_assert(I(ParamIndex::INPUT_TRIG_SET8_SEQUENCEUR) - I(ParamIndex::INPUT_FM_LFO_SEQUENCEUR) == 14);
static_assert(I(ParamIndex::INPUT_FM_SAMPLE2) - I(ParamIndex::INPUT_SAMPLE1) == 5);
static_assert(I(ParamIndex::INPUT_RMOD4_FORMANT) - I(ParamIndex::INPUT_AUDIO_FORMANT) == 13);

constexpr std::array<std::int16_t, kParameterCount> BuildDestinations()
{
    std::array<std::int16_t, kParameterCount> table{};
    // Zero would be a valid destination, the first oscillator's FM1, so unused entries need kNone
    // explicitly.
    for (auto& entry : table)
        entry = static_cast<std::int16_t>(D::kNone);
    for (const Run& run : kRuns)
        for (std::uint32_t p = I(run.first); p <= I(run.last); ++p)
            table[p] = static_cast<std::int16_t>(run.destination + run.stride * static_cast<int>(p - I(run.first)));
    return table;
}

constexpr std::array<std::int16_t, kParameterCount> kDestinations = BuildDestinations();
} // namespace

int CableDestinationOf(std::uint32_t parameter)
{
    return parameter < kParameterCount ? kDestinations[parameter] : D::kNone;
}

int CableSourceOf(float value)
{
    // clamp would let NaN through, and lround has no defined result for it.
    if (std::isnan(value))
        return CableSource::kNone;
    const double v = std::clamp(static_cast<double>(value), 0.0, 1.0);
    // 0 gives -1, which is kNone, and 1 gives 158, the last source. Halves round away from zero,
    // so 0.5 gives 78.5 and then 79. Source n sits at (n + 1) / 159.
    return static_cast<int>(std::lround(159.0 * v - 1.0));
}

} // namespace Corvane::Processor
