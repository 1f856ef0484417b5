#pragma once

#include "basictools/mapping/ParamValueMapping.h"

#include <array>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The comb filter's part of its response screen: the parameters by role,
    the feed-forward or feedback magnitude response, and which parameters
    the screen's drags change. Holds no component; message thread only. */
class CombFilterModel
{
public:
    /** List positions: the filter screens' four, then the comb's five. */
    enum Position
    {
        kCutoff,
        kCutoffCont,
        kResonance,
        kResonanceCont,
        kFreq,
        kFreqCont,
        kGain,
        kGainCont,
        kFeedFwd,
        kPositionCount
    };
    /** Every level is kept within ±120 dB. */
    static constexpr float kLevelLimitDb = 120.0f;

    static const std::array<std::string, kPositionCount>& Titles();

    /** ids by position, −1 for a role the element does not declare. */
    CombFilterModel(const std::vector<int>& ids, bool withQ);

    /** Where each mapping comes from: the drag parameter when declared,
        else the plain one (−1 when neither is). */
    int GetFrequencyMappingParamId() const;
    int GetGainMappingParamId() const;
    void SetFrequencyMapping(const WrapperLib::ParamValueMapping& mapping) { mFrequencyMapping = mapping; }
    void SetGainMapping(const WrapperLib::ParamValueMapping& mapping) { mGainMapping = mapping; }

    struct Update
    {
        bool changed = false;
        /** The gain moved while the screen's level range is automatic. */
        bool rangeRequested = false;
    };
    /** Reads one parameter's new value; ids that are not the comb's own
        change nothing. */
    Update OnParameter(int paramId, float normalised, int discreteIndex, bool automaticRange);

    /** Levels in dB, one per frequency in Hz; flat 0 dB while F is not
        positive. */
    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& levels) const;

    int GetHorizontalDragParamId() const { return Id(kFreqCont); }
    int GetVerticalDragParamId() const { return Id(kGainCont); }
    float GetFrequency() const { return mFrequency; }
    float GetGain() const { return mGain; }
    bool IsFeedForward() const { return mFeedForward; }
    bool IsWithQ() const { return mWithQ; }

private:
    int Id(Position position) const { return mIds[static_cast<std::size_t>(position)]; }

    std::array<int, kPositionCount> mIds{};
    WrapperLib::ParamValueMapping mFrequencyMapping;
    WrapperLib::ParamValueMapping mGainMapping;
    float mFrequency = 0.0f;
    float mGain = 0.0f;
    bool mWithQ;
    bool mFeedForward = false;
};

} // namespace Corvane::JuceCorvaneLib
