/*
 * Answers questions about an instrument's parameters by fetching its descriptor set from the
 * process-wide InstrumentParamDescArray and reading the lists and maps kept there. Names, engine
 * ids and MIDI assignments lead to an id inside the instrument; the lookups that deal with a slot
 * then pass it through AddSlotToParamId to get the plug-in id. Index 5 in slot 2 becomes 2000005,
 * with bit 31 carried over for an internal parameter. Nothing is cached here, so each answer
 * reflects the registry at the time of the call.
 */
#include "wrapperlib/src/Params/ParamIdLookups.h"

#include "basictools/log/CLog.h"
#include "basictools/singleton/CSingleton.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include <charconv>
#include <string_view>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::string_view kSlotPrefix = "_Slot";
constexpr std::int32_t kBaseChannel = 17;
} // namespace

InstrumentParamDesc* FindInstrumentParamDesc(std::int32_t instrumentId)
{
    if (instrumentId == 0)
        return nullptr;
    return CSingleton<InstrumentParamDescArray>::GetInstance().Find(instrumentId);
}

// The count is the highest VST index plus one, not the number of descriptors added: with ids 0, 1
// and 5 added it is 6, because the skipped 2 to 4 hold default entries.
std::uint32_t GetVstParamCount(std::int32_t instrumentId)
{
    const InstrumentParamDesc* desc = FindInstrumentParamDesc(instrumentId);
    return desc != nullptr ? static_cast<std::uint32_t>(desc->mVstParamDescriptors.size()) : 0;
}

std::uint32_t GetInternalParamCount(std::int32_t instrumentId)
{
    const InstrumentParamDesc* desc = FindInstrumentParamDesc(instrumentId);
    return desc != nullptr ? static_cast<std::uint32_t>(desc->mInternalParamDescriptors.size()) : 0;
}

std::uint32_t GetFirstMIDICCHelperVstIndex(std::int32_t instrumentId)
{
    const InstrumentParamDesc* desc = FindInstrumentParamDesc(instrumentId);
    return desc != nullptr ? desc->GetFirstMIDICCHelperVstIndex() : kNoParamId;
}

std::optional<std::uint32_t> GetParamIdFromName(std::int32_t instrumentId, const std::string& name)
{
    const InstrumentParamDesc* desc = FindInstrumentParamDesc(instrumentId);
    if (desc == nullptr)
        return std::nullopt;
    return desc->GetParamIdFromName(name);
}

std::optional<std::uint32_t> GetParamIdFromName(std::int32_t instrumentId, int slot, const std::string& name)
{
    // A negative slot must stop here: the cast below would turn -1 into a huge 64-bit number, and
    // its product with the stride would wrap around before the range check.
    if (slot < 0)
        return std::nullopt;
    const auto id = GetParamIdFromName(instrumentId, name);
    if (!id)
        return std::nullopt;
    return AddSlotToParamId(*id, static_cast<std::uint64_t>(slot));
}

std::optional<std::uint32_t> ResolveParamIdFromString(std::int32_t instrumentId, const std::string& text)
{
    std::string_view name = text;
    std::uint32_t slot = 0;
    if (name.substr(0, kSlotPrefix.size()) == kSlotPrefix)
    {
        const char* first = text.data() + kSlotPrefix.size();
        const char* last = text.data() + text.size();
        std::uint32_t number = 0;
        // from_chars takes digits only and stops at the first other character, so "_Slot2_Cutoff"
        // gives 2 and the name "Cutoff". "_Slot2" has no underscore after the number, and a number
        // too big for 32 bits gives an error; both are looked up whole, in slot 0.
        const auto [end, error] = std::from_chars(first, last, number);
        // Anything but "_Slot<n>_<name>" is a plain name.
        if (error == std::errc() && end != last && *end == '_')
        {
            slot = number;
            name = std::string_view(end + 1, static_cast<std::size_t>(last - end - 1));
        }
    }
    const auto id = GetParamIdFromName(instrumentId, std::string(name));
    if (!id)
        return std::nullopt;
    // The slot is bounded only by the 31 id bits: 2147 can still fit, 2148 gives nullopt.
    return AddSlotToParamId(*id, slot);
}

// The index must come without bit 31 and without a slot offset, since it is compared directly with
// the list size.
bool IsParamIndexOutOfRange(std::int32_t instrumentId, std::uint32_t index, bool isVst)
{
    const InstrumentParamDesc* desc = FindInstrumentParamDesc(instrumentId);
    if (desc == nullptr)
        return true;
    const auto& list = isVst ? desc->mVstParamDescriptors : desc->mInternalParamDescriptors;
    if (index < list.size())
        return false;
    const std::uint32_t inSlotParamIdx = index;
    const std::int32_t inInstrumentId = instrumentId;
    if (isVst)
        CLOG_LOCATED("parameters", CLog::kError, "InstrumentParamDescProxy: out of range vst param index ",
                     CLOG_VAR(inSlotParamIdx), CLOG_VAR(inInstrumentId));
    else
        CLOG_LOCATED("parameters", CLog::kError, "InstrumentParamDescProxy: out of range internal param index ",
                     CLOG_VAR(inSlotParamIdx), CLOG_VAR(inInstrumentId));
    return true;
}

bool GetParamIdFromEngineId(std::int32_t instrumentId, std::uint32_t slot, std::uint32_t engineId,
                            std::uint32_t& outId)
{
    const InstrumentParamDesc* desc = FindInstrumentParamDesc(instrumentId);
    if (desc == nullptr)
        return false;
    const auto& engineIds = desc->GetEngineIdMap();
    const auto found = engineIds.find(engineId);
    if (found == engineIds.end())
        return false;
    const std::uint32_t id = found->second;
    const bool isVst = !InternalParamIds::IsInternalParam(id);
    const auto slotId = AddSlotToParamId(id, slot);
    // The range check takes the id before the slot is added. Only a failure here writes
    // kNoParamId; the two earlier returns leave outId untouched.
    if (IsParamIndexOutOfRange(instrumentId, InternalParamIds::GetParamIndex(id), isVst) || !slotId)
    {
        outId = kNoParamId;
        return false;
    }
    outId = *slotId;
    return true;
}

std::optional<std::uint32_t> GetMidiChannelParam(std::int32_t instrumentId, std::int32_t controller,
                                                 std::int32_t channel)
{
    const InstrumentParamDesc* desc = FindInstrumentParamDesc(instrumentId);
    if (desc == nullptr)
        return std::nullopt;
    const auto& groups = desc->GetMidiChannelGroups();
    const auto found = groups.find(controller);
    if (found == groups.end() || found->second.empty())
        return std::nullopt;
    const auto& group = found->second;
    // Entry 0 is the base and entry n the copy for "Channel<n>_", so the zero-based channel 0
    // reads entry 1 and channel 15 entry 16. A group cut short after four copies has 5 entries,
    // and channel 4 falls back to the base.
    std::size_t entry = 0;
    if (channel != kBaseChannel && channel >= 0 && group.size() > static_cast<std::size_t>(channel) + 1)
        entry = static_cast<std::size_t>(channel) + 1;
    return group[entry];
}

Steinberg::tresult GetMidiControllerParam(std::int32_t instrumentId, std::int32_t channel, std::int32_t controller,
                                          std::uint32_t& outId)
{
    const InstrumentParamDesc* desc = FindInstrumentParamDesc(instrumentId);
    if (desc == nullptr)
        return Steinberg::kResultFalse;
    const auto& assignments = desc->GetMidiControllerAssignments();
    const auto found = assignments.find({channel, controller});
    if (found == assignments.end())
        return Steinberg::kResultFalse;
    outId = found->second;
    return Steinberg::kResultOk;
}

} // namespace Corvane::WrapperLib
