// BaseController: the units and program lists hosts see: one unit per MIDI
// channel with a list of 128 programs (the channel's program-change
// parameter selects them), and one unit per parameter section and group.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"

#include <string>

namespace Corvane::WrapperLib
{

namespace
{
using Steinberg::Vst::String128;
using Steinberg::Vst::UnitID;

constexpr std::int32_t kChannels = 16;
constexpr std::int32_t kPrograms = 128;
// Unit ids share one number range: 0 is the SDK's root, 1 to 16 are the MIDI channels, and
// sections and groups count up from 17.
constexpr UnitID kFirstSectionUnit = kChannels + 1;

/** The text as a unit or program name: byte by byte, cut to the field. */
void ToString128(const std::string& text, String128 name)
{
    // Taken from the type, not from the parameter, which is only a pointer here. With 128
    // characters in the field kLast is 127, which keeps the last place for the terminating zero.
    constexpr std::size_t kLast = sizeof(String128) / sizeof(Steinberg::Vst::TChar) - 1;
    std::size_t i = 0;
    // Going through unsigned char keeps bytes above 127 positive: 0xE9 becomes 0x00E9, where a
    // signed char would be extended to 0xFFE9.
    for (; i < text.size() && i < kLast; ++i)
        name[i] = static_cast<Steinberg::Vst::TChar>(static_cast<unsigned char>(text[i]));
    name[i] = 0;
}
} // namespace

void BaseController::InitUnitsAndProgramLists()
{
    BuildUnitsAndProgramLists();
}

// Builds the whole tree anew: the root first, then the channel units with their lists, then the
// sections and groups, and gives the parameters the unit they belong to. The one name buffer is
// refilled for each entry, as units and lists keep their own copy.
void BaseController::BuildUnitsAndProgramLists()
{
    using namespace Steinberg::Vst;
    ClearUnitsAndProgramLists();
    const auto lock = mLiveSet.WriteLock();
    String128 name = {};
    ToString128("Root", name);
    addUnit(new Unit(name, kRootUnitId, kNoParentUnitId, kNoProgramListId));

    const std::size_t programChange = FindNameIndex(kReservedVstParamNames, "VST_ProgramChange_0");
    // Without a program-change parameter there are no channel units or lists, yet the section ids
    // still start at 17.
    if (const auto first = GetReservedVstParamId(programChange, 0))
    {
        for (std::int32_t channel = 1; channel <= kChannels; ++channel)
        {
            const std::string number = std::to_string(channel);
            ToString128("Program Ch" + number, name);
            // Units count channels from 1 and list ids from 0: channel 3 is unit 3 with list 2.
            // The list made below must carry the same id, or the unit would point at nothing.
            addUnit(new Unit(name, channel, kRootUnitId, channel - 1));
            // The parameters of the 16 channels are expected one after the other, starting at the
            // first one's id, which serves as the index here: with a first id of 40, channel 3 is
            // at 42.
            const auto position = static_cast<Steinberg::int32>(*first) + channel - 1;
            if (VstParam* parameter = mLiveSet.GetVstParameters().GetByIndex(position))
                parameter->SetUnitId(channel);

            ToString128("ProgramList Ch" + number, name);
            auto* list = new ProgramList(name, channel - 1, channel);
            // The controller owns the list from here on; the pointer stays usable for adding the
            // programs.
            addProgramList(list);
            // Names count from 1, program indexes from 0: "ProgramChange 1" is index 0 and
            // "ProgramChange 128" index 127.
            for (std::int32_t program = 1; program <= kPrograms; ++program)
            {
                ToString128("ProgramChange " + std::to_string(program), name);
                list->addProgram(name);
            }
        }
    }

    UnitID next = kFirstSectionUnit;
    for (const ParamSection& section : BuildParamSections())
    {
        const UnitID sectionUnit = next++;
        ToString128(section.mName, name);
        addUnit(new Unit(name, sectionUnit, kRootUnitId, kNoProgramListId));
        // A section with a single group gets no unit below it: its parameters sit in the section's
        // own unit. If the first section has two groups, it takes 17, its groups 18 and 19, and
        // the next section 20.
        const bool ownGroupUnits = section.mGroups.size() >= 2;
        for (const ParamGroup& group : section.mGroups)
        {
            UnitID unit = sectionUnit;
            if (ownGroupUnits)
            {
                unit = next++;
                ToString128(group.mName, name);
                addUnit(new Unit(name, unit, sectionUnit, kNoProgramListId));
            }
            for (const ParamSectionEntry& entry : group.mEntries)
                if (VstParam* parameter = mLiveSet.GetVstParameters().GetByIndex(entry.mIndex))
                    parameter->SetUnitId(unit);
        }
    }
}

// Adding a list made the controller its dependent, so that tie is undone before the list is let
// go. The index map holds positions in programLists and must be emptied with it, or an old id
// would lead past the end.
void BaseController::ClearUnitsAndProgramLists()
{
    units.clear();
    for (const auto& list : programLists)
        if (list)
            list->removeDependent(this);
    programLists.clear();
    programIndexMap.clear();
}

Steinberg::tresult PLUGIN_API BaseController::getUnitByBus(Steinberg::Vst::MediaType type,
                                                           Steinberg::Vst::BusDirection dir, Steinberg::int32 busIndex,
                                                           Steinberg::int32 channel, Steinberg::Vst::UnitID& unitId)
{
    if (type != Steinberg::Vst::kEvent || dir != Steinberg::Vst::kInput || busIndex != 0 || channel < 0 ||
        channel >= kChannels)
        return Steinberg::kResultFalse;
    // The host's channels count from 0, the units from 1: channel 9 gives unit 10. Only the first
    // event input has channel units.
    unitId = channel + 1;
    return Steinberg::kResultTrue;
}

Steinberg::tresult PLUGIN_API BaseController::getUnitInfo(Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo& info)
{
    const auto lock = mLiveSet.ReadLock();
    if (unitIndex < 0 || unitIndex >= static_cast<Steinberg::int32>(units.size()))
        return Steinberg::kInvalidArgument;
    return EditControllerEx1::getUnitInfo(unitIndex, info);
}

Steinberg::tresult PLUGIN_API BaseController::getProgramListInfo(Steinberg::int32 listIndex,
                                                                 Steinberg::Vst::ProgramListInfo& info)
{
    const auto lock = mLiveSet.ReadLock();
    if (listIndex < 0 || listIndex >= static_cast<Steinberg::int32>(programLists.size()))
        return Steinberg::kInvalidArgument;
    return EditControllerEx1::getProgramListInfo(listIndex, info);
}

// True for a known list and an index from 0 to its count less one, so 127 passes and 128 does not.
// The id is looked up first, since only a found entry gives a position in programLists. The
// callers here hold the read lock.
bool BaseController::IsProgramInList(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex) const
{
    const auto list = programIndexMap.find(listId);
    return list != programIndexMap.end() && programIndex >= 0 &&
           programIndex < programLists[list->second]->getCount();
}

Steinberg::tresult PLUGIN_API BaseController::getProgramName(Steinberg::Vst::ProgramListID listId,
                                                             Steinberg::int32 programIndex, String128 name)
{
    const auto lock = mLiveSet.ReadLock();
    if (!IsProgramInList(listId, programIndex))
        return Steinberg::kInvalidArgument;
    return EditControllerEx1::getProgramName(listId, programIndex, name);
}

Steinberg::tresult PLUGIN_API BaseController::getProgramInfo(Steinberg::Vst::ProgramListID listId,
                                                             Steinberg::int32 programIndex,
                                                             Steinberg::Vst::CString attributeId,
                                                             String128 attributeValue)
{
    const auto lock = mLiveSet.ReadLock();
    if (!IsProgramInList(listId, programIndex) || attributeId == nullptr)
        return Steinberg::kInvalidArgument;
    return EditControllerEx1::getProgramInfo(listId, programIndex, attributeId, attributeValue);
}

Steinberg::tresult PLUGIN_API BaseController::hasProgramPitchNames(Steinberg::Vst::ProgramListID listId,
                                                                   Steinberg::int32 programIndex)
{
    const auto lock = mLiveSet.ReadLock();
    if (!IsProgramInList(listId, programIndex))
        return Steinberg::kInvalidArgument;
    return EditControllerEx1::hasProgramPitchNames(listId, programIndex);
}

Steinberg::tresult PLUGIN_API BaseController::getProgramPitchName(Steinberg::Vst::ProgramListID listId,
                                                                  Steinberg::int32 programIndex,
                                                                  Steinberg::int16 midiPitch, String128 name)
{
    const auto lock = mLiveSet.ReadLock();
    // MIDI pitches run from 0 to 127; others are turned away before the base class sees them.
    if (!IsProgramInList(listId, programIndex) || midiPitch < 0 || midiPitch > 127)
        return Steinberg::kInvalidArgument;
    return EditControllerEx1::getProgramPitchName(listId, programIndex, midiPitch, name);
}

} // namespace Corvane::WrapperLib
