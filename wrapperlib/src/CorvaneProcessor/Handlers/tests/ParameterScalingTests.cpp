/*
 * Checks how plug-in parameter values turn into engine values and back, how parameter records are
 * found by id, and how both combine in a parameter packet. The scaling and index tests feed tables
 * of cases straight to the code, while the packet tests go through a handler created from a fake
 * engine module. Small helpers build item lists and the descriptors that point at them. Log text
 * is part of the expected result, so a capturing sink is set up before the call whose messages it
 * checks.
 */
#include "HandlerTestSupport.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/ParameterInfoIndex.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::Processor::ParameterPacket;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::ScopedCountingThread;

namespace
{
ItemList AutomaticList(int items)
{
    ItemList list;
    for (int i = 0; i < items; ++i)
    {
        list.mItems.push_back("item" + std::to_string(i));
        list.mProcessorValues.push_back(i);
    }
    return list;
}

// Switches automatic values off, so the engine value comes from the given numbers and not from the
// position: in {0, 2, 4, 6} item 2 stands for 4.
ItemList ValueList(std::vector<std::int32_t> values)
{
    ItemList list;
    for (std::int32_t value : values)
    {
        list.mItems.push_back("v" + std::to_string(value));
        list.mProcessorValues.push_back(value);
    }
    list.mAutomaticValues = false;
    return list;
}

// Stores the address of the list, not a copy, so the caller's list must outlive the descriptor. A
// null list still gives a discrete descriptor, one the scaling has nothing to map with.
ParamDescriptor Discrete(const ItemList* list, std::uint32_t engineId = 0)
{
    ParamDescriptor descriptor;
    descriptor.mName = "Wave";
    descriptor.mIsList = true;
    descriptor.mItemList = list;
    descriptor.mEngineParamId = engineId;
    return descriptor;
}

struct ScalingCase
{
    const char* name;
    std::optional<ItemList> list; // none: continuous
    // Read when list is empty; if this is false as well, the descriptor keeps its defaults and the
    // value passes through unscaled.
    bool listless = false;        // discrete without an item list
    // Number of engine values. Scaling divides by one less than this, so a count of 7 turns engine
    // value 4 into 4/6. Rows with automatic lists leave it at 0.
    std::int32_t engineCount;
    float value;
    bool forward; // plug-in → engine, else engine → plug-in
    float expected;
    bool ok = true;
    const char* log = nullptr;
};

const ItemList kThree = AutomaticList(3);
const ItemList kEven = ValueList({0, 2, 4, 6});
const ItemList kOne = AutomaticList(1);
const ItemList kFive = ValueList({0, 5});
} // namespace

TEST(ParameterScaling, ScalesBothWaysOrLogsWhyNot)
{
    // 0.4 over three automatic items selects index 1, and 1 / 2 gives 0.5. With {0, 2, 4, 6}, 0.5
    // selects index 2, whose value 4 gives 4 / (7 - 1). In reverse, 4/6 of 6 is 4, found at index
    // 2 of the last index 3, hence 2/3. In the last row 1/6 of 6 is 1, which the list lacks, so
    // the result is 0 plus a log entry. A single item has last index 0 and yields 0 both ways.
    const ScalingCase cases[] = {
        {"continuous forward", std::nullopt, false, 0, 0.3f, true, 0.3f},
        {"continuous reverse", std::nullopt, false, 0, 0.7f, false, 0.7f},
        {"automatic 3, 0", kThree, false, 0, 0.0f, true, 0.0f},
        {"automatic 3, 0.4", kThree, false, 0, 0.4f, true, 0.5f},
        {"automatic 3, 1 clamps to the last item", kThree, false, 0, 1.0f, true, 1.0f},
        {"automatic 3, reverse 0.5", kThree, false, 0, 0.5f, false, 0.5f},
        {"values 0,2,4,6 of 7, 0.5 gives 4/6", kEven, false, 7, 0.5f, true, 4.0f / 6.0f},
        {"values 0,2,4,6 of 7, reverse of 4/6 gives item 2", kEven, false, 7, 4.0f / 6.0f, false, 2.0f / 3.0f},
        {"one item forward", kOne, false, 0, 0.8f, true, 0.0f},
        {"one item reverse", kOne, false, 0, 0.8f, false, 0.0f},
        {"no list, count 0", std::nullopt, true, 0, 0.6f, true, 0.6f, false, "inProcessorValueNb = 0"},
        {"value 5 beyond 2 engine values", kFive, false, 2, 0.9f, true, 0.9f, false, "inProcessorValueNb = 2"},
        {"unmatched reverse", kEven, false, 7, 1.0f / 6.0f, false, 0.0f, true, "processor_int = 1"},
    };
    for (const ScalingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CapturingLogSink sink;
        ParamDescriptor descriptor;
        if (c.list)
            descriptor = Discrete(&*c.list);
        else if (c.listless)
            descriptor = Discrete(nullptr);
        if (c.forward)
        {
            // Starts outside the 0 to 1 range, so an output left unwritten cannot pass for a
            // result. Failing rows expect their input back: item value 5 does not fit an engine
            // with 2 values, so 0.9 returns as 0.9.
            float result = -1.0f;
            EXPECT_EQ(PlugInHandler::ScaleParamValueToIProcessor(descriptor, c.value, c.engineCount, result), c.ok);
            EXPECT_FLOAT_EQ(result, c.expected);
        }
        else
        {
            EXPECT_FLOAT_EQ(PlugInHandler::ScaleIProcessorValueToParam(descriptor, c.value, c.engineCount), c.expected);
        }
        if (c.log != nullptr)
        {
            EXPECT_TRUE(sink.Contains("wrong value to map")) << c.name;
            EXPECT_TRUE(sink.Contains(std::string("[LOG] ## ") + c.log)) << c.name;
        }
        else
        {
            EXPECT_EQ(sink.Count(), 0);
        }
    }
}

TEST(ParameterScaling, ListIndexBeyondTheProcessorValuesFails)
{
    // 0.9 over two items selects index 1, while the single processor value sits at index 0.
    ItemList list = ValueList({3});
    list.mItems.push_back("no value"); // two items, one processor value
    const ParamDescriptor descriptor = Discrete(&list);
    CapturingLogSink sink;
    float result = 0.0f;
    EXPECT_FALSE(PlugInHandler::ScaleParamValueToIProcessor(descriptor, 0.9f, 0, result));
    EXPECT_FLOAT_EQ(result, 0.9f);
    EXPECT_TRUE(sink.Contains("wrong value to map\n[LOG] ## desc_value_mapped = 1\n[LOG] ## processor_values_size = 1"));
}

TEST(ParameterInfoIndex, FindsWhatTheTableHoldsAndNothingElse)
{
    // A compact range goes through the flat index, a spread one through the
    // table; either way ids below, between and above the entries are absent.
    struct Case
    {
        const char* what;
        std::vector<std::uint32_t> ids;
        std::vector<std::uint32_t> absent;
    };
    // The absent ids sit right beside the entries: 999 below, 1001 in the gap, 1004 above. Ids 0
    // and 0xffffffff probe the far ends, where an unsigned distance such as 0 - 1000 wraps to a
    // huge number and must not be taken for a position.
    const std::vector<Case> cases{
        {"compact", {1000, 1002, 1003}, {0, 999, 1001, 1004, 0xffffffffu}},
        {"spread", {7, 7 + ParameterInfoIndex::kMaxSpan}, {0, 8, 6 + ParameterInfoIndex::kMaxSpan, 0xffffffffu}},
        {"empty", {}, {0, 1}},
    };
    for (const Case& c : cases)
    {
        ParameterInfoIndex::Table table;
        for (const std::uint32_t id : c.ids)
            table[id].mValueCount = static_cast<std::int32_t>(id % 100);
        ParameterInfoIndex index;
        index.Build(table);
        for (const std::uint32_t id : c.ids)
        {
            const Processor::ParameterInfo* info = index.Find(id);
            ASSERT_NE(info, nullptr) << c.what << " " << id;
            // Compares addresses, not contents: Find hands out the table's own record, so the
            // table must outlive the pointers.
            EXPECT_EQ(info, &table.at(id)) << c.what << " " << id;
        }
        for (const std::uint32_t id : c.absent)
            EXPECT_EQ(index.Find(id), nullptr) << c.what << " " << id;
        // The table is still filled at this point, so a null result proves that the index itself
        // has let go of it.
        index.Clear();
        for (const std::uint32_t id : c.ids)
            EXPECT_EQ(index.Find(id), nullptr) << c.what << " cleared " << id;
    }
}

class ParameterPackets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto parameters = NamedParameters(4);
        parameters[1].mValueCount = 7;
        mModule.Config().mParameters = parameters;
        mHandler = mModule.CreateHandler();
    }

    FakeModule mModule{FAKE_ENGINE_PATH};
    std::unique_ptr<PlugInHandler> mHandler;
};

TEST_F(ParameterPackets, UninitialisedHandlerBuildsNoPacket)
{
    CapturingLogSink sink;
    ParameterPacket packet;
    EXPECT_FALSE(mHandler->CreateParameterPacket(ParamDescriptor{}, 0.5f, packet));
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(" The Pluginhandler is not initialized PlugInHandler.cpp:", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(" [CreateParameterPacket] "), std::string::npos);
}

TEST_F(ParameterPackets, ScaledPacketsAndTheirFailures)
{
    ASSERT_TRUE(mHandler->Initialize(false));
    ParameterPacket packet;
    {
        // The steady path runs inside the block set-up on the audio thread.
        const ItemList list = ValueList({0, 2, 4, 6});
        ParamDescriptor descriptor = Discrete(&list, 1);
        // Counting starts once the list and descriptor exist, because building their strings and
        // vectors may allocate.
        ScopedCountingThread audio;
        EXPECT_TRUE(mHandler->CreateParameterPacket(descriptor, 0.5f, packet));
        EXPECT_EQ(audio.Allocations(), 0);
        EXPECT_EQ(audio.Locks(), 0);
        EXPECT_EQ(packet.mId, 1u);
        EXPECT_EQ(packet.mOffset, 0);
        EXPECT_FLOAT_EQ(packet.mValue, 4.0f / 6.0f);
    }
    {
        CapturingLogSink sink;
        // A failed mapping does not stop the packet: it is built with the raw value and both
        // functions log. An id without a record, as in the next block, makes the call return
        // false.
        EXPECT_TRUE(mHandler->CreateParameterPacket(Discrete(nullptr, 2), 0.6f, packet));
        EXPECT_FLOAT_EQ(packet.mValue, 0.6f); // unscaled
        EXPECT_TRUE(sink.Contains("[ScaleParamValueToIProcessor] wrong value to map"));
        EXPECT_TRUE(sink.Contains("[CreateParameterPacket] couldnot map"));
    }
    {
        CapturingLogSink sink;
        ParamDescriptor unknown = Discrete(nullptr, 9);
        unknown.mName = "Lost";
        EXPECT_FALSE(mHandler->CreateParameterPacket(unknown, 0.5f, packet));
        EXPECT_TRUE(sink.Contains("processor param id 9 (Lost) not found on audio engine (map size is 4) 'FakeEngine'"));
    }
}

TEST_F(ParameterPackets, InsideTheBlockSetUpErrorsWaitInTheAudioThreadLog)
{
    const ItemList gap = [] {
        ItemList list = ValueList({3});
        list.mItems.push_back("no value"); // two items, one processor value
        return list;
    }();
    struct Case
    {
        const char* name;
        bool initialise;
        ParamDescriptor descriptor;
        float value;
        bool built;
        const char* drained;
    };
    // The deferred texts differ from the direct ones: the unknown id comes without the parameter's
    // name, and the two list numbers share one line.
    const Case cases[] = {
        {"uninitialised handler", false, Discrete(nullptr, 1), 0.5f, false, "The Pluginhandler is not initialized"},
        {"unknown engine id", true, Discrete(nullptr, 9), 0.5f, false,
         "processor param id 9 not found on audio engine (map size is 4)"},
        {"unmappable list value", true, Discrete(&gap, 1), 0.9f, true,
         "wrong value to map: desc_value_mapped=1, processor_values_size=1"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<PlugInHandler> handler = mModule.CreateHandler();
        if (c.initialise)
        {
            ASSERT_TRUE(handler->Initialize(false)) << c.name;
        }
        CapturingLogSink sink;
        ParameterPacket packet;
        {
            // While this scope lives, errors are set aside without allocating instead of being
            // logged. It must close before the drain, and later calls then log directly.
            const PlugInHandler::AudioThreadScope onAudioThread(*handler);
            ScopedCountingThread audio;
            EXPECT_EQ(handler->CreateParameterPacket(c.descriptor, c.value, packet), c.built) << c.name;
            EXPECT_EQ(audio.Allocations(), 0) << c.name;
        }
        EXPECT_EQ(sink.Count(), 0) << c.name << ": nothing reaches the log on the audio thread";
        handler->DrainAudioLog();
        EXPECT_TRUE(sink.Contains(c.drained)) << c.name;
        // Outside the scope the message thread logs directly again.
        const long before = sink.Count();
        handler->CreateParameterPacket(c.descriptor, c.value, packet);
        EXPECT_GT(sink.Count(), before) << c.name;
    }
}
