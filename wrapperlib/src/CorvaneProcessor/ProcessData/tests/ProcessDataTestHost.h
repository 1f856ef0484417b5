/*
 * Supplies one block's worth of host input and answers the manager's calls from plain public
 * members that a test fills beforehand and reads afterwards. Parameter queues, events and bus
 * buffers come from the host classes, while FakeController answers lookups and hands out the MIDI,
 * mapping and hardware fakes through its getters. What the manager sends back collects in lists
 * and counters such as mDeliveries, mNotes and mFlushes. TestInstrument registers its descriptors
 * in a process-wide registry on the first Get() and keeps the ids that tests use as keys. Several
 * lists reserve their storage early, so that filling them during a block need not allocate.
 */
#pragma once

// What the process data manager's tests and benchmark drive it with: small
// host-side VST3 classes (the SDK subset has no hosting parameter changes or
// event lists), a fake controller with its MIDI assignments, mapping manager
// and hardware output, and the test instrument's descriptors.

#include "wrapperlib/src/CorvaneProcessor/ProcessData/IAudioMappingManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IHardwareMidiOutput.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IProcessDataManagerController.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ParameterMirrors.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/VST3/IMidiConfigManager.h"

#include "basictools/singleton/CSingleton.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** FUnknown for objects the test owns: no reference counting, no interfaces. */
#define CORVANE_TEST_FUNKNOWN                                                                                          \
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override                           \
    {                                                                                                                  \
        *obj = nullptr;                                                                                                \
        return Steinberg::kNoInterface;                                                                                \
    }                                                                                                                  \
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }                                                       \
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

/** One parameter's points of a block. */
class TestParamValueQueue : public Steinberg::Vst::IParamValueQueue
{
public:
    // addRef and release do nothing, so no release can delete the object; it has to outlive
    // whatever holds a pointer to it.
    CORVANE_TEST_FUNKNOWN

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32>(mPoints.size()); }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& offset,
                                           Steinberg::Vst::ParamValue& value) override
    {
        // The unreadable point still counts in getPointCount, so a reader walking the queue meets
        // a failed read in the middle. On failure offset and value are left as they were.
        if (index < 0 || index >= getPointCount() || index == mUnreadablePoint)
            return Steinberg::kResultFalse;
        offset = mPoints[static_cast<std::size_t>(index)].first;
        value = mPoints[static_cast<std::size_t>(index)].second;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 offset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override
    {
        // Points stay in the order they are added, without sorting or merging: two points at the
        // same offset are both kept. A test that wants ascending offsets has to add them that way.
        index = getPointCount();
        mPoints.emplace_back(offset, value);
        return Steinberg::kResultOk;
    }

    Steinberg::Vst::ParamID mId = 0;
    std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> mPoints;
    // -1 means that every existing point can be read.
    Steinberg::int32 mUnreadablePoint = -1;
};

/** The host's parameter changes of a block. Storage is reserved, so that
    refilling it between blocks does not allocate. */
class TestParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    // The queue vector gets this size once and does not grow, so queue pointers handed out stay
    // valid while a block holds up to 64 queues.
    static constexpr std::size_t kMaxQueues = 64;

    // All queues exist from the start; adding one later just moves mUsed on.
    TestParameterChanges() : mQueues(kMaxQueues)
    {
        for (auto& queue : mQueues)
            queue.mPoints.reserve(64);
    }
    CORVANE_TEST_FUNKNOWN

    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32>(mUsed); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override
    {
        // Queues at or past mUsed may still hold points of an earlier block, so they are hidden
        // behind a null pointer.
        return index >= 0 && static_cast<std::size_t>(index) < mUsed ? &mQueues[static_cast<std::size_t>(index)]
                                                                      : nullptr;
    }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override
    {
        index = static_cast<Steinberg::int32>(mUsed);
        // Takes the next queue without looking for one with the same id, so adding an id twice
        // gives two queues.
        TestParamValueQueue& queue = mQueues[mUsed++];
        queue.mId = id;
        // Queues are reused, so leftovers of an earlier block go here. Clearing keeps the
        // capacity, and resetting the unreadable point stops one test step from affecting the
        // next.
        queue.mPoints.clear();
        queue.mUnreadablePoint = -1;
        return &queue;
    }

    /** A queue of one point. */
    TestParamValueQueue& Add(std::uint32_t id, std::int32_t offset, double value)
    {
        Steinberg::int32 index = 0;
        // The cast holds because addParameterData returns elements of mQueues and nothing else.
        auto* queue = static_cast<TestParamValueQueue*>(addParameterData(id, index));
        queue->addPoint(offset, value, index);
        // Returned so that the caller can add more points or mark one as unreadable.
        return *queue;
    }
    // Forgets the queues without emptying them; their points are cleared when addParameterData
    // next hands them out.
    void Clear() { mUsed = 0; }

private:
    std::vector<TestParamValueQueue> mQueues;
    std::size_t mUsed = 0;
};

/** A host's event list of a block; reserved like the parameter changes. */
class TestEventList : public Steinberg::Vst::IEventList
{
public:
    // Well above the 1024 events a slot accepts, so that overflow tests fit in the reserved
    // storage too.
    TestEventList() { mEvents.reserve(4096); }
    CORVANE_TEST_FUNKNOWN

    Steinberg::int32 PLUGIN_API getEventCount() override { return static_cast<Steinberg::int32>(mEvents.size()); }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override
    {
        // The event is left untouched on failure, so a caller must look at the result before using
        // it.
        if (index < 0 || index >= getEventCount())
            return Steinberg::kResultFalse;
        e = mEvents[static_cast<std::size_t>(index)];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override
    {
        mEvents.push_back(e);
        return Steinberg::kResultOk;
    }

    // Channel and pitch are stored unchecked on purpose: the range tests build events with channel
    // 16 or pitch 128 through here. Velocity is VST3's normalized 0 to 1, not a MIDI byte.
    static Steinberg::Vst::Event NoteOn(Steinberg::int16 channel, Steinberg::int16 pitch, float velocity,
                                        Steinberg::int32 offset = 0)
    {
        Steinberg::Vst::Event e{};
        e.type = Steinberg::Vst::Event::kNoteOnEvent;
        e.sampleOffset = offset;
        e.noteOn.channel = channel;
        e.noteOn.pitch = pitch;
        e.noteOn.velocity = velocity;
        return e;
    }
    // A note-off has its own member in the event's union, so its channel and pitch must be written
    // through noteOff, not noteOn.
    static Steinberg::Vst::Event NoteOff(Steinberg::int16 channel, Steinberg::int16 pitch,
                                         Steinberg::int32 offset = 0)
    {
        Steinberg::Vst::Event e{};
        e.type = Steinberg::Vst::Event::kNoteOffEvent;
        e.sampleOffset = offset;
        e.noteOff.channel = channel;
        e.noteOff.pitch = pitch;
        return e;
    }

    std::vector<Steinberg::Vst::Event> mEvents;
};

#undef CORVANE_TEST_FUNKNOWN

/** The host's audio buses of a block, each with its own channel buffers. */
class TestHostBuses
{
public:
    // Length of every channel buffer. A block starts at 64 samples, and a test may raise
    // numSamples up to this without new buffers.
    static constexpr std::size_t kFrames = 4096;

    /** Channel counts of the input buses and of the output buses. */
    TestHostBuses(std::vector<int> inputs, std::vector<int> outputs)
    {
        // Make has to run before the fields below are filled, because mData takes the sizes and
        // addresses of the bus vectors it builds.
        Make(inputs, mInputBuses, mInputChannels, mInputPointers);
        Make(outputs, mOutputBuses, mOutputChannels, mOutputPointers);
        mData.numInputs = static_cast<Steinberg::int32>(mInputBuses.size());
        mData.numOutputs = static_cast<Steinberg::int32>(mOutputBuses.size());
        // With no buses the pointer is set to null explicitly, since data() of an empty vector
        // need not be null.
        mData.inputs = mInputBuses.empty() ? nullptr : mInputBuses.data();
        mData.outputs = mOutputBuses.empty() ? nullptr : mOutputBuses.data();
        mData.numSamples = 64;
        mData.symbolicSampleSize = Steinberg::Vst::kSample32;
    }

    // Refers into this object's own vectors, so it is usable just as long as the object lives.
    Steinberg::Vst::ProcessData& Data() { return mData; }
    // Reads through the same pointer table that the bus exposes, so test and manager see the same
    // samples. The bus and channel must exist; nothing is checked here.
    float* InputChannel(std::size_t bus, std::size_t channel) { return mInputPointers[bus][channel]; }
    float* OutputChannel(std::size_t bus, std::size_t channel) { return mOutputPointers[bus][channel]; }

private:
    // Builds three levels that point at each other: channels owns the samples, pointers holds one
    // address per channel, and each bus points at its row of addresses. Counts of {2, 1} give two
    // buses, with two addresses in the first row and one in the second.
    static void Make(const std::vector<int>& counts, std::vector<Steinberg::Vst::AudioBusBuffers>& buses,
                     std::vector<std::vector<std::vector<float>>>& channels, std::vector<std::vector<float*>>& pointers)
    {
        // The outer vectors get their final size before any address is taken, so that no later
        // growth moves a row.
        buses.resize(counts.size());
        channels.resize(counts.size());
        pointers.resize(counts.size());
        for (std::size_t b = 0; b < counts.size(); ++b)
        {
            // All channels of a bus are made, filled with zeros, before their addresses are
            // collected below.
            channels[b].assign(static_cast<std::size_t>(counts[b]), std::vector<float>(kFrames));
            for (auto& channel : channels[b])
                pointers[b].push_back(channel.data());
            buses[b].numChannels = counts[b];
            // Set after the last push_back, which could have moved the row. A bus with 0 channels
            // still counts as a bus but gets a null table.
            buses[b].channelBuffers32 = pointers[b].empty() ? nullptr : pointers[b].data();
        }
    }

    Steinberg::Vst::ProcessData mData;
    std::vector<Steinberg::Vst::AudioBusBuffers> mInputBuses;
    std::vector<Steinberg::Vst::AudioBusBuffers> mOutputBuses;
    // Indexed by bus, then channel, then frame.
    std::vector<std::vector<std::vector<float>>> mInputChannels;
    std::vector<std::vector<std::vector<float>>> mOutputChannels;
    std::vector<std::vector<float*>> mInputPointers;
    std::vector<std::vector<float*>> mOutputPointers;
};

/** MIDI assignments by (controller, channel); takeover lets values through
    (or, with mRefuseTakeover, refuses them). */
class FakeMidiConfig : public IMidiConfigManager
{
public:
    std::size_t GetConfigurationCount() const override { return 0; }
    const std::string& GetCurrentConfigurationName() const override { return mName; }
    void SwitchOn(bool) override {}
    void SetReady(bool) override {}
    void LoadConfigurations(const std::string&, bool) override {}
    std::string GetUserConfigPath() const override { return {}; }
    std::pair<std::string, std::string> GetCurrentPortSettings() const override { return {}; }
    void SelectDefaultConfigForController(const std::string&) override {}
    // Needs an exact match of controller and channel; anything else yields a default-constructed
    // assignment. The other lookups of this class ignore mAssignments and report that nothing is
    // assigned.
    MidiAssignment GetParamAssignment(std::int32_t controller, std::int32_t channel) override
    {
        const auto found = mAssignments.find({controller, channel});
        return found != mAssignments.end() ? found->second : MidiAssignment{};
    }
    bool ApplyTakeover(int, std::int32_t, std::int32_t, std::int32_t, float incoming, float& paramValue) override
    {
        // A refusal leaves paramValue alone, so a caller that ignored the result would go on with
        // its old value.
        if (mRefuseTakeover)
            return false;
        paramValue = incoming;
        return true;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> GetControllersAssignedToParam(std::uint32_t, bool) override
    {
        return {};
    }
    std::int32_t GetParamForController(std::int32_t, std::int32_t) const override { return -1; }
    void AssignParam(std::uint32_t, std::int32_t, std::int32_t) override {}
    std::optional<std::uint32_t> GetParamForRpn(std::uint32_t, bool, std::int32_t) const override
    {
        return std::nullopt;
    }

    std::map<std::pair<std::int32_t, std::int32_t>, MidiAssignment> mAssignments;
    bool mRefuseTakeover = false;

private:
    std::string mName;
};

/** Destinations by source; with mGrowth, each call yields one destination
    more than the last. */
class FakeMapping : public IAudioMappingManager
{
public:
    // Reads and clears the flag in one step, so a change is reported once, and one set by another
    // thread in between is not lost.
    bool TakeMappingsChanged() noexcept override { return mChanged.exchange(false); }
    void CopySourceList(MappedChangeList&) override {}
    void ComputeMappedChanges(std::uint32_t sourceId, float value, const ParameterMirrors&, MappedChangeList& changes,
                              const MappedChangeList&, MappingScratchMap&, MappingScratchMap&) override
    {
        const auto found = mDestinations.find(sourceId);
        // A source without destinations adds nothing and does not advance mCalls.
        if (found == mDestinations.end())
            return;
        std::size_t count = found->second.size();
        if (mGrowth)
            count = std::min(count, ++mCalls);
        // Results are appended to whatever the list already holds. Halving the value, 0.8 to 0.4,
        // lets a test tell a mapped change from the source's own.
        for (std::size_t i = 0; i < count; ++i)
            changes.push_back(MappedChange{found->second[i], value * 0.5f});
    }
    // Reports the first destination alone, even if the source has several; the second argument is
    // not used.
    std::optional<std::uint32_t> GetMappedParam(std::uint32_t sourceId, std::uint32_t) override
    {
        const auto found = mDestinations.find(sourceId);
        if (found == mDestinations.end() || found->second.empty())
            return std::nullopt;
        return found->second.front();
    }
    // Claims one mapping for whatever source is asked about, and the sum below is a fixed 0.25, so
    // the expected result does not depend on mDestinations.
    void CollectMappingsForSource(std::uint32_t, MappingCollection& collection) override { collection.mCount = 1; }
    float SumMappingContributions(const MappingCollection&, std::uint32_t) override { return 0.25f; }

    std::map<std::uint32_t, std::vector<std::uint32_t>> mDestinations;
    bool mGrowth = false;
    std::size_t mCalls = 0;
    std::atomic<bool> mChanged{false};
};

/** Records what the tear-down queues for the hardware. */
class FakeHardware : public IHardwareMidiOutput
{
public:
    struct Note
    {
        std::int32_t mNote, mVelocity;
        bool mOn;
        std::uint32_t mSlot;
        std::int32_t mChannel;
    };
    FakeHardware()
    {
        mPackets.reserve(4096);
        mNotes.reserve(4096);
    }
    bool IsEnabled() const noexcept override { return mEnabled; }
    std::int32_t GetMode() const noexcept override { return mMode; }
    void AddParameterPacketOnAudioMidiOutputQueue(const HardwareParamPacket& packet) noexcept override
    {
        // Stops at the reserved capacity, so push_back never reallocates inside this noexcept
        // call. Further packets are dropped silently, which matters when a test counts them.
        if (mPackets.size() < mPackets.capacity())
            mPackets.push_back(packet);
    }
    void AddMidiNoteOnAudioMidiOutputQueue(std::int32_t note, std::int32_t velocity, bool on, std::uint32_t slot,
                                           std::int32_t channel) noexcept override
    {
        if (mNotes.size() < mNotes.capacity())
            mNotes.push_back(Note{note, velocity, on, slot, channel});
    }
    // The mask folds the output number onto the two counters: 0 and 2 count in the first, 1 and 3
    // in the second.
    void SendAllNotesOffOnAudioMidiOutputQueue(std::int32_t output) noexcept override { ++mAllNotesOff[output & 1]; }
    // Stays true once something is queued, until the test empties the lists itself, as nothing
    // here sends them.
    bool HasPendingAudioOutput() const noexcept override { return !mPackets.empty() || !mNotes.empty(); }
    void WakeSender() noexcept override { ++mWakes; }

    bool mEnabled = true;
    std::int32_t mMode = 0;
    std::vector<HardwareParamPacket> mPackets;
    std::vector<Note> mNotes;
    std::array<int, 2> mAllNotesOff{};
    int mWakes = 0;
};

/** The controller as the manager sees it. Values live in a map filled
    before the blocks run. */
class FakeController : public IProcessDataManagerController
{
public:
    struct Delivery
    {
        std::uint32_t mOrigin;
        std::uint32_t mId;
        ParamValue mValue;
    };
    // Reserved so that recording up to 8192 deliveries does not regrow the list in the middle of a
    // block.
    FakeController() { mDeliveries.reserve(8192); }

    std::int32_t GetSlotInstrumentId(std::uint32_t slot) const override
    {
        ++mTableReads;
        // A slot past the four that exist reads as 0, the same id that an empty slot has. The read
        // is counted either way.
        return slot < mInstruments.size() ? mInstruments[slot].load() : 0;
    }
    float GetParamNormalizedValue(std::uint32_t id) override
    {
        ++mTableReads;
        // Uses find rather than operator[], which would insert missing ids and so change the map
        // during a block. An unknown id reads as 0.
        const auto found = mValues.find(id);
        return found != mValues.end() ? found->second : 0.0f;
    }
    bool GetParamValueBytes(std::uint32_t id, std::size_t& size, const void*& bytes) override
    {
        ++mTableReads;
        const auto found = mValues.find(id);
        if (found == mValues.end())
            return false;
        size = sizeof(float);
        // Points into the map's own node, so a later write to that entry shows through it, and it
        // stays valid until the entry is erased. The size is that of a float, whatever kind of
        // parameter the id names.
        bytes = &found->second;
        return true;
    }
    bool SetParamValueFromAnyThread(std::uint32_t origin, std::uint32_t id, const ParamValue& value) override
    {
        // Recorded in order of arrival and accepted without exception. mValues is not updated, so
        // a later lookup of the same id still returns what the test put there.
        mDeliveries.push_back(Delivery{origin, id, value});
        return true;
    }
    std::optional<std::uint32_t> GetReservedInternalParamId(std::size_t index, std::size_t part) const override
    {
        // Just this one pair has an answer, and that is empty too until the test sets
        // mMidiChannelId.
        if (index == 5 && part == 0)
            return mMidiChannelId;
        return std::nullopt;
    }
    std::optional<std::uint32_t> GetReservedOptionalId(std::size_t index, std::uint32_t slot) override
    {
        // Answers for slots 0 to 2 once mFirstKeyNote is set, with the slot worked into the id;
        // slot 3 gets nothing although mInstruments has an entry for it.
        if (index == 0 && slot < 3 && mFirstKeyNote)
            return AddSlotToParamId(*mFirstKeyNote, slot);
        return std::nullopt;
    }
    bool IsMidiAssignmentActive() const override { return mAssignmentActive; }
    bool IsAudioRunning() const override { return mAudioRunning.load(); }
    void FlushEngineValues() override { ++mFlushes; }
    IMidiConfigManager& GetMidiConfigManager() override { return mMidi; }
    IAudioMappingManager* GetAudioMappingManager() override { return mMapping; }
    IHardwareMidiOutput* GetHardwareMidiOutput() override { return mHardware; }

    // Starts with 0, an empty slot, everywhere. Atomic, so that one thread can exchange an
    // instrument while another reads the table.
    std::array<std::atomic<std::int32_t>, 4> mInstruments{};
    std::map<std::uint32_t, float> mValues;
    std::optional<std::uint32_t> mMidiChannelId;
    std::optional<std::uint32_t> mFirstKeyNote;
    bool mAssignmentActive = false;
    std::atomic<bool> mAudioRunning{true};
    int mFlushes = 0;
    FakeMidiConfig mMidi;
    // Mapping and hardware are null until a test plugs in its own object, which it must keep
    // alive; the MIDI configuration is always there.
    IAudioMappingManager* mMapping = nullptr;
    IHardwareMidiOutput* mHardware = nullptr;
    std::vector<Delivery> mDeliveries;
    /** Lookups in the instrument and parameter tables the controller keeps. */
    mutable std::atomic<long> mTableReads{0};
};

/** The test instrument (id 2, the main instrument), built once per process:
    kEngineParams continuous parameters "P<i>" bound to engine ids 0.., the
    two all-off parameters, the MIDI channel, 128 keyboard notes, data
    parameters, an inverted link, macro sources and a slot-mapped source. */
struct TestInstrument
{
    static constexpr std::int32_t kId = 2;
    static constexpr std::uint32_t kEngineParams = 16;
    // Far above the plug-in parameter ids handed out in Build, which run from 0 to 19, so helper
    // ids cannot collide with them.
    static constexpr std::uint32_t kFirstHelper = 5000;
    static constexpr std::uint32_t kAllNotesOffEngineId = 8;
    static constexpr std::uint32_t kAllSoundsOffEngineId = 9;

    std::uint32_t mAllNotesOff = 0;
    std::uint32_t mAllSoundsOff = 0;
    std::uint32_t mMidiChannel = 0;
    std::uint32_t mFirstKeyNote = 0;
    std::uint32_t mData4 = 0;
    std::uint32_t mDataVar = 0;
    std::uint32_t mDataLarge = 0;
    std::uint32_t mDataLosable = 0;
    std::uint32_t mLink = 0;
    std::uint32_t mMacro = 0;
    std::uint32_t mUnbound = 0;
    std::uint32_t mProgramChange = 0;
    /** Mappable, one mapping, in a mapping slot of its own: kept in the plug-in. */
    std::uint32_t mSlotMapped = 0;

    // Holds because Build adds the engine parameters first and in order, so that list index,
    // parameter id and engine id are all the same for 0 to 15. Anything added ahead of them would
    // shift the ids.
    static std::uint32_t P(std::uint32_t index) { return index; }

    static const TestInstrument& Get()
    {
        // A function-local static is built on the first call and once only, even with several
        // threads, so the shared registry gets the instrument a single time.
        static const TestInstrument instrument = Build();
        return instrument;
    }

private:
    static std::uint32_t Add(InstrumentParamDesc& desc, const std::string& name, bool internal, ParamDescriptor d)
    {
        d.mName = name;
        auto& list = internal ? desc.mInternalParamDescriptors : desc.mVstParamDescriptors;
        list.push_back(std::move(d));
        // The id is the position in its own list, so descriptors must not be reordered or removed
        // afterwards. Internal ids carry an extra bit, which keeps index 2 of one list apart from
        // index 2 of the other.
        const auto index = static_cast<std::uint32_t>(list.size() - 1);
        const std::uint32_t id = internal ? (index | kInternalParamBit) : index;
        desc.RegisterParamName(name, id);
        return id;
    }

    static TestInstrument Build()
    {
        auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
        registry.CreateInstrumentDesc(kId);
        InstrumentParamDesc& desc = registry.GetInstrumentDesc(kId);
        TestInstrument t;
        ParamDescriptor bound;
        // Template for parameters that belong to processor 0. The one called local, further down,
        // is its opposite: not transmitted, with processor -1.
        bound.mProcessorId = 0;
        for (std::uint32_t i = 0; i < kEngineParams; ++i)
        {
            ParamDescriptor d = bound;
            // P6 and P7 are the mappable ones; the rest have no mapping role.
            d.mMappingRoles = i == 6 || i == 7 ? MappingRoles::kMappable : 0;
            // Positions 8 and 9 take the all-off names, so there is no P8 or P9 by name.
            const std::string name = i == kAllNotesOffEngineId    ? "VST3_CtrlAllNotesOff"
                                     : i == kAllSoundsOffEngineId ? "VST3_CtrlAllSoundsOff"
                                                                  : "P" + std::to_string(i);
            const std::uint32_t id = Add(desc, name, false, d);
            desc.SetDescriptorPlugInsBinding(id, std::nullopt, i);
        }
        t.mAllNotesOff = kAllNotesOffEngineId;
        t.mAllSoundsOff = kAllSoundsOffEngineId;

        ParamDescriptor macro = bound;
        macro.mMappingRoles = MappingRoles::kMappable | MappingRoles::kMapAssignable;
        macro.mNbMapping = 3;
        t.mMacro = Add(desc, "Macro", false, macro);
        // The macro's own id is 16 but its engine id is 10, so from here on the two can no longer
        // be used for one another.
        desc.SetDescriptorPlugInsBinding(t.mMacro, std::nullopt, 10);

        ParamDescriptor unbound = bound;
        // Has a processor like the others but gets no binding call, which is the case it exists to
        // cover.
        t.mUnbound = Add(desc, "Unbound", false, unbound);

        ParamDescriptor local;
        local.mTransmission = Transmission::kNotTransmitted;
        local.mProcessorId = -1;
        t.mMidiChannel = Add(desc, "MIDI Channel", true, local);
        // Added in one unbroken run, so the ids are consecutive and note n is mFirstKeyNote + n;
        // KeyNote60 lies 60 above the first. Adding another internal parameter inside the loop
        // would break that sum.
        for (int note = 0; note < 128; ++note)
        {
            const std::uint32_t id = Add(desc, "KeyNote" + std::to_string(note), true, local);
            if (note == 0)
                t.mFirstKeyNote = id;
        }
        ParamDescriptor link = local;
        // Refers to P3 by id, so P3 must already be registered under that number.
        link.mInvertedLinkId = P(3);
        t.mLink = Add(desc, "Link", true, link);
        ParamDescriptor program = local;
        // Added to the default flags rather than replacing them.
        program.mVstFlags |= VstFlags::kProgramChange;
        t.mProgramChange = Add(desc, "Program", false, program);
        ParamDescriptor slotMapped = local;
        slotMapped.mMappingRoles = MappingRoles::kMappable;
        slotMapped.mMappedSlot = 0;
        t.mSlotMapped = Add(desc, "SlotMapped", false, slotMapped);

        const auto data = [&](const std::string& name, std::size_t size, std::uint32_t flags, bool losable,
                              std::uint32_t engineId) {
            ParamDescriptor d = bound;
            std::vector<std::uint8_t> bytes(size, 0);
            // The default value is zeros of the wanted length, and this is what gives the
            // parameter its data size.
            d.mDefaultValue.SetData(bytes.data(), bytes.size());
            d.mFlags |= flags;
            d.mCanLoseMessageFromProcessor = losable;
            const std::uint32_t id = Add(desc, name, true, d);
            desc.SetDescriptorPlugInsBinding(id, std::nullopt, engineId);
            return id;
        };
        // Each pair differs in one property. Data4 and DataVar have the same 4 bytes but a fixed
        // or variable size; DataLarge and DataLosable both have 10000 bytes, but just the second
        // may lose a message from the processor.
        t.mData4 = data("Data4", 4, 0, false, 11);
        t.mDataVar = data("DataVar", 4, ParamFlags::kVariableSize, false, 12);
        t.mDataLarge = data("DataLarge", 10000, 0, false, 13);
        t.mDataLosable = data("DataLosable", 10000, 0, true, 14);
        desc.mFirstMIDIHelper = kFirstHelper;
        return t;
    }
};

} // namespace Corvane::WrapperLib::Test
