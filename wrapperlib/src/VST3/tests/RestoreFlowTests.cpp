// The restore flow over a fake instrument: where a host's state is applied
// (at once, queued behind the loads, settled on the controller first), what
// a save answers while it waits, the same bytes handed over twice, the
// component state a wrapper host hands apart, and what the application
// restores besides the values.

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/VST3/HostConversation.h"
#include "wrapperlib/src/VST3/HostStateKeys.h"
#include "wrapperlib/src/VST3/IHostConversationPeer.h"
#include "wrapperlib/src/VST3/IRestoreFlowPeer.h"
#include "wrapperlib/src/VST3/RestoreFlow.h"
#include "wrapperlib/src/VST3/StateOwner.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{
namespace RestoreTest
{
namespace
{
using JuceCorvaneLib::PresetData;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

constexpr std::uint32_t kCutoff = 1;
constexpr std::uint32_t kLevel = 2;
constexpr std::uint32_t kNotSaved = 3;
constexpr std::int32_t kInstrument = 31;

/** The conversation's side: one thread, nothing owed matters here. */
class QuietHost : public IHostConversationPeer
{
public:
    bool IsOnMessageThread() const override { return true; }
    bool TellHost(std::int32_t) override { return true; }
    void Post(std::function<void()>) override {}
    bool StartRestTimer(int) override { return false; }
    // The clock stands still at its epoch, so no time passes for the conversation during a case.
    std::chrono::steady_clock::time_point Now() const override { return {}; }
    bool IsLoadHoldingHostValues() override { return false; }
    std::vector<bool> KeepOfPass(const std::vector<HostValueInbox::Entry>& entries) override
    {
        // One true per entry: a pass keeps all the values it is given, and the answer has the same
        // length as the entries.
        return std::vector<bool>(entries.size(), true);
    }
    void ApplyHostValue(std::uint32_t, double, bool) override {}
};

/** The preset manager: holds what was applied, its values as they are. */
class FakePresets : public IHostStatePresets
{
public:
    // Answers the same record as the shape getter below. Live values and stored values cannot
    // differ here, and a case changes both by writing to mCurrent.
    PresetData GetPresetDataWithLiveValues(int) override { return mCurrent; }
    PresetData GetCurrentPresetShape() const override { return mCurrent; }
    void SetCurrentChildLists(const std::vector<JuceCorvaneLib::PresetDataId>&,
                              const std::vector<std::vector<JuceCorvaneLib::PresetDataId>>&) override
    {
    }
    bool IsModified() const override { return false; }
    void MarkModifiedFromHostState() override {}
    void ClearModifiedFromHostState() override {}
    void ResetPendingLoads() override {}
    bool LoadPresetData(const PresetData& record) override
    {
        mCurrent = record;
        return true;
    }

    // The one record that stands for what the instrument holds. ApplyStateRecord replaces it,
    // LiveFloatValue reads from it, and cases write to it directly to play an edit.
    PresetData mCurrent;
};

// Fixed answers and setters that do nothing, so the browser's part of a state is the same in each
// save.
class FakeBrowser : public IHostStateBrowser
{
public:
    std::int32_t GetBrowserMode() const override { return 0; }
    void SetBrowserMode(std::int32_t, bool) override {}
    bool IsStageView() const override { return false; }
    void SetStageView(bool) override {}
    void SetRestoredFromState(bool) override {}
};

// Keeps configurations applied as XML apart from those selected by name, so a case can tell which
// of the two ways a restore took.
class FakeMidiConfig : public IHostStateMidiConfig
{
public:
    MidiConfigForState GetCurrentConfigForState() const override { return {"<config/>", false}; }
    void SetCurrentMIDIConfigFromXML(const std::string& xml) override { mApplied.push_back(xml); }
    std::string GetRememberedConfigName() const override { return "Remembered"; }
    void SelectConfigByName(const std::string& name) override { mSelected.push_back(name); }
    void PublishWithheldAssignments() override {}
    std::int32_t GetAssignedParam(const std::string&, std::int32_t, std::int32_t) const override { return -1; }

    std::vector<std::string> mApplied;
    std::vector<std::string> mSelected;
};

/** The instrument: its answers are the case's to set; it records what the
    flow asks. */
class FakeInstrument : public IRestoreFlowPeer
{
public:
    // Holds the state owner by reference, so the owner has to be built first and outlive the
    // instrument. The flow under test must be given the same owner, or the held sends recorded
    // below would be those of another object.
    explicit FakeInstrument(StateOwner& state) : mState(state)
    {
        // The names matter as much as the ids: records key their values by name, so "Cutoff" here
        // must be spelled as in the records the cases build.
        for (const auto& [id, name] :
             {std::pair{kCutoff, "Cutoff"}, std::pair{kLevel, "Level"}, std::pair{kNotSaved, "NotSaved"}})
        {
            ParamDescriptor& descriptor = mParams[id];
            descriptor.mName = name;
            descriptor.mDefaultValue = ParamValue(0.0f);
        }
        mParams[kNotSaved].mFlags = ParamFlags::kSavedInPreset;
        // Makes the current preset one of instrument 31, the default type of the records built by
        // State(). A record with type 32 then counts as another instrument.
        mPresets.mCurrent.id.instrumentType = kInstrument;
    }

    bool IsOnMessageThread() const override { return mOnMessageThread; }
    HostStateServices Services() override
    {
        HostStateServices services;
        services.mPresets = &mPresets;
        services.mBrowser = &mBrowser;
        services.mMidiConfig = &mMidi;
        return services;
    }
    bool IsStandaloneHost() const override { return mStandalone; }
    bool IsAuWrapperHost() const override { return mAuWrapper; }
    bool IsProcessingActive() const override { return mProcessing; }
    bool LoaderOwnsEngines() const override { return mLoaderOwnsEngines; }
    bool HasLoader() const override { return mHasLoader; }
    bool IsApplyingPrepared() const override { return mApplyingPrepared; }
    bool IsLoadUnderWay() const override { return mLoadUnderWay; }
    // Hands back the count and leaves 0, as if the waiting loads were gone. With 2 waiting it
    // answers 2, and a second call answers 0.
    std::size_t CancelQueuedLoads() override { return std::exchange(mQueuedLoads, 0); }
    void QueueApplication(PresetData shape) override { mQueued.push_back(std::move(shape)); }
    // Runs the application at once and counts it, so a case can see which of the two wrappers the
    // flow chose.
    bool ApplyBesideRunningLoad(const std::function<bool()>& apply) override
    {
        ++mBesideLoad;
        return apply();
    }
    // Refuses without running the application while a worker applies. The flow has to take the
    // false as "not settled" and leave the state to the queue; the counter stays as it was.
    bool ApplyHoldingApplications(const std::function<bool()>& apply) override
    {
        if (mWorkerApplying)
            return false;
        ++mHoldingApplications;
        return apply();
    }
    // Counts the request and runs nothing. The cases call Apply() themselves, which lets them look
    // at the time in between.
    void PostApplication() override { ++mPosted; }
    void PostHostValuesPass() override { ++mHostValuePasses; }
    // Plays the controller: it keeps the record with one value derived from it, while mApplied
    // gets the record exactly as the flow passed it. Cutoff 0.5 gives Mapped 0.25 in mCurrent but
    // no Mapped in mApplied. A Mapped value in a later mApplied entry thus shows that the flow
    // read the state back from the controller.
    bool ApplyStateRecord(const PresetData& record) override
    {
        // Asked during the application itself, since the hold belongs to the applying thread and
        // may be over once the flow's call has returned.
        mSendsHeld.push_back(mState.AreEngineSendsHeldHere());
        // What the controller derives from the values (its mapping tables).
        PresetData applied = record;
        if (const auto cutoff = record.floatValues.find("Cutoff"); cutoff != record.floatValues.end())
            applied.floatValues["Mapped"] = cutoff->second / 2.0f;
        mPresets.mCurrent = applied;
        mApplied.push_back(record);
        return true;
    }
    void CancelHardwareLongPress() override {}
    std::string SavedMidiControllerName() override { return mSavedController; }
    void SelectMidiControllerByName(const std::string& name) override { mSelectedControllers.push_back(name); }
    void AnnounceValuesOffDefaults() override { ++mAnnounced; }
    void NoteHostStateReceived() override { mReceived = true; }
    void VisitHostParams(const std::function<void(std::uint32_t, const ParamDescriptor&)>& visit) override
    {
        for (const auto& [id, descriptor] : mParams)
            visit(id, descriptor);
    }
    // A parameter that the current record does not name answers 0, its default, rather than no
    // value. An id outside mParams throws from at().
    std::optional<float> LiveFloatValue(std::uint32_t id) override
    {
        const auto found = mPresets.mCurrent.floatValues.find(mParams.at(id).mName);
        return found != mPresets.mCurrent.floatValues.end() ? std::optional<float>(found->second) : 0.0f;
    }
    bool EditMarksPresetModified(const ParamDescriptor&) const override { return true; }
    // Searches by name because the map is keyed by id. A name no descriptor has gives an empty
    // optional.
    std::optional<std::uint32_t> FindHostParamId(const std::string& name) const override
    {
        for (const auto& [id, descriptor] : mParams)
            if (descriptor.mName == name)
                return id;
        return std::nullopt;
    }
    void Dump(const std::string&, const std::string&) override {}

    StateOwner& mState;
    std::map<std::uint32_t, ParamDescriptor> mParams;
    FakePresets mPresets;
    FakeBrowser mBrowser;
    FakeMidiConfig mMidi;
    // The defaults describe an idle instrument: message thread, a loader present, no audio and no
    // load. A state set under them is posted, neither settled nor queued, so a case sets just the
    // flags it is about.
    bool mOnMessageThread = true;
    bool mStandalone = false;
    bool mAuWrapper = false;
    bool mProcessing = false;
    bool mLoaderOwnsEngines = false;
    bool mHasLoader = true;
    bool mApplyingPrepared = false;
    bool mLoadUnderWay = false;
    // The flow can see this number through CancelQueuedLoads alone, which also sets it to 0.
    std::size_t mQueuedLoads = 0;
    std::vector<PresetData> mQueued;
    int mBesideLoad = 0;
    /** A worker's application holds the loader's applications. */
    bool mWorkerApplying = false;
    int mHoldingApplications = 0;
    int mPosted = 0;
    int mHostValuePasses = 0;
    std::vector<PresetData> mApplied;
    /** Per application: whether the applying thread held its engine sends. */
    std::vector<bool> mSendsHeld;
    std::string mSavedController;
    std::vector<std::string> mSelectedControllers;
    int mAnnounced = 0;
    bool mReceived = false;
};

// Builds a record of the instrument under test unless told otherwise. The name is part of the
// written bytes, so two states with equal values but different names are different states to the
// flow.
PresetData State(const std::string& name, std::map<std::string, float> values, std::int32_t instrument = kInstrument)
{
    PresetData record;
    record.id.name = name;
    record.id.pack = "User";
    record.id.instrumentType = instrument;
    record.floatValues = std::move(values);
    return record;
}

// Writing leaves the position behind the last byte, so the stream is rewound; without that a
// reader would start at the end and find nothing. owned() takes over the reference that new
// created, so the stream goes away with its last pointer.
Steinberg::IPtr<Steinberg::MemoryStream> StreamOf(const std::string& bytes)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    stream->write(const_cast<char*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), nullptr);
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return stream;
}

// Goes through the archive's own writer, so the flow gets the format it reads in use and not a
// layout made up for the tests.
Steinberg::IPtr<Steinberg::MemoryStream> StreamOf(const PresetData& record)
{
    return StreamOf(JuceCorvaneLib::PresetArchive::Write(record));
}

class RestoreFlowTest : public ::testing::Test
{
protected:
    /** What getState answers now, read back. */
    PresetData Saved()
    {
        auto stream = Steinberg::owned(new Steinberg::MemoryStream);
        EXPECT_EQ(mFlow.GetState(stream), kResultOk);
        // GetState leaves the position at the end of what it wrote, so the read needs the rewind.
        stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
        PresetData record;
        EXPECT_EQ(mFlow.Read(stream, record, true), kResultOk);
        return record;
    }

    // The order of these members is the order of construction. The flow takes references to the
    // state, the conversation and the instrument, so it comes last and is destroyed first; the
    // conversation needs mQuiet before it.
    StateOwner mState;
    QuietHost mQuiet;
    HostConversation mHost{mQuiet};
    FakeInstrument mPeer{mState};
    RestoreFlow mFlow{mState, mHost, mPeer};
};

// --- Where the state is applied -----------------------------------------------------

TEST_F(RestoreFlowTest, WhereAStateIsAppliedFollowsTheThreadTheAudioAndTheLoader)
{
    struct Row
    {
        const char* name;
        bool onMessageThread;
        bool processing;
        bool loadUnderWay;
        bool hasLoader;
        bool loaderOwnsEngines;
        bool applyingPrepared;
        std::int32_t instrument;
        /** Applied on the controller inside setState, sends held. */
        bool settles;
        bool queued;
        /** A worker's application started after the look for a load under way. */
        bool workerApplying = false;
    };
    // "Settles" and "queued" are separate answers. With audio running both are true: the
    // controller takes the values at once and the loader applies them later. With a worker already
    // applying, the settle is refused and the queue alone remains. With an idle message thread
    // both are false, and the application is posted instead.
    const Row rows[] = {
        {"idle message thread", true, false, false, true, false, false, kInstrument, false, false},
        {"no loader", true, true, false, false, false, false, kInstrument, false, false},
        {"audio runs", true, true, false, true, false, false, kInstrument, true, true},
        {"audio runs, a worker's application just started", true, true, false, true, false, false, kInstrument, false,
         true, true},
        {"beside a load", true, false, true, true, false, false, kInstrument, true, true},
        {"engine cache or swap", true, true, false, true, true, false, kInstrument, false, true},
        {"another instrument", true, true, false, true, false, false, kInstrument + 1, false, true},
        {"a host's own thread", false, false, false, true, false, false, kInstrument, false, true},
        {"the loader's own application", true, true, false, true, false, true, kInstrument, false, false},
    };
    for (const Row& row : rows)
    {
        // Each row gets its own set of objects. All rows but one hand over the same state, and a
        // flow that still had it waiting would take the next one for a repeat and do nothing.
        StateOwner state;
        HostConversation host{mQuiet};
        FakeInstrument peer{state};
        RestoreFlow flow{state, host, peer};
        peer.mOnMessageThread = row.onMessageThread;
        peer.mProcessing = row.processing;
        peer.mLoadUnderWay = row.loadUnderWay;
        peer.mHasLoader = row.hasLoader;
        peer.mLoaderOwnsEngines = row.loaderOwnsEngines;
        peer.mApplyingPrepared = row.applyingPrepared;
        peer.mWorkerApplying = row.workerApplying;

        ASSERT_EQ(flow.SetState(StreamOf(State("Pad", {{"Cutoff", 0.5f}}, row.instrument))), kResultOk) << row.name;
        EXPECT_TRUE(peer.mReceived) << row.name;
        // Pending in each row, settled ones included: settling fills the controller, but the
        // restore is not over until Apply() has run.
        EXPECT_TRUE(state.IsRestorePending()) << row.name;
        EXPECT_EQ(peer.mApplied.size(), row.settles ? 1u : 0u) << row.name;
        // Built with parentheses, so this is a count and a value: one true for a settled row, an
        // empty vector for the others. It checks both that the record went in once and that the
        // engine sends were held meanwhile.
        EXPECT_EQ(peer.mSendsHeld, std::vector<bool>(row.settles ? 1 : 0, true)) << row.name;
        // A settle takes one of two ways. With a load under way it runs beside that load;
        // otherwise it holds the loader's applications. Each settled row raises exactly one of the
        // two counters.
        EXPECT_EQ(peer.mBesideLoad, row.settles && row.loadUnderWay ? 1 : 0) << row.name;
        EXPECT_EQ(peer.mHoldingApplications, row.settles && !row.loadUnderWay ? 1 : 0)
            << row.name << ": away from a load the settle holds the applications";
        // An assertion rather than an expectation, because the first queued entry is read below
        // and must exist.
        ASSERT_EQ(peer.mQueued.size(), row.queued ? 1u : 0u) << row.name;
        EXPECT_EQ(peer.mPosted, row.queued ? 0 : 1) << row.name << ": queued or posted, never both";
        if (row.queued)
        {
            EXPECT_EQ(peer.mQueued[0].id.name, "Pad") << row.name << ": the loader fades what the identity names";
            EXPECT_TRUE(peer.mQueued[0].floatValues.empty()) << row.name;
        }
    }
}

// Follows a state that cannot be settled through the wait for the loader. Between SetState and
// Apply the instrument still holds nothing of it, so parameters and saves have to be answered from
// the waiting record.
TEST_F(RestoreFlowTest, ARestoreWaitingForTheFadeIsAnsweredAsItWillBeHeldUntilItIsInForce)
{
    // Not settled: the record read, its values answered by the parameters.
    mPeer.mOnMessageThread = false;
    ASSERT_EQ(mFlow.SetState(StreamOf(State("Pad", {{"Cutoff", 0.75f}}))), kResultOk);
    EXPECT_EQ(mState.FindPendingValue(kCutoff), 0.75);
    // The instrument's own record has no Cutoff at this point, so 0.75 can have come from nowhere
    // but the waiting restore.
    EXPECT_EQ(Saved().floatValues.at("Cutoff"), 0.75f);
    EXPECT_TRUE(mPeer.mApplied.empty());

    // The loader's application, on the message thread once the slots are silent.
    mPeer.mOnMessageThread = true;
    mPeer.mApplyingPrepared = true;
    EXPECT_TRUE(mFlow.Apply());
    ASSERT_EQ(mPeer.mApplied.size(), 1u);
    EXPECT_EQ(mPeer.mApplied[0].floatValues.at("Cutoff"), 0.75f);
    // The pending values must go together with the restore. One left behind would keep answering
    // 0.75 after a later edit of the parameter.
    EXPECT_FALSE(mState.IsRestorePending());
    EXPECT_FALSE(mState.FindPendingValue(kCutoff));
    EXPECT_EQ(mPeer.mHostValuePasses, 0) << "no host value waited";
}

// The counterpart of the case above: with audio running the state is settled inside SetState, so
// answers come from the controller and the waiting record no longer speaks for the parameters.
TEST_F(RestoreFlowTest, ARestoreSettledOnTheControllerAnswersWhatTheControllerMadeOfIt)
{
    mPeer.mProcessing = true;
    ASSERT_EQ(mFlow.SetState(StreamOf(State("Pad", {{"Cutoff", 0.5f}}))), kResultOk);
    ASSERT_EQ(mPeer.mApplied.size(), 1u);
    EXPECT_FALSE(mState.FindPendingValue(kCutoff)) << "the parameters hold it already";
    // Cutoff 0.5 became Mapped 0.25 in the instrument's application. The state handed in had no
    // Mapped, so a save that shows it was taken from the controller.
    EXPECT_EQ(Saved().floatValues.at("Mapped"), 0.25f) << "as the controller holds it, not as read";

    // The loader's application applies the settled record again, sending.
    mPeer.mProcessing = false;
    mPeer.mApplyingPrepared = true;
    EXPECT_TRUE(mFlow.Apply());
    ASSERT_EQ(mPeer.mApplied.size(), 2u);
    // The second application is given the state as the controller held it, derived value included,
    // and not the record first read.
    EXPECT_EQ(mPeer.mApplied[1].floatValues.at("Mapped"), 0.25f);
    // The first application held its sends, the second did not. The second is thus the one that
    // reaches the engine, and skipping it as a repeat would leave the engine without the values.
    EXPECT_EQ(mPeer.mSendsHeld, (std::vector<bool>{true, false}));
}

// A repeat is dropped in two situations: while the same bytes still wait, and after they were
// applied with nothing changed since. Each later step removes one of the conditions, and the count
// of posted applications goes 1, 1, 1, 2, 3.
TEST_F(RestoreFlowTest, TheSameBytesHandedOverTwiceAreAppliedOnceUntilTheInstrumentChanged)
{
    const std::string bytes = JuceCorvaneLib::PresetArchive::Write(State("Pad", {{"Cutoff", 0.5f}}));
    ASSERT_EQ(mFlow.SetState(StreamOf(bytes)), kResultOk);
    ASSERT_EQ(mFlow.SetState(StreamOf(bytes)), kResultOk);
    EXPECT_EQ(mPeer.mPosted, 1) << "the same state waiting";

    EXPECT_TRUE(mFlow.Apply());
    ASSERT_EQ(mFlow.SetState(StreamOf(bytes)), kResultOk);
    EXPECT_EQ(mPeer.mPosted, 1) << "the state just applied";

    // Writes past the flow, straight into what the instrument holds. The bytes are the same as
    // before, but Cutoff is now 0.25 instead of 0.5, so dropping them would leave the edit in
    // place.
    mPeer.mPresets.mCurrent.floatValues["Cutoff"] = 0.25f; // an edit since
    ASSERT_EQ(mFlow.SetState(StreamOf(bytes)), kResultOk);
    EXPECT_EQ(mPeer.mPosted, 2);

    // Set before Apply() and still there at the next SetState, where the flow learns of it from
    // the count that cancelling returns.
    mPeer.mQueuedLoads = 1; // a load asked after it would land after it
    EXPECT_TRUE(mFlow.Apply());
    ASSERT_EQ(mFlow.SetState(StreamOf(bytes)), kResultOk);
    EXPECT_EQ(mPeer.mPosted, 3);
}

// Separates two kinds of useless input. Bytes that are no state are refused with kResultFalse; an
// empty or null stream is accepted with kResultOk and has no effect.
TEST_F(RestoreFlowTest, WhatIsNoStateIsRefusedAndAnEmptyStreamIgnored)
{
    EXPECT_EQ(mFlow.SetState(StreamOf(std::string("not a state at all"))), kResultFalse);
    EXPECT_EQ(mFlow.SetState(StreamOf(std::string())), kResultOk);
    EXPECT_EQ(mFlow.SetState(nullptr), kResultOk);
    // Checked after all three calls: even the accepted ones must not count as a state received
    // from the host.
    EXPECT_FALSE(mPeer.mReceived);
    EXPECT_FALSE(mState.IsRestorePending());
    EXPECT_EQ(mPeer.mPosted + static_cast<int>(mPeer.mQueued.size()), 0);
    // A save has nowhere to write without a stream, so null is a failure here although SetState
    // lets it pass.
    EXPECT_EQ(mFlow.GetState(nullptr), kResultFalse);
}

// --- Host values around a restore ------------------------------------------------------

TEST_F(RestoreFlowTest, HostValuesWaitingAreSavedAsTheyWillBeHeldAndMarkThePresetModified)
{
    // The held values the rows are measured against: Cutoff 0.5 and Level 0.25. NotSaved is
    // missing, so the instrument answers 0 for it.
    mPeer.mPresets.mCurrent = State("Pad", {{"Cutoff", 0.5f}, {"Level", 0.25f}});
    mHost.Values().Reserve({kCutoff, kLevel, kNotSaved});
    struct Row
    {
        std::uint32_t id;
        double waiting;
        float saved;
        bool modified;
    };
    // Waiting values are compared with held ones. Cutoff 0.75 against 0.5 is an edit; Level 0.25
    // against 0.25 is none; NotSaved 0.5 against 0 is an edit although the value itself stays out
    // of the record. The -1 marks a value expected to be absent, as real ones lie between 0 and 1.
    const Row rows[] = {
        {kCutoff, 0.75, 0.75f, true},
        {kLevel, 0.25, 0.25f, false}, // what it holds already
        {kNotSaved, 0.5, -1.0f, true}, // not in the state, yet an edit
    };
    for (const Row& row : rows)
    {
        // Empties the inbox from the row before. Otherwise the waiting Cutoff of the first row
        // would still mark the preset modified in the second.
        mHost.Values().TakeAll();
        mHost.Values().Put(row.id, row.waiting);
        const PresetData saved = Saved();
        const auto found = saved.floatValues.find(mPeer.mParams.at(row.id).mName);
        if (row.saved < 0.0f)
            EXPECT_EQ(found, saved.floatValues.end()) << row.id;
        else
            EXPECT_EQ(found->second, row.saved) << row.id;
        // A missing mark and a mark other than "1" both mean unmodified. The count comes first
        // because at() throws when the key is absent.
        EXPECT_EQ(saved.stringValues.count(HostStateKeys::kModified) != 0 &&
                      saved.stringValues.at(HostStateKeys::kModified) == "1",
                  row.modified)
            << row.id;
    }
}

// The moment of SetState divides the host's values. The 0.9 put before it is dropped; the 0.2 put
// while the restore waits survives and is handed on by a pass after Apply, so that the state does
// not overwrite it.
TEST_F(RestoreFlowTest, ARestoreDropsTheHostValuesBeforeItAndHandsOnThoseAfterIt)
{
    mHost.Values().Reserve({kCutoff});
    mHost.Values().Put(kCutoff, 0.9);
    ASSERT_EQ(mFlow.SetState(StreamOf(State("Pad", {{"Cutoff", 0.5f}}))), kResultOk);
    EXPECT_TRUE(mHost.Values().IsEmpty()) << "the state supersedes them";

    mHost.Values().Put(kCutoff, 0.2);
    EXPECT_TRUE(mFlow.Apply());
    EXPECT_EQ(mPeer.mHostValuePasses, 1) << "set after the state: they go in after it";
}

// Hands the same component state over twice, first as an ordinary host and then as the wrapper
// host. In the first role the values are announced and not kept; in the second they are kept until
// the next state arrives.
TEST_F(RestoreFlowTest, OnlyTheWrapperHostsComponentStateGivesValuesAndTheyJoinTheNextState)
{
    const auto component = StreamOf(State("Component", {{"Level", 0.125f}}));
    EXPECT_EQ(mFlow.SetComponentState(component), kResultOk);
    EXPECT_EQ(mPeer.mAnnounced, 1) << "the controller is the component: the host reads the values";
    EXPECT_FALSE(mState.HasComponentState());

    mPeer.mAuWrapper = true;
    mPeer.mQueuedLoads = 2;
    // The first call may have moved the position, so the second is given the record from its
    // beginning again.
    component->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(mFlow.SetComponentState(component), kResultOk);
    EXPECT_TRUE(mState.HasComponentState());
    EXPECT_EQ(mPeer.mQueuedLoads, 0u) << "the loads asked before it give way";

    ASSERT_EQ(mFlow.SetState(StreamOf(State("Pad", {{"Cutoff", 0.5f}}))), kResultOk);
    EXPECT_TRUE(mFlow.Apply());
    ASSERT_EQ(mPeer.mApplied.size(), 1u);
    // Level comes from the component state and Cutoff from the state set after it. Neither record
    // has both, so one application holding the two proves the merge.
    EXPECT_EQ(mPeer.mApplied[0].floatValues.at("Level"), 0.125f);
    EXPECT_EQ(mPeer.mApplied[0].floatValues.at("Cutoff"), 0.5f);
}

TEST_F(RestoreFlowTest, ASaveWhoseHalvesDifferIsAppliedAsOneState)
{
    // A host hands the component's half to setState and setComponentState,
    // then the controller's half to setState. Saves of older versions could
    // hold two states: the controller's identity goes with the component's
    // values only when both name the same preset.
    PresetData component = State("Init", {{"Cutoff", 0.5f}, {"Level", 0.25f}});
    // Same name as the component's half, but with a new comment and Cutoff 0.75 instead of 0.5.
    // The two changes show separately where the identity and where the values are taken from.
    PresetData renamed = component;
    renamed.id.comment = "described later";
    renamed.floatValues["Cutoff"] = 0.75f;
    // Another name, other values, and a macro value the component's half does not have. A merge of
    // the two would give itself away by that extra key.
    PresetData other = State("Pad", {{"Cutoff", 0.125f}, {"Level", 1.0f}, {"__Macro1_Env1_X1", 0.5f}});
    other.id.comment = "another preset's";
    struct Row
    {
        const char* name;
        PresetData controller;
        std::string comment;
    };
    // The expected comment tells whose identity won. In the second row it is the controller's,
    // while Cutoff stays at the component's 0.5 and not 0.75. In the third row the names differ,
    // so nothing of the controller's half is used.
    const Row rows[] = {
        {"the same bytes", component, ""},
        {"one preset, the identity changed", renamed, "described later"},
        {"two presets", other, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        StateOwner state;
        HostConversation host{mQuiet};
        FakeInstrument peer{state};
        RestoreFlow flow{state, host, peer};
        const std::string half = JuceCorvaneLib::PresetArchive::Write(component);
        // The order of these three calls is what the case is about: the component's half in both
        // places, then the controller's. The flow knows the halves belong together by what came
        // just before.
        ASSERT_EQ(flow.SetState(StreamOf(half)), kResultOk);
        ASSERT_EQ(flow.SetComponentState(StreamOf(half)), kResultOk);
        ASSERT_EQ(flow.SetState(StreamOf(row.controller)), kResultOk);
        EXPECT_TRUE(flow.Apply());
        ASSERT_FALSE(peer.mApplied.empty());
        const PresetData& applied = peer.mApplied.back();
        EXPECT_EQ(applied.id.name, "Init");
        EXPECT_EQ(applied.id.comment, row.comment);
        EXPECT_EQ(applied.floatValues.at("Cutoff"), 0.5f);
        EXPECT_EQ(applied.floatValues.at("Level"), 0.25f);
        EXPECT_EQ(applied.floatValues.count("__Macro1_Env1_X1"), 0u) << "no macro of the other preset";
        // Three calls led to one application. The instrument is idle, so nothing is settled, and
        // one Apply() brings in the combined state.
        EXPECT_EQ(peer.mApplied.size(), 1u) << "applied once";
    }

    // Restores of a component's half alone, one after the other (a host's
    // preset file): each is its own state, handed to setComponentState
    // too; a save between them ends the first; a controller's state
    // without the component's half just before it comes as it is.
    struct Sequence
    {
        const char* name;
        bool readBetween;
        bool componentStateAfter;
    };
    // Each row gives the flow a sign that the second state stands alone: a save in between, the
    // same bytes handed to SetComponentState afterwards, or both.
    for (const Sequence& sequence : {Sequence{"back to back", false, true}, Sequence{"a save between", true, true},
                                     Sequence{"a save between, no component state after", true, false}})
    {
        SCOPED_TRACE(sequence.name);
        StateOwner state;
        HostConversation host{mQuiet};
        FakeInstrument peer{state};
        RestoreFlow flow{state, host, peer};
        const std::string first = JuceCorvaneLib::PresetArchive::Write(component);
        ASSERT_EQ(flow.SetState(StreamOf(first)), kResultOk);
        ASSERT_EQ(flow.SetComponentState(StreamOf(first)), kResultOk);
        EXPECT_TRUE(flow.Apply());
        if (sequence.readBetween)
        {
            // The content of this save is not looked at. That the host asked for it at all is what
            // ends the first restore.
            auto saved = Steinberg::owned(new Steinberg::MemoryStream);
            ASSERT_EQ(flow.GetState(saved), kResultOk);
        }
        const std::string second = JuceCorvaneLib::PresetArchive::Write(other);
        ASSERT_EQ(flow.SetState(StreamOf(second)), kResultOk);
        if (sequence.componentStateAfter)
        {
            ASSERT_EQ(flow.SetComponentState(StreamOf(second)), kResultOk);
        }
        EXPECT_TRUE(flow.Apply());
        ASSERT_EQ(peer.mApplied.size(), 2u);
        EXPECT_EQ(peer.mApplied[1].id.name, "Pad");
        // The macro value exists in the second state alone. Finding it shows that the second state
        // was applied with its own values and not with those of the first.
        EXPECT_EQ(peer.mApplied[1].floatValues.at("__Macro1_Env1_X1"), 0.5f);
    }
}

// --- What the application restores besides the values ---------------------------------------

TEST_F(RestoreFlowTest, TheSavedMidiControllerIsSelectedByTheNameItHasNow)
{
    struct Row
    {
        const char* saved;
        bool standalone;
        std::vector<std::string> selected;
    };
    // The first two names are turned into the spelling used now, and a name not known there is
    // passed on unchanged. An empty name or the standalone application leads to no selection at
    // all, which is an empty list and not a list with an empty name.
    const Row rows[] = {
        {"Tastera 49", false, {"Tastera"}},
        {"POCKETA MKII", false, {"Pocketa mkII"}},
        {"Another Keyboard", false, {"Another Keyboard"}},
        {"", false, {}}, // saved before any was chosen: this instance's choice stays
        {"Tastera 49", true, {}}, // the standalone application keeps its own
    };
    for (const Row& row : rows)
    {
        mPeer.mSavedController = row.saved;
        mPeer.mStandalone = row.standalone;
        // The instrument is shared by the rows, so the selections of the row before have to go.
        mPeer.mSelectedControllers.clear();
        // The preset carries the row's controller name, which makes its bytes differ from those of
        // the row before. Equal bytes would be taken for the state just applied and dropped. The
        // controller itself is answered by the instrument, not by this record.
        ASSERT_EQ(mFlow.SetState(StreamOf(State(row.saved, {{"Cutoff", 0.5f}}))), kResultOk);
        EXPECT_TRUE(mFlow.Apply());
        EXPECT_EQ(mPeer.mSelectedControllers, row.selected) << row.saved;
    }
}

// Takes one flow through three states: a well-formed configuration, one cut off in the middle, and
// none. The lists in the fake are not cleared between them, so the later checks also cover the
// earlier steps.
TEST_F(RestoreFlowTest, TheStatesMidiConfigurationIsAppliedOnlyWhenWellFormed)
{
    PresetData state = State("Pad", {{"Cutoff", 0.5f}});
    state.SetStringValue(HostStateKeys::kMidiConfig, "<config name=\"Saved\"/>");
    ASSERT_EQ(mFlow.SetState(StreamOf(state)), kResultOk);
    EXPECT_TRUE(mFlow.Apply());
    EXPECT_EQ(mPeer.mMidi.mApplied, (std::vector<std::string>{"<config name=\"Saved\"/>"}));

    state.SetStringValue(HostStateKeys::kMidiConfig, "<config name=");
    state.id.name = "Broken";
    ASSERT_EQ(mFlow.SetState(StreamOf(state)), kResultOk);
    EXPECT_TRUE(mFlow.Apply()) << "the values go in all the same";
    // Still the one entry from the first state: the broken text was not passed on.
    EXPECT_EQ(mPeer.mMidi.mApplied.size(), 1u);

    state.stringValues.erase(HostStateKeys::kMidiConfig);
    state.id.name = "None";
    ASSERT_EQ(mFlow.SetState(StreamOf(state)), kResultOk);
    EXPECT_TRUE(mFlow.Apply());
    // Without a configuration in the state, the remembered one is selected by name. The list has
    // this single entry after all three states, so the broken configuration did not fall back to
    // the remembered name either.
    EXPECT_EQ(mPeer.mMidi.mSelected, (std::vector<std::string>{"Remembered"}));
}

} // namespace
} // namespace RestoreTest
} // namespace Corvane::WrapperLib
