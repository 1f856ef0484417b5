#pragma once

#include "basictools/log/CLog.h"
#include "basictools/mapping/TablePotardMapping.h"
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

/** A registered parameter in one of the role lists of InstrumentParamDesc:
    its id and its stored descriptor. */
struct ParamRef
{
    std::uint32_t mId;
    const ParamDescriptor* mDescriptor;
};

/** Every parameter descriptor of one instrument (one content description):
    the host-visible ("VST") list, the internal list, and the indexes over
    them by name, engine parameter id, MIDI channel and MIDI controller.

    An id inside the instrument is an index into one of the lists, with bit
    31 set for the internal list. Filled by the content reader and the engine
    binding on one thread, then only read, by every slot that plays the
    instrument; descriptors and item lists never move once added. */
class InstrumentParamDesc
{
public:
    /** A MIDI channel group: entry 0 the base parameter, entries 1-16 its
        copies for channels 1-16. */
    using MidiChannelGroup = std::vector<std::optional<std::uint32_t>>;
    /** (channel, controller): channel −1 is any channel; controllers 0-127
        are MIDI CCs, 128 channel pressure, 129 pitch bend. */
    using MidiControllerKey = std::pair<std::int32_t, std::int32_t>;

    /** The kinds of transmitted parameters that mStateParams and
        mPresetParams list separately. */
    enum TransmittedKind : std::size_t
    {
        kVstKind = 0,
        kInternalFloatKind = 1,
        kInternalDataKind = 2,
        kTransmittedKindCount = 3
    };

    InstrumentParamDesc() = default;
    InstrumentParamDesc(const InstrumentParamDesc&) = delete;
    InstrumentParamDesc& operator=(const InstrumentParamDesc&) = delete;

    /** Registers a descriptor under its id (bit 31 selects the internal
        list): indexes its name (a duplicate throws CException "<name>:
        duplicate parameter name." and adds nothing), stores it at the index
        the id gives and enters it in the role lists below. An id past the
        end leaves the ids between unfilled until a descriptor takes them; an
        id already filled throws CException and adds nothing. */
    void AddDescriptor(ParamDescriptor&& descriptor, std::uint32_t id);
    void AddDescriptor(const ParamDescriptor& descriptor, std::uint32_t id);
    /** The host-visible ids no descriptor took yet, in increasing order. */
    const std::vector<std::uint32_t>& GetUnfilledIds() const { return mUnfilledVstIds; }
    /** The host-visible ids in the order they were added (the content's
        order, retired ids last): the order hosts list them in. */
    const std::vector<std::uint32_t>& GetHostListing() const { return mHostListing; }
    /** Room for that many more descriptors in each list and in the name index. */
    void ReserveDescriptors(std::size_t vstCount, std::size_t internalCount);

    /** The descriptor of an id (bit 31 selects the internal list). Out of
        range: an error log under "internal" and the default descriptor. */
    ParamDescriptor& GetDescriptor(std::uint32_t id);
    const ParamDescriptor& GetDescriptor(std::uint32_t id) const;
    /** As GetDescriptor, but out of range throws CException: for parameters
        that must exist. */
    ParamDescriptor& GetDescriptorForCorvaneMandatoryParameter(std::uint32_t id);

    /** A new empty item list owned by this instrument. */
    ItemList& AppendEntry();

    /** Indexes the name; a name already present throws CException
        "<name>: duplicate parameter name." and keeps the first entry. */
    void RegisterParamName(const std::string& name, std::uint32_t id);
    std::optional<std::uint32_t> GetParamIdFromName(const std::string& name) const;

    /** Builds the channel group `key` from the parameter `name` and its copies
        "Channel<n>_<name>" (consecutive from channel 1). The base and its
        copies become hidden from the host and not MIDI-assignable. */
    void SetupMidiChannelGroup(const std::string& name, std::int32_t key);
    /** Lets (channel, controller) drive the named parameter; an unknown name
        is ignored. */
    void RegisterMidiControllerAssignment(const std::string& name, std::int32_t channel, std::int32_t controller);

    /** Binds a descriptor to its engine parameter (and to the pre-processor's
        when given) and indexes the engine ids. False (with a log) for an id
        out of range. */
    bool SetDescriptorPlugInsBinding(std::uint32_t id, std::optional<std::uint32_t> secondEngineId,
                                     std::uint32_t engineId);
    /** Marks a parameter as never sent to the engine. False (with a log) for
        an id out of range. */
    bool SetShouldBeSentToEngine(std::uint32_t id);

    /** The VST index of the first MIDI-CC helper; logs when still unset. */
    std::uint32_t GetFirstMIDICCHelperVstIndex() const;
    static bool IsMidiCCHelperParam(std::uint32_t firstHelper, std::uint32_t id);

    /** "_Slot<slot>_<name>" for slots other than 0, the name for slot 0. */
    static std::string MakeSlotParamName(int slot, const std::string& name);

    /** Writes the names of the parameters (without the MIDI-CC helpers) as a
        small XML file; false when it cannot be written. */
    bool WriteParameterList(int instrumentId, const std::string& path) const;

    /** The display text of a value: the item it selects, or the plain value
        at the mapping's display precision; " <unit>" appended on request. */
    std::string GetParamValueText(std::uint32_t paramId, const ParamValue& value, bool withUnit) const;

    const std::map<std::int32_t, MidiChannelGroup>& GetMidiChannelGroups() const { return mMidiChannelGroups; }
    const std::map<MidiControllerKey, std::uint32_t>& GetMidiControllerAssignments() const
    {
        return mMidiControllerAssignments;
    }
    /** Engine parameter id → parameter id inside the instrument. */
    const std::map<std::uint32_t, std::uint32_t>& GetEngineIdMap() const { return mEngineIds; }
    const ParamDescriptor& GetDefaultDescriptor() const { return mDefaultDescriptor; }

    std::vector<ParamDescriptor> mVstParamDescriptors;
    std::vector<ParamDescriptor> mInternalParamDescriptors;
    std::uint32_t mFirstMIDIHelper = ~std::uint32_t{0};
    /** The VST index of the first of the framework's reserved parameters
        (program changes, browsing, MPE), which follow it without a gap. */
    std::uint32_t mFirstReservedVst = ~std::uint32_t{0};

    // Filled by the content reader.
    /** The content description's version: major, minor, bugfix. */
    std::array<std::uint8_t, 3> mContentVersion{};
    std::string mInstrumentVersionGenerated;
    /** The named value tables; parameters' mappings refer to them. */
    std::unordered_map<std::string, std::unique_ptr<MappingTools::TablePotardMapping>> mMappingTables;

    // Role lists, in registration order (AddDescriptor).
    std::vector<ParamRef> mMappingRoleParams;
    std::vector<ParamRef> mPrefFileParams;
    /** Saved in the host state but not in presets. */
    std::vector<std::uint32_t> mStateOnlyParamIds;
    /** Saved nowhere and not reset when a preset loads. */
    std::vector<std::uint32_t> mUnsavedParamIds;
    std::vector<std::uint32_t> mOptimizeLoadParamIds;
    std::vector<ParamRef> mVersionedParams;
    std::vector<ParamRef> mEngineListenerParams;
    /** Transmitted parameters saved in the host state / in presets, by kind;
        their ids are without bit 31. */
    std::array<std::vector<ParamRef>, kTransmittedKindCount> mStateParams;
    std::array<std::vector<ParamRef>, kTransmittedKindCount> mPresetParams;
    std::set<std::uint32_t> mStreamParamIds;
    /** Descriptor ids (bit 31: internal) whose values a background preset
        load compares with, or keeps from, the live set: compared, kept, and
        kept unless the whole plug-in is loading. */
    std::vector<std::uint32_t> mCompareOnLoadParamIds;
    std::vector<std::uint32_t> mKeepOnLoadParamIds;
    std::vector<std::uint32_t> mKeepUnlessLoadingParamIds;

private:
    template <typename Descriptor>
    void AddDescriptorImpl(Descriptor&& descriptor, std::uint32_t id);
    void EnterInRoleLists(const ParamDescriptor& descriptor, std::uint32_t id);
    /** Points every role list entry at its descriptor again after a list grew. */
    void RebindParamRefs();

    ParamDescriptor* FindDescriptor(std::uint32_t id);
    /** The descriptor a binding operation updates, or nullptr after the
        out-of-range log of the caller. */
    ParamDescriptor* DescriptorToUpdate(std::uint32_t id, const CLog::Location& caller);

    std::map<std::int32_t, MidiChannelGroup> mMidiChannelGroups;
    std::map<MidiControllerKey, std::uint32_t> mMidiControllerAssignments;
    std::deque<ItemList> mItemLists;
    ParamDescriptor mDefaultDescriptor;
    std::unordered_map<std::string, std::uint32_t> mParamNames;
    std::map<std::uint32_t, std::uint32_t> mEngineIds;
    std::vector<std::uint32_t> mUnfilledVstIds;
    std::vector<std::uint32_t> mHostListing;
};

} // namespace Corvane::WrapperLib
