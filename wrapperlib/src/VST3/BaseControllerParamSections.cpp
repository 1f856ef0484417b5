// The main instrument's parameters in sections and groups, and the knob
// assignments of the small keyboard controller.

#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>
#include <cctype>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kWhiteSpace = " \t\n\v\f\r";
constexpr const char* kMasterSection = "Master";
constexpr const char* kMainGroup = "Main";
constexpr const char* kKnobConfiguration = "Pocketa 3";
// The order here is the order of the knob list, not a numeric one.
constexpr std::int32_t kKnobControllers[] = {74, 71, 76, 77, 93, 18, 19, 16};
constexpr std::size_t kMaxKnobs = 8;

/** The named element, made when missing: at the front for `first`, else at
    the end. */
template <typename List>
auto& FindOrAdd(List& list, const std::string& name, const char* first)
{
    // Names are compared exactly, so a difference in case makes a separate element.
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.mName == name; });
    if (found != list.end())
        return *found;
    typename List::value_type item;
    item.mName = name;
    // Adding an element can move the others, so a reference from an earlier call on the same list
    // should not be kept.
    return name == first ? *list.insert(list.begin(), std::move(item)) : list.emplace_back(std::move(item));
}
} // namespace

// Leaves the text unchanged when the prefix is absent, when nothing would remain, or when the rest
// starts with a digit. "Filter Cutoff" without "Filter" becomes "Cutoff".
void StripNamePrefix(std::string& text, const std::string& prefix)
{
    if (text.compare(0, prefix.size(), prefix) != 0)
        return;
    const std::string rest = text.substr(prefix.size());
    const auto begin = rest.find_first_not_of(kWhiteSpace);
    if (begin == std::string::npos)
        return;
    const auto end = rest.find_last_not_of(kWhiteSpace);
    std::string trimmed = rest.substr(begin, end - begin + 1);
    // Without this, "Osc 2 Level" stripped of "Osc " would read "2 Level" and lose what the number
    // belongs to.
    if (std::isdigit(static_cast<unsigned char>(trimmed.front())) != 0)
        return;
    text = std::move(trimmed);
}

ParamSections BaseController::BuildParamSections()
{
    ParamSections sections;
    const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(mLiveSet.GetSlot(0).mInstrumentId);
    if (descriptors == nullptr)
        return sections;
    const auto count = static_cast<std::int32_t>(descriptors->mVstParamDescriptors.size());
    for (std::int32_t i = 0; i < count; ++i)
    {
        const ParamDescriptor& d = descriptors->mVstParamDescriptors[static_cast<std::size_t>(i)];
        // One of the two saved flags is enough to be listed. getMetadata repeats this filter for
        // its attributes.
        if (d.mVstFlags == VstFlags::kMidiCcHelper ||
            (d.mFlags & (ParamFlags::kSavedInState | ParamFlags::kSavedInPreset)) == 0)
            continue;
        const std::string section = d.mParentGroupName.empty() ? kMasterSection : d.mParentGroupName;
        std::string group = d.mGroupName.empty() ? kMainGroup : d.mGroupName;
        std::string name = d.mDisplayName;

        // "Osc 1" has the base "Osc ".
        std::optional<std::string> base;
        // In "Osc 1" the last non-digit is at 3, and 4 is less than the length 5, so the base is
        // the first four characters. "Filter" has no trailing number and gets no base.
        const auto lastNonDigit = section.find_last_not_of("0123456789");
        if (lastNonDigit != std::string::npos && lastNonDigit + 1 < section.size())
            base = section.substr(0, lastNonDigit + 1);

        // Section and group together go first: "Osc 1 Shape Width" becomes "Width". Each later
        // step works on what the earlier ones left, and the group is not tried again after the
        // section.
        StripNamePrefix(name, section + " " + group);
        if (base)
            StripNamePrefix(name, *base + " " + group);
        StripNamePrefix(name, group);
        StripNamePrefix(name, section);
        if (base)
            StripNamePrefix(name, *base);
        // The group is shortened last because the steps above compare names with its full form.
        StripNamePrefix(group, section);

        ParamSection& target = FindOrAdd(sections, section, kMasterSection);
        // Stores the index in the full descriptor table, so skipped parameters don't shift it.
        FindOrAdd(target.mGroups, group, kMainGroup).mEntries.push_back({i, name});
    }
    return sections;
}

std::vector<KnobParam> BaseController::GetKnobParams()
{
    std::vector<KnobParam> knobs;
    IHostStateMidiConfig* configuration = GetHostStateServices().mMidiConfig;
    if (configuration == nullptr)
        return knobs;
    for (const std::int32_t controller : kKnobControllers)
    {
        if (knobs.size() >= kMaxKnobs)
            break;
        // A negative result means no parameter, and an id with bit 31 set would read negative as
        // well. Skipped knobs leave no gap: if 74 is free, the parameter of 71 comes first.
        const std::int32_t assigned = configuration->GetAssignedParam(kKnobConfiguration, controller, 0);
        if (assigned < 0)
            continue;
        const auto id = static_cast<std::uint32_t>(assigned);
        const ParamDescriptor& d = GetLiveDescriptor(id);
        // The short name is preferred, with the display name as the fallback when it is empty.
        knobs.push_back({id, d.mShortDisplayName.empty() ? d.mDisplayName : d.mShortDisplayName});
    }
    return knobs;
}

} // namespace Corvane::WrapperLib
