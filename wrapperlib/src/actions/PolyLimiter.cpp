/*
 * Keeps the polyphony and unison of the instrument in one slot within a configured number of
 * voices. Create reads a pair of configurations, single and multi, for each instrument type;
 * BindInstrument resolves the parameter names of one of them, listens to those parameters and
 * writes the fixed and reserved values. From then on OnParamChanged leads to UpdateLimits, which
 * works out limited targets and stores them, or to UpdatePolyDisplay, which shows the resulting
 * voice count. The limited values are not written into the poly and unison parameters: those are
 * sent again with their current values, and GetBoundValues hands out the targets.
 */
#include "wrapperlib/src/actions/PolyLimiter.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/actions/ActionCommon.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Corvane::WrapperLib
{

namespace
{
namespace XMLUtils = JuceCorvaneLib::XMLUtils;
using ActionCommon::EqualOrUnordered;
using ActionCommon::IndexValue;
using ActionCommon::ValueIndex;

constexpr std::int32_t kLastInstrumentType = 104;

/** The type 1..104 whose full name with version is the name; 0 when none. */
std::int32_t InstrumentTypeOf(const std::string& name)
{
    for (std::int32_t type = 1; type <= kLastInstrumentType; ++type)
        if (JuceCorvaneLib::GetInstrumentFullName(static_cast<std::uint32_t>(type), true) == name)
            return type;
    // Type 0 stands for no instrument: Create refuses a name that ends here, and BindInstrument
    // binds nothing for it.
    return 0;
}

/** An attribute that may be given once for both modes, or per mode as
    name + "_single" and name + "_multi" (both then required). */
template <typename T, typename Read>
void ReadSingleMultiAttribute(const std::string& name, const XmlNode& element, const std::string& instrument,
                              T& single, T& multi, Read read)
{
    const std::string singleName = name + "_single";
    const std::string multiName = name + "_multi";
    const bool hasSingle = element.first_attribute(singleName.c_str()) != nullptr;
    const bool hasMulti = element.first_attribute(multiName.c_str()) != nullptr;
    // With only one of the pair present, the message names the one that is missing.
    if (hasSingle != hasMulti)
        CORVANE_THROW("PolyLimiter: " + instrument + ": " + (hasSingle ? multiName : singleName) +
                      " required if you have " + (hasSingle ? singleName : multiName));
    if (hasSingle)
    {
        single = read(singleName);
        multi = read(multiName);
    }
    else
    {
        // With neither suffix present the plain name is read once for both modes, and the reader
        // decides whether its absence gives a default or an error.
        single = multi = read(name);
    }
}

/** Scanning from the end, the highest index whose count is at most the limit; 0 when none. */
std::size_t LastAtMost(const std::vector<std::int32_t>& counts, std::int32_t limit)
{
    // The test uses the index before it is lowered, so the unsigned counter reaches 0 and stops
    // there. For counts {1, 2, 4, 8} and a limit of 6 the result is index 2.
    for (std::size_t i = counts.size(); i-- > 0;)
        if (counts[i] <= limit)
            return i;
    return 0;
}

std::size_t LabelCount(const ParamDescriptor& descriptor)
{
    return descriptor.mItemList != nullptr ? descriptor.mItemList->mItems.size() : 0;
}

// Only the text is lowered, so the part must be given in lower case. The cast to unsigned char
// matters because std::tolower is undefined for negative values other than EOF.
bool ContainsNoCase(std::string text, const char* part)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find(part) != std::string::npos;
}

void ReadConfig(XmlNode& element, const std::string& instrument, std::array<PolyLimiter::Config, 2>& entry,
                const JuceCorvaneLib::DeclarativeUI::SShared& context)
{
    const auto& numbers = context.GetDoubleConstants();
    const auto text = [&](const char* name) {
        return ActionCommon::ExpandedAttribute(element, name, context).value_or(std::string());
    };
    PolyLimiter::Config& single = entry[0];
    PolyLimiter::Config& multi = entry[1];
    single.mPolyParam = text("poly_param");
    single.mPolyOnParam = text("poly_on_param");
    single.mOffFlag = false;
    // "poly_off_param" is looked at only when "poly_on_param" is absent or empty. It fills the
    // same field, and mOffFlag records that the switch has the opposite sense.
    if (single.mPolyOnParam.empty())
    {
        single.mPolyOnParam = text("poly_off_param");
        single.mOffFlag = !single.mPolyOnParam.empty();
    }
    single.mUnisonParam = text("unison_param");
    single.mUnisonOnParam = text("unison_on_param");
    single.mOutputPolyParam = text("output_poly_param");
    // Parameter names are the same in both modes; the modes can differ in the numeric limits and
    // the fixed values read below.
    multi.mPolyParam = single.mPolyParam;
    multi.mPolyOnParam = single.mPolyOnParam;
    multi.mOffFlag = single.mOffFlag;
    multi.mUnisonParam = single.mUnisonParam;
    multi.mUnisonOnParam = single.mUnisonOnParam;
    multi.mOutputPolyParam = single.mOutputPolyParam;

    const auto integer = [&](const XmlNode& node) {
        return [&node, &numbers](const std::string& name) {
            return XMLUtils::GetAttribute<int>(name, &node, nullptr, 0, numbers, std::numeric_limits<int>::max());
        };
    };
    // These limits default to 0, which switches the feature off: no voice limit is applied in
    // UpdateLimits, and BindInstrument writes no budget or CPU value.
    ReadSingleMultiAttribute("max_voices", element, instrument, single.mMaxVoices, multi.mMaxVoices, integer(element));
    ReadSingleMultiAttribute("budget", element, instrument, single.mBudget, multi.mBudget, integer(element));
    ReadSingleMultiAttribute("max_allowed_cpu", element, instrument, single.mMaxAllowedCpu, multi.mMaxAllowedCpu,
                             [&](const std::string& name) {
                                 return XMLUtils::GetAttribute<float>(name, &element, nullptr, 0.0f, numbers,
                                                                      std::numeric_limits<float>::max());
                             });

    multi.mParams = single.mParams;
    ActionCommon::ForEachElement(element, [&](XmlNode& child) {
        if (ActionCommon::NameOf(child) != "param")
            return;
        // The copy gives both modes the same parameter name, and the reader then fills in each
        // mode's own value.
        PolyLimiter::FixedValue one{context.GetRequiredAttribute("name", &child, nullptr, {}), 0.0f};
        PolyLimiter::FixedValue other = one;
        ReadSingleMultiAttribute("scaled_value", child, instrument, one.mScaledValue, other.mScaledValue,
                                 [&](const std::string& name) {
                                     return XMLUtils::GetRequiredAttributeAs<float>(
                                         name, &child, nullptr, numbers, {}, std::numeric_limits<float>::max());
                                 });
        single.mParams.push_back(std::move(one));
        multi.mParams.push_back(std::move(other));
    });
}
} // namespace

//--- Reading ---------------------------------------------------------------------

std::unique_ptr<PolyLimiter> PolyLimiter::Create(XmlNode& element, std::uint32_t defaultSlot,
                                                 BaseController& controller,
                                                 JuceCorvaneLib::DeclarativeUI::SShared& context)
{
    const std::uint32_t slot = XMLUtils::GetAttribute<unsigned>("slot_id", &element, nullptr, defaultSlot,
                                                                context.GetDoubleConstants(),
                                                                std::numeric_limits<unsigned>::max());
    // The shell has three slot records.
    if (slot >= kSlotCount)
        CORVANE_THROW("PolyLimiter: slot_id " + std::to_string(slot) + " out of range");
    const std::string display =
        ActionCommon::ExpandedAttribute(element, "poly_display_param", context).value_or(std::string());

    Configs configs;
    ActionCommon::ForEachElement(element, [&](XmlNode& child) {
        if (ActionCommon::NameOf(child) != "instrument")
            return;
        const std::string name = context.GetRequiredAttribute("name", &child, nullptr, {});
        const std::int32_t type = InstrumentTypeOf(name);
        if (type == 0)
            CORVANE_THROW("poly_limiter: Unknown instrument \"" + name + "\".");
        ReadConfig(child, name, configs[type], context);
    });
    return std::make_unique<PolyLimiter>(slot, std::move(configs), controller, display);
}

// Registering supplies the origin code that marks this object's writes, so mOrigin must be set
// before anything is written. The display parameter is looked up in slot 0, whatever slot is
// limited, and is not listened to, since it is only an output.
PolyLimiter::PolyLimiter(std::uint32_t slot, Configs configs, BaseController& controller,
                         const std::string& displayParam)
    : mSlot(slot),
      mController(controller),
      mConfigs(std::move(configs)),
      mOrigin(controller.RegisterListener(kNoParamId, this))
{
    BindParam(0, displayParam, false, false, mDisplay);
}

// Returns one count per label, in label order, so that an item index can be used directly on the
// result. "Mono" gives 1 and "8 Voices" gives 8. A label with neither words nor digits takes its
// processor value plus one, or its position plus one when there is no such value.
std::vector<std::int32_t> PolyLimiter::VoiceCounts(const ParamDescriptor& descriptor)
{
    std::vector<std::int32_t> counts;
    if (descriptor.mItemList == nullptr)
        return counts;
    const ItemList& list = *descriptor.mItemList;
    counts.reserve(list.mItems.size());
    for (std::size_t i = 0; i < list.mItems.size(); ++i)
    {
        const std::string& label = list.mItems[i];
        std::int32_t count = 0;
        // The words are tested before the digits, so "Mono 2" counts as one voice, not two.
        if (ContainsNoCase(label, "mono") || ContainsNoCase(label, "legato"))
            count = 1;
        else if (const auto digit = label.find_first_of("0123456789"); digit != std::string::npos)
        {
            // The first run of digits ("8 Voices"); past the range it leaves the count at 0.
            const std::size_t after = std::min(label.find_first_not_of("0123456789", digit), label.size());
            const char* end = label.data() + after;
            const auto [last, error] = std::from_chars(label.data() + digit, end, count);
            // std::from_chars leaves its output alone when the number does not fit, so an
            // oversized number ends as one voice after the std::max below.
            if (error != std::errc() || last != end)
                count = 0;
        }
        else
            count = (i < list.mProcessorValues.size() ? list.mProcessorValues[i] : static_cast<std::int32_t>(i)) + 1;
        // "0 voices" still plays one: the allowed polyphony divides by it.
        counts.push_back(std::max(count, 1));
    }
    return counts;
}

//--- Binding ---------------------------------------------------------------------

std::optional<std::uint32_t> PolyLimiter::ResolveInSlot(std::uint32_t slot, const std::string& name) const
{
    if (name.empty())
        return std::nullopt;
    // The lookup depends on the instrument now in the slot. This is why configurations keep names,
    // and why ids are resolved again at each binding.
    return GetParamIdFromName(mController.GetSlotInstrument(slot), static_cast<int>(slot), name);
}

void PolyLimiter::Listen(std::uint32_t id)
{
    mController.RegisterController(id, this);
}

void PolyLimiter::BindParam(std::uint32_t slot, const std::string& name, bool internalOnly, bool listen,
                            Binding& binding)
{
    // Cleared first, so that every early return below leaves the binding without an id.
    binding = Binding();
    const std::optional<std::uint32_t> id = ResolveInSlot(slot, name);
    if (!id)
        return;
    // The internal-parameter rule is enforced for slot 0 only; for other slots the flag has no
    // effect.
    if (internalOnly && slot == 0 && !InternalParamIds::IsInternalParam(*id))
        CORVANE_THROW("PolyLimiter must be used with internal parameters only param:" + name);
    if (listen)
        Listen(*id);
    const ParamDescriptor& descriptor = mController.GetParameterDescriptor(*id);
    // Without labels a discrete parameter gives no voice counts to index.
    if (!descriptor.mIsList || LabelCount(descriptor) == 0)
    {
        CLOG("parameters", CLog::kError, "PolyLimiter : parameter ", name, " in slot ", slot, " should be discrete");
        return;
    }
    // The id is set only here, after the label check. A binding with an id therefore has at least
    // one count, and UpdateLimits relies on this when it indexes mCounts or calls front().
    binding.mId = id;
    binding.mCounts = VoiceCounts(descriptor);
}

// Covers the parameters that belong to an instrument. The display binding is not among them, as it
// is made once in the constructor and serves every instrument.
void PolyLimiter::Unbind()
{
    for (std::optional<std::uint32_t>* id :
         {&mPoly.mId, &mPolyOnId, &mUnison.mId, &mUnisonOnId, &mOutputPoly.mId})
    {
        if (*id)
            mController.RemoveParamListener(**id, this);
        id->reset();
    }
}

void PolyLimiter::BindInstrument(std::int32_t instrumentType, bool multi)
{
    // The old ids must be released before new ones overwrite them, or their listeners could no
    // longer be removed.
    Unbind();
    // Until UpdateLimits has run for the new instrument, GetBoundValues must not pair its unison
    // ids with targets computed for the previous one.
    mUnisonComputed = false;
    mBoundType = instrumentType;
    if (instrumentType == 0)
        return;
    if (const auto found = mConfigs.find(instrumentType); found != mConfigs.end())
    {
        const Config& config = found->second[multi ? 1 : 0];
        BindParam(mSlot, config.mPolyParam, true, true, mPoly);
        BindParam(mSlot, config.mUnisonParam, false, true, mUnison);
        if (!config.mPolyOnParam.empty())
        {
            mPolyOnId = ResolveInSlot(mSlot, config.mPolyOnParam);
            if (mPolyOnId)
                Listen(*mPolyOnId);
            mOffFlag = config.mOffFlag;
        }
        if (!config.mUnisonOnParam.empty())
        {
            mUnisonOnId = ResolveInSlot(mSlot, config.mUnisonOnParam);
            if (mUnisonOnId)
                Listen(*mUnisonOnId);
        }
        if (!config.mOutputPolyParam.empty())
            BindParam(mSlot, config.mOutputPolyParam, false, true, mOutputPoly);
        else
            mOutputPoly = Binding();
        mMaxVoices = config.mMaxVoices;
        WriteFixedValues(config);
        // Scaled to thousandths: a budget of 500 is written as 0.5.
        if (config.mBudget > 0)
            WriteReserved(FindNameIndex(kReservedInternalParamNames, "PolyBudget"),
                          static_cast<float>(config.mBudget) * 0.001f);
        // Treated as a percentage and capped at 100, so 80 is written as 0.8 and 150 as 1.
        if (config.mMaxAllowedCpu > 0.0f)
            WriteReserved(FindNameIndex(kReservedInternalParamNames, "PolyMaxAllowedCPU"),
                          std::min(config.mMaxAllowedCpu, 100.0f) * 0.01f);
    }
    if (mPoly.mId)
    {
        // No normalised value is negative, so UpdateLimits sees a change and sends the poly
        // parameter at least once, even if its value equals the old target.
        mPolyTarget = -1.0f;
        UpdateLimits();
        return;
    }
    // With no poly parameter to limit, the maximum itself is written, divided by 512: 64 voices
    // become 0.125.
    WriteReserved(FindNameIndex(kReservedInternalParamNames, "PolyLimiter"),
                  static_cast<float>(mMaxVoices) * 0.001953125f);
    // Here the target holds a voice count, not a normalised value. GetBoundValues does not hand it
    // out, because mPoly has no id on this path.
    mPolyTarget = static_cast<float>(mMaxVoices);
    // When an output parameter is bound, the display follows its notifications instead.
    if (!mOutputPoly.mId)
        UpdatePolyDisplay(mMaxVoices);
}

void PolyLimiter::WriteFixedValues(const Config& config)
{
    for (const FixedValue& fixed : config.mParams)
    {
        const std::optional<std::uint32_t> id = ResolveInSlot(mSlot, fixed.mName);
        if (!id)
            continue;
        const ParamDescriptor& descriptor = mController.GetParameterDescriptor(*id);
        float value = 0.0f;
        if (descriptor.mIsList)
        {
            const std::size_t labels = LabelCount(descriptor);
            // The scaled value of a list is an item index: 2 among 5 labels gives 2 / 4 = 0.5. One
            // label or none gives 0 and avoids dividing by zero.
            value = labels > 1 ? std::trunc(fixed.mScaledValue) / static_cast<float>(labels - 1) : 0.0f;
        }
        else
        {
            value = descriptor.mMapping.PlainToNormalized(fixed.mScaledValue);
        }
        mController.SetParamValue(mOrigin, *id, ParamValue(value));
    }
}

void PolyLimiter::WriteReserved(std::size_t index, float value)
{
    // Without a reserved parameter of this index for the slot, the write is skipped silently.
    if (const auto id = mController.GetReservedInternalParamId(index, mSlot))
        mController.SetParamValue(mOrigin, *id, ParamValue(value));
}

// Entry 0 is the polyphony, 1 the unison and 2 the unison switch. An entry is filled only when its
// parameter is bound and a target has been computed. The values may differ from what the
// parameters themselves hold.
PolyLimiter::BoundValues PolyLimiter::GetBoundValues() const
{
    BoundValues values;
    if (mPoly.mId && mPolyTarget >= 0.0f)
        values[0] = std::make_pair(*mPoly.mId, mPolyTarget);
    if (mUnisonComputed)
    {
        if (mUnison.mId)
            values[1] = std::make_pair(*mUnison.mId, mUnisonTarget);
        if (mUnisonOnId)
            values[2] = std::make_pair(*mUnisonOnId, mUnisonOnTarget);
    }
    return values;
}

//--- Limits ----------------------------------------------------------------------

float PolyLimiter::Current(std::uint32_t id) const
{
    return mController.GetParamFloatValue(id);
}

// Writes the value the parameter already has, under this object's origin, so the user's setting is
// kept. Callers store the new target first, so a GetBoundValues call made during the write already
// returns it.
void PolyLimiter::Resend(std::uint32_t id)
{
    mController.SetParamValue(mOrigin, id, ParamValue(Current(id)));
}

// Limits unison first, then divides the maximum by the voices each note takes. With a maximum of
// 16, unison at 4 and 8 voices requested, 4 are allowed; for poly counts {1, 2, 4, 8} the target
// is then item 2.
void PolyLimiter::UpdateLimits()
{
    if (!mPoly.mId)
        return;
    const float polyValue = Current(*mPoly.mId);
    const std::size_t polyCount = mPoly.mCounts.size();
    const std::int32_t requested = mPoly.mCounts[ValueIndex(polyValue, polyCount)];
    // An instrument without a unison switch counts as having unison on.
    const bool unisonOn = !mUnisonOnId || Current(*mUnisonOnId) >= 0.5f;
    std::int32_t voicesPerNote = 1;

    if (mUnison.mId)
    {
        // Kept for the comparison below, so that a parameter is sent again only if its target
        // moved.
        const float previousUnison = mUnisonTarget;
        const float previousUnisonOn = mUnisonOnTarget;
        mUnisonComputed = true;
        mUnisonOnTarget = unisonOn ? 1.0f : 0.0f;
        mUnisonTarget = Current(*mUnison.mId);
        if (unisonOn)
        {
            const std::size_t unisonCount = mUnison.mCounts.size();
            voicesPerNote = mUnison.mCounts[ValueIndex(mUnisonTarget, unisonCount)];
            if (mMaxVoices > 0 && voicesPerNote > mMaxVoices)
            {
                // If even the first unison choice is too large, the switch target goes off: a
                // maximum of 2 with counts {4, 8} leaves one voice per note. Otherwise, or without
                // a switch, the highest choice that fits is taken: a maximum of 4 with {1, 2, 4,
                // 8} selects item 2.
                if (mUnison.mCounts.front() > mMaxVoices && mUnisonOnId)
                {
                    mUnisonOnTarget = 0.0f;
                    voicesPerNote = 1;
                }
                else
                {
                    mUnisonTarget = IndexValue(LastAtMost(mUnison.mCounts, mMaxVoices), unisonCount);
                }
            }
        }
        if (!EqualOrUnordered(mUnisonTarget, previousUnison))
            Resend(*mUnison.mId);
        if (mUnisonOnId && !EqualOrUnordered(mUnisonOnTarget, previousUnisonOn))
            Resend(*mUnisonOnId);
    }

    float target = polyValue;
    std::int32_t shown = requested;
    if (mMaxVoices > 0)
    {
        // Whole-number division rounds down, so 16 voices at 3 per note allow 5 notes. A note that
        // takes the whole maximum or more still leaves one. The divisor is never 0, because
        // VoiceCounts returns at least 1.
        const std::int32_t allowed = voicesPerNote < mMaxVoices ? mMaxVoices / voicesPerNote : 1;
        if (requested > allowed)
        {
            const std::size_t k = allowed <= 1 ? 0 : LastAtMost(mPoly.mCounts, allowed);
            shown = mPoly.mCounts[k];
            target = IndexValue(k, polyCount);
        }
    }
    if (!EqualOrUnordered(target, mPolyTarget))
    {
        mPolyTarget = target;
        Resend(*mPoly.mId);
    }
    if (!mOutputPoly.mId)
        UpdatePolyDisplay(shown);
}

void PolyLimiter::UpdatePolyDisplay(std::int32_t voices)
{
    if (!mDisplay.mId)
        return;
    // With polyphony switched off a single voice is shown, whatever count was passed in. mOffFlag
    // inverts the reading for a switch that turns polyphony off.
    if (mPolyOnId)
    {
        bool on = Current(*mPolyOnId) >= 0.5f;
        if (mOffFlag)
            on = !on;
        if (!on)
            voices = 1;
    }
    // The display has its own labels, so the count is matched to one that does not exceed it: 6
    // voices among {1, 2, 4, 8} show as 4.
    const std::size_t k = LastAtMost(mDisplay.mCounts, voices);
    const float value = IndexValue(k, mDisplay.mCounts.size());
    if (Current(*mDisplay.mId) != value)
        mController.SetParamValue(mOrigin, *mDisplay.mId, ParamValue(value));
}

void PolyLimiter::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin)
{
    // UpdateLimits sends parameters this object may be listening to, so without this test its own
    // writes would start the calculation again.
    if (origin == mOrigin)
        return;
    // The output parameter already reports a voice count, so its new value goes straight to the
    // display. A change of any other parameter recomputes everything from the controller's current
    // values, not from the value passed in.
    if (mOutputPoly.mId && id == *mOutputPoly.mId)
        UpdatePolyDisplay(mOutputPoly.mCounts[ValueIndex(value.GetFloat(), mOutputPoly.mCounts.size())]);
    else
        UpdateLimits();
}

} // namespace Corvane::WrapperLib
