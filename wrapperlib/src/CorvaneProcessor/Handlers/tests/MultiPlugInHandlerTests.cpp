/*
 * Runs two handlers of one module that share a pre-processor and checks which of them reaches it.
 * Both engines share one id space: ids below 874 belong to the instrument, and from 874 on the
 * offset is subtracted before an id reaches the pre-processor engine. The active slot sends its
 * changes on at once, while the inactive slot keeps them and hands them over when it is activated.
 * The tests read the results from the fake engines' recordings, often after clearing the calls of
 * the set-up.
 */
#include "HandlerTestSupport.h"

#include "wrapperlib/src/Params/ParamDescriptor.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::Processor::ParameterPacket;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::ScopedCountingThread;

namespace
{
constexpr std::uint32_t kInstrumentParameters = 874;
// The 30 and 35 in these ids are the indices that SetUp gives a name and a data size, so they have
// to change together. They give ids 904 and 909.
constexpr std::uint32_t kPresetLoading = kInstrumentParameters + 30;
constexpr std::uint32_t kDataParameter = kInstrumentParameters + 35;
constexpr std::uint32_t kDataSize = 16;

/** Two slots of an engine module with a pre-processor: the first made is
    active, the second not. */
class MultiHandlers : public ::testing::Test
{
protected:
    // Runs before any slot exists because a processor copies its configuration when it is created.
    // A test may still adjust the configuration before it calls CreateSlots.
    void SetUp() override
    {
        mModule.Config().mParameters = NamedParameters(kInstrumentParameters);
        // Forty parameters take the common ids 874 to 913.
        mModule.PreConfig().mParameters = NamedParameters(40);
        mModule.PreConfig().mParameters[30].mName = "PresetLoading";
        mModule.PreConfig().mParameters[35].mDataSize = kDataSize;
    }

    // The order matters: the handler created first gets the active pre-processor.
    void CreateSlots()
    {
        mFirst = Multi(mModule.CreateHandler());
        mSecond = Multi(mModule.CreateHandler());
        ASSERT_TRUE(mFirst->Initialize(false));
        ASSERT_TRUE(mSecond->Initialize(false));
    }
    static std::unique_ptr<MultiPlugInHandler> Multi(std::unique_ptr<PlugInHandler> handler)
    {
        auto* multi = dynamic_cast<MultiPlugInHandler*>(handler.get());
        EXPECT_NE(multi, nullptr);
        // Gives up the old pointer before the new one takes over, otherwise the handler would be
        // deleted twice.
        handler.release();
        return std::unique_ptr<MultiPlugInHandler>(multi);
    }

    PrePlugInHandler& Pre() { return *mModule.PreProcessor(); }
    FakeRecording& PreEngine() { return mModule.PreRecording(); }
    /** The pre-processor engine's SetParameter calls as (index, value). */
    std::vector<std::pair<std::uint32_t, float>> PreCalls()
    {
        std::vector<std::pair<std::uint32_t, float>> out;
        for (const FakeCall& call : PreEngine().Calls(FakeCall::kSetParameter))
            out.emplace_back(call.mId, call.mValue);
        return out;
    }
    // Removes the calls but not the values the engine holds.
    void ClearPreCalls() { PreEngine().mCalls.clear(); }
    /** Moves the pre-processor from the first slot to the second. */
    void ActivateSecond()
    {
        // The first slot lets go before the second takes over, so the two are not active together.
        // The second call triggers the hand-over.
        mFirst->SetPreProcessorActive(false);
        mSecond->SetPreProcessorActive(true);
    }

    // Declared before the handlers and so destroyed after them; their engines run code of this
    // module.
    FakeModule mModule{FAKE_ENGINE_PRE_PATH};
    std::unique_ptr<MultiPlugInHandler> mFirst;
    std::unique_ptr<MultiPlugInHandler> mSecond;
};

using Call = std::pair<std::uint32_t, float>;

ParamDescriptor Descriptor(std::uint32_t engineId, std::optional<std::uint32_t> preId = std::nullopt,
                           std::uint32_t transmission = Transmission::kToPreProcessor)
{
    ParamDescriptor descriptor;
    descriptor.mEngineParamId = engineId;
    descriptor.mPreProcessorParamId = preId;
    descriptor.mTransmission = transmission;
    return descriptor;
}
} // namespace

TEST_F(MultiHandlers, PreProcessorIdsFollowTheInstrumentIds)
{
    CreateSlots();
    EXPECT_EQ(Pre().GetPreProcessorOffset(), kInstrumentParameters);
    EXPECT_EQ(Pre().GetPresetLoadingId(), kPresetLoading);
    EXPECT_EQ(Pre().FindParameterId("P6"), kInstrumentParameters + 6);
    EXPECT_EQ(mFirst->FindPreProcessorParameterId("P6"), kInstrumentParameters + 6);
    EXPECT_FALSE(mSecond->FindPreProcessorParameterId("P6")); // only the active slot answers
    EXPECT_TRUE(mFirst->IsPreProcessorParameter(kInstrumentParameters));
    EXPECT_FALSE(mFirst->IsPreProcessorParameter(kInstrumentParameters - 1));

    ClearPreCalls();
    // Id 880 arrives as index 6, since 880 - 874 = 6. In the next call the explicit pre-processor
    // id 900 wins over engine id 12 and arrives as 26. The third has just id 12, which lies below
    // the offset, and is refused.
    EXPECT_TRUE(Pre().SetParameterByDescriptor(Descriptor(880), 0.1f));
    EXPECT_TRUE(Pre().SetParameterByDescriptor(Descriptor(12, 900u), 0.2f));
    EXPECT_FALSE(Pre().SetParameterByDescriptor(Descriptor(12), 0.3f));
    EXPECT_EQ(PreCalls(), (std::vector<Call>{{6, 0.1f}, {26, 0.2f}}));

    // Below the offset nothing is sent, and the answer still tells a trigger.
    Pre().AddTransitionTriggerParameter(10);
    EXPECT_TRUE(Pre().SetParameter(ParameterPacket{10, 0, 0.5f}));
    EXPECT_EQ(PreCalls().size(), 2u);
    float value = 0.0f;
    EXPECT_FALSE(Pre().GetParameter(10, value));
    EXPECT_TRUE(mSecond->GetParameter(881, value)); // routed to the pre-processor engine
}

TEST_F(MultiHandlers, PreProcessorWithoutPresetLoadingInitialises)
{
    // Has to come before CreateSlots, which copies the configuration into the engine.
    mModule.PreConfig().mParameters[30].mName = "Other";
    CreateSlots();
    EXPECT_TRUE(Pre().IsInitialized());
    EXPECT_FALSE(Pre().GetPresetLoadingId());
    mSecond->SetParameter(ParameterPacket{880, 0, 0.3f});
    ClearPreCalls();
    ActivateSecond();
    EXPECT_EQ(PreCalls(), (std::vector<Call>{{6, 0.3f}})); // no frame without the parameter
}

TEST_F(MultiHandlers, InactiveSlotKeepsChangesUntilItIsActivated)
{
    CreateSlots();
    ClearPreCalls();
    // The packet form answers false although the value is kept, while the descriptor form answers
    // true. A false here does not mean that the change is lost.
    EXPECT_FALSE(mSecond->SetParameter(ParameterPacket{880, 0, 0.3f}));
    EXPECT_TRUE(mSecond->SetParameterByDescriptor(Descriptor(881), 0.4f));
    EXPECT_TRUE(PreCalls().empty());
    EXPECT_EQ(mSecond->GetPendingValue(880), 0.3f);

    ActivateSecond();
    // The kept values arrive between PresetLoading (index 30) going to 1 and back to 0, so the
    // engine sees them as one load: 880 becomes 6 and 881 becomes 7.
    EXPECT_EQ(PreCalls(), (std::vector<Call>{{30, 1.0f}, {6, 0.3f}, {7, 0.4f}, {30, 0.0f}}));
    EXPECT_FALSE(mSecond->GetPendingValue(880));
    ClearPreCalls();
    mFirst->SetPreProcessorActive(false);
    mSecond->SetPreProcessorActive(true);
    // The frame is sent even when nothing is pending.
    EXPECT_EQ(PreCalls(), (std::vector<Call>{{30, 1.0f}, {30, 0.0f}})); // nothing left over
}

TEST_F(MultiHandlers, ForwardedIdsGoAtOnceAndDropTheirPendingValue)
{
    CreateSlots();
    // This value and the next one stay pending, so that newer values can replace them below.
    mSecond->SetParameter(ParameterPacket{881, 0, 0.1f});
    ParamDescriptor skipping = Descriptor(882);
    mSecond->SetParameterByDescriptor(skipping, 0.5f);
    ClearPreCalls();

    // From here on the inactive slot sends 881 straight through as index 7. The descriptor flag
    // below does the same for 882, which arrives as 8.
    mSecond->AddPreProcessorForwardedParameter(881);
    mSecond->SetParameter(ParameterPacket{881, 0, 0.2f});
    skipping.mSendToPreproDuringTransition = true;
    EXPECT_TRUE(mSecond->SetParameterByDescriptor(skipping, 0.6f));
    EXPECT_EQ(PreCalls(), (std::vector<Call>{{7, 0.2f}, {8, 0.6f}}));

    ClearPreCalls();
    ActivateSecond();
    // Had 0.1 and 0.5 still been pending, the hand-over would overwrite the newer 0.2 and 0.6. The
    // empty frame shows that they were dropped.
    EXPECT_EQ(PreCalls(), (std::vector<Call>{{30, 1.0f}, {30, 0.0f}}));
}

TEST_F(MultiHandlers, PendingDataIsCopiedAndArrivesIntact)
{
    CreateSlots();
    std::uint32_t size = kDataSize;
    {
        std::vector<std::uint8_t> bytes(kDataSize);
        // Distinct bytes from 0xA0 to 0xAF make a shifted or partial copy visible.
        for (std::uint32_t i = 0; i < kDataSize; ++i)
            bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
        EXPECT_TRUE(mSecond->SetDataParameter(kDataParameter, bytes.data(), &size));
        std::fill(bytes.begin(), bytes.end(), 0); // the caller reuses and frees its buffer
    }
    std::vector<std::uint8_t> tooLarge(kDataSize + 1);
    std::uint32_t largeSize = kDataSize + 1;
    // One byte more than the declared 16 is refused, and the data kept earlier must survive the
    // attempt.
    EXPECT_FALSE(mSecond->SetDataParameter(kDataParameter, tooLarge.data(), &largeSize));
    EXPECT_TRUE(PreEngine().Calls(FakeCall::kSetData).empty());

    ActivateSecond();
    const auto setData = PreEngine().Calls(FakeCall::kSetData);
    ASSERT_EQ(setData.size(), 1u);
    EXPECT_EQ(setData[0].mId, 35u);
    ASSERT_EQ(PreEngine().mData.size(), kDataSize);
    for (std::uint32_t i = 0; i < kDataSize; ++i)
        EXPECT_EQ(PreEngine().mData[i], 0xA0 + i);
}

TEST_F(MultiHandlers, TerminateAnswersTrueOnlyForTheActiveSlot)
{
    CreateSlots();
    EXPECT_FALSE(mSecond->Terminate()); // its own engine stops, the pre-processor stays
    // Recordings are in creation order, so index 1 is the engine of the second slot.
    EXPECT_TRUE(mModule.Recording(1).mTerminated);
    EXPECT_FALSE(mSecond->IsInitialized());
    EXPECT_FALSE(PreEngine().mTerminated);

    EXPECT_TRUE(mFirst->Terminate());
    EXPECT_TRUE(PreEngine().mTerminated);
}

TEST_F(MultiHandlers, BothEnginesMustAcceptAValueForBoth)
{
    CreateSlots();
    ClearPreCalls();
    // One value goes to two places: index 5 of the instrument engine and, through id 880, index 6
    // of the pre-processor engine.
    EXPECT_TRUE(mFirst->SetParameterByDescriptor(Descriptor(5, 880u, Transmission::kToPreAndProcessor), 0.7f));
    EXPECT_EQ(mModule.Recording(0).mValues[5], 0.7f);
    EXPECT_EQ(PreCalls(), (std::vector<Call>{{6, 0.7f}}));
    // The instrument engine has no index 900: the pre-processor alone is not enough.
    EXPECT_FALSE(mFirst->SetParameterByDescriptor(Descriptor(900, std::nullopt, Transmission::kToPreAndProcessor),
                                                  0.7f));
}

TEST_F(MultiHandlers, WithoutAPreProcessorHandlerItsParametersAreUnknown)
{
    // Loads the factories without creating a slot, so no shared pre-processor handler comes into
    // being.
    FactoryPair& factories = mModule.Load();
    // The handler gets a plain pointer; the module keeps the factory and has to outlive the
    // handler.
    MultiPlugInHandler handler("Alone", 2, factories.mProcessorFactory.get(), nullptr);
    ASSERT_TRUE(handler.Initialize(false));
    EXPECT_TRUE(handler.GetParameterInfoMap(1).empty());
    CapturingLogSink sink;
    ParameterPacket packet;
    EXPECT_FALSE(handler.CreateParameterPacket(Descriptor(880), 0.5f, packet));
    EXPECT_TRUE(sink.Contains("processor param id 880 () not found on audio engine (map size is 0) 'Alone'"));
    EXPECT_FALSE(handler.SetParameter(ParameterPacket{880, 0, 0.5f}));
}

TEST_F(MultiHandlers, ActiveSlotProcessesThePreProcessorInTheCommonIdSpace)
{
    // Set before the slots exist, because the engine sizes its packet buffers when it is created.
    mModule.PreConfig().mOutputParameters = 1;
    mModule.PreConfig().mOutputData = 1;
    CreateSlots();
    float rate = 48000.0f;
    ASSERT_TRUE(mFirst->SetUpProcessing(&rate));
    HostBlock block;
    // 88 frames are two of the 44-sample blocks that the fake engine reports.
    block.Begin(88);
    block.AddParameter(880, 0, 0.9f);
    block.AddParameter(3, 0, 0.9f); // an instrument id: not the pre-processor's
    ASSERT_TRUE(mFirst->ProcessPreProcessor(block.Data()));
    EXPECT_FALSE(mSecond->ProcessPreProcessor(block.Data()));
    // Id 880 is index 6; any other index would mean that the instrument id 3 had leaked through.
    for (const FakeCall& call : PreEngine().Calls(FakeCall::kSetParameter))
        EXPECT_EQ(call.mId, 6u);
    ASSERT_GT(block.Data().mParametersOutCount, 0u);
    // The engine reports its parameter as 0, and the offset is added on the way out, which gives
    // 874.
    EXPECT_EQ(block.Data().mParametersOut[0].mId, kInstrumentParameters);
    ASSERT_EQ(block.Data().mDataOutCount, 1u);
    EXPECT_EQ(block.Data().mDataOut[0].mId, kInstrumentParameters);
}

TEST_F(MultiHandlers, KeepingAndHandingOverChangesNeverAllocates)
{
    CreateSlots();
    std::uint8_t bytes[kDataSize] = {1, 2, 3};
    std::uint32_t size = kDataSize;
    // Counting starts after the slots are made, so the set-up may allocate. The fake's reserved
    // vectors keep its own recording out of the count.
    ScopedCountingThread audio;
    for (int i = 0; i < 50; ++i)
    {
        // Fifty rounds over the twenty ids 880 to 899 cover both a first value and the replacement
        // of a pending one.
        mSecond->SetParameter(ParameterPacket{880 + static_cast<std::uint32_t>(i % 20), 0, 0.5f});
        mSecond->SetDataParameter(kDataParameter, bytes, &size);
    }
    // The hand-over is part of the counted span, as it too has to run without allocating or
    // locking.
    ActivateSecond();
    EXPECT_EQ(audio.Allocations(), 0);
    EXPECT_EQ(audio.Locks(), 0);
}
