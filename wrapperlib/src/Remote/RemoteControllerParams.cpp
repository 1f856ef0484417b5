// Parameter commands of the console: set, get and their completions, and the
// mapping trees of show_macro.

#include "wrapperlib/src/Remote/RemoteController.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>

namespace Corvane::WrapperLib
{

namespace
{
const ParamDescriptor& DescriptorOf(std::uint32_t id, std::int32_t instrument)
{
    static const InstrumentParamDescProxy proxy(kSlotCount);
    return proxy.GetDescriptor(id, instrument);
}

bool IsDataParam(const ParamDescriptor& descriptor)
{
    return descriptor.mDefaultValue.IsData();
}

/** The plain value get shows: the item index of a discrete parameter. */
double MappedValue(const ParamDescriptor& descriptor, float normalized)
{
    if (!descriptor.mIsList)
        return descriptor.mMapping.NormalizedToPlain(normalized);
    const std::size_t count = descriptor.GetItemCount();
    if (count == 0)
        return 0.0;
    const double index = std::trunc(static_cast<double>(count) * normalized);
    return std::max(0.0, std::min(index, static_cast<double>(count - 1)));
}
} // namespace

std::optional<std::uint32_t> RemoteController::ResolveInSlot(std::uint32_t slot, const std::string& name,
                                                             std::int32_t& instrument) const
{
    instrument = mController->GetSlotInstrument(slot);
    if (slot == 0)
        return ResolveParamIdFromString(instrument, name);
    return GetParamIdFromName(instrument, static_cast<int>(slot), name);
}

std::string RemoteController::CommandSet(const Tokens& tokens)
{
    if (tokens.size() < 3 || tokens.size() % 2 == 0)
        return UsageError(tokens[0]);
    const std::uint32_t slot = SlotOfCommand(tokens[0]);
    std::string answer;
    for (std::size_t i = 1; i + 1 < tokens.size(); i += 2)
        answer += SetOnePair(slot, tokens[i], tokens[i + 1]);
    return answer;
}

std::string RemoteController::SetOnePair(std::uint32_t slot, const std::string& name, const std::string& valueText)
{
    if (name.empty() || valueText.empty())
        return "Error: empty argument.\n";
    std::int32_t instrument = 0;
    const std::optional<std::uint32_t> id = ResolveInSlot(slot, name, instrument);
    if (!id)
        return "Error: invalid parameter name: " + name + "\n";
    const ParamDescriptor& descriptor = DescriptorOf(*id, instrument);

    if (IsDataParam(descriptor))
    {
        std::string bytes = valueText;
        if (!descriptor.HasFlag(ParamFlags::kVariableSize))
        {
            const std::size_t size = descriptor.mDefaultValue.GetSize();
            if (bytes.size() > size)
                return "Error: data is too big for this parameter. Expected Data Size: " + std::to_string(size) + "\n";
            bytes.resize(size, '\0');
        }
        ParamValue value;
        value.SetData(bytes.data(), bytes.size());
        mController->SetParamValue(ParamOrigin::kSystem, *id, value);
        return "\"" + name + "\" -> \"" + valueText + "\"\n";
    }

    // The whole text is the number, or the number and an "n" for a normalised one.
    const bool normalizedInput = !valueText.empty() && valueText.back() == 'n';
    const std::optional<float> read = ReadFloatText(
        std::string_view(valueText).substr(0, valueText.size() - (normalizedInput ? 1 : 0)), -FLT_MAX, FLT_MAX);
    if (!read)
        return "Error: incorrect value for param " + name + ": " + valueText + "\n";
    const float number = *read;

    float normalized = 0.0f;
    if (normalizedInput)
    {
        if (!(number >= 0.0f && number <= 1.0f))
            return "Error: bad normalized value for param " + name + ": " + valueText + "\n";
        normalized = number;
    }
    else if (descriptor.mIsList)
    {
        const std::size_t count = descriptor.GetItemCount();
        const double index = std::trunc(static_cast<double>(number));
        if (!(index >= 0.0 && index < static_cast<double>(count)))
            return "Error: bad discrete value for param " + name + ": " + valueText + ".\nParam has " +
                   std::to_string(count) + " values.\n";
        normalized = count == 1 ? 0.0f : static_cast<float>(index / static_cast<double>(count - 1));
    }
    else
    {
        const float minimum = descriptor.mMapping.GetMin();
        const float maximum = descriptor.mMapping.GetMax();
        if (!(number >= minimum && number <= maximum))
            return "Error: bad mapped value for param " + name + ": " + valueText + ".\nShould be between " +
                   Fixed(minimum) + " and " + Fixed(maximum) + ".\n";
        normalized = descriptor.mMapping.PlainToNormalized(number);
    }
    mController->SetParamValue(ParamOrigin::kSystem, *id, ParamValue(normalized));
    if (normalizedInput)
        return "\"" + name + "\" -> " + Fixed(normalized) + "n\n";
    return "\"" + name + "\" -> " + Fixed(number) + " (" + Fixed(normalized) + "n)\n";
}

std::string RemoteController::CommandGet(const Tokens& tokens)
{
    if (tokens.size() < 2)
        return UsageError(tokens[0]);
    const std::uint32_t slot = SlotOfCommand(tokens[0]);
    std::string answer;
    for (std::size_t i = 1; i < tokens.size(); ++i)
    {
        const std::string& name = tokens[i];
        if (name.empty())
        {
            answer += "Error: empty argument.\n";
            continue;
        }
        std::int32_t instrument = 0;
        const std::optional<std::uint32_t> id = ResolveInSlot(slot, name, instrument);
        if (!id)
        {
            answer += "Error: invalid parameter name: " + name + "\n";
            continue;
        }
        const ParamDescriptor& descriptor = DescriptorOf(*id, instrument);
        if (IsDataParam(descriptor))
        {
            const void* bytes = nullptr;
            std::size_t size = 0;
            mController->GetParamInterface(*id).GetValue().GetData(bytes, size);
            answer += name + ": " + std::string(static_cast<const char*>(bytes), size) + "\n";
            continue;
        }
        const float normalized = mController->GetParamFloatValue(*id);
        answer += name + ": " + Fixed(MappedValue(descriptor, normalized)) + "(" + Fixed(normalized) + ")\n";
    }
    return answer;
}

std::string RemoteController::CompleteGet(const Tokens& tokens, std::uint64_t index)
{
    return CompleteParamName(SlotOfCommand(tokens[0]), tokens[static_cast<std::size_t>(index)]);
}

std::string RemoteController::CompleteSet(const Tokens& tokens, std::uint64_t index)
{
    if (index > tokens.size())
        return "Error: internal autocompletion error";
    const std::uint32_t slot = SlotOfCommand(tokens[0]);
    if (index % 2 == 1)
        return CompleteParamName(slot, tokens[static_cast<std::size_t>(index)]);
    return ValueInformation(slot, tokens[static_cast<std::size_t>(index - 1)]);
}

std::string RemoteController::CompleteParamName(std::uint32_t slot, const std::string& prefix)
{
    auto& names = mSlotParamNames[slot];
    if (names.empty())
    {
        std::cout << "Creating param names set." << std::endl;
        if (const InstrumentParamDesc* desc = FindInstrumentParamDesc(mController->GetSlotInstrument(slot)))
        {
            for (const ParamDescriptor& descriptor : desc->mVstParamDescriptors)
                names.insert(descriptor.mName);
            for (const ParamDescriptor& descriptor : desc->mInternalParamDescriptors)
                names.insert(descriptor.mName);
        }
    }
    if (prefix.empty())
        return stlutils::join("\n", names);
    const auto first = names.lower_bound(prefix);
    if (first == names.end() || names.key_comp()(prefix, first->substr(0, prefix.size())))
        return {};
    std::string beyond = prefix;
    beyond.back() = static_cast<char>(beyond.back() + 1);
    return stlutils::join("\n", first, names.lower_bound(beyond));
}

std::string RemoteController::ValueInformation(std::uint32_t slot, const std::string& name)
{
    std::int32_t instrument = 0;
    const std::optional<std::uint32_t> id = ResolveInSlot(slot, name, instrument);
    if (!id)
        return {};
    const ParamDescriptor& descriptor = DescriptorOf(*id, instrument);
    if (IsDataParam(descriptor))
        return {};
    const double current = MappedValue(descriptor, mController->GetParamFloatValue(*id));
    if (descriptor.mIsList)
        return "Range:0..." + std::to_string(static_cast<long long>(descriptor.GetItemCount()) - 1) +
               "\nCurrent:" + std::to_string(static_cast<long long>(current));
    return "Range:" + Fixed(descriptor.mMapping.GetMin()) + "..." + Fixed(descriptor.mMapping.GetMax()) +
           "\nCurrent:" + Fixed(current);
}

std::string RemoteController::CommandShowMacro(const Tokens& tokens)
{
    int depth = 1;
    if (!tokens[2].empty())
    {
        const std::optional<long long> read = ReadIntegerText(tokens[2], INT_MIN, INT_MAX);
        if (!read)
            return "Error: bad 'depth' argument in command 'show_macro'. Integer expected.";
        depth = static_cast<int>(*read);
    }
    std::vector<std::string> names;
    if (!tokens[1].empty())
        names.push_back(tokens[1]);
    else
    {
        names = MappingSourceNames();
        std::sort(names.begin(), names.end());
    }

    std::string answer;
    for (const std::string& name : names)
    {
        std::optional<std::uint32_t> id;
        int slot = 0;
        if (name.rfind("_Slot", 0) == 0)
        {
            // "_Slot1_Cutoff": the digits up to the next "_" name the slot.
            const std::string_view digits = std::string_view(name).substr(5, name.find('_', 5) - 5);
            slot = static_cast<int>(ReadIntegerText(digits, 0, INT_MAX).value_or(0));
        }
        if (slot >= 3)
            continue;
        if (slot >= 1)
            id = ResolveParamIdFromString(mController->GetSlotInstrument(static_cast<std::uint32_t>(slot)), name);
        else
            id = GetParamIdFromName(static_cast<std::int32_t>(JuceCorvaneLib::kProductInstrumentType), name);
        if (!id)
            answer += name + " [param not found]\n";
        else
            answer += MacroTree(*id, depth, "");
    }
    return answer;
}

std::string RemoteController::MacroTree(std::uint32_t id, int depth, const std::string& indent)
{
    const std::uint32_t slot = GetSlotFromParamId(id);
    const std::string& name = DescriptorOf(id, mController->GetSlotInstrument(slot)).mName;
    std::string tree = InstrumentParamDesc::MakeSlotParamName(static_cast<int>(slot), name) + " (" +
                       Fixed(mController->GetParamFloatValue(id)) + "n)";
    if (depth <= 0)
        return tree + "\n";
    std::vector<std::uint32_t> targets;
    const IParamMappingManager& mappings = mController->GetParamMappingManager();
    for (std::uint32_t target = 0; mappings.GetMappedParam(id, target, static_cast<std::uint32_t>(targets.size()));)
        targets.push_back(target);
    if (targets.empty())
        tree += " -> empty";
    tree += "\n";
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
        const bool last = i + 1 == targets.size();
        tree += indent + "  |-> " + MacroTree(targets[i], depth - 1, indent + (last ? "      " : "  |   "));
    }
    return tree;
}

std::vector<std::string> RemoteController::MappingSourceNames()
{
    std::set<std::uint32_t> ids;
    const IParamMappingManager& mappings = mController->GetParamMappingManager();
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
        for (const std::uint32_t id : mappings.GetMappingSources(slot))
            ids.insert(id);
    std::vector<std::string> names;
    for (const std::uint32_t id : ids)
    {
        const std::uint32_t slot = GetSlotFromParamId(id);
        names.push_back(InstrumentParamDesc::MakeSlotParamName(
            static_cast<int>(slot), DescriptorOf(id, mController->GetSlotInstrument(slot)).mName));
    }
    return names;
}

std::string RemoteController::CompleteShowMacro(const Tokens& tokens, std::uint64_t index)
{
    return index == 1 ? CompleteFromList(tokens[1], MappingSourceNames(), false) : std::string();
}

} // namespace Corvane::WrapperLib
