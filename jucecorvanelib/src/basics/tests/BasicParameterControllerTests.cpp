// The basic parameter controllers over the descriptor table: the neutral
// parameter of unknown ids, dropped writes, table entries with listeners,
// item indexes, value texts and data blocks, and the listener registration
// over a controller's life.

#include "jucecorvanelib/src/basics/tests/BasicTestSupport.h"

#include "basictools/mapping/PotardMappingFactory.h"

#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <string>
#include <thread>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Everything but the name keeps the neutral defaults: value 0.5, continuous, no items and no unit.
BasicParameterDescriptor Named(const std::string& name)
{
    BasicParameterDescriptor descriptor;
    descriptor.name = name;
    return descriptor;
}

using BasicControllerDefaults = BasicTableTest;

TEST_F(BasicControllerDefaults, EveryIdOutsideTheTableReadsAsTheNeutralParameter)
{
    // Besides zero and ordinary ids this includes -1, which BasicUIBuilder returns for the neutral
    // descriptor's name.
    for (const int id : {0, 42, 70000, -1})
    {
        SCOPED_TRACE(id);
        const BasicParameterController controller(id, nullptr);
        EXPECT_FLOAT_EQ(controller.GetValue(), 0.5f);
        EXPECT_FLOAT_EQ(controller.GetDefaultValue(), 0.5f);
        // The linear mapping from 0 to 1 leaves a normalised value unchanged, so 0.5 is also the
        // plain value.
        EXPECT_FLOAT_EQ(controller.GetPlainValue(), 0.5f);
        EXPECT_FALSE(controller.IsDiscrete());
        EXPECT_EQ(controller.GetNbItems(), 0);
        EXPECT_EQ(controller.GetDiscreteIndex(), 0);
        EXPECT_TRUE(controller.GetItems().empty());
        EXPECT_EQ(controller.GetName(), "");
        EXPECT_EQ(controller.GetTitle(), "");
        EXPECT_FALSE(controller.IsDefined());
        EXPECT_EQ(controller.GetInfoText(), "Hello world !");
        EXPECT_EQ(controller.GetUnit(), "");
        EXPECT_EQ(controller.GetDataText(), "");
        EXPECT_EQ(controller.GetDataValue().data, nullptr);
        EXPECT_EQ(controller.GetDataValue().size, 0u);
        EXPECT_FALSE(controller.IsData());
        EXPECT_EQ(controller.GetValueText(), "") << "no client to format the value";

        const auto& mapping = controller.GetMapping();
        EXPECT_EQ(mapping.GetKind(), MappingTools::PotardMappingVariant::kLinear);
        EXPECT_FLOAT_EQ(mapping.GetMin(), 0.0f);
        EXPECT_FLOAT_EQ(mapping.GetMax(), 1.0f);
        EXPECT_FALSE(mapping.IsInverted());
    }
    // Reading must not create entries; a lookup through the map's operator[] instead of find would
    // leave some behind here.
    EXPECT_EQ(Table().GetCount(), 0u);
}

TEST_F(BasicControllerDefaults, PlugInQueriesAnswerNeutrally)
{
    BasicParameterController controller(3, nullptr);
    EXPECT_EQ(controller.GetEngineBinding(), -1);
    EXPECT_EQ(controller.GetDataSize(), 0);
    EXPECT_EQ(controller.GetPrefixName(), "");
    EXPECT_FLOAT_EQ(controller.GetAuxiliaryValue(), 0.0f);
    EXPECT_FALSE(controller.IsResetable());
    EXPECT_FALSE(controller.IsMidiAssignable());
    EXPECT_FALSE(controller.TestSaveFlags());
    // Edit gestures and MIDI selection are refused even when called in their proper order, so
    // callers have to take false as a normal answer.
    EXPECT_FALSE(controller.BeginEdit());
    EXPECT_FALSE(controller.EndEdit());
    EXPECT_FALSE(controller.SelectForMidiAssignment(true, true));
    EXPECT_FALSE(controller.IsControllerBusy());
    EXPECT_FALSE(controller.IsPressExclusive());
    EXPECT_FALSE(controller.IsPresetLoading());
    EXPECT_FALSE(controller.IsFilePathData());
    EXPECT_FALSE(controller.IsExcludedFromAB());
}


TEST_F(BasicControllerDefaults, ValueTextOfABoundWidgetIsItsSixDecimalTextWithoutUnit)
{
    RecordingClient client(generator, {42});
    // With no items to name the value, the text comes from the bound client. The empty unit adds
    // no trailing space.
    EXPECT_EQ(client.GetParameterController(42).GetValueText(), "0.500000");
    EXPECT_EQ(client.GetParamValueText(42), "0.500000");
}

TEST_F(BasicControllerDefaults, WritesToUnknownIdsAreDroppedSilently)
{
    RecordingClient client(generator, {42});
    auto& controller = client.GetParameterController(42);

    // The false result tells the caller that the write was dropped. The checks further down show
    // that the value, the data flag and the client's updates did not move either.
    EXPECT_FALSE(controller.OnGuiValueChanged(0.9f, true));
    const std::uint8_t bytes[] = {1, 2, 3};
    EXPECT_FALSE(controller.SetData(bytes, sizeof bytes, true));
    // The same write is tried through the client as well as through its controller, so both routes
    // are covered.
    client.SetParamNormValue(42, 0.1, true);

    EXPECT_FLOAT_EQ(controller.GetValue(), 0.5f);
    EXPECT_FALSE(controller.IsData());
    EXPECT_EQ(controller.GetDataText(), "");
    EXPECT_TRUE(client.updates.empty());
    EXPECT_EQ(Table().GetCount(), 0u);
}

using BasicControllerEntries = BasicTableTest;

TEST_F(BasicControllerEntries, OnlyTableEntriesAreValidAndStoredInPresets)
{
    Add(5, Named("Cutoff"));
    // Validity and preset storage both follow table membership: 5 is an entry, 6 is not, and -1
    // stands for no entry at all.
    BasicParameterController entry(5, nullptr);
    BasicParameterController neutral(6, nullptr);
    BasicParameterController unbound(-1, nullptr);
    EXPECT_TRUE(entry.IsValid());
    EXPECT_TRUE(entry.IsSavedInPreset());
    EXPECT_FALSE(neutral.IsValid());
    EXPECT_FALSE(neutral.IsSavedInPreset());
    EXPECT_FALSE(unbound.IsValid());
}

TEST_F(BasicControllerEntries, ValueWritesReachEveryRegisteredClientOnceWhenNotified)
{
    Add(5, Named("Cutoff"));
    Add(6, Named("Resonance"));
    RecordingClient first(generator, {5});
    RecordingClient second(generator, {5});
    RecordingClient other(generator, {6});
    // Constructing the client with id 5 has registered it already, which makes this call a repeat.
    Table().AddListener(5, &first); // a second registration is not a second listener

    // The writer is told about its own change like the others, so first also records a 5.
    EXPECT_TRUE(first.GetParameterController(5).OnGuiValueChanged(0.25f, true));
    // The second controller was never written to; it sees 0.25 because both read the same table
    // entry.
    EXPECT_FLOAT_EQ(second.GetParameterController(5).GetValue(), 0.25f);
    EXPECT_EQ(first.updates, std::vector<int>{5});
    EXPECT_EQ(second.updates, std::vector<int>{5});
    EXPECT_TRUE(other.updates.empty());

    // The result is true although nobody is told: it reports that the entry exists, not that a
    // listener was reached.
    EXPECT_TRUE(Table().SetValue(5, 0.75f, false));
    EXPECT_FLOAT_EQ(first.GetParameterController(5).GetValue(), 0.75f);
    EXPECT_EQ(first.updates.size(), 1u) << "a write without notify tells nobody";
    EXPECT_TRUE(first.GetParameterController(5).IsDefined());
}

TEST_F(BasicControllerEntries, ItemIndexTruncatesAndStaysWithinTheItems)
{
    struct Case
    {
        float value;
        int index;
    };
    // With four items the index is the value times 4, truncated: 0.24 gives 0.96 and so 0, 0.6
    // gives 2.4 and so 2. A value of 1.0 gives 4, which is held at the last index, 3. The huge,
    // infinite and NaN cases matter because converting a float outside the int range is undefined
    // in C++, so the limits have to apply before the cast.
    const Case cases[] = {
        {0.0f, 0},
        {0.24f, 0},
        {0.25f, 1},
        {0.6f, 2},
        {0.99f, 3},
        {1.0f, 3},
        {-0.5f, 0},
        {1e12f, 3},
        {-1e12f, 0},
        {std::numeric_limits<float>::infinity(), 3},
        {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    BasicParameterDescriptor discrete = Named("Mode");
    discrete.itemNames = {"Off", "Low", "Mid", "High"};
    discrete.isDiscrete = true;
    Add(9, discrete);
    const BasicParameterController controller(9, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        // The table stores the value unchecked, so even NaN and the infinities reach the
        // controller, which has to cope with them.
        Table().SetValue(9, c.value, false);
        EXPECT_EQ(controller.GetNbItems(), 4);
        EXPECT_EQ(controller.GetDiscreteIndex(), c.index);
        EXPECT_FLOAT_EQ(controller.GetPlainValue(), static_cast<float>(c.index)) << "a discrete plain value is its index";
        EXPECT_EQ(controller.GetValueText(), discrete.itemNames[static_cast<std::size_t>(c.index)]);
    }
}

TEST_F(BasicControllerEntries, ContinuousPlainValueFollowsTheMapping)
{
    BasicParameterDescriptor frequency = Named("Frequency");
    frequency.mapping = WrapperLib::ParamValueMapping(MappingTools::CreatePotardMapping(1, 0.0f, 0.0f), 20.0f, 220.0f);
    frequency.itemNames = {"ignored", "for", "plain"}; // items without the discrete flag do not make it discrete
    frequency.value = 0.25f;
    Add(11, frequency);
    const BasicParameterController controller(11, nullptr);
    // A quarter of the way through the linear range from 20 to 220 is 20 + 0.25 * 200 = 70. Were
    // the three items used, the result would be an index instead.
    EXPECT_FLOAT_EQ(controller.GetPlainValue(), 70.0f);
}

TEST_F(BasicControllerEntries, ValueTextIsTheItemOrTheClientTextThenTheUnit)
{
    BasicParameterDescriptor items = Named("Shape");
    // The discrete flag stays false here: for the value text the item names alone are enough,
    // unlike for the plain value.
    items.itemNames = {"A", "B"};
    items.unit = "ms";
    items.value = 0.6f;
    Add(1, items);
    BasicParameterDescriptor plain = Named("Time");
    plain.unit = "ms";
    plain.value = 0.6f;
    Add(2, plain);
    BasicParameterDescriptor bare = Named("Pick");
    bare.itemNames = {"A", "B"};
    bare.value = 0.6f;
    Add(3, bare);

    RecordingClient client(generator, {1, 2, 3});
    // 0.6 times two items is 1.2, truncated to index 1, hence "B"; the unit follows after one
    // space.
    EXPECT_EQ(client.GetParameterControllerAt(0).GetValueText(), "B ms");
    EXPECT_EQ(client.GetParameterControllerAt(2).GetValueText(), "B");
    // Without items or a client nothing formats the 0.6, and the unit is left out as well, so the
    // text is empty rather than a lone "ms".
    EXPECT_EQ(BasicParameterController(2, nullptr).GetValueText(), "");
    client.SwitchToParam(1); // the binding formats its current parameter's value
    // Position 1 in the client's list is id 2, the continuous parameter, so the six-decimal text
    // is used before the unit.
    EXPECT_EQ(client.GetParameterControllerAt(1).GetValueText(), "0.600000 ms");
}

TEST_F(BasicControllerEntries, DataBlocksAreOwnedCopiesOfExactlyTheirLength)
{
    Add(4, Named("Sample"));
    RecordingClient client(generator, {4});
    auto& controller = client.GetParameterController(4);

    // A null pointer with a length of 4 is a valid request for four zero bytes, and it turns the
    // parameter into a data parameter.
    EXPECT_TRUE(controller.SetData(nullptr, 4, true));
    EXPECT_TRUE(controller.IsData());
    EXPECT_EQ(controller.GetDataValue().size, 4u);
    EXPECT_EQ(controller.GetDataText(), std::string(4, '\0'));
    EXPECT_EQ(client.updates, std::vector<int>{4});

    char bytes[] = {'a', '\0', 'b', 'c'};
    controller.SetData(reinterpret_cast<const std::uint8_t*>(bytes), sizeof bytes, false);
    // Changing the source after the call shows whether the block is a copy; a kept pointer would
    // read back a 'z'.
    bytes[0] = 'z';
    // The length is passed because a string made from the literal alone would end at the embedded
    // zero and hold just "a".
    EXPECT_EQ(controller.GetDataText(), std::string("a\0bc", 4));
    const auto block = controller.GetDataValue();
    ASSERT_NE(block.data, nullptr);
    EXPECT_EQ(std::memcmp(block.data, "a\0bc", 4), 0);

    // A valid pointer with length 0 empties the block, after which the block's address reads as
    // null again.
    controller.SetData(reinterpret_cast<const std::uint8_t*>(bytes), 0, false);
    EXPECT_TRUE(controller.IsData()) << "an empty block still makes a data parameter";
    EXPECT_EQ(controller.GetDataValue().data, nullptr);
    EXPECT_EQ(controller.GetDataText(), "");
    // Only the first of the three writes asked for notification, so the count is still 1.
    EXPECT_EQ(client.updates.size(), 1u);
}

using BasicControllerLifetime = BasicTableTest;

TEST_F(BasicControllerLifetime, ADestroyedBindingIsNeverToldAgain)
{
    Add(7, Named("Level"));
    RecordingClient survivor(generator, {7});
    {
        auto doomed = std::make_unique<RecordingClient>(generator, std::vector<int>{7});
        doomed->GetParameterController(7).OnGuiValueChanged(0.1f, true);
        EXPECT_EQ(doomed->updates.size(), 1u);
    }
    EXPECT_TRUE(Table().SetValue(7, 0.2f, true)); // a freed client here is a use after free
    // The first 7 comes from the write made by the doomed client, the second from the write after
    // its destruction.
    EXPECT_EQ(survivor.updates, (std::vector<int>{7, 7}));
    // Two clients were registered with id 7, and destroying one must take exactly its own
    // registration away.
    EXPECT_EQ(Table().Find(7).listeners.size(), 1u);
}

TEST_F(BasicControllerLifetime, RebindingMovesTheRegistration)
{
    Add(1, Named("One"));
    Add(2, Named("Two"));
    // Setting 0.8 before the move shows that the rebound controller reads the new entry and does
    // not carry over the 0.5 of the old one.
    Table().SetValue(2, 0.8f, false);
    RecordingClient client(generator, {1});

    client.SetParamIdForIndex(0, 2);
    auto& controller = client.GetParameterController(2);
    EXPECT_EQ(controller.mParamId, 2);
    EXPECT_FLOAT_EQ(controller.GetValue(), 0.8f);
    EXPECT_TRUE(Table().Find(1).listeners.empty());

    Table().SetValue(1, 0.3f, true);
    Table().SetValue(2, 0.4f, true);
    // One update in all: the write to id 1 no longer arrives, and the move itself told the client
    // nothing.
    EXPECT_EQ(client.updates, std::vector<int>{2});
}

TEST_F(BasicControllerLifetime, BindingsDestroyedDuringANotificationAreSkipped)
{
    Add(3, Named("Gate"));
    struct Destroying : RecordingClient
    {
        Destroying(BasicGenerator& g, std::unique_ptr<RecordingClient>& target) : RecordingClient(g, {3}), victim(target)
        {
        }
        void UpdateViewFromModel(int paramId) override
        {
            RecordingClient::UpdateViewFromModel(paramId);
            // Destroys another listener in the middle of the table's walk. A later call would find
            // the pointer empty, and resetting it again does nothing.
            victim.reset();
        }
        std::unique_ptr<RecordingClient>& victim;
    };
    // Declared before the client that keeps a reference to it, so the pointer outlives that
    // reference.
    std::unique_ptr<RecordingClient> victim;
    RecordingClient before(generator, {3});
    Destroying destroying(generator, victim);
    // Registration order decides the test: before, destroying, victim, after. The victim must
    // still be waiting for its turn when it is destroyed.
    victim = std::make_unique<RecordingClient>(generator, std::vector<int>{3}); // told after destroying
    RecordingClient after(generator, {3});

    Table().SetValue(3, 0.9f, true);
    EXPECT_EQ(before.updates, std::vector<int>{3});
    EXPECT_EQ(destroying.updates, std::vector<int>{3});
    // The walk has to carry on past the gap. A range loop over the live vector would hold an end
    // iterator that the erase has invalidated.
    EXPECT_EQ(after.updates, std::vector<int>{3});
    EXPECT_EQ(victim, nullptr);
    // Of the four registrations the victim's is gone, so three remain.
    EXPECT_EQ(Table().Find(3).listeners.size(), 3u);
}

TEST(BasicDescriptorTable, RacingFirstCallsCreateOneTable)
{
    // A single round may happen to run the threads one after the other; repeating it gives the
    // race many chances to occur.
    for (int round = 0; round < 50; ++round)
    {
        // Each round has to start without a table, otherwise the threads would merely fetch the
        // existing one.
        CSingleton<BasicParametersDescriptors>::DestroyInstance();
        std::promise<void> go;
        // Both threads block on this future, so their first calls start as close together as
        // possible once the promise is fulfilled.
        const std::shared_future<void> start = go.get_future().share();
        BasicParametersDescriptors* seen[2] = {nullptr, nullptr};
        std::thread a([&] {
            start.wait();
            // Each thread writes its own slot and the slots are read after both joins, so the test
            // adds no data race of its own.
            seen[0] = &BasicParametersDescriptors::GetInstance();
        });
        std::thread b([&] {
            start.wait();
            seen[1] = &BasicParametersDescriptors::GetInstance();
        });
        go.set_value();
        a.join();
        b.join();
        ASSERT_NE(seen[0], nullptr);
        ASSERT_EQ(seen[0], seen[1]) << "round " << round;
        ASSERT_EQ(seen[0], &BasicParametersDescriptors::GetInstance());
    }
    // Removes the last round's table, so later tests do not inherit it.
    CSingleton<BasicParametersDescriptors>::DestroyInstance();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
