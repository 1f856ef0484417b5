// process with a fake engine in slot 0 behind the real mixer: the idle road,
// in-place hosts, the silence rules, note activity and the exception
// boundary.

#include "wrapperlib/src/CorvaneProcessor/Mixer/tests/MixerTestSupport.h"
#include "wrapperlib/src/CorvaneProcessor/Preview/PresetPreviewPlayer.h"
#include "wrapperlib/src/CorvaneProcessor/Preview/tests/PreviewFixtures.h"
#include "wrapperlib/src/VST3/ControllerProcessDataManager.h"
#include "wrapperlib/src/VST3/IEngineValueProbe.h"
#include "wrapperlib/src/VST3/OutputSoftClipper.h"
#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include "testsupport/TempFolder.h"
#include "testsupport/WaitUntil.h"

#include <pluginterfaces/vst/ivstevents.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;

// The key under which `ProcessingInstrument` registers its description and `SetUp` builds the live
// slot.
constexpr std::int32_t kProcessingInstrument = 23;

/** P0 and the reserved parameters processing reaches. */
InstrumentParamDesc& ProcessingInstrument()
{
    // The registry is a singleton that outlives each test. The description is therefore made by
    // the first fixture and found again by the later ones, instead of being created twice under
    // one key.
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (registry.HasInstrument(kProcessingInstrument))
        return registry.GetInstrumentDesc(kProcessingInstrument);
    registry.CreateInstrumentDesc(kProcessingInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kProcessingInstrument);
    Described(desc, "P0", false, 0.0f, kTransmittedFlag);
    for (const char* name : {"MidiEvent", "MIDI Controller Lock", "MultiCore", "CPU"})
        Described(desc, name, true, 0.0f);
    return desc;
}

/** The fake data road, also noting the first input channel the engine would read. */
class InputNotingRoad : public FakeDataRoad
{
public:
    void SetUpAudio(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& data, PlugInHandler& handler) override
    {
        // The base class sets the block up first, so a failure asked for with `mThrow` comes in
        // the middle of a block that has already begun. It also comes before the input is noted,
        // which leaves `mInput` and `mFirstInput` as they were.
        FakeDataRoad::SetUpAudio(host, data, handler);
        if (mThrow)
            throw std::runtime_error("road failure");
        if (host.numInputs > 0)
        {
            // The first sample is read at once, while it is still the input. With an in-place host
            // the engine's output later goes into the host's same channels.
            mInput = host.inputs[0].channelBuffers32[0];
            mFirstInput = mInput[0];
        }
    }
    const float* mInput = nullptr;
    float mFirstInput = 0.0f;
    bool mThrow = false;
};

/** Two note-ons, or whatever the test puts in. */
class HostEvents : public IEventList
{
public:
    tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    int32 PLUGIN_API getEventCount() override { return static_cast<int32>(mEvents.size()); }
    tresult PLUGIN_API getEvent(int32 index, Event& e) override
    {
        if (index < 0 || index >= getEventCount())
            return kResultFalse;
        e = mEvents[static_cast<std::size_t>(index)];
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Event& e) override
    {
        mEvents.push_back(e);
        return kResultOk;
    }
    // The event starts zeroed, so every note made here lies at sample offset 0.
    void NoteOn(std::int16_t pitch)
    {
        Event e{};
        e.type = Event::kNoteOnEvent;
        e.noteOn.pitch = pitch;
        e.noteOn.velocity = 0.8f;
        addEvent(e);
    }
    std::vector<Event> mEvents;
};

// Opens protected parts of the controller to the tests and puts a fake engine behind the real
// mixer, without loading a preset.
class EngineController : public TestController
{
public:
    /** Slot 0 plays the handler through a mixer on the road. */
    void Attach(std::unique_ptr<PlugInHandler> handler, IMixerDataRoad& road)
    {
        // The order matters: `MakeRuns` works from the layout of the slots, so the handler and its
        // processor id have to be in slot 0 before it is called. The slot takes over the handler;
        // the road is passed as a plain pointer and has to outlive the mixer's use of it.
        mMixer = std::make_unique<PlugInsMixer>(mPlugInsManager.get(), &road);
        mMixer->SetUpProcessing(48000.0f, std::nullopt);
        mPlugInsManager->mActiveSlots[0].mHandler = std::move(handler);
        mPlugInsManager->mActiveSlots[0].mProcessorId = 0;
        mMixer->MakeRuns(PlugInsMixer::LayoutOf(*mPlugInsManager));
        mInitialised = true;
    }
    using BaseController::mSampleRateSupported;
    PlugInsManager& Manager() { return *mPlugInsManager; }

    /** Processing set up again by a controller that supports previews. */
    void EnablePresetPreview()
    {
        // Set before processing is initialised: the preview test finds no player before this call
        // and one after it.
        mHasPreviewPlayer = true;
        InitProcessing();
    }
    void Preview(bool play) { PlayPreview(play); }
    // True while a preview still plays and the timer has to go on, false once it has finished.
    bool PreviewTimerTick() { return CleanUpPreview(); }

protected:
    // Names `BaseController` outright, so the real version runs whatever `TestController` does
    // with this call.
    void PlayPreview(bool play) override { BaseController::PlayPreview(play); }
};

// The constructor describes the fake module, and `SetUp` builds the controller and its live slot.
// A test may still change the module's configuration before it calls `AttachEngine`, which loads
// the module and makes the engine. After that, `Block` plays the host.
class ProcessingEngineTest : public ::testing::Test
{
protected:
    ProcessingEngineTest() : mModule(FAKE_ENGINE_PATH)
    {
        // Has to come before `SetUp`, which builds the live slot from this instrument number.
        ProcessingInstrument();
        mModule.Config().mParameters = NamedParameters(4);
        // Slot 0 takes the two parts' stereo blocks as its inputs.
        mModule.Config().mInfo.mInputChannelNumber = 4;
    }
    void SetUp() override
    {
        mController.MakeCollaborators();
        mController.BuildLiveSlot(0, kProcessingInstrument);
    }
    void TearDown() override { mController.terminate(); }

    // The engine is fully prepared, rate and block size included, before it goes into the slot. A
    // failed `ASSERT` in here ends just this helper and not the test that called it.
    void AttachEngine()
    {
        auto handler = std::make_unique<RecordingHandler>(mModule.Load().mProcessorFactory.get());
        ASSERT_TRUE(handler->Initialize(false));
        float rate = 48000.0f;
        ASSERT_TRUE(handler->SetUpProcessing(&rate));
        handler->SetRequiredBlockSize(44);
        mHandler = handler.get();
        // Sizes the in-place copies; the engine keeps its own fixed blocks.
        ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
        ASSERT_EQ(mController.setupProcessing(setup), kResultOk);
        mController.Attach(std::move(handler), mRoad);
    }
    // Takes the newest recording and needs at least one, so `AttachEngine` has to come first.
    FakeRecording& Engine() { return *mModule.Control().mRecordings.back(); }

    /** A block of `samples` (engine blocks of 44 are fixed) over stereo buffers filled with `value`; in
        place when asked (the input bus shares the output's channels). */
    tresult Block(std::int32_t samples, float value, bool inPlace = false)
    {
        // Buffers are never shorter than 512 samples. An idle block of 0 samples thus still has
        // samples to look at, and one of 4097 gets all the room it needs.
        const std::size_t size = std::max<std::size_t>(512, static_cast<std::size_t>(samples));
        mLeft.assign(size, value);
        mRight.assign(size, value);
        mOutChannels = {mLeft.data(), mRight.data()};
        mOutput.numChannels = 2;
        mOutput.channelBuffers32 = mOutChannels.data();
        // The input has its own array of pointers to the same sample buffers. Sharing the samples
        // but not the array lets a test check that the host's input array is put back after the
        // call.
        mInChannels = mOutChannels;
        mInput.numChannels = 2;
        mInput.channelBuffers32 = mInChannels.data();
        // Just the audio fields are set. Events and parameter changes that a test put into `mData`
        // stay there and go along with each later block until the test changes them.
        mData.numSamples = samples;
        mData.numOutputs = 1;
        mData.outputs = &mOutput;
        mData.numInputs = inPlace ? 1 : 0;
        mData.inputs = inPlace ? &mInput : nullptr;
        return mController.process(mData);
    }
    // Compares exactly, in both channels, and looks no further than `samples`.
    bool AllZero(std::int32_t samples) const
    {
        for (std::int32_t i = 0; i < samples; ++i)
            if (mLeft[static_cast<std::size_t>(i)] != 0.0f || mRight[static_cast<std::size_t>(i)] != 0.0f)
                return false;
        return true;
    }

    // Declared first and so destroyed last: the engines that the controller holds were made by
    // this module's factory.
    FakeModule mModule;
    InputNotingRoad mRoad;
    RecordingHandler* mHandler = nullptr;
    EngineController mController;
    Corvane::Test::CapturingLogSink mLog;
    std::vector<float> mLeft;
    std::vector<float> mRight;
    std::array<float*, 2> mOutChannels{};
    std::array<float*, 2> mInChannels{};
    AudioBusBuffers mOutput{};
    AudioBusBuffers mInput{};
    ProcessData mData{};
};

TEST_F(ProcessingEngineTest, IdleBlockDeliversChangesWithoutAudio)
{
    AttachEngine();
    HostParameterChanges changes;
    changes.Add(0, 0, 0.25);
    mData.inputParameterChanges = &changes;
    // The buffers are filled with 0.5, so any write to them, even of silence, would show in the
    // check of `mLeft[0]`.
    ASSERT_EQ(Block(0, 0.5f), kResultOk);
    EXPECT_EQ(Engine().Calls(FakeCall::kSetParameter).size(), 1u);
    EXPECT_TRUE(Engine().Calls(FakeCall::kProcess).empty());
    EXPECT_EQ(mLeft[0], 0.5f) << "no buffer touched";
}

TEST_F(ProcessingEngineTest, TheEngineValueProbeReadsOnTheAudioThreadWhileTheMessageThreadWatches)
{
    // The host's audio thread renders blocks that move parameter 0 between
    // two values; this thread watches it and reads the probe meanwhile, as
    // a benchmark does: every answer is one the engine held.
    AttachEngine();
    // Parameter 0 bound to the engine's parameter 0 of processor 0, as the
    // slot's binding gives it (this rig's road needs no binding).
    struct Binding
    {
        ParamDescriptor& descriptor;
        // These initialisers run when `binding` is made, so they save the old values before the
        // lines below overwrite them. The destructor puts them back even when an `ASSERT` leaves
        // the test early.
        const std::uint32_t engineId = descriptor.mEngineParamId.Load();
        const std::int32_t processorId = descriptor.mProcessorId;
        ~Binding()
        {
            descriptor.mEngineParamId.Store(engineId);
            descriptor.mProcessorId = processorId;
        }
    } binding{const_cast<ParamDescriptor&>(mController.GetLiveDescriptor(0))};
    ParamDescriptor& descriptor = binding.descriptor;
    descriptor.mEngineParamId.Store(0);
    descriptor.mProcessorId = 0;
    IEngineValueProbe& probe = mController.GetProbes();
    ASSERT_EQ(probe.WatchEngineValue(0), kResultOk);
    HostParameterChanges low;
    low.Add(0, 0, 0.25);
    HostParameterChanges high;
    high.Add(0, 0, 0.75);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    // From here to the join, `mData` and the sample buffers belong to the audio thread. This
    // thread uses just the probe and the two atomics.
    std::thread audio([&] {
        for (int block = 0; !stop.load(); ++block)
        {
            mData.inputParameterChanges = block % 2 == 0 ? &low : &high;
            Block(44, 0.0f);
            blocks = block + 1;
        }
    });
    std::set<double> answers;
    // Goes on until both values have been seen and 200 blocks have been rendered. The limit of
    // 20000 turns ends the loop if that never happens.
    for (int turn = 0; turn < 20000 && (answers.size() < 2 || blocks.load() < 200); ++turn)
    {
        Steinberg::Vst::ParamValue value = 0.0;
        if (probe.GetEngineValue(0, &value) == kResultOk)
            answers.insert(std::round(value * 100.0) / 100.0);
        if (turn % 100 == 0)
        {
            // An `EXPECT`, not an `ASSERT`: returning from here would destroy a thread that is
            // still joinable, which ends the whole program.
            EXPECT_EQ(probe.WatchEngineValue(0), kResultOk) << "watched again while the audio reads it";
        }
        std::this_thread::yield();
    }
    stop = true;
    // The join has to come before the end of the test, where `binding` writes the descriptor that
    // the audio thread's blocks may still be using.
    audio.join();
    EXPECT_EQ(answers, (std::set<double>{0.25, 0.75}));
}

TEST_F(ProcessingEngineTest, InPlaceHostsStillGiveTheEngineTheirInput)
{
    AttachEngine();
    // The array is a member, so its address is already final here, before `Block` has filled in
    // the channel pointers.
    Steinberg::Vst::Sample32** hostArray = mInChannels.data();
    ASSERT_EQ(Block(44, 0.25f, true), kResultOk);
    // The output goes into the same channels, so without a copy the engine could overwrite input
    // that it has yet to read.
    EXPECT_NE(mRoad.mInput, mLeft.data()) << "the engine reads a copy";
    EXPECT_EQ(mRoad.mFirstInput, 0.25f);
    EXPECT_EQ(mInput.channelBuffers32, hostArray) << "the host's array is back";
}

TEST_F(ProcessingEngineTest, SilentWhilePresetAppliedOrRateUnsupported)
{
    AttachEngine();
    // Shows first that the engine can be heard. Without this the zeros below could just as well
    // come from an engine that plays nothing.
    ASSERT_EQ(Block(44, 0.0f), kResultOk);
    EXPECT_FALSE(AllZero(44)) << "the fake engine writes its sample counter";

    mController.SetLoadingMark(true);
    // Filled with 0.5, so the block passes just when zeros are really written over the host's
    // buffer.
    ASSERT_EQ(Block(44, 0.5f), kResultOk);
    EXPECT_TRUE(AllZero(44));
    // Taken off again so that the next silence has one cause, the unsupported rate.
    mController.SetLoadingMark(false);

    mController.mSampleRateSupported = false;
    ASSERT_EQ(Block(44, 0.5f), kResultOk);
    EXPECT_TRUE(AllZero(44));
}

TEST_F(ProcessingEngineTest, TwoNoteOnsSetMidiEventOnceAfterTheDrain)
{
    AttachEngine();
    HostEvents events;
    events.NoteOn(60);
    events.NoteOn(64);
    mData.inputEvents = &events;
    ASSERT_EQ(Block(44, 0.0f), kResultOk);
    const auto id = mController.GetWellKnownParamIdByName("MidiEvent", 0);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(mController.Value(*id), 0.0f) << "the audio thread only notes the activity";

    ControllerProcessDataManager drain(mController);
    drain.ReportNoteActivity();
    EXPECT_EQ(mController.Value(*id), 1.0f);
    // `ReportNoteActivity` has already taken the mark. Two notes in one block leave one mark and
    // not one each.
    EXPECT_FALSE(mController.TakeNoteActivity()) << "noted once for the block";
}

TEST_F(ProcessingEngineTest, MixerErrorsAreWrittenByTheMessageThreadsDrain)
{
    AttachEngine();
    const char* text = "PlugInsMixer : the requested buffer period is too high : 4097";
    // The controller hands a long host block over in slices the mixer takes.
    ASSERT_EQ(Block(4097, 0.0f), kResultOk);
    // Flushed once before the mixer is called directly, so that an error left over from the sliced
    // block would show here and not be taken for the refusal below.
    mController.FlushEngineValues();
    EXPECT_FALSE(mLog.Contains(text));
    // The mixer itself refuses what is longer than its blocks.
    PartState state;
    // `mData` still describes the 4097 samples of the last `Block`, this time handed over in one
    // piece and without the controller's slicing.
    EXPECT_FALSE(mController.GetMixer()->Process(mData, state));
    EXPECT_FALSE(mLog.Contains(text)) << "the audio thread writes no log line";
    mController.FlushEngineValues();
    EXPECT_TRUE(mLog.Contains(text));
}

TEST_F(ProcessingEngineTest, ExceptionInTheBlockLeavesClippedOutputAndTheHostInputArray)
{
    AttachEngine();
    mRoad.mThrow = true;
    Steinberg::Vst::Sample32** hostArray = mInChannels.data();
    // The buffers hold 10.0 before the call, and the road throws while the block is being set up.
    // The output can be within the ceiling afterwards because clipping also happens on the way out
    // of a failed block.
    const tresult result = Block(44, 10.0f, true);
    EXPECT_EQ(result, kResultFalse);
    EXPECT_TRUE(mLog.Contains("road failure"));
    EXPECT_EQ(mInput.channelBuffers32, hostArray);
    for (std::int32_t i = 0; i < 44; ++i)
        ASSERT_LE(std::fabs(mLeft[static_cast<std::size_t>(i)]), OutputSoftClipper::kCeiling);
}

TEST_F(ProcessingEngineTest, FadeToSilenceTakesFiveMillisecondsAt48k)
{
    AttachEngine();
    ASSERT_EQ(Block(44, 0.0f), kResultOk); // the audio runs
    // While the loader waits, the audio thread renders a block per pause.
    int samples = 0;
    // The controller calls this hook where it would pause. Blocks are thus rendered on the same
    // thread, and the fade moves on without a real audio thread.
    mController.mOnWaitPause = [&] {
        EXPECT_EQ(Block(44, 0.0f), kResultOk);
        samples += 44;
    };
    mController.WaitForSlotSilence(0);
    EXPECT_EQ(mController.GetSlotTransitions().FadeState(0), 3);
    // 5 ms at 48000 Hz are 240 samples. Five blocks give 220, which is too few, so the sixth ends
    // the fade at 6 * 44 = 264. This is checked before the next wait, whose blocks go on adding to
    // `samples`.
    EXPECT_EQ(samples, 264) << "240 samples, in whole blocks of 44";
    // A part a load left silent (one a restore overtook) plays again with
    // the whole instrument, from the audio thread's next block.
    mController.WaitForSlotSilence(1);
    // The hook holds a reference to the local `samples`, while the controller lives on after the
    // test's body, so it is taken out here.
    mController.mOnWaitPause = nullptr;
    ASSERT_EQ(mController.GetSlotTransitions().FadeState(1), 3);
    // Clears slot 0 alone. That slot 1 is also back at 0 after the next block is the audio
    // thread's doing.
    mController.ClearSlotFadeState(0);
    ASSERT_EQ(Block(44, 0.0f), kResultOk);
    EXPECT_EQ(mController.GetSlotTransitions().FadeState(0), 0);
    EXPECT_EQ(mController.GetSlotTransitions().FadeState(1), 0);
}

TEST_F(ProcessingEngineTest, RunningAudioTakesTheStagedEngineAndTheMessageThreadRetiresTheOldOne)
{
    AttachEngine();
    auto staged = std::make_unique<RecordingHandler>(mModule.Load().mProcessorFactory.get());
    ASSERT_TRUE(staged->Initialize(false));
    float rate = 48000.0f;
    ASSERT_TRUE(staged->SetUpProcessing(&rate));
    staged->SetRequiredBlockSize(44);
    // The staged slot takes over the engine below; the plain pointer serves to recognise it later
    // in the active slot.
    PlugInHandler* newEngine = staged.get();
    PlugInsManager& manager = mController.Manager();
    manager.mStagedSlots[0].mHandler = std::move(staged);
    manager.mStagedSlots[0].mProcessorId = 0;
    manager.mTransitionKind = 1;
    mController.GetLoadingSet().GetSlot(0).mEngineChangePending = true;

    ASSERT_EQ(Block(44, 0.0f), kResultOk); // the audio runs
    // Mode 1 switches at the first note after the swap: the old engine then fades out.
    mRoad.mMidi = {Processor::CorvaneMIDIPacket{0x90, 60, 100, 0, 0, 3, 0}};
    // While the loader waits, the audio thread renders a block per pause.
    int blocks = 0;
    mController.mOnWaitPause = [&] {
        Block(44, 0.0f);
        ++blocks;
    };
    mController.SwapSlotEngine(0, 2, 1);
    mController.mOnWaitPause = nullptr;
    // Read before any more blocks are rendered, as the state moves on with them.
    const bool swapped = mController.GetSlotTransitions().SwapState(0) != 1;
    EXPECT_GE(blocks, 1);
    // The loader then holds the slots while it applies the preset.
    mController.LockSlotsForLoad(true, 0);
    mController.LockSlotsForLoad(false, 0);
    // Renders until the old engine has faded out, but for no more than 48000 samples, one second
    // of audio. A swap that gets stuck then fails the check below instead of looping for ever.
    for (int samples = 0; mController.GetSlotTransitions().SwapState(0) != 3 && samples < 48000; samples += 44)
        ASSERT_EQ(Block(44, 0.0f), kResultOk);

    EXPECT_TRUE(swapped);
    EXPECT_FALSE(mLog.Contains("Timeout before end of engine swap"));
    EXPECT_EQ(manager.mActiveSlots[0].mHandler.get(), newEngine);
    ASSERT_EQ(mController.GetSlotTransitions().SwapState(0), 3) << "the old engine faded out";
    EXPECT_TRUE(manager.mPreviousSlots[0].HoldsEngine());
    // The message thread's timer finds the audio thread in the old engine's
    // block: it leaves the engine for its next turn rather than wait.
    manager.mPreviousSlotLocks[0].store(1);
    int pauses = 0;
    // Counts pauses instead of rendering. A count of 0 afterwards shows that the retirement gave
    // up at once and did not wait for the lock.
    mController.mOnWaitPause = [&] { ++pauses; };
    mController.RetireSwappedEngines(false);
    mController.mOnWaitPause = nullptr;
    EXPECT_EQ(pauses, 0);
    EXPECT_TRUE(manager.mPreviousSlots[0].HoldsEngine());
    EXPECT_EQ(mController.GetSlotTransitions().SwapState(0), 3);
    // With the lock free again, the same call lets go of the old engine and sets the swap state
    // back to 0.
    manager.mPreviousSlotLocks[0].store(0);
    mController.RetireSwappedEngines(false);
    EXPECT_FALSE(manager.mPreviousSlots[0].HoldsEngine());
    EXPECT_EQ(mController.GetSlotTransitions().SwapState(0), 0);
}

} // namespace
} // namespace Corvane::WrapperLib::Test

namespace Corvane::WrapperLib::Test
{
namespace
{

// The largest absolute sample among the first `samples`, or 0 when there are none. The channel has
// to hold at least that many.
float PeakOf(const std::vector<float>& channel, std::int32_t samples)
{
    float peak = 0.0f;
    for (std::int32_t i = 0; i < samples; ++i)
        peak = std::max(peak, std::fabs(channel[static_cast<std::size_t>(i)]));
    return peak;
}

TEST_F(ProcessingEngineTest, PresetPreviewPlaysIntoTheFirstBusAndTheTimerReleasesIt)
{
    EXPECT_EQ(mController.GetPresetPreviewPlayer(), nullptr) << "no previews: no player";
    mController.EnablePresetPreview();
    PresetPreviewPlayer* player = mController.GetPresetPreviewPlayer();
    ASSERT_NE(player, nullptr);
    // Set before `AttachEngine` loads the module. `Block` passes no input bus in this test, so the
    // echoed input is silence and what is heard comes from the preview alone.
    mModule.Config().mEchoInputs = true; // the engine adds silence
    AttachEngine();

    Corvane::Test::TempFolder folder;
    // Left and right get different levels, 0.5 and 0.25, so swapped or mixed channels would fail
    // the checks below.
    const std::string mp3 = Corvane::Test::WriteSineMp3(folder.Path(), "demo", 1000.0, 0.5f, 0.25f, 2.0);
    ASSERT_FALSE(mp3.empty());
    const std::string url = Corvane::Test::FileUrl(mp3);
    mController.GetPresetManager()->SetPreviewUrl(url);
    EXPECT_EQ(player->GetUrl(), url);

    mController.Preview(true);
    // Decoding goes on while the test waits. Having plenty ready before the first block keeps the
    // peaks from depending on how fast the decoder is.
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return player->GetPendingReadAhead() >= 30000; }));
    float left = 0.0f;
    float right = 0.0f;
    for (int block = 0; block < 40; ++block)
    {
        ASSERT_EQ(Block(512, 0.0f), kResultOk);
        // Taken after each block because `Block` fills the buffers anew. The 40 blocks make 20480
        // samples, about 0.43 s at 48 kHz.
        left = std::max(left, PeakOf(mLeft, 512));
        right = std::max(right, PeakOf(mRight, 512));
    }
    // The tolerance leaves room for the lossy MP3 coding, which does not give the exact peak back.
    EXPECT_NEAR(left, 0.5f, 0.05f);
    EXPECT_NEAR(right, 0.25f, 0.05f);
    EXPECT_TRUE(mController.PreviewTimerTick());

    // The same address again opens nothing; a new one while playing switches.
    mController.GetPresetManager()->SetPreviewUrl(url);
    EXPECT_EQ(player->GetPendingReadAhead(), 0);
    const std::string quiet = Corvane::Test::WriteSineMp3(folder.Path(), "quiet", 1000.0, 0.05f, 0.05f, 2.0);
    mController.GetPresetManager()->SetPreviewUrl(Corvane::Test::FileUrl(quiet));
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return player->GetPendingReadAhead() >= 30000; }));
    // Starts again from 0, or the 0.5 of the first tone would stay the maximum. The narrow range
    // below also shows that none of the loud tone is left in these ten blocks.
    left = 0.0f;
    for (int block = 0; block < 10; ++block)
    {
        ASSERT_EQ(Block(512, 0.0f), kResultOk);
        left = std::max(left, PeakOf(mLeft, 512));
    }
    EXPECT_NEAR(left, 0.05f, 0.01f);

    mController.Preview(false);
    // 24 blocks are 12288 samples, 256 ms at 48 kHz, in which the playing has to come to its end.
    for (int block = 0; block < 24; ++block)
        ASSERT_EQ(Block(512, 0.0f), kResultOk);
    EXPECT_FALSE(player->IsPlaying());
    // This tick also lets go of the source, so the check of `HasSource` has to come after it.
    EXPECT_FALSE(mController.PreviewTimerTick()) << "finished: the timer stops";
    EXPECT_FALSE(player->HasSource());
    ASSERT_EQ(Block(512, 0.0f), kResultOk);
    EXPECT_TRUE(AllZero(512));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
