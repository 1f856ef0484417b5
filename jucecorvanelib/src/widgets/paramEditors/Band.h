#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include "basictools/mapping/ParamValueMapping.h"

#include <array>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** One band of a multi-band equaliser display: a low shelf, high shelf or
    peak bound to its own parameters (Freq and Gain required; Q, Active and
    FreqControl optional), with its magnitude response at the display's
    column frequencies. The view reads Freq, Gain, Q and Active; user edits
    write FreqControl, Gain and Q. Message thread only. */
class Band : public DeclarativeUI::IViewControlled
{
public:
    enum Type : int
    {
        kLowShelf = 0,
        kHiShelf = 1,
        kPeak = 2
    };
    enum Role : int
    {
        kFreq = 0,
        kGain = 1,
        kQ = 2,
        kActive = 3,
        kFreqControl = 4
    };

    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void BandChanged(Band& band, int index) = 0;
    };

    struct Settings
    {
        int type = kPeak;
        bool defaultFreqMapping = false;
        bool defaultGainMapping = false;
        bool defaultQMapping = false;
    };

    /** names[i] is the role title of ids[i]; other titles are ignored.
        Throws CException for more than five parameters or a missing Freq or
        Gain. */
    Band(DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids,
         const std::vector<std::string>& names, const Settings& settings, Owner* owner, int index);

    /** "LowShelf", "HiShelf" or "Peak"; throws CException for anything else. */
    static int TypeFromName(const std::string& name);
    /** |H| of the analog prototype at frequency f. */
    static float Magnitude(int type, float f, float f0, float gainDb, float q);

    void SetColumnFrequencies(const std::vector<float>& frequencies) { mFrequencies = frequencies; }
    void ComputeResponse(bool notify);
    /** Clamped to the mappings' ranges; writes FreqControl and Gain. */
    void SetFrequencyAndGain(float frequency, float gainDb);
    /** Moves Q by delta in normalised units; nothing without a Q parameter. */
    void ChangeQ(float delta);

    void UpdateViewFromModel(int paramId) override;

    bool HasRole(int role) const { return mSlots[static_cast<std::size_t>(role)] != -1; }
    int GetType() const { return mType; }
    float GetFrequency() const { return mFrequency; }
    float GetGain() const { return mGain; }
    float GetQ() const { return mQ; }
    bool IsActive() const { return mActive; }
    const std::vector<float>& GetResponse() const { return mResponse; }

private:
    static std::vector<int> CheckedIds(const std::vector<int>& ids);
    float Normalised(int role) const;
    void Write(int role, float normalised);
    /** Takes the role's parameter value; true when the band changed. */
    bool Read(int role);

    int mType;
    Owner* mOwner;
    int mIndex;
    std::array<int, 5> mSlots{-1, -1, -1, -1, -1};
    WrapperLib::ParamValueMapping mFrequencyMapping;
    WrapperLib::ParamValueMapping mGainMapping;
    WrapperLib::ParamValueMapping mQMapping;
    float mFrequency = 1.0f;
    float mGain = 0.0f;
    float mQ = 0.7f;
    bool mActive = true;
    std::vector<float> mFrequencies;
    std::vector<float> mResponse;
};

} // namespace Corvane::JuceCorvaneLib
