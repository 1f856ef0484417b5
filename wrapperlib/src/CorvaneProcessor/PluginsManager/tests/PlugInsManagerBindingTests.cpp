// Binding a slot's descriptors to its engine and pushing the plug-in's
// values into it, as the fake engine records them.

#include "PluginsManagerTestSupport.h"

#include <tuple>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

namespace
{
// The main engine's parameters, by index.
enum EngineParam : std::uint32_t
{
    // The order repeats the main engine's parameter list in SetUp, because recorded ids are
    // indices into that list: CUTOFF is its fourth name, so kCutoff must be 3.
    kMeter,
    kPresetLoading,
    kAllSoundsOff,
    kCutoff,
    kMode,
    kBlob,
    kLevel,
    kVoices,
    kEngineParamCount
};

// Cutoff and Voices are plain values, Mode is a list, and Level carries optimizeload, which
// affects the bulk push. Nameless and Elsewhere stay unbound in slot 0, one for want of an engine
// name, the other because it is meant for another processor.
const char* const kVst = R"(
    <param name="Cutoff" processor_paramname="CUTOFF" defaultvalnorm="0.25"/>
    <param name="Mode" processor_paramname="MODE" default_item="2">
      <item text="A"/><item text="B"/><item text="C"/><item text="D"/>
    </param>
    <param name="Level" processor_paramname="LEVEL" optimizeload="1" defaultvalnorm="0.5"/>
    <param name="Voices" processor_paramname="VOICES" defaultvalnorm="0.5"/>
    <param name="Nameless" processor_paramname="" defaultvalnorm="0.5"/>
    <param name="Elsewhere" processor_instance="Second" processor_paramname="OTHER" defaultvalnorm="0.5"/>)";

const char* const kInternal = R"(
    <param name="PresetLoading" processor_paramname="PresetLoading" savedinstate="0" savedinpreset="0"/>
    <param name="Meter" processor_paramname="METER" enginelistener="1" defaultvalnorm="0.125"/>
    <param name="Blob" processor_paramname="BLOB" datasize="8" datainittype="byte" datainitval="3"/>)";

/** (kind, engine id, value) of one recorded engine call. */
using Call = std::tuple<FakeCall::Kind, std::uint32_t, float>;

// SetUp prepares the libraries but makes no manager; each test calls Load itself, so it can add
// parameters before the content is read.
class BindingTest : public ManagerTest
{
protected:
    void SetUp() override
    {
        FakeModule& main = Install(kMain.mLibraryPath);
        // METER starts at 0.875 in the engine but at 0.125 in the plug-in, so a value read back
        // shows whose it is.
        main.Config().mParameters = {{"METER", 0, 0, 0.875f}, {"PresetLoading"}, {"ALL_SOUNDS_OFF"}, {"CUTOFF"},
                                     {"MODE", 4},          {"BLOB", 0, 8},    {"LEVEL"},          {"VOICES"}};
        Install(kSecond.mLibraryPath).Config().mParameters = {{"OTHER"}};
    }

    /** Reads the content (with extra parameters), loads the manager and
        makes slot 0's parameters; the controller knows "PresetLoading". */
    void Load(const std::string& extraVst = "", const std::string& extraInternal = "")
    {
        ASSERT_TRUE(ReadContent({kMain, kSecond}, kVst + extraVst, kInternal + extraInternal));
        ASSERT_TRUE(LoadManager());
        Parameters(0);
        // Looked up after ReadContent, since the id comes from the descriptors read there. The
        // binding sets this parameter to 1 first and back to 0 near the end.
        mController.mPresetLoadingIds[0] = mInstrument->GetParamIdFromName("PresetLoading");
    }

    ProcessorSlot& Slot0() { return mManager->mActiveSlots[0]; }
    FakeRecording& Engine() { return Module(kMain.mLibraryPath).Recording(); }

    /** The value, data and process calls the engine got from call `first` on. */
    std::vector<Call> Calls(std::size_t first = 0)
    {
        // Other kinds of call are dropped, so the expected lists need not mention them. A process
        // call has its offset in the value's place, which is why priming appears as {kProcess, 1,
        // 44.0f}.
        std::vector<Call> calls;
        const std::vector<FakeCall>& all = Engine().mCalls;
        for (std::size_t i = first; i < all.size(); ++i)
        {
            const FakeCall& c = all[i];
            if (c.mKind == FakeCall::kSetParameter || c.mKind == FakeCall::kSetData)
                calls.emplace_back(c.mKind, c.mId, c.mValue);
            else if (c.mKind == FakeCall::kProcess)
                calls.emplace_back(c.mKind, c.mId, static_cast<float>(c.mOffset));
        }
        return calls;
    }
    // Passing the number of calls recorded so far as `first` counts just the sends that come after
    // that moment.
    std::size_t CountSets(std::uint32_t id, std::size_t first = 0)
    {
        std::size_t count = 0;
        for (const Call& call : Calls(first))
            count += std::get<0>(call) == FakeCall::kSetParameter && std::get<1>(call) == id ? 1 : 0;
        return count;
    }
};

constexpr FakeCall::Kind kSet = FakeCall::kSetParameter;
constexpr FakeCall::Kind kData = FakeCall::kSetData;
constexpr FakeCall::Kind kProcess = FakeCall::kProcess;
} // namespace

TEST_F(BindingTest, BindsEveryDescriptorAndPushesTheValuesInOrder)
{
    Load();
    // Voices has 0.5 by default and the limiter asks for 0.8. The limiter's value is sent after
    // both ordinary sends, so the engine ends up with 0.8.
    mController.mPolyLimiters[0] = FakeController::PolyLimiterValues{
        std::make_pair(*mInstrument->GetParamIdFromName("Voices"), 0.8f), std::nullopt, std::nullopt};
    const std::size_t before = Engine().mCalls.size();

    EXPECT_TRUE(mManager->BindSlotParameters(Slot0(), false, Parameters().Context(), std::nullopt));
    EXPECT_TRUE(mLog.Contains("| parameters | notice | [XML] Binding between vst3 and engine parameters OK"));
    EXPECT_FALSE(Slot0().mNeedsBinding);

    // Four items spread evenly over 0 to 1, so item 2 lies at 2 / (4 - 1).
    const float third = 2.0f / 3.0f; // item 2 of 4
    // Meter, Blob, Cutoff, Mode and Voices are sent twice, once as they are bound and once in the
    // bulk push, which takes data ahead of floats. A data entry records the size, 8 bytes for
    // Blob. The marker stays at 1 around all these sends, and the priming block comes after it is
    // back at 0.
    const std::vector<Call> expected = {
        {kSet, kPresetLoading, 1.0f},                                  // loading marker
        {kSet, kAllSoundsOff, 1.0f},   {kSet, kAllSoundsOff, 0.0f},    // all sounds off
        {kSet, kMeter, 0.125f},        {kData, kBlob, 8.0f},           // each descriptor: internal
        {kSet, kCutoff, 0.25f},        {kSet, kMode, third},           // then VST
        {kSet, kLevel, 0.5f},          {kSet, kVoices, 0.5f},          //
        {kData, kBlob, 8.0f},                                          // bulk: data
        {kSet, kMeter, 0.125f},        {kSet, kCutoff, 0.25f},         // then floats; unchanged
        {kSet, kMode, third},          {kSet, kVoices, 0.5f},          // "optimizeload" Level skipped
        {kSet, kVoices, 0.8f},                                         // the poly limiter's value
        {kSet, kPresetLoading, 0.0f},                                  // end of the marker
        {kProcess, 1, 44.0f},                                          // priming
    };
    EXPECT_EQ(Calls(before), expected);
    EXPECT_EQ(Engine().mData, std::vector<std::uint8_t>(8, 3));

    const Processor::ProcessData& priming = Engine().mLastBlock;
    EXPECT_EQ(priming.mOutputCount, 2u);
    ASSERT_NE(priming.mOutputs, nullptr);
    EXPECT_EQ(priming.mInputCount, 0u);
    EXPECT_EQ(priming.mBasicTime.mOffline, 1u);
    EXPECT_EQ(priming.mBasicTime.mSampleRate, 44100.0f);
    EXPECT_EQ(priming.mBasicTime.mTempo, 120.0f);
    EXPECT_EQ(priming.mExtendedTime.mTempo, 0.0f);
    EXPECT_EQ(priming.mMidiInCount, 0u);

    EXPECT_EQ(Descriptor("Cutoff").mEngineParamId.Load(), std::uint32_t{kCutoff});
    EXPECT_EQ(Descriptor("Meter").mEngineParamId.Load(), std::uint32_t{kMeter});
    // The marker reached the engine through the controller's id and not through this descriptor,
    // which ends up unbound: transmission off and the id at 0xffffffff, the value for no engine
    // parameter.
    EXPECT_EQ(Descriptor("PresetLoading").mTransmission, Transmission::kNotTransmitted);
    EXPECT_EQ(Descriptor("PresetLoading").mEngineParamId.Load(), 0xffffffffu) << "only the binding's own marker";
}

TEST_F(BindingTest, DescriptorsOfOtherEnginesAndWithoutEngineNamesAreNoFailure)
{
    Load();
    // Neither descriptor makes the result false. Nameless is reported as an error, while Elsewhere
    // keeps kToProcessor for the engine it belongs to.
    EXPECT_TRUE(mManager->BindSlotParameters(Slot0(), false, Parameters().Context(), std::nullopt));
    EXPECT_EQ(Descriptor("Elsewhere").mEngineParamId.Load(), 0xffffffffu) << "left to its own engine";
    EXPECT_EQ(Descriptor("Elsewhere").mTransmission, Transmission::kToProcessor);
    EXPECT_TRUE(mLog.Contains("| parameters | error | the parameter Nameless did not provide processor_paramname "
                              "informations and can't be connected"));
    EXPECT_EQ(Descriptor("Nameless").mEngineParamId.Load(), 0xffffffffu);
}

TEST_F(BindingTest, MissingReservedParametersStopBeingTransmitted)
{
    Load();
    ASSERT_EQ(Descriptor("PolyLimiter").mTransmission, Transmission::kToProcessor);
    ASSERT_EQ(Descriptor("PolyLimiter").mProcessorParamName, "PolyLimiter");
    EXPECT_TRUE(mManager->BindSlotParameters(Slot0(), false, Parameters().Context(), std::nullopt));
    // The fake engine has no PolyLimiter, yet the binding succeeds: it switches the descriptor off
    // and logs no missing parameter, unlike the ordinary GHOST in the next test.
    EXPECT_EQ(Descriptor("PolyLimiter").mTransmission, Transmission::kNotTransmitted);
    EXPECT_FALSE(mLog.Contains("not found in the engine"));
}

TEST_F(BindingTest, AnUnknownOrdinaryParameterFailsTheSlotButTheOthersStillBind)
{
    Load("<param name=\"Ghost\" processor_paramname=\"GHOST\"/>");
    // Two processors give three slots per array, so slot 1 exists. Staging processor 0 there makes
    // a second engine of the main library, whose calls go to Recording(1).
    ProcessorSlot& staged = mManager->mStagedSlots[1];
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(staged, 0, 2));
    const std::size_t before = Module(kMain.mLibraryPath).Recording(1).mCalls.size();

    EXPECT_FALSE(mManager->BindSlotParameters(staged, false, Parameters(1).Context(), std::nullopt));
    EXPECT_TRUE(mLog.Contains("| parameters | error | param `GHOST` not found in the engine `FakeEngine`. "
                              "Meaning VST not recognized"));
    EXPECT_TRUE(
        mLog.Contains("| parameters | error | [XML] Binding between vst3 and engine parameters FAILED for slot 1"));
    // The failed descriptor keeps its transmission, and the binding carries on past it: Voices
    // still gets its id and the engine still gets its priming block.
    EXPECT_EQ(Descriptor("Ghost").mTransmission, Transmission::kToProcessor);
    EXPECT_GT(Module(kMain.mLibraryPath).Recording(1).mCalls.size(), before);
    EXPECT_EQ(Descriptor("Voices").mEngineParamId.Load(), std::uint32_t{kVoices});
    EXPECT_FALSE(Module(kMain.mLibraryPath).Recording(1).Calls(FakeCall::kProcess).empty()) << "primed all the same";
}

TEST_F(BindingTest, UnchangedOptimizeLoadValuesArePushedOnlyWithATransitionKind)
{
    Load();
    struct Case
    {
        std::uint32_t transitionKind;
        bool changed;
        std::size_t levelSets; // the binding's own send, plus the bulk push
    };
    // Each round binds anew, which sends Level once. The bulk push adds a second send when the
    // value has changed or the transition kind is not 0, so kind 0 unchanged gives 1, and kind 3
    // unchanged or kind 0 changed gives 2.
    for (const Case& c : {Case{0, false, 1}, Case{1, false, 2}, Case{3, false, 2}, Case{0, true, 2}})
    {
        SCOPED_TRACE(testing::Message() << c.transitionKind << (c.changed ? " changed" : ""));
        mManager->mTransitionKind = c.transitionKind;
        // The round before cleared this flag. Without setting it again the descriptors would not
        // be bound, and the binding's own send would be missing from the count.
        Slot0().mNeedsBinding = true;
        BaseParameter& level = Parameters().Get("Level");
        level.SetValue(c.changed ? 0.6f : 0.5f, 0, c.changed ? 0 : 1); // announcing clears the pending change
        const std::size_t before = Engine().mCalls.size();
        EXPECT_TRUE(mManager->BindSlotParameters(Slot0(), false, Parameters().Context(), std::nullopt));
        EXPECT_EQ(CountSets(kLevel, before), c.levelSets);
    }
}

TEST_F(BindingTest, ABoundSlotOnlyGetsTheBulkPush)
{
    Load();
    // The first run binds the descriptors and clears the slot's flag, which leaves the second run
    // with the bulk push.
    ASSERT_TRUE(mManager->BindSlotParameters(Slot0(), true, Parameters().Context(), std::nullopt));
    // A value set between the runs shows that the bulk push sends the current 0.75 and not the
    // default 0.25.
    Parameters().Set("Cutoff", 0.75f);
    const std::size_t before = Engine().mCalls.size();

    int calls = 0;
    const PlugInsManager::BindingCallback callback{[](void* count) { ++*static_cast<int*>(count); }, &calls};
    EXPECT_TRUE(mManager->BindSlotParameters(Slot0(), true, Parameters().Context(), callback));
    EXPECT_EQ(calls, 3);
    const float third = 2.0f / 3.0f;
    // Each value goes out once. Level is missing because it is optimizeload and unchanged, and no
    // 0.8 follows Voices because this test sets no poly limiter.
    const std::vector<Call> expected = {
        {kSet, kPresetLoading, 1.0f}, {kSet, kAllSoundsOff, 1.0f}, {kSet, kAllSoundsOff, 0.0f},
        {kData, kBlob, 8.0f},         {kSet, kMeter, 0.125f},      {kSet, kCutoff, 0.75f},
        {kSet, kMode, third},         {kSet, kVoices, 0.5f},       {kSet, kPresetLoading, 0.0f},
        {kProcess, 1, 44.0f},
    };
    EXPECT_EQ(Calls(before), expected);
}

TEST_F(BindingTest, SlotOutOfRangeOrWithoutEngine)
{
    Load();
    ProcessorSlot empty;
    EXPECT_TRUE(mManager->BindSlotParameters(empty, false, Parameters().Context(), std::nullopt));
    // The third argument is the slot id. Two processors give slots 0 to 2, so 3 is the first id to
    // be refused.
    EXPECT_FALSE(mManager->InitBindingParamId(Slot0(), 3000000, 3, 0, Descriptor("Cutoff"), *mInstrument,
                                              Parameters().Context()));
    EXPECT_TRUE(mLog.Contains("| parameters | error | InitBindingParamId: slot id out of range: 3"));
}

TEST_F(BindingTest, ListenerListsFollowTheSlotsProcessor)
{
    Load();
    ASSERT_TRUE(mManager->BindSlotParameters(Slot0(), false, Parameters().Context(), std::nullopt));
    const EngineListenerLists& front = mManager->mEngineListenerLists[0];
    EXPECT_EQ(front.mProcessorId, 0);
    // Meter is the one parameter here with enginelistener, hence the single entry, which starts
    // from the plug-in's value.
    ASSERT_EQ(front.mSaved.size(), 1u);
    EXPECT_EQ(front.mSaved[0].mParamId, *mInstrument->GetParamIdFromName("Meter"));
    EXPECT_EQ(front.mSaved[0].mEngineParamId, std::uint32_t{kMeter});
    EXPECT_EQ(front.mSaved[0].mValue, ParamValue(0.125f));
    EXPECT_EQ(mManager->mEngineListenerListsBack[0].mSaved.size(), 1u);

    // Had the binding not pushed the plug-in's value, the engine would answer with its own 0.875.
    ASSERT_TRUE(mManager->CollectEngineValues(0));
    EXPECT_EQ(front.mSaved[0].mValue, ParamValue(0.125f)) << "the engine was told 0.125";
    EXPECT_TRUE(mManager->mEngineValuesReady);
}

// Engines with a pre-processor: one shared pre-processor handler.
TEST_F(ManagerTest, PreProcessorParametersBindToTheSharedPreProcessor)
{
    FakeModule& module = Install("engine/libpre.so", FAKE_ENGINE_PRE_PATH);
    module.Config().mParameters = {{"ALL_SOUNDS_OFF"}, {"DRIVE"}, {"SHARED"}};
    module.PreConfig().mParameters = {{"PresetLoading"}, {"GAIN"}, {"SHARED"}};
    ASSERT_TRUE(ReadContent({{"Main", "engine/libpre.so", true}},
                            R"(<param name="Drive" processor_paramname="DRIVE"/>
                               <param name="Gain" processor_paramname="GAIN" preprocessor="1" defaultvalnorm="0.25"/>
                               <param name="Shared" processor_paramname="SHARED" shared_by_pre_and_processor="1"/>)",
                            ""));
    ASSERT_TRUE(LoadManager());
    ASSERT_NE(mManager->GetPreProcessorHandler(), nullptr);
    EXPECT_TRUE(mManager->BindSlotParameters(mManager->mActiveSlots[0], false, Parameters().Context(), std::nullopt));

    // The engine has three parameters, ids 0 to 2. GAIN, index 1 in the pre-processor, therefore
    // becomes 4, and SHARED, index 2 there, becomes 5.
    const std::uint32_t offset = 3; // the pre-processor's ids follow the engine's
    EXPECT_EQ(Descriptor("Drive").mEngineParamId.Load(), 1u);
    EXPECT_EQ(Descriptor("Gain").mEngineParamId.Load(), offset + 1);
    // A parameter of the pre-processor alone has its shifted id in mEngineParamId and no second
    // id. A shared one needs both, one for each side.
    EXPECT_FALSE(Descriptor("Gain").mPreProcessorParamId.Load().has_value());
    EXPECT_EQ(Descriptor("Shared").mEngineParamId.Load(), 2u);
    EXPECT_EQ(Descriptor("Shared").mPreProcessorParamId.Load(), std::optional<std::uint32_t>(offset + 2));

    // The pre-processor is called with its own index 1 and not with 4, so the offset is taken off
    // before the call.
    const auto gain = module.PreRecording().Calls(FakeCall::kSetParameter);
    ASSERT_FALSE(gain.empty());
    EXPECT_TRUE(std::any_of(gain.begin(), gain.end(),
                            [](const FakeCall& c) { return c.mId == 1 && c.mValue == 0.25f; }));
}
