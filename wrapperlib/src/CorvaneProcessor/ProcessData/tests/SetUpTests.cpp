#include "ProcessDataTestSupport.h"

#include <cstdlib>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

namespace
{
class SetUpTest : public ProcessDataTest
{
protected:
    void SetInfoVersion(std::uint32_t slot, std::uint32_t version)
    {
        Corvane::Processor::Info_V6 info = mHandlers[slot]->GetInfo();
        info.mInfoVersion = version;
        mHandlers[slot]->mInfoOverride = info;
    }
    bool SetUpWith(TestHostBuses& host, std::uint32_t slot = 0)
    {
        return mManager.SetUpCorvaneProcessData(host.Data(), Record(slot), slot, mHandlers[slot], false);
    }
};
} // namespace

TEST_F(SetUpTest, RefusesBeforeSetUpAndForUnknownSlots)
{
    ProcessDataManager fresh;
    EXPECT_FALSE(fresh.SetUpCorvaneProcessData(mHost.Data(), Record(0), 0, mHandlers[0], true));
    EXPECT_FALSE(mManager.SetUpCorvaneProcessData(mHost.Data(), Record(0), 4, mHandlers[0], true));
    EXPECT_TRUE(SetUp(0));
}

TEST_F(SetUpTest, StereoBusesOfAVersion0EngineGiveOutputsOnly)
{
    SetInfoVersion(0, 0);
    TestHostBuses host({2}, {2});
    ASSERT_TRUE(SetUpWith(host));
    const auto& record = Record(0);
    EXPECT_EQ(record.mInputCount, 0u);
    EXPECT_EQ(record.mAuxInputCount, 0u);
    EXPECT_EQ(record.mInputs, nullptr);
    ASSERT_EQ(record.mOutputCount, 2u);
    EXPECT_EQ(record.mOutputs[0], host.OutputChannel(0, 0));
    EXPECT_EQ(record.mOutputs[1], host.OutputChannel(0, 1));
    EXPECT_EQ(record.mFrameCount, 64u);
}

TEST_F(SetUpTest, TwoInputBusesGiveMainInputAndSideChain)
{
    TestHostBuses host({2, 1}, {2});
    ASSERT_TRUE(SetUpWith(host));
    const auto& record = Record(0);
    ASSERT_EQ(record.mInputCount, 2u);
    EXPECT_EQ(record.mInputs[0], host.InputChannel(0, 0));
    EXPECT_EQ(record.mInputs[1], host.InputChannel(0, 1));
    ASSERT_EQ(record.mAuxInputCount, 1u);
    EXPECT_EQ(record.mAuxInputs[0], host.InputChannel(1, 0));
}

TEST_F(SetUpTest, AfterASideChainOnlyBlockTheFirstBusIsTheSideChain)
{
    auto& record = Record(0);
    record.mInputCount = 0;
    record.mAuxInputCount = 2;
    TestHostBuses host({2}, {2});
    ASSERT_TRUE(SetUpWith(host));
    EXPECT_EQ(record.mInputCount, 0u);
    ASSERT_EQ(record.mAuxInputCount, 2u);
    EXPECT_EQ(record.mAuxInputs[0], host.InputChannel(0, 0));
    EXPECT_EQ(record.mAuxInputs[1], host.InputChannel(0, 1));
}

TEST_F(SetUpTest, UnsupportedChannelCountsGiveNoChannels)
{
    TestHostBuses host({3}, {3});
    ASSERT_TRUE(SetUpWith(host));
    const auto& record = Record(0);
    EXPECT_EQ(record.mOutputCount, 0u);
    EXPECT_EQ(record.mOutputs, nullptr);
    EXPECT_EQ(record.mInputCount, 0u);
    EXPECT_EQ(record.mInputs, nullptr);
}

TEST_F(SetUpTest, UiValuesFillTheListAndTheRestFollowInOrder)
{
    const std::uint32_t id = TestInstrument::P(1);
    const auto push = [&](int from, int to) {
        for (int i = from; i < to; ++i)
        {
            const float value = static_cast<float>(i) / 20000.0f;
            ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(id, &value, sizeof value)) << i;
        }
    };
    push(0, 16384);
    ASSERT_TRUE(SetUp(0));
    const auto first = Changes(Record(0));
    ASSERT_EQ(first.size(), 16383u);
    EXPECT_EQ(Record(0).GetFreeParameterSpace(), 1u);
    push(16384, 20000);
    ASSERT_TRUE(SetUp(0));
    const auto second = Changes(Record(0));
    ASSERT_EQ(second.size(), 20000u - 16383u);
    std::vector<float> all;
    for (const auto* list : {&first, &second})
        for (const auto& change : *list)
            all.push_back(std::get<2>(change));
    for (std::size_t i = 0; i < all.size(); ++i)
        ASSERT_FLOAT_EQ(all[i], static_cast<float>(i) / 20000.0f) << i;
}

TEST_F(SetUpTest, DataMessagesWaitWhileTheReleaseQueueHasNoRoom)
{
    const std::uint32_t id = AddSlotToParamId(mInstrument.mDataVar, 0).value();
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(id, bytes, sizeof bytes));
    EXPECT_FALSE(mManager.PushParamDataToProcessorFromUIThread(id, bytes, sizeof bytes));
    ASSERT_TRUE(SetUp(0));
    EXPECT_EQ(Record(0).mDataInCount, 4096u);
    ASSERT_TRUE(TearDown(0));

    // The 4096 consumed blocks fill the release queue until the timer frees them.
    for (int i = 0; i < 904; ++i)
        ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(id, bytes, sizeof bytes));
    ASSERT_TRUE(SetUp(0));
    EXPECT_EQ(Record(0).mDataInCount, 0u);
    SlotQueues& queues = mManager.GetSlotQueues(0);
    EXPECT_EQ(queues.mMessageInputQueue.ReadAvailable(), 904u);

    DataMessage released;
    for (int i = 0; i < 10; ++i)
    {
        ASSERT_TRUE(queues.mMessageReleaseQueue.Pop(released));
        std::free(const_cast<void*>(released.mData));
    }
    ASSERT_TRUE(SetUp(0));
    EXPECT_EQ(Record(0).mDataInCount, 10u);
    EXPECT_EQ(queues.mMessageInputQueue.ReadAvailable(), 894u);
    ASSERT_TRUE(TearDown(0));
}

TEST_F(SetUpTest, ValueForAnInstrumentThatLeftTheSlotIsDropped)
{
    const float value = 0.7f;
    const std::uint32_t id = AddSlotToParamId(TestInstrument::P(2), 1).value();
    ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(id, &value, sizeof value));
    mController.mInstruments[1] = 3;
    ASSERT_TRUE(SetUp(1));
    EXPECT_EQ(Record(1).mParametersInCount, 0u);
    const auto messages = Drain();
    EXPECT_EQ(CountContaining(messages, " GUI pushed an internal parameter for the wrong instrument"), 1u);
}

TEST_F(SetUpTest, ForwardedValuesKeepTheirOffset)
{
    mManager.GetSlotQueues(2).mForwardQueue.Push(ForwardedParam{AddSlotToParamId(TestInstrument::P(4), 2).value(),
                                                                0.5f, 17});
    ASSERT_TRUE(SetUp(2));
    const auto changes = Changes(Record(2));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(std::get<0>(changes[0]), TestInstrument::P(4));
    EXPECT_EQ(std::get<1>(changes[0]), 17);
    EXPECT_FLOAT_EQ(std::get<2>(changes[0]), 0.5f);
}
