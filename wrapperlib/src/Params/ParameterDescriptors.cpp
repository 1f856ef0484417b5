/*
 * Builds and queries the parameter tables of one instrument: a VST and an internal descriptor
 * list, a name map, and lists of references sorted by what a parameter is used for. AddDescriptor
 * files each descriptor under its id and enters it in those lists, which point into the descriptor
 * vectors and are rebound when a vector moves. MIDI groups, controller assignments and engine
 * bindings refer to parameters already added, so they must be set up afterwards. Lookups choose
 * the list by bit 31 of the id and use the remaining bits as the index.
 */
#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/ValueFormatting.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include <rapidxml/rapidxml.hpp>
#include <rapidxml/rapidxml_print.hpp>

#include <algorithm>
#include <fstream>
#include <utility>
#include <iterator>

namespace Corvane::WrapperLib
{

namespace
{
constexpr int kMidiChannels = 16;

// Takes the parameter out of the MIDI assignable ones and clears all its VST flags; used for the
// base of a channel group as well as its copies.
void MarkAsMidiChannelParam(ParamDescriptor& descriptor)
{
    descriptor.mVstFlags = 0;
    descriptor.mFlags &= ~ParamFlags::kMidiAssignable;
    descriptor.mIsMidiChannelParam = true;
}

// One line "<param name="…" display_name="…"/>", the values escaped.
std::string ParamListLine(const ParamDescriptor& descriptor)
{
    // rapidxml keeps pointers to the attribute texts instead of copying them, so the descriptor
    // must outlive this document, as it does here. Printing without indenting also leaves out line
    // breaks; the caller adds them.
    rapidxml::xml_document<> document;
    auto* node = document.allocate_node(rapidxml::node_element, "param");
    node->append_attribute(document.allocate_attribute("name", descriptor.mName.c_str(), 0, descriptor.mName.size()));
    node->append_attribute(document.allocate_attribute("display_name", descriptor.mDisplayName.c_str(), 0,
                                                       descriptor.mDisplayName.size()));
    document.append_node(node);
    std::string line;
    rapidxml::print(std::back_inserter(line), document, rapidxml::print_no_indenting);
    return line;
}
} // namespace

// The id must not contain a slot offset: 2000005 would be taken as index 2000005. kNoParamId has
// bit 31 set and index 0x7fffffff, so it is looked up in the internal list and gives nullptr there
// for any list of realistic size.
ParamDescriptor* InstrumentParamDesc::FindDescriptor(std::uint32_t id)
{
    auto& list = InternalParamIds::IsInternalParam(id) ? mInternalParamDescriptors : mVstParamDescriptors;
    const std::uint32_t index = InternalParamIds::GetParamIndex(id);
    return index < list.size() ? &list[index] : nullptr;
}

// Never fails: an id out of range is logged and gets mDefaultDescriptor, the same object for every
// such call on this instance. Callers that must notice a missing parameter use FindDescriptor or
// the throwing variant below.
ParamDescriptor& InstrumentParamDesc::GetDescriptor(std::uint32_t id)
{
    if (ParamDescriptor* descriptor = FindDescriptor(id))
        return *descriptor;
    if (InternalParamIds::IsInternalParam(id))
    {
        const std::uint32_t param_idx = InternalParamIds::GetParamIndex(id);
        CLOG_LOCATED("internal", CLog::kError, "out of range internal param idx ", CLOG_VAR(param_idx),
                     CLOG_VAR(mInternalParamDescriptors.size()));
    }
    else
    {
        const std::uint32_t inId = id;
        CLOG_LOCATED("internal", CLog::kError, "out of range vst param id ", CLOG_VAR(inId),
                     CLOG_VAR(mVstParamDescriptors.size()));
    }
    return mDefaultDescriptor;
}

const ParamDescriptor& InstrumentParamDesc::GetDescriptor(std::uint32_t id) const
{
    // The cast only shares the lookup; the overload it calls changes no member.
    return const_cast<InstrumentParamDesc*>(this)->GetDescriptor(id);
}

ParamDescriptor& InstrumentParamDesc::GetDescriptorForCorvaneMandatoryParameter(std::uint32_t id)
{
    if (ParamDescriptor* descriptor = FindDescriptor(id))
        return *descriptor;
    CORVANE_THROW("GetDescriptorForCorvaneMandatoryParameter");
}

ItemList& InstrumentParamDesc::AppendEntry()
{
    return mItemLists.emplace_back();
}

// Files a descriptor at the index its id names, while VST ids may arrive with gaps. With three VST
// entries present, id 5 creates default entries 3 and 4, notes both as unfilled and lands at 5; a
// later id 4 then fills its gap. An index that is occupied and not noted as a gap throws.
template <typename Descriptor>
void InstrumentParamDesc::AddDescriptorImpl(Descriptor&& descriptor, std::uint32_t id)
{
    const bool internal = InternalParamIds::IsInternalParam(id);
    auto& list = internal ? mInternalParamDescriptors : mVstParamDescriptors;
    const std::uint32_t index = InternalParamIds::GetParamIndex(id);
    // The binary search relies on mUnfilledVstIds being sorted. It stays so because new gaps start
    // at the current list size, above every gap noted before.
    const auto unfilled = std::lower_bound(mUnfilledVstIds.begin(), mUnfilledVstIds.end(), index);
    const bool fillsGap = !internal && unfilled != mUnfilledVstIds.end() && *unfilled == index;
    if (index < list.size() && !fillsGap)
        CORVANE_THROW(descriptor.mName + ": parameter id " + std::to_string(index) + " already taken.");
    // Must come before the descriptor is forwarded, which may move its name away. A duplicate name
    // throws here, while the descriptor lists are still unchanged.
    RegisterParamName(descriptor.mName, id);
    const ParamDescriptor* const before = list.data();
    if (fillsGap)
    {
        list[index] = std::forward<Descriptor>(descriptor);
        mUnfilledVstIds.erase(unfilled);
    }
    else
    {
        // Internal ids always come in order; only host ids may skip some.
        for (auto gap = static_cast<std::uint32_t>(list.size()); gap < index; ++gap)
            mUnfilledVstIds.push_back(gap);
        list.resize(index);
        list.push_back(std::forward<Descriptor>(descriptor));
    }
    // The reader reserves the lists, so this only happens when a count fell short.
    if (list.data() != before)
        RebindParamRefs();
    // Records the order of adding, which differs from the index order once a gap is filled: ids 5
    // and then 4 are listed as 5, 4.
    if (!internal)
        mHostListing.push_back(index);
    // Takes the element in the list, not the parameter, because the references keep its address;
    // it also has to follow the rebinding above, when that address is final.
    EnterInRoleLists(list[index], id);
}

void InstrumentParamDesc::AddDescriptor(ParamDescriptor&& descriptor, std::uint32_t id)
{
    AddDescriptorImpl(std::move(descriptor), id);
}

void InstrumentParamDesc::AddDescriptor(const ParamDescriptor& descriptor, std::uint32_t id)
{
    AddDescriptorImpl(descriptor, id);
}

// The counts come on top of the entries already held: 200 present and 50 announced reserve 250.
// Appending within that room moves no descriptor, so AddDescriptorImpl has nothing to rebind.
void InstrumentParamDesc::ReserveDescriptors(std::size_t vstCount, std::size_t internalCount)
{
    mVstParamDescriptors.reserve(mVstParamDescriptors.size() + vstCount);
    mInternalParamDescriptors.reserve(mInternalParamDescriptors.size() + internalCount);
    mParamNames.reserve(mParamNames.size() + vstCount + internalCount);
}

// Reads the flags as they stand when the descriptor is added and enters it in every list that
// applies; one parameter can be in several.
void InstrumentParamDesc::EnterInRoleLists(const ParamDescriptor& descriptor, std::uint32_t id)
{
    const ParamRef ref{id, &descriptor};
    if (descriptor.mMappingRoles != 0)
        mMappingRoleParams.push_back(ref);
    if (descriptor.HasFlag(ParamFlags::kSavedInPrefFile))
        mPrefFileParams.push_back(ref);
    // A parameter outside the preset is either state-only or unsaved; one that is in neither
    // preset nor state but is reset on load goes into neither list.
    if (!descriptor.HasFlag(ParamFlags::kSavedInPreset))
    {
        if (descriptor.HasFlag(ParamFlags::kSavedInState))
            mStateOnlyParamIds.push_back(id);
        else if (!descriptor.HasFlag(ParamFlags::kResetOnLoad))
            mUnsavedParamIds.push_back(id);
    }
    if (descriptor.HasFlag(ParamFlags::kOptimizeLoad))
        mOptimizeLoadParamIds.push_back(id);
    if (!descriptor.mVersionedMappings.empty())
        mVersionedParams.push_back(ref);
    if (descriptor.mTransmission != Transmission::kNotTransmitted)
    {
        if (descriptor.mEngineListener)
            mEngineListenerParams.push_back(ref);
        const bool internal = InternalParamIds::IsInternalParam(id);
        const TransmittedKind kind = !internal                          ? kVstKind
                                     : descriptor.mDefaultValue.IsFloat() ? kInternalFloatKind
                                                                          : kInternalDataKind;
        const bool samplePath = descriptor.HasFlag(ParamFlags::kAudioSamplePath);
        // A sample path overrides the flags: it enters both the state and the preset list even
        // when marked kIgnoreOnLoad or not marked as saved. Others need the matching saved flag.
        if (samplePath || !descriptor.HasFlag(ParamFlags::kIgnoreOnLoad))
        {
            // Stored without bit 31, because the kind already tells which list the index belongs
            // to; RebindParamRefs has to put the bit back.
            const ParamRef indexRef{InternalParamIds::GetParamIndex(id), &descriptor};
            if (samplePath || descriptor.HasFlag(ParamFlags::kSavedInState))
                mStateParams[kind].push_back(indexRef);
            if (samplePath || descriptor.HasFlag(ParamFlags::kSavedInPreset))
                mPresetParams[kind].push_back(indexRef);
        }
    }
    if (descriptor.mHasStream)
        mStreamParamIds.insert(id);
}

// Looks up every stored reference again by id after a descriptor vector has moved its elements;
// without this the pointers would dangle.
void InstrumentParamDesc::RebindParamRefs()
{
    for (auto* list : {&mMappingRoleParams, &mPrefFileParams, &mVersionedParams, &mEngineListenerParams})
        for (ParamRef& ref : *list)
            ref.mDescriptor = FindDescriptor(ref.mId);
    for (std::size_t kind = 0; kind < kTransmittedKindCount; ++kind)
    {
        // These lists hold bare indexes, so index 7 of an internal kind becomes 0x80000007 before
        // the lookup.
        const std::uint32_t bit = kind == kVstKind ? 0 : kInternalParamBit;
        for (auto* lists : {&mStateParams, &mPresetParams})
            for (ParamRef& ref : (*lists)[kind])
                ref.mDescriptor = FindDescriptor(ref.mId | bit);
    }
}

void InstrumentParamDesc::RegisterParamName(const std::string& name, std::uint32_t id)
{
    // emplace leaves an existing entry alone, so a duplicate throws with the first owner of the
    // name still registered. VST and internal parameters share this one name space.
    if (!mParamNames.emplace(name, id).second)
        CORVANE_THROW(name + ": duplicate parameter name.");
}

std::optional<std::uint32_t> InstrumentParamDesc::GetParamIdFromName(const std::string& name) const
{
    const auto found = mParamNames.find(name);
    if (found == mParamNames.end())
        return std::nullopt;
    return found->second;
}

// Collects the base parameter and its copies "Channel1_<name>" to "Channel16_<name>" in that
// order, which GetMidiChannelParam relies on when it indexes by channel. An unknown base name does
// nothing, and a second call with the same key replaces the group.
void InstrumentParamDesc::SetupMidiChannelGroup(const std::string& name, std::int32_t key)
{
    const auto baseId = GetParamIdFromName(name);
    if (!baseId)
        return;
    MidiChannelGroup group{*baseId};
    for (int channel = 1; channel <= kMidiChannels; ++channel)
    {
        const std::string copyName = "Channel" + std::to_string(channel) + "_" + name;
        const auto copyId = GetParamIdFromName(copyName);
        if (!copyId)
        {
            // A parameter without any channel copy is fine; a gap is not.
            if (channel > 1)
                CLOG("parameters", CLog::kError, "A MIDI channel VST3 param is missing: ", copyName);
            // Stopping at the first missing copy keeps entry n equal to channel n; skipping it
            // would shift all later channels by one.
            break;
        }
        group.push_back(*copyId);
        MarkAsMidiChannelParam(GetDescriptor(*copyId));
    }
    MarkAsMidiChannelParam(GetDescriptor(*baseId));
    mMidiChannelGroups[key] = std::move(group);
}

// An unknown name is ignored without a log. A later assignment for the same channel and controller
// replaces the earlier one.
void InstrumentParamDesc::RegisterMidiControllerAssignment(const std::string& name, std::int32_t channel,
                                                           std::int32_t controller)
{
    if (const auto id = GetParamIdFromName(name))
        mMidiControllerAssignments[{channel, controller}] = *id;
}

// The caller passes its own location, so the log points to the setter that received the bad id and
// not to this helper.
ParamDescriptor* InstrumentParamDesc::DescriptorToUpdate(std::uint32_t id, const CLog::Location& caller)
{
    if (ParamDescriptor* descriptor = FindDescriptor(id))
        return descriptor;
    if (InternalParamIds::IsInternalParam(id))
    {
        const std::uint32_t param_index = InternalParamIds::GetParamIndex(id);
        CLOG("parameters", CLog::kError, caller, "out of range internal param index ", CLOG_VAR(param_index));
    }
    else
    {
        const std::uint32_t inParamId = id;
        CLOG("parameters", CLog::kError, caller, "out of range vst param index ", CLOG_VAR(inParamId));
    }
    return nullptr;
}

bool InstrumentParamDesc::SetDescriptorPlugInsBinding(std::uint32_t id, std::optional<std::uint32_t> secondEngineId,
                                                      std::uint32_t engineId)
{
    ParamDescriptor* descriptor = DescriptorToUpdate(id, CLOG_HERE);
    if (descriptor == nullptr)
        return false;
    descriptor->mEngineParamId = engineId;
    // Both engine ids lead back to the same parameter, so GetParamIdFromEngineId finds it by
    // either. An engine id already bound to another parameter is taken over by this one.
    mEngineIds[engineId] = id;
    if (secondEngineId)
    {
        descriptor->mPreProcessorParamId = secondEngineId;
        mEngineIds[*secondEngineId] = id;
    }
    return true;
}

bool InstrumentParamDesc::SetShouldBeSentToEngine(std::uint32_t id)
{
    ParamDescriptor* descriptor = DescriptorToUpdate(id, CLOG_HERE);
    if (descriptor == nullptr)
        return false;
    descriptor->mTransmission = Transmission::kNotTransmitted;
    return true;
}

std::uint32_t InstrumentParamDesc::GetFirstMIDICCHelperVstIndex() const
{
    CLOG_CONDITION("internal", mFirstMIDIHelper != static_cast<uint32_t>(~0),
                   "First midi helper index is not initialized ", CLOG_HERE);
    return mFirstMIDIHelper;
}

// The helpers form one block of 16 * 130 = 2080 ids: with the first at 1000 they run from 1000 to
// 3079. The sum is taken in 64 bits so that it cannot wrap for a high first id.
bool InstrumentParamDesc::IsMidiCCHelperParam(std::uint32_t firstHelper, std::uint32_t id)
{
    if (firstHelper == kNoParamId)
        return false; // no helpers
    return id >= firstHelper && std::uint64_t{id} < std::uint64_t{firstHelper} + kMidiCcHelperCount;
}

// Makes the names that ResolveParamIdFromString takes apart: "Cutoff" in slot 2 becomes
// "_Slot2_Cutoff", while slot 0 keeps the bare name.
std::string InstrumentParamDesc::MakeSlotParamName(int slot, const std::string& name)
{
    if (slot == 0)
        return name;
    return "_Slot" + std::to_string(slot) + "_" + name;
}

bool InstrumentParamDesc::WriteParameterList(int instrumentId, const std::string& path) const
{
    // Binary mode keeps the line ends as a single "\n" on every platform.
    std::ofstream file(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file)
    {
        CLOG("parameters", CLog::kError, "Cannot open the parameter list file of instrument ", instrumentId, ": ",
             path);
        return false;
    }
    file << "<rootnode>\n<vst>\n";
    for (const auto& descriptor : mVstParamDescriptors)
        if (descriptor.mVstFlags != VstFlags::kMidiCcHelper)
            file << ParamListLine(descriptor) << '\n';
    file << "</vst>\n<internal>\n";
    for (const auto& descriptor : mInternalParamDescriptors)
        file << ParamListLine(descriptor) << '\n';
    file << "</internal>\n</rootnode>\n\n";
    file.close();
    // Checked after close because buffered output may fail only when it is flushed, for instance
    // on a full disk.
    if (!file)
    {
        CLOG("parameters", CLog::kError, "Cannot write the parameter list file of instrument ", instrumentId, ": ",
             path);
        return false;
    }
    return true;
}

// Gives the item's text for a list parameter, otherwise the plain value at the mapping's display
// precision. A data value is logged by GetFloat and shown as if it were 0, and an unknown id is
// formatted with the default descriptor.
std::string InstrumentParamDesc::GetParamValueText(std::uint32_t paramId, const ParamValue& value,
                                                   bool withUnit) const
{
    const ParamDescriptor& descriptor = GetDescriptor(paramId);
    const auto& items = descriptor.GetItemList().mItems;
    const float normalized = value.GetFloat();
    std::string text;
    if (!items.empty())
        text = items[ItemIndexFromNormalized(normalized, items.size())];
    else
        text = FormatFloatWithPrecision(descriptor.mMapping.NormalizedToPlain(normalized),
                                        descriptor.mMapping.GetDisplayPrecision());
    // Applies to list items as well as numbers; a parameter with no unit gets no trailing space.
    if (withUnit && !descriptor.mUnit.empty())
        text += " " + descriptor.mUnit;
    return text;
}

} // namespace Corvane::WrapperLib
