// An equaliser band: its parameter roles and mappings, the analog
// prototypes' response, and the edits of frequency, gain and Q.
#include "jucecorvanelib/src/widgets/paramEditors/Band.h"

#include "jucecorvanelib/src/widgets/WidgetNames.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/PotardMappingFactory.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Binds one equaliser band to its parameters and turns their values into a magnitude curve. The
// constructor maps parameter ids to role slots, picks a value mapping for each role and reads the
// starting values. Model changes come in through UpdateViewFromModel and Read, while user edits
// store the new value and go out through Write; both paths end in ComputeResponse, which rebuilds
// the curve and tells the owner. The column frequencies must be set before ComputeResponse, or the
// curve is empty.
constexpr std::size_t kMaxParams = 5;

WrapperLib::ParamValueMapping BuiltIn(unsigned kind, float order, float min, float max)
{
    return WrapperLib::ParamValueMapping(MappingTools::CreatePotardMapping(kind, order, 0.0f), min, max);
}
} // namespace

int Band::TypeFromName(const std::string& name)
{
    if (name == "LowShelf")
        return kLowShelf;
    if (name == "HiShelf")
        return kHiShelf;
    if (name == "Peak")
        return kPeak;
    CORVANE_THROW("[MultiBandEQ] Unknown band type : " + name + ".");
}

float Band::Magnitude(int type, float f, float f0, float gainDb, float q)
{
    // The constant is ln(10) / 40, so a is 10^(gainDb / 40), the square root of the linear gain.
    // At +6 dB, a is about 1.41 and a * a about 2. Both f0 and q must be non-zero, as they are
    // divisors.
    const float a = std::exp(0.057564627f * gainDb);
    const float x = (f / f0) * (f / f0);
    switch (type)
    {
    case kLowShelf:
    {
        // Far below f0 the result tends to a * a, the full gain, and far above it to 1. At f0
        // itself the root is 1, leaving a, which is half the gain in dB.
        const float k = a * x / (q * q);
        return a * std::sqrt(((a - x) * (a - x) + k) / ((1.0f - a * x) * (1.0f - a * x) + k));
    }
    case kHiShelf:
    {
        const float k = a * x / (q * q);
        return a * std::sqrt(((1.0f - a * x) * (1.0f - a * x) + k) / ((a - x) * (a - x) + k));
    }
    case kPeak:
    {
        // At f0, x is 1 and the (1 - x) terms vanish, leaving a * a whatever q is. Far from f0 on
        // either side the result tends to 1.
        const float k = x / (q * q);
        return std::sqrt((a * a * k + (1.0f - x) * (1.0f - x)) / (k / (a * a) + (1.0f - x) * (1.0f - x)));
    }
    default:
        return 1.0f;
    }
}

std::vector<int> Band::CheckedIds(const std::vector<int>& ids)
{
    // Called from the constructor's initialiser list, so an oversized list throws before the base
    // class receives it.
    if (ids.size() > kMaxParams)
        CORVANE_THROW("[MultiBandEQ] Too many parameters for a band.");
    return ids;
}

Band::Band(DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids,
           const std::vector<std::string>& names, const Settings& settings, Owner* owner, int index)
    : IViewControlled(generator, CheckedIds(ids), nullptr), mType(settings.type), mOwner(owner), mIndex(index)
{
    // The position of a title in kBandRoles is used as the Role value, so the two orders must
    // agree. Surplus ids or names are ignored, and for a repeated title the last id wins. A slot
    // left at -1 means the role is absent.
    const auto& roles = WidgetNames::MultiBandEQ::kBandRoles;
    for (std::size_t i = 0; i < ids.size() && i < names.size(); ++i)
        for (std::size_t role = 0; role < roles.size(); ++role)
            if (names[i] == roles[role])
                mSlots[role] = ids[i];
    if (mSlots[kFreq] == -1)
        CORVANE_THROW("[MultiBandEQ] Unable to find mandatory parameter(s) : Freq.");
    // Without a separate control parameter, edits are written to Freq itself. This has to come
    // before the mapping is chosen, which looks up the FreqControl slot.
    if (mSlots[kFreqControl] == -1)
        mSlots[kFreqControl] = mSlots[kFreq];
    mFrequencyMapping = settings.defaultFreqMapping ? BuiltIn(4, 6.0f, 20.0f, 20000.0f)
                                                    : GetParameterController(mSlots[kFreqControl]).GetMapping();
    if (mSlots[kGain] == -1)
        CORVANE_THROW("[MultiBandEQ] Unable to find mandatory parameter(s) : Gain.");
    mGainMapping =
        settings.defaultGainMapping ? BuiltIn(1, 0.0f, -15.0f, 15.0f) : GetParameterController(mSlots[kGain]).GetMapping();
    // Without a Q parameter the mapping stays unset and mQ keeps its default of 0.7, which the
    // response still uses.
    if (mSlots[kQ] != -1)
        mQMapping =
            settings.defaultQMapping ? BuiltIn(1, 0.0f, 0.1f, 2.0f) : GetParameterController(mSlots[kQ]).GetMapping();
    // Needs the mappings set above. The curve is not computed yet, because no column frequencies
    // are known at this point.
    for (const int role : {kFreq, kGain, kQ, kActive})
        if (HasRole(role))
            Read(role);
}

float Band::Normalised(int role) const
{
    // The role must have a slot; callers check HasRole first.
    return GetParameterController(mSlots[static_cast<std::size_t>(role)]).GetValue();
}

void Band::Write(int role, float normalised)
{
    SetParamNormValue(mSlots[static_cast<std::size_t>(role)], normalised, false);
}

bool Band::Read(int role)
{
    const float v = Normalised(role);
    float* target = nullptr;
    float plain = 0.0f;
    switch (role)
    {
    case kFreq:
        target = &mFrequency;
        plain = mFrequencyMapping.NormalizedToPlain(v);
        break;
    case kGain:
        target = &mGain;
        plain = mGainMapping.NormalizedToPlain(v);
        break;
    case kQ:
        target = &mQ;
        plain = mQMapping.NormalizedToPlain(v);
        break;
    case kActive:
    {
        // Exactly 0.5 counts as inactive. This case returns directly because it stores a bool, not
        // one of the float targets.
        const bool active = v > 0.5f;
        return std::exchange(mActive, active) != active;
    }
    default:
        return false;
    }
    if (*target == plain)
        return false;
    *target = plain;
    return true;
}

void Band::UpdateViewFromModel(int paramId)
{
    // One parameter may fill several roles, so the loop does not stop at the first match. Read
    // stands to the left of the "or" so that it still runs once changed is true.
    bool changed = false;
    // FreqControl is written by the view, never read.
    for (const int role : {kFreq, kGain, kQ, kActive})
        if (HasRole(role) && mSlots[static_cast<std::size_t>(role)] == paramId)
            changed = Read(role) || changed;
    // Switching Active leaves the curve the same, but the owner is still told.
    if (changed)
        ComputeResponse(true);
}

void Band::ComputeResponse(bool notify)
{
    mResponse.resize(mFrequencies.size());
    for (std::size_t i = 0; i < mFrequencies.size(); ++i)
        mResponse[i] = Magnitude(mType, mFrequencies[i], mFrequency, mGain, mQ);
    // The owner is called last, so it finds the finished curve.
    if (notify && mOwner != nullptr)
        mOwner->BandChanged(*this, mIndex);
}

void Band::SetFrequencyAndGain(float frequency, float gainDb)
{
    // The bounds are sorted because a mapping may run downwards and std::clamp needs low before
    // high. With a range of -15 to 15, a gain of 20 becomes 15.
    const auto limit = [](float v, const WrapperLib::ParamValueMapping& m) {
        return std::clamp(v, std::min(m.GetMin(), m.GetMax()), std::max(m.GetMin(), m.GetMax()));
    };
    mFrequency = limit(frequency, mFrequencyMapping);
    mGain = limit(gainDb, mGainMapping);
    Write(kFreqControl, mFrequencyMapping.PlainToNormalized(mFrequency));
    Write(kGain, mGainMapping.PlainToNormalized(mGain));
    ComputeResponse(true);
}

void Band::ChangeQ(float delta)
{
    if (!HasRole(kQ))
        return;
    // Clamping before converting back keeps mQ and the written value in step: from 0.95, a delta
    // of 0.1 gives 1.0, and mQ becomes the plain value at 1.0.
    const float n = std::clamp(mQMapping.PlainToNormalized(mQ) + delta, 0.0f, 1.0f);
    mQ = mQMapping.NormalizedToPlain(n);
    Write(kQ, n);
    ComputeResponse(true);
}

} // namespace Corvane::JuceCorvaneLib
