// The audio entry over a fake instrument: events of calls without frames
// open the next block, long blocks render in slices, an offline run after
// realtime blocks starts the engines' sound again once, and what the engines
// cannot give is silence.

#include "wrapperlib/src/VST3/IProcessEntryHost.h"
#include "wrapperlib/src/VST3/ProcessEntry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

namespace Corvane::WrapperLib
{
namespace EntryTest
{
using namespace Steinberg;

/** (on, pitch, offset) of a note event. */
using Note = std::tuple<bool, int, int>;

// A list that lives on the test's stack: `addRef` and `release` answer 1 without counting, so
// nothing here deletes it. The test owns it and has to keep it alive through the `Process` call
// that reads it.
class HostEvents : public Vst::IEventList
{
public:
    tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    int32 PLUGIN_API getEventCount() override { return static_cast<int32>(mEvents.size()); }
    tresult PLUGIN_API getEvent(int32 index, Vst::Event& e) override
    {
        // An index outside the list leaves `e` as it was and answers `kResultFalse`, so a reader
        // has to look at the result before it uses the event.
        if (index < 0 || index >= getEventCount())
            return kResultFalse;
        e = mEvents[static_cast<std::size_t>(index)];
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Vst::Event& e) override
    {
        mEvents.push_back(e);
        return kResultOk;
    }
    // Returns the list itself so that calls can be chained. Events stay in the order they were
    // added and are not sorted by offset; `Add(false, 60, 7)` appends a note-off of pitch 60 at
    // sample 7.
    HostEvents& Add(bool on, int16 pitch, int32 offset)
    {
        Vst::Event e{};
        e.sampleOffset = offset;
        e.type = on ? Vst::Event::kNoteOnEvent : Vst::Event::kNoteOffEvent;
        // The note fields of an `Event` share one union, so just the member that belongs to the
        // type is written.
        if (on)
        {
            e.noteOn.pitch = pitch;
            e.noteOn.velocity = 0.8f;
        }
        else
        {
            e.noteOff.pitch = pitch;
        }
        addEvent(e);
        return *this;
    }
    std::vector<Vst::Event> mEvents;
};

/** No queue: only the pointer's passing matters here. */
class HostChanges : public Vst::IParameterChanges
{
public:
    tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    // With a count of 0, a reader that loops over the queues never comes to the null that
    // `getParameterData` returns.
    int32 PLUGIN_API getParameterCount() override { return 0; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32) override { return nullptr; }
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID&, int32&) override { return nullptr; }
};

/** One block the engines were given. */
struct Mix
{
    int32 mFrames = 0;
    // Where the left channel of the block began. It is compared with the address of the test's
    // buffer to find the slice's offset and is not read through.
    float* mLeft = nullptr;
    std::vector<Note> mNotes;
};

/** Records what the entry asks; its engines write kLevel where they render. */
class FakeHost : public IProcessEntryHost
{
public:
    // Differs from 0 and from the 0.25 that one test fills the host's buffers with, so a sample
    // tells whether the engines, the entry or nobody wrote it.
    static constexpr float kLevel = 0.5f;

    bool HasEngines() const override { return mHasEngines; }
    // Notes down the block as it is during the call. The events are copied out here because the
    // list the entry hands over may be a temporary one; the tests see the host's own list back in
    // place once `Process` has returned.
    bool MixBlock(Vst::ProcessData& block) override
    {
        Mix mix;
        mix.mFrames = block.numSamples;
        mix.mLeft = block.outputs[0].channelBuffers32[0];
        if (block.inputEvents != nullptr)
            for (int32 i = 0; i < block.inputEvents->getEventCount(); ++i)
            {
                Vst::Event e{};
                EXPECT_EQ(block.inputEvents->getEvent(i, e), kResultOk);
                const bool on = e.type == Vst::Event::kNoteOnEvent;
                mix.mNotes.emplace_back(on, on ? e.noteOn.pitch : e.noteOff.pitch, e.sampleOffset);
            }
        // The level is written even when `mGives` is false. Zeros in the output after such a block
        // must therefore come from the entry and not from an engine that wrote nothing.
        for (int32 c = 0; c < block.outputs[0].numChannels; ++c)
            for (int32 i = 0; i < block.numSamples; ++i)
                block.outputs[0].channelBuffers32[c][i] = kLevel;
        mMixes.push_back(mix);
        return mGives;
    }
    bool MayBeHeard() const override { return mHeard; }
    void DeliverParametersOnly(Vst::IParameterChanges* changes) override { mDelivered.push_back(changes); }
    void ResetSlotEngines() override { ++mResets; }
    bool ResetSlotEnginesForOfflineRun() override
    {
        // The try is counted before the hold is looked at, so a held slot shows as a try without a
        // reset.
        ++mOfflineTries;
        if (mSlotHeld)
            return false;
        ++mOfflineResets;
        return true;
    }

    bool mHasEngines = true;
    bool mGives = true;
    bool mHeard = true;
    bool mSlotHeld = false;
    std::vector<Mix> mMixes;
    std::vector<Vst::IParameterChanges*> mDelivered;
    int mResets = 0;
    int mOfflineTries = 0;
    int mOfflineResets = 0;
};

class ProcessEntryTest : public ::testing::Test
{
protected:
    // The longest block the tests render is 3 * 16 = 48 frames. With buffers of 64 that leaves at
    // least 16 frames behind it in which a write past the block's end would show.
    static constexpr int32 kSlice = 16;
    static constexpr int32 kMaxFrames = 64;

    // `mOutput` points into `mChannels`, a member whose address stays the same, so `Run` has to
    // renew just the pointers inside it. The offline test uses `mOutput` without `Run` and relies
    // on the setup made here.
    ProcessEntryTest()
    {
        mEntry.Prepare(kMaxFrames, 4);
        mChannels = {mLeft.data(), mRight.data()};
        mOutput.numChannels = 2;
        mOutput.channelBuffers32 = mChannels.data();
    }

    /** One host call of that many frames, its outputs first set to `fill`. */
    tresult Run(int32 frames, Vst::IEventList* events = nullptr, int32 mode = Vst::kRealtime, float fill = 0.0f)
    {
        // The whole buffer is filled, not just the frames of the call, so that the frames behind
        // the block can be checked too.
        mLeft.assign(kMaxFrames, fill);
        mRight.assign(kMaxFrames, fill);
        mChannels = {mLeft.data(), mRight.data()};
        // Starts from an empty block, so no events or parameter changes of an earlier call are
        // left in it. It is a member because tests look at it after the call, or change it and
        // pass it again.
        mData = Vst::ProcessData{};
        mData.processMode = mode;
        mData.symbolicSampleSize = Vst::kSample32;
        mData.numSamples = frames;
        mData.numOutputs = 1;
        mData.outputs = &mOutput;
        mData.inputEvents = events;
        return mEntry.Process(mData);
    }

    FakeHost mHost;
    // Declared after `mHost`, which it is built with: members are made in the order of their
    // declaration and destroyed in reverse.
    ProcessEntry mEntry{mHost, kSlice};
    std::vector<float> mLeft = std::vector<float>(kMaxFrames);
    std::vector<float> mRight = std::vector<float>(kMaxFrames);
    std::array<float*, 2> mChannels{};
    Vst::AudioBusBuffers mOutput{};
    Vst::ProcessData mData{};
};

TEST_F(ProcessEntryTest, EventsOfACallWithoutFramesOpenTheNextBlockOnceAtItsFirstSample)
{
    HostEvents stop;
    // Offset 7 has no meaning in a call of 0 frames. The release is expected at offset 0 of the
    // next block, ahead of that block's own note at offset 3.
    stop.Add(false, 60, 7);
    ASSERT_EQ(Run(0, &stop), kResultOk);
    EXPECT_TRUE(mHost.mMixes.empty()) << "nothing renders without frames";

    HostEvents block;
    block.Add(true, 64, 3);
    ASSERT_EQ(Run(8, &block), kResultOk);
    ASSERT_EQ(mHost.mMixes.size(), 1u);
    EXPECT_EQ(mHost.mMixes[0].mNotes, (std::vector<Note>{{false, 60, 0}, {true, 64, 3}}));
    EXPECT_EQ(mData.inputEvents, &block) << "the host's own list is back";

    // The same list goes in a second time. If the kept release were not dropped after its first
    // use, it would show up here again.
    ASSERT_EQ(Run(8, &block), kResultOk);
    ASSERT_EQ(mHost.mMixes.size(), 2u);
    EXPECT_EQ(mHost.mMixes[1].mNotes, (std::vector<Note>{{true, 64, 3}})) << "kept events play once";
}

// The host stops after a call without frames: the notes it started there
// never play; a release of a note from before still comes, as it may end a
// note the engines hold.
TEST_F(ProcessEntryTest, AHostsStopDropsTheKeptEventsButTheReleasesOfEarlierNotes)
{
    // The stop is held as a pointer to a member function, so one body checks both ways in which a
    // host can stop.
    struct Stop
    {
        const char* name;
        void (ProcessEntry::*call)(bool);
    };
    for (const Stop stop : {Stop{"setActive", &ProcessEntry::SetActive}, Stop{"setProcessing", &ProcessEntry::SetProcessing}})
    {
        SCOPED_TRACE(stop.name);
        // Both rounds share one entry, and just the recordings are cleared. The second round thus
        // also shows that the first left no kept event behind.
        mHost.mMixes.clear();
        HostEvents kept;
        // Pitch 60 is released without a start in this list, so it belongs to an earlier note and
        // survives the stop. The start of 62 is dropped, and so are both events of 64, whose
        // release would end a note that never sounded.
        kept.Add(false, 60, 0).Add(true, 62, 0).Add(true, 64, 0).Add(false, 64, 0);
        ASSERT_EQ(Run(0, &kept), kResultOk);
        (mEntry.*stop.call)(false);
        (mEntry.*stop.call)(true);

        HostEvents block;
        block.Add(true, 67, 2);
        ASSERT_EQ(Run(8, &block), kResultOk);
        ASSERT_EQ(mHost.mMixes.size(), 1u);
        EXPECT_EQ(mHost.mMixes[0].mNotes, (std::vector<Note>{{false, 60, 0}, {true, 67, 2}}));
        ASSERT_EQ(Run(8, &block), kResultOk);
        EXPECT_EQ(mHost.mMixes[1].mNotes, (std::vector<Note>{{true, 67, 2}})) << "the stop drops once";
    }
}

TEST_F(ProcessEntryTest, KeptEventsOfALongBlockGoToItsFirstSliceAlone)
{
    HostEvents stop;
    stop.Add(false, 60, 0);
    ASSERT_EQ(Run(0, &stop), kResultOk);
    HostEvents block;
    // Offset 16 + 4 = 20 lies in the second slice, which starts at frame 16, so the engines should
    // see the note at offset 4. The 40 frames make slices of 16, 16 and 8.
    block.Add(true, 64, kSlice + 4);
    ASSERT_EQ(Run(2 * kSlice + 8, &block), kResultOk);
    ASSERT_EQ(mHost.mMixes.size(), 3u);
    EXPECT_EQ(mHost.mMixes[0].mNotes, (std::vector<Note>{{false, 60, 0}}));
    EXPECT_EQ(mHost.mMixes[1].mNotes, (std::vector<Note>{{true, 64, 4}}));
    EXPECT_TRUE(mHost.mMixes[2].mNotes.empty());
    EXPECT_EQ(mData.inputEvents, &block);
}

TEST_F(ProcessEntryTest, AHostBlockLongerThanTheSliceRendersInSlicesOverItsFrames)
{
    struct Case
    {
        int32 mFrames;
        std::vector<int32> mSlices;
    };
    const Case cases[] = {
        {kSlice, {kSlice}},
        {kSlice + 1, {kSlice, 1}},
        {2 * kSlice + 8, {kSlice, kSlice, 8}},
        {3 * kSlice, {kSlice, kSlice, kSlice}},
    };
    for (const Case& c : cases)
    {
        mHost.mMixes.clear();
        ASSERT_EQ(Run(c.mFrames), kResultOk) << c.mFrames;
        ASSERT_EQ(mHost.mMixes.size(), c.mSlices.size()) << c.mFrames;
        int32 start = 0;
        for (std::size_t i = 0; i < c.mSlices.size(); ++i)
        {
            EXPECT_EQ(mHost.mMixes[i].mFrames, c.mSlices[i]) << c.mFrames << " slice " << i;
            // Each slice is rendered straight into the host's buffer, further along by the frames
            // before it: 0, 16 and 32 for the block of 40.
            EXPECT_EQ(mHost.mMixes[i].mLeft, mLeft.data() + start) << c.mFrames << " slice " << i;
            start += c.mSlices[i];
        }
        // Goes over the whole buffer: the frames behind the block have to keep the 0 that `Run`
        // filled in.
        for (int32 i = 0; i < kMaxFrames; ++i)
            ASSERT_FLOAT_EQ(mLeft[static_cast<std::size_t>(i)], i < c.mFrames ? FakeHost::kLevel : 0.0f)
                << c.mFrames << " frame " << i;
    }
}

TEST_F(ProcessEntryTest, TheFirstOfflineBlockAfterRealtimeBlocksStartsTheEnginesAgainOnce)
{
    constexpr int32 R = Vst::kRealtime;
    constexpr int32 O = Vst::kOffline;
    struct Case
    {
        const char* mName;
        std::vector<int32> mModes;
        /** Per block, whether a load holds a slot. */
        std::vector<bool> mHeld;
        // Calls of `ResetSlotEnginesForOfflineRun`; `mResets` counts those that returned true. In
        // {R, O, O, R, O} the tries fall on the second and the fifth block, the first of each
        // offline run.
        int mTries;
        int mResets;
    };
    const Case cases[] = {
        {"an export after playing", {R, R, O, O, O}, {}, 1, 1},
        {"an export before any playing", {O, O}, {}, 0, 0},
        {"two exports with playing between", {R, O, O, R, O}, {}, 2, 2},
        {"a slot held at the run's first block: no reset in the run", {R, O, O, O}, {false, true, false, false}, 1, 0},
        {"a slot held at the first block of one run only", {R, O, O, R, O}, {false, true, false, false, false}, 2, 1},
    };
    for (const Case& c : cases)
    {
        // A new host and entry for each case, because the entry remembers the mode of earlier
        // blocks and would carry it into the next case.
        FakeHost host;
        ProcessEntry entry{host, kSlice};
        for (std::size_t i = 0; i < c.mModes.size(); ++i)
        {
            // A block past the end of `mHeld` counts as not held, so an empty list means that no
            // load ever holds a slot. The size is compared first, which keeps the index in range.
            host.mSlotHeld = i < c.mHeld.size() && c.mHeld[i];
            Vst::ProcessData data{};
            data.processMode = c.mModes[i];
            data.numSamples = 8;
            data.numOutputs = 1;
            data.outputs = &mOutput;
            ASSERT_EQ(entry.Process(data), kResultOk) << c.mName;
        }
        EXPECT_EQ(host.mOfflineTries, c.mTries) << c.mName;
        EXPECT_EQ(host.mOfflineResets, c.mResets) << c.mName;
        EXPECT_EQ(host.mMixes.size(), c.mModes.size()) << c.mName << ": every block renders";
    }
}

TEST_F(ProcessEntryTest, ActivatingAgainStartsTheEnginesAgainAndTheOfflineRunFromThere)
{
    mEntry.SetActive(true);
    EXPECT_EQ(mHost.mResets, 0) << "the first activation finds the engines as made";
    // Without this realtime block the test would prove little: an offline run with nothing played
    // before it asks for no reset anyway.
    ASSERT_EQ(Run(8), kResultOk);
    EXPECT_TRUE(mEntry.IsProcessingActive());

    mEntry.SetActive(false);
    EXPECT_FALSE(mEntry.IsProcessingActive());
    EXPECT_EQ(mHost.mResets, 0);
    mEntry.SetActive(true);
    EXPECT_EQ(mHost.mResets, 1);
    ASSERT_EQ(Run(8, nullptr, Vst::kOffline), kResultOk);
    EXPECT_EQ(mHost.mOfflineTries, 0) << "the reactivation already reset the engines";

    // An activation with no deactivation before it must leave the count at 1.
    mEntry.SetActive(true);
    EXPECT_EQ(mHost.mResets, 1) << "once per deactivation";
}

TEST_F(ProcessEntryTest, WhatTheEnginesCannotGiveIsSilenceAndWithoutEnginesTheBlockIsLeftAlone)
{
    // Neither 0 nor `kLevel`, so a block left alone can be told from a silenced one and from a
    // rendered one.
    constexpr float kHostFill = 0.25f;
    struct Case
    {
        const char* mName;
        bool mHasEngines;
        bool mGives;
        bool mHeard;
        /** Blocks the engines were given: the two slices, or none. */
        std::size_t mMixes;
        float mOut;
    };
    const Case cases[] = {
        {"rendered and heard", true, true, true, 2, FakeHost::kLevel},
        {"the engines gave nothing", true, false, true, 2, 0.0f},
        {"not to be heard", true, true, false, 2, 0.0f},
        {"no engines", false, true, true, 0, kHostFill},
    };
    for (const Case& c : cases)
    {
        mHost.mMixes.clear();
        mHost.mHasEngines = c.mHasEngines;
        mHost.mGives = c.mGives;
        mHost.mHeard = c.mHeard;
        ASSERT_EQ(Run(2 * kSlice, nullptr, Vst::kRealtime, kHostFill), kResultOk) << c.mName;
        // Engines that are not to be heard still render both slices; what they wrote is replaced
        // by silence afterwards.
        EXPECT_EQ(mHost.mMixes.size(), c.mMixes) << c.mName;
        for (std::size_t i = 0; i < 2 * kSlice; ++i)
        {
            ASSERT_FLOAT_EQ(mLeft[i], c.mOut) << c.mName << " frame " << i;
            ASSERT_FLOAT_EQ(mRight[i], c.mOut) << c.mName << " frame " << i;
        }
    }
}

TEST_F(ProcessEntryTest, ACallWithoutFramesPassesTheEnginesOnlyItsParameterChanges)
{
    HostChanges changes;
    ASSERT_EQ(Run(0), kResultOk);
    EXPECT_TRUE(mHost.mDelivered.empty()) << "no changes, nothing to pass";

    // Built by hand, since `Run` has no way to pass parameter changes. It has neither frames nor
    // outputs.
    mData = Vst::ProcessData{};
    mData.inputParameterChanges = &changes;
    ASSERT_EQ(mEntry.Process(mData), kResultOk);
    ASSERT_EQ(mHost.mDelivered.size(), 1u);
    EXPECT_EQ(mHost.mDelivered[0], &changes);

    // Frames but no output bus: as without frames.
    mData.numSamples = 8;
    // `mData` still holds the same changes, so they are delivered once more and the count goes
    // from 1 to 2.
    ASSERT_EQ(mEntry.Process(mData), kResultOk);
    EXPECT_EQ(mHost.mDelivered.size(), 2u);

    mHost.mHasEngines = false;
    // The call still succeeds without engines, but the changes go nowhere and the count stays at
    // 2.
    ASSERT_EQ(mEntry.Process(mData), kResultOk);
    EXPECT_EQ(mHost.mDelivered.size(), 2u) << "no engines to take them";
    EXPECT_TRUE(mHost.mMixes.empty());
    EXPECT_TRUE(mEntry.IsProcessingActive()) << "a call without frames is processing all the same";
}

} // namespace EntryTest
} // namespace Corvane::WrapperLib
