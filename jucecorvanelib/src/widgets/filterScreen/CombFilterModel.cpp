/*
 * Holds a comb filter's tuning, gain and direction and turns them into levels in dB. The owner
 * passes the parameter ids by position and then the two mappings, which have to be set before
 * values arrive because OnParameter converts with them. OnParameter reports what moved, and
 * ComputeResponse works only from the stored state.
 */
#include "jucecorvanelib/src/widgets/filterScreen/CombFilterModel.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// The order must match the Position enum, because the same positions index mIds.
const std::array<std::string, CombFilterModel::kPositionCount>& CombFilterModel::Titles()
{
    static const std::array<std::string, kPositionCount> kTitles{
        "Cutoff", "Cutoff_Cont", "Resonance", "Resonance_Cont", "Freq", "Freq_Cont", "Gain", "Gain_Cont", "FeedFwd"};
    return kTitles;
}

CombFilterModel::CombFilterModel(const std::vector<int>& ids, bool withQ) : mWithQ(withQ)
{
    // Filled first because 0 would pass for a real id. A short list leaves its missing roles at
    // -1, and surplus ids are dropped.
    mIds.fill(-1);
    std::copy_n(ids.begin(), std::min(ids.size(), mIds.size()), mIds.begin());
}

int CombFilterModel::GetFrequencyMappingParamId() const
{
    return Id(kFreqCont) >= 0 ? Id(kFreqCont) : Id(kFreq);
}

int CombFilterModel::GetGainMappingParamId() const
{
    return Id(kGainCont) >= 0 ? Id(kGainCont) : Id(kGain);
}

CombFilterModel::Update CombFilterModel::OnParameter(int paramId, float normalised, int discreteIndex,
                                                     bool automaticRange)
{
    Update update;
    // Undeclared roles are stored as -1, so a negative id would otherwise match one of them.
    if (paramId < 0)
        return update;
    if (paramId == Id(kFreq))
    {
        const float frequency = mFrequencyMapping.NormalizedToPlain(normalised);
        if (frequency != mFrequency)
        {
            mFrequency = frequency;
            update.changed = true;
        }
    }
    else if (paramId == Id(kGain))
    {
        // With Q the gain stops at 0.99, which keeps feedback short of its pole: at a peak the
        // denominator is 0.01 squared, or 40 dB.
        const float gain = mWithQ ? normalised * 0.99f : mGainMapping.NormalizedToPlain(normalised);
        if (gain != mGain)
        {
            // Gain sets how high and deep the curve goes, so an automatic level range has to be
            // worked out again.
            update.rangeRequested = automaticRange;
            mGain = gain;
            update.changed = true;
        }
    }
    else if (paramId == Id(kFeedFwd))
    {
        const bool feedForward = discreteIndex == 1;
        if (feedForward != mFeedForward)
        {
            mFeedForward = feedForward;
            update.changed = true;
        }
    }
    return update;
}

void CombFilterModel::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& levels) const
{
    // Sizes the output and sets it to 0 dB, so the early return below leaves a flat line. The
    // negated test there also catches NaN.
    levels.assign(frequencies.size(), 0.0f);
    // Before a tuning is read the formula would divide by zero.
    if (!(mFrequency > 0.0f) || !std::isfinite(mFrequency))
        return;
    const double g = mGain;
    const double twoPiOverF = 2.0 * 3.141592653589793 / static_cast<double>(mFrequency);
    for (std::size_t i = 0; i < frequencies.size(); ++i)
    {
        // The cosine is 1 at multiples of the tuning and -1 halfway between: tuned to 100 Hz, 200
        // Hz gives 1 and 150 Hz gives -1.
        const double c = std::cos(twoPiOverF * static_cast<double>(frequencies[i]));
        // g = 1 puts a pole on the peaks and a zero in the dips; rounding may
        // leave them at or just below zero.
        double level = 0.0;
        if (mFeedForward)
        {
            // Squared magnitude, hence the factor 10. A gain of 0.5 gives 2.25 or 3.5 dB at
            // multiples of the tuning, and 0.25 or -6 dB halfway.
            const double power = 1.0 + g * g + 2.0 * g * c;
            level = power > 0.0 ? 10.0 * std::log10(power) : -static_cast<double>(kLevelLimitDb);
        }
        else
        {
            // The feedback form is the reciprocal with the sign of g turned: a gain of 0.5 peaks
            // at 6 dB and dips to -3.5 dB.
            const double denominator = 1.0 + g * g - 2.0 * g * c;
            level = denominator > 0.0 ? -10.0 * std::log10(denominator) : static_cast<double>(kLevelLimitDb);
        }
        levels[i] = static_cast<float>(std::clamp(level, -static_cast<double>(kLevelLimitDb),
                                                  static_cast<double>(kLevelLimitDb)));
    }
}

} // namespace Corvane::JuceCorvaneLib
