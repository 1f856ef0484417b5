// Processing set-up and initialisation, the stream parameters, the bank a
// thread sees and the browser's filter mode.

#include "wrapperlib/src/CorvaneProcessor/Mixer/tests/MixerTestSupport.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/VST3/ControllerOutputMidiOwner.h"
#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include "basictools/exception/CException.h"

#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;

// Takes a test controller through processing set-up, real initialisation, stream binding, browser
// filter modes and slot loading, and checks what it reports afterwards. The fixture registers
// instrument 24 in a process-wide registry and builds it into live slot 0 of a fresh controller
// for each test. Tests that call setupProcessing attach a mixer first, while those that run the
// real initialisation fill the shared processor registry and empty it again before they assert.
// Messages, mapping preparations and the choice of parameter set are observed through small
// subclasses that count or decide.
constexpr std::int32_t kSetupInstrument = 24;

/** Reserved parameters the set-up reaches, and two stream parameters on one stream. */
InstrumentParamDesc& SetupInstrument()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    // The registry is a singleton that outlives each test, so only the first call builds the
    // description. Later calls return the same object, including any change a test made to it.
    if (registry.HasInstrument(kSetupInstrument))
        return registry.GetInstrumentDesc(kSetupInstrument);
    registry.CreateInstrumentDesc(kSetupInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kSetupInstrument);
    // P0 is described first; the loading-thread test expects to find it at offset 0 of its slot.
    Described(desc, "P0", false, 0.0f);
    Described(desc, "Channel2_VST3_PitchBend", false, 0.5f);
    Described(desc, "MIDI Controller Lock", true, 0.0f);
    for (const char* name : {"Scope", "OtherScope"})
    {
        // Both parameters get stream 0 on purpose: the refusal test needs two ids that claim the
        // same stream.
        ParamDescriptor& d = Described(desc, name, true, Bytes(8));
        d.mStream = 0;
    }
    return desc;
}

/** The real mapping manager, counting its processing set-ups. */
class CountingMappingManager : public ParamMappingMgr
{
public:
    using ParamMappingMgr::ParamMappingMgr;
    void PrepareForProcessing() override
    {
        // Counts and then forwards, so the real preparation still runs and the controller is left
        // as it would be with the plain manager.
        ++mPrepared;
        ParamMappingMgr::PrepareForProcessing();
    }
    int mPrepared = 0;
};

class SetupController : public TestController
{
public:
    /** Puts in another mapping manager after construction, as tests do,
        without the controller's set-up hook. */
    CountingMappingManager& SwapMappingManager()
    {
        auto manager = std::make_unique<CountingMappingManager>(*this, mMidiConfigManager, mDescProxy);
        // The reference is taken before the move. Moving the unique_ptr hands over ownership but
        // leaves the object where it is, so the result stays valid for as long as the controller
        // keeps this manager.
        CountingMappingManager& result = *manager;
        mMappingManager = std::move(manager);
        return result;
    }
    bool PostControllerMessage(std::int32_t kind, std::int32_t argument, float value) override
    {
        // Kind 4 is the message the rate test counts as its popup. It is still passed on, so the
        // base class handles it as usual.
        if (kind == 4)
            ++mPopups;
        return TestController::PostControllerMessage(kind, argument, value);
    }
    // The qualified call bypasses virtual dispatch, so BaseController's own initialisation runs
    // even where a class in between overrides it.
    bool RealInitProcessing() { return BaseController::InitProcessing(); }
    void AttachMixer(IMixerDataRoad& road)
    {
        mMixer = std::make_unique<PlugInsMixer>(mPlugInsManager.get(), &road);
        mMixer->MakeRuns(PlugInsMixer::LayoutOf(*mPlugInsManager));
        // The range is written directly instead of being taken from an engine. In the rate test
        // 48,000 lies inside it, 192,000 above it and 22,050 below it.
        mLowestSampleRate = 44100.0f;
        mHighestSampleRate = 96000.0f;
    }
    void SetHostName(std::string name) { mHostName = std::move(name); }
    Steinberg::int32 Buses(MediaType type, BusDirection direction) { return getBusCount(type, direction); }

    int mPopups = 0;
};

/** The loading set is current on one chosen thread only. */
class ThreadSelector : public ILoadingSetSelector
{
public:
    // Compares the calling thread with the stored id. Until a test stores one, the id is
    // default-constructed and matches no running thread, so every caller gets the live set.
    bool IsLoadingSetCurrent() const override { return std::this_thread::get_id() == mLoadingThread; }
    std::thread::id mLoadingThread;
};

class ProcessingSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The instrument must be in the registry before BuildLiveSlot refers to it by id, and the
        // collaborators are made before the slot is built.
        SetupInstrument();
        mController.MakeCollaborators();
        mController.BuildLiveSlot(0, kSetupInstrument);
    }
    // Runs before the fixture's members are destroyed, so the road and the log sink still exist
    // while the controller terminates.
    void TearDown() override { mController.terminate(); }

    SetupController mController;
    FakeDataRoad mRoad;
    Corvane::Test::CapturingLogSink mLog;
};

TEST_F(ProcessingSetupTest, UnsupportedRatePostsThePopupOnceAndRunsTheMixerAtTheNearestRate)
{
    mController.AttachMixer(mRoad);
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    mController.setupProcessing(setup);
    EXPECT_TRUE(mController.IsSampleRateSupported());
    EXPECT_EQ(mController.mPopups, 0);

    setup.sampleRate = 192000.0;
    mController.setupProcessing(setup);
    // The second call with the same rate is the point of the test: the count must stay at 1. The
    // mixer cannot follow to 192,000 and gets the upper bound, 96,000.
    mController.setupProcessing(setup);
    EXPECT_FALSE(mController.IsSampleRateSupported());
    EXPECT_EQ(mController.mPopups, 1);
    EXPECT_EQ(mController.GetMixer()->GetSampleRate(), 96000.0f);

    // Another wrong rate is told again: the first popup may have been closed.
    setup.sampleRate = 22050.0;
    mController.setupProcessing(setup);
    EXPECT_EQ(mController.mPopups, 2);
}

// The audio thread reads the mapping manager the set-up took: a manager put
// in later is the audio one from the next processing set-up on.
TEST_F(ProcessingSetupTest, AMappingManagerPutInAfterConstructionIsTheAudioOneAfterTheSetUp)
{
    mController.AttachMixer(mRoad);
    // The swap replaces only the owning pointer. The pointer meant for the audio thread is a
    // separate one that setupProcessing refreshes, which is why it is still null on the next line.
    CountingMappingManager& manager = mController.SwapMappingManager();
    EXPECT_EQ(mController.GetAudioMappingManager(), nullptr) << "the fake's, taken at construction";

    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    mController.setupProcessing(setup);
    // The cast gives the address of the manager's interface part, the same type of pointer the
    // getter returns.
    EXPECT_EQ(mController.GetAudioMappingManager(), static_cast<IAudioMappingManager*>(&manager));
    EXPECT_EQ(manager.mPrepared, 1);
}

TEST_F(ProcessingSetupTest, StandaloneHostFixesSmallBlockSizesOnly)
{
    mController.AttachMixer(mRoad);
    mController.SetHostName("Standalone Corvane");
    struct Case
    {
        std::int32_t block;
        std::optional<std::uint32_t> fixed;
    };
    // The cases share one controller, so 4096 right after 512 also shows that a size fixed earlier
    // is cleared again. A block size of 0 is not taken as a small block: nothing is fixed for it.
    for (const Case& c : {Case{512, 512u}, Case{4096, std::nullopt}, Case{0, std::nullopt}})
    {
        ProcessSetup setup{kRealtime, kSample32, c.block, 48000.0};
        mController.setupProcessing(setup);
        EXPECT_EQ(mController.GetPlugInsManager()->mMaxBlockSize, c.fixed) << c.block;
    }
    // The same 512 that was fixed above is now left open, so the host name takes part in the
    // decision as well as the size.
    mController.SetHostName("Some Host");
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    mController.setupProcessing(setup);
    EXPECT_FALSE(mController.GetPlugInsManager()->mMaxBlockSize.has_value());
}

TEST_F(ProcessingSetupTest, WithoutItsEngineInitialisationFailsButBuildsTheRest)
{
    auto& processors = CSingleton<ProcessorDescriptors>::GetInstance();
    // Leaves the missing library as the sole entry, so loading cannot succeed through a processor
    // that another test registered.
    processors.GetEntries().clear();
    processors.AddProcessorDescriptor("Main", "./libmissingEngine.so", true);
    EXPECT_FALSE(mController.RealInitProcessing());
    // The registry is shared by the whole process, so the bad entry is removed as soon as
    // initialisation has used it.
    processors.GetEntries().clear();
    EXPECT_TRUE(mLog.Contains("mPlugInsManager->LoadPlugInsFactories() failed: "));
    EXPECT_EQ(mController.Buses(kAudio, kInput), 0) << "no Stereo In, no Sidechain";
    // Initialisation returned false, yet the output and event buses exist.
    EXPECT_EQ(mController.Buses(kAudio, kOutput), 1);
    EXPECT_EQ(mController.Buses(kEvent, kInput), 1);
    EXPECT_EQ(mController.GetLowestSampleRate(), 44100.0f);
    // With no engine to narrow it, the upper limit stays at 384,000. The side-chain test, whose
    // engine reports a maximum of 96,000, ends with that value instead.
    EXPECT_EQ(mController.GetHighestSampleRate(), 384000.0f);
    EXPECT_EQ(mController.getLatencySamples(), 0u);
}

TEST_F(ProcessingSetupTest, TwoStreamParametersOnOneStreamAreRefused)
{
    auto& descriptors = SetupInstrument();
    // Emptied first so that the set holds exactly the two clashing ids, whatever was in it before.
    descriptors.mStreamParamIds.clear();
    for (const char* name : {"Scope", "OtherScope"})
        descriptors.mStreamParamIds.insert(*GetParamIdFromName(kSetupInstrument, name));
    try
    {
        mController.BindParameterStreams(kSetupInstrument, 0);
        // Reached only if the binding did not throw. FAIL records a fatal failure and returns from
        // the test.
        FAIL() << "no exception";
    }
    catch (const CException& e)
    {
        EXPECT_NE(std::string(e.what()).find("Multiple streams define the same id for their \"stream\" attribute."),
                  std::string::npos);
    }
    // The description lives in the shared registry, so the clashing ids are taken out again; left
    // in, they could make a later binding of this instrument throw.
    descriptors.mStreamParamIds.clear();
}

TEST_F(ProcessingSetupTest, BrowserFilterModeTwoLocksTheMidiController)
{
    const auto lock = mController.GetWellKnownParamIdByName("MIDI Controller Lock", 0);
    ASSERT_TRUE(lock.has_value());
    mController.SetBrowserFilterMode(2);
    EXPECT_EQ(mController.Value(*lock), 1.0f);
    // Mode 5 is tried while the lock is 1, so a mode that wrongly released it would show. Only the
    // later mode 0 brings it back to 0.
    mController.SetBrowserFilterMode(5);
    EXPECT_EQ(mController.Value(*lock), 1.0f) << "other modes leave it";
    mController.SetBrowserFilterMode(0);
    EXPECT_EQ(mController.Value(*lock), 0.0f);
}

TEST_F(ProcessingSetupTest, TheHardwarePortDecidesTheBrowserFilterMode)
{
    /** Opens a port whose lock answers as the test says. */
    struct Port : IMidiOutputPort
    {
        // The port keeps a reference to the test's flag, not a copy. Flipping the flag later
        // changes the answers of a port that is already open, and the flag must outlive every
        // port.
        explicit Port(const bool& open) : mOpen(open) {}
        bool LockPort() override { return mOpen; }
        bool UnlockPort() override { return mOpen; }
        bool SendMessageNow(const juce::MidiMessage&) override { return mOpen; }
        bool SendBlockOfMessagesNow(const juce::MidiBuffer&) override { return mOpen; }
        bool SendSoftDisconnect() override { return mOpen; }
        bool CanSpeak() override { return mOpen; }
        std::int32_t GetLockState() override { return 0; }
        const bool& mOpen;
    };
    struct Factory : IMidiOutputPortFactory
    {
        explicit Factory(const bool& open) : mOpen(open) {}
        // Opening by name yields nothing, so a port can come from this factory only by index.
        std::unique_ptr<IMidiOutputPort> OpenPortByName(const std::string&) override { return nullptr; }
        std::unique_ptr<IMidiOutputPort> OpenPortByIndex(std::int32_t) override { return std::make_unique<Port>(mOpen); }
        std::string GetPortInUseMessage(const std::string&) override { return {}; }
        const bool& mOpen;
    };
    // Declared before the manager, and so destroyed after it: the ports and the factory refer to
    // this variable.
    bool open = false;
    OutputMidiEnvironment environment;
    environment.mMakeFallbackFactory = [&open] { return std::make_unique<Factory>(open); };
    environment.mOutputDeviceNames = [] { return std::vector<std::string>{"Keys"}; };
    environment.mManualTimer = true;
    const auto lock = mController.GetWellKnownParamIdByName("MIDI Controller Lock", 0);
    ASSERT_TRUE(lock.has_value());
    ControllerOutputMidiOwner owner(mController);
    OutputMidiManager manager(&owner, environment);
    // Starts from a locked state, so that the fall to 0 proves the update acted.
    mController.SetBrowserFilterMode(2);
    manager.UpdateBrowserFilterMode();
    EXPECT_EQ(mController.Value(*lock), 0.0f) << "no port: mode 0";

    ControllerDefinition keys;
    keys.mName = "K";
    // Matches the one device name the environment lists, so the definition has an output to be
    // connected to.
    keys.mOutputNames = {"Keys"};
    keys.mInputNames = {"Keys"};
    manager.SetDefinitions({keys});
    ASSERT_EQ(manager.SetCurrentController(manager.FindController("K"), {"Keys"}, "", ""), 1);
    open = true;
    manager.UpdateBrowserFilterMode();
    EXPECT_EQ(mController.Value(*lock), 1.0f) << "an open port: mode 2";
    open = false;
    manager.UpdateBrowserFilterMode();
    EXPECT_EQ(mController.Value(*lock), 0.0f) << "a closed port: mode 0";

    // Locks again first: had the ownerless manager applied mode 0, the value would drop to 0.
    mController.SetBrowserFilterMode(2);
    OutputMidiManager orphan(nullptr, environment);
    orphan.UpdateBrowserFilterMode();
    EXPECT_EQ(mController.Value(*lock), 1.0f) << "no owner: nothing happens";
}

TEST_F(ProcessingSetupTest, OnlyTheLoadingThreadSeesTheSlotItLoads)
{
    ThreadSelector selector;
    mController.SetLoadingSetSelector(&selector);
    // Only the loading set gets the instrument. Slot 1 of the live set stays empty, which lets the
    // two views be told apart.
    mController.GetLoadingSet().GetSlot(1).mInstrumentId = kSetupInstrument;
    // The start values differ from the expected ones, so a result the loader never wrote fails the
    // checks.
    std::int32_t seenByLoader = -1;
    std::uint32_t bankOfLoader = 9;
    std::string nameForLoader;
    std::thread loader([&] {
        // Must come before the lookups: the selector compares against this id, and without it the
        // loader would see the live set.
        selector.mLoadingThread = std::this_thread::get_id();
        seenByLoader = mController.GetSlotInstrument(1);
        bankOfLoader = mController.GetActiveBank();
        // Parameter ids are the slot number times the stride plus the offset in the instrument, so
        // the bare stride is slot 1, offset 0.
        nameForLoader = mController.GetParameterDescriptor(kSlotParamIdStride).mName;
    });
    // The join orders the loader's writes before the reads below, so the plain variables need no
    // lock.
    loader.join();
    EXPECT_EQ(seenByLoader, kSetupInstrument);
    EXPECT_EQ(bankOfLoader, 1u);
    EXPECT_EQ(nameForLoader, "P0");
    EXPECT_NE(mController.GetParameterDescriptor(kSlotParamIdStride).mName, "P0");
    EXPECT_EQ(mController.GetSlotInstrument(1), 0);
    EXPECT_FALSE(mController.SlotHasInstrument(1));
    EXPECT_EQ(mController.GetActiveBank(), 0u);
    // The selector is a local variable and the controller outlives it, so it is taken out before
    // the test returns and TearDown runs.
    mController.SetLoadingSetSelector(nullptr);
}

TEST_F(ProcessingSetupTest, PartsFindTheirMidiHelpersByName)
{
    ParameterSet& live = mController.GetLiveSet();
    live.GetSlot(1).mInstrumentId = kSetupInstrument;
    mController.ResolveReservedIds(live, 1);
    // A reference, so the checks after the second resolve read the updated ids.
    const ReservedParamIds& ids = live.GetReservedIds();
    const auto helper = GetParamIdFromName(kSetupInstrument, "Channel2_VST3_PitchBend");
    ASSERT_TRUE(helper.has_value());
    // The instrument's own id is shifted by one stride because it sits in slot 1.
    EXPECT_EQ(ids.GetMidiHelperParamId(2, 1), *helper + kSlotParamIdStride) << "group 0, channel 2";
    EXPECT_FALSE(ids.GetMidiHelperParamId(0, 1)) << "no plain pitch-bend helper";
    EXPECT_FALSE(ids.GetMidiHelperParamId(2, 3));
    // An index one past the last helper gives an empty result.
    EXPECT_FALSE(ids.GetMidiHelperParamId(ReservedParamIds::kMidiHelperCount, 1));

    live.GetSlot(1).mInstrumentId = 0;
    // Resolving an emptied slot has to erase the ids found before, or slot 1 would keep pointing
    // at parameters it no longer has.
    mController.ResolveReservedIds(live, 1);
    EXPECT_FALSE(ids.GetMidiHelperParamId(2, 1)) << "an empty slot has none";
    EXPECT_FALSE(ids.GetWellKnownParamId(0, 1));
}

// A host name with the channel count and bus type expected of the side-chain input under that
// host.
struct SidechainCase
{
    const char* host;
    Steinberg::int32 channels;
    BusType type;
};

class SidechainTest : public ProcessingSetupTest, public ::testing::WithParamInterface<SidechainCase>
{
};

TEST_P(SidechainTest, BusFollowsTheHost)
{
    FakeModule module(FAKE_ENGINE_PATH);
    // The engine is configured before initialisation, which takes the side-chain channels and the
    // rate limits from it.
    module.Config().mInfo.mAuxInputChannelNumber = 2;
    module.Config().mInfo.mSampleRateMin = 44100.0f;
    module.Config().mInfo.mSampleRateMax = 96000.0f;
    auto& processors = CSingleton<ProcessorDescriptors>::GetInstance();
    processors.GetEntries().clear();
    processors.AddProcessorDescriptor("Main", FAKE_ENGINE_PATH, true);
    mController.SetHostName(GetParam().host);
    const bool built = mController.RealInitProcessing();
    // The result is kept and the registry emptied before the assertion, because a failed ASSERT
    // returns at once and would leave the entry behind.
    processors.GetEntries().clear();
    ASSERT_TRUE(built);

    ASSERT_EQ(mController.Buses(kAudio, kInput), 1) << "only the side chain";
    BusInfo info{};
    ASSERT_EQ(mController.getBusInfo(kAudio, kInput, 0, info), kResultTrue);
    // The engine offers two auxiliary channels in each case, so differences come from the host
    // name: the first host gets one channel, and the second gets its two on a main bus.
    EXPECT_EQ(info.channelCount, GetParam().channels);
    EXPECT_EQ(info.busType, GetParam().type);
    EXPECT_EQ(mController.GetHighestSampleRate(), 96000.0f);
    EXPECT_EQ(mController.getLatencySamples(), 44u);
}

INSTANTIATE_TEST_SUITE_P(Hosts, SidechainTest,
                         ::testing::Values(SidechainCase{"Corvane ZAD Ezuvoda", 1, kAux},
                                           SidechainCase{"VST2 Wrapper", 2, kMain},
                                           SidechainCase{"Some Host", 2, kAux}));

} // namespace
} // namespace Corvane::WrapperLib::Test
