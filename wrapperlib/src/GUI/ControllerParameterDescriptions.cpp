/*
 * Turns a parameter's name and normalized value into display texts. FindByName resolves the
 * instrument type and name to a descriptor; a discrete parameter then takes its text from the item
 * list that fits the preset's version, while any other prints its mapped plain value. Without a
 * descriptor, the base class or the given name supplies the text.
 */
#include "wrapperlib/src/GUI/ControllerParameterDescriptions.h"

#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>
#include <sstream>

namespace Corvane::WrapperLib
{
namespace
{
// Null covers three cases alike: no set for the instrument, a name the set does not know, and a
// descriptor whose own name is empty.
const ParamDescriptor* FindByName(std::uint32_t instrumentType, const std::string& name)
{
    const InstrumentParamDesc* set = FindInstrumentParamDesc(static_cast<std::int32_t>(instrumentType));
    if (set == nullptr)
        return nullptr;
    const std::optional<std::uint32_t> id = set->GetParamIdFromName(name);
    if (!id)
        return nullptr;
    const ParamDescriptor& descriptor = set->GetDescriptor(*id);
    return descriptor.mName.empty() ? nullptr : &descriptor;
}

/** The item list that applies to a preset of that version: the newest
    versioned list not newer than it, else the default list. */
const ItemList* ListForVersion(const ParamDescriptor& descriptor, const VersionTriple& version)
{
    // A later match overwrites an earlier one, so the entries must be in ascending version order.
    // With lists for 1.0.0 and 2.0.0, a 1.5.0 preset gets the first and a 2.0.0 preset the second.
    const ItemList* list = nullptr;
    for (const VersionedMappingEntry& entry : descriptor.mVersionedMappings)
        if (entry.mItemList != nullptr && !(version < entry.mVersion))
            list = entry.mItemList;
    return list != nullptr ? list : descriptor.mItemList;
}

// A versioned list alone is enough to make a parameter discrete, even without a default list.
bool IsDiscrete(const ParamDescriptor& descriptor)
{
    return descriptor.mItemList != nullptr ||
           std::any_of(descriptor.mVersionedMappings.begin(), descriptor.mVersionedMappings.end(),
                       [](const VersionedMappingEntry& entry) { return entry.mItemList != nullptr; });
}
} // namespace

void ControllerParameterDescriptions::LoadInstrumentParameters(std::uint32_t instrumentType)
{
    if (instrumentType == 0 || mController == nullptr)
        return;
    // The controller logs a file that does not parse.
    mController->LoadInstrumentParameterFile(static_cast<std::int32_t>(instrumentType));
}

std::pair<std::string, std::string>
ControllerParameterDescriptions::GetParamDisplayNameAndValue(std::uint32_t instrumentType, const std::string& name,
                                                             float value, const VersionTriple& version) const
{
    const ParamDescriptor* descriptor = FindByName(instrumentType, name);
    if (descriptor == nullptr)
        return ParameterDescriptions::GetParamDisplayNameAndValue(instrumentType, name, value, version);
    const std::string shown = descriptor->mDisplayName.empty() ? name : descriptor->mDisplayName;
    if (!IsDiscrete(*descriptor))
    {
        std::ostringstream text;
        // Default stream formatting keeps up to six significant digits and drops trailing zeros,
        // so 0.25 prints as "0.25".
        text << descriptor->mMapping.NormalizedToPlain(value);
        return {shown, text.str()};
    }
    const ItemList* list = ListForVersion(*descriptor, version);
    // Reached with a null list when the preset is older than every versioned list and there is no
    // default; the value text is then empty.
    if (list == nullptr || list->mItems.empty())
        return {shown, {}};
    const auto count = static_cast<long>(list->mItems.size());
    // Splits 0 to 1 into equal steps: with four items, 0.5 gives index 2, while 1.0 gives 4 and is
    // clamped to 3. The clamp needs a count of at least one, which the check above ensures.
    const long index = std::clamp(static_cast<long>(value * static_cast<float>(count)), 0L, count - 1);
    return {shown, list->mItems[static_cast<std::size_t>(index)]};
}

std::string ControllerParameterDescriptions::GetParamDisplayName(std::uint32_t instrumentType,
                                                                 const std::string& name) const
{
    const ParamDescriptor* descriptor = FindByName(instrumentType, name);
    if (descriptor == nullptr || descriptor->mDisplayName.empty())
        return name;
    return descriptor->mDisplayName;
}

} // namespace Corvane::WrapperLib
