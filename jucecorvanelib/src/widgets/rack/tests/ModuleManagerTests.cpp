// The module rack built by the UI builder from GUI files over recording
// parameter controllers: placing, exclusive slots, the empty value, the
// announcements and the declaration errors.

#include "jucecorvanelib/src/widgets/rack/ModuleManager.h"
#include "jucecorvanelib/src/widgets/rack/tests/RackTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <utility>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::ValueWrite;
using Event = std::pair<int, int>;

// Slots count from 0 in the helpers, while their parameters count from 1, so slot k is always id k
// + 1. SetSlots has to run before BuildRack, because the rack places its modules from the
// parameter values while it is being built.
class ModuleManagerTest : public RackBuildTest
{
protected:
    /** Slot parameters 1 … slots of `values` values holding the given indices. */
    void SetSlots(const std::vector<int>& indices, int values = 5)
    {
        for (std::size_t k = 0; k < indices.size(); ++k)
        {
            auto& param = generator.params[static_cast<int>(k) + 1];
            // The number of names is what makes the parameter discrete with that many values; the
            // names themselves are all alike and play no part.
            param.items.assign(static_cast<std::size_t>(values), "m");
            param.value = Value(indices[k], values);
        }
    }
    // The middle of the index's share of 0 to 1, well away from the borders with its neighbours:
    // index 0 of 5 is 0.1 and index 4 is 0.9. The rack itself writes index / (values - 1) instead,
    // so index 4 of 5 comes back as 1.
    static float Value(int index, int values) { return (static_cast<float>(index) + 0.5f) / values; }

    ModuleManager* BuildRack(int slots, int modules, int emptyIndex = 4, int width = 800)
    {
        std::string text = "<modulemanager name=\"R\" title=\"R\" x=\"0\" y=\"0\" w=\"" + std::to_string(width) +
                           "\" h=\"100\" empty-index=\"" + std::to_string(emptyIndex) + "\">";
        for (int k = 1; k <= slots; ++k)
            text += "<multiple_params param=\"" + std::to_string(k) + "\"/>";
        // All modules are declared at x = 0, so any other x a test finds comes from the rack's
        // placing. Their y of 10 is kept.
        for (int i = 0; i < modules; ++i)
            text += "<component title=\"M" + std::to_string(i) + "\" x=\"0\" y=\"10\" w=\"150\" h=\"80\"/>";
        text += "</modulemanager>";
        auto* rack = BuildOne<ModuleManager>(text, "R");
        // The listener is connected once the build is over, so announcements made during it are
        // not in events.
        if (rack != nullptr)
            Listen(*rack);
        return rack;
    }
    void Listen(ModuleManager& rack)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(rack.GetSignal(ModuleManager::kModuleChangedSignal, entry));
        // The signal is handed over type-erased, and the cast must name its exact signature, or
        // any_cast throws. The connected lambda refers to the fixture, which outlives the calls
        // made within a test.
        boost::any_cast<boost::signals2::signal<void(int, int)>*>(entry.holder)->connect([this](int m, int shown) {
            events.emplace_back(m, shown);
        });
    }
    /** Sets slot k (from 0) to the index and tells the rack. */
    void Choose(ModuleManager& rack, int slot, int index, int values = 5)
    {
        generator.params[slot + 1].value = Value(index, values);
        rack.UpdateViewFromModel(slot + 1);
    }
    std::vector<Event> TakeEvents() { return std::exchange(events, {}); }
    static int X(ModuleManager& rack, int module) { return rack.GetModule(static_cast<std::size_t>(module))->getX(); }
    static bool Shown(ModuleManager& rack, int module)
    {
        return rack.GetModule(static_cast<std::size_t>(module))->isVisible();
    }

    // Each entry is a module index and a flag: 1 for shown, 0 for hidden.
    std::vector<Event> events;
};

TEST_F(ModuleManagerTest, LoadingPlacesEachChosenModuleAtItsSlotAndAnnouncesIt)
{
    SetSlots({0, 1, 3, 2});
    ModuleManager* rack = BuildRack(4, 4);
    ASSERT_NE(rack, nullptr);
    ASSERT_EQ(rack->GetModuleCount(), 4u);
    // Four slots share a width of 800, so each is 200 wide. The slots hold 0, 1, 3 and 2, which
    // puts module 3 at 2 × 200 = 400 and module 2 at 3 × 200 = 600.
    EXPECT_EQ(X(*rack, 0), 0);
    EXPECT_EQ(X(*rack, 1), 200);
    EXPECT_EQ(X(*rack, 3), 400);
    EXPECT_EQ(X(*rack, 2), 600);
    EXPECT_EQ(rack->GetModule(3)->getY(), 10);
    EXPECT_TRUE(rack->GetModule(0)->isAlwaysOnTop());
    EXPECT_TRUE(TakeWrites().empty());
    rack->InitAfterAllGUILoaded();
    // This announcement runs in the order of the modules; in slot order, module 3 would come
    // before module 2. The announcements after a change follow the slots instead.
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(X(*rack, 3), 400) << "announcing moves nothing";
}

TEST_F(ModuleManagerTest, OnlyTheUsersChoiceEmptiesTheOtherSlotAPresetOrTheHostKeepsTheArrangement)
{
    SetSlots({0, 1, 3, 2});
    ModuleManager* rack = BuildRack(4, 4);
    ASSERT_NE(rack, nullptr);
    TakeWrites();
    // A state whose slots 1 and 3 hold the same module, as automation left
    // it: applied, it stays so, and saves the same again.
    for (int k = 1; k <= 4; ++k)
        generator.params[k].presetLoading = true;
    // Slot 0 holds module 0 already, so this creates a duplicate. While the parameters report a
    // preset being loaded, it has to stand.
    Choose(*rack, 2, 0);
    EXPECT_TRUE(TakeWrites().empty()) << "no slot given up while the preset is applied";
    for (int k = 1; k <= 4; ++k)
        generator.params[k].presetLoading = false;
    // The host's value: the editor being open changes nothing.
    for (int k = 1; k <= 4; ++k)
        generator.params[k].edit = false;
    // Now slots 1 and 2 both hold module 1. With edit off the value counts as the host's, and
    // again nothing is written back.
    Choose(*rack, 2, 1);
    EXPECT_TRUE(TakeWrites().empty()) << "no slot given up for the host's value";
    EXPECT_EQ(X(*rack, 1), 400) << "the module is shown at the later slot";
    for (int k = 1; k <= 4; ++k)
        generator.params[k].edit = true;
    // The same choice as under the preset, and slot 0 still holds module 0 because nothing was
    // written in between. This time the choice counts as the user's, so slot 0 is emptied through
    // id 1.
    Choose(*rack, 2, 0);
    const std::vector<ValueWrite> writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u) << "the user's choice empties the other slot";
    EXPECT_EQ(writes[0].paramId, 1);
}

TEST_F(ModuleManagerTest, ChoosingAHeldModuleEmptiesTheOtherSlotAndHidesThePreviousOne)
{
    SetSlots({0, 1, 3, 2});
    ModuleManager* rack = BuildRack(4, 4);
    ASSERT_NE(rack, nullptr);
    TakeWrites();
    TakeEvents();
    Choose(*rack, 2, 0);
    const std::vector<ValueWrite> writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].paramId, 1);
    // The empty value is the empty index scaled to the parameter's range: 4 / (5 - 1) = 1. The
    // write goes out without notification.
    EXPECT_FLOAT_EQ(writes[0].value, 1.0f);
    EXPECT_FALSE(writes[0].notify);
    // The module that lost its place, 3, is announced as hidden first. Then the occupied slots
    // follow from left to right: slot 1 with module 1, slot 2 with 0 and slot 3 with 2. The
    // emptied slot 0 has no entry.
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{3, 0}, {1, 1}, {0, 1}, {2, 1}}));
    EXPECT_EQ(X(*rack, 0), 400);
    EXPECT_FALSE(Shown(*rack, 3));

    // The emptied slot's own change comes back: the module it held moved on
    // and stays shown, so its jacks keep their cables.
    rack->UpdateViewFromModel(1);
    EXPECT_TRUE(Shown(*rack, 0));
    // A slot that holds nothing reports the empty index, here 4, rather than a negative number.
    EXPECT_EQ(rack->GetCurrentModule(0), 4);
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{1, 1}, {0, 1}, {2, 1}}));

    Choose(*rack, 2, 0);
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{1, 1}, {0, 1}, {2, 1}})) << "the same value re-announces";
}

TEST_F(ModuleManagerTest, ModulesKeepTheirShareOfTheWidthWhenTheRackResizes)
{
    SetSlots({0, 1, 3, 2});
    ModuleManager* rack = BuildRack(4, 4);
    ASSERT_NE(rack, nullptr);
    rack->setSize(1600, 100);
    // Each slot now takes 1600 / 4 = 400, so module 2 in slot 3 moves to 1200 and module 1 in slot
    // 1 to 400.
    EXPECT_EQ(X(*rack, 2), 1200);
    EXPECT_EQ(X(*rack, 1), 400);
}

TEST_F(ModuleManagerTest, EmptyingASlotHidesItsModuleAndWritesNothing)
{
    SetSlots({0, 1, 3, 2});
    ModuleManager* rack = BuildRack(4, 4);
    ASSERT_NE(rack, nullptr);
    TakeWrites();
    TakeEvents();
    // Index 4 is the rack's empty index, so the slot gives up module 1 without another taking its
    // place. No other slot is affected, which is why nothing is written.
    Choose(*rack, 1, 4);
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{1, 0}, {0, 1}, {3, 1}, {2, 1}}));
    EXPECT_FALSE(Shown(*rack, 1));
}

TEST_F(ModuleManagerTest, TheBuildWritesNothingAndAModuleHeldTwiceLeavesOnlyAtTheNextChange)
{
    // As a host's state left it: slots 1 and 2 hold module 2.
    SetSlots({2, 2, 4, 4});
    ModuleManager* rack = BuildRack(4, 4);
    ASSERT_NE(rack, nullptr);
    EXPECT_TRUE(TakeWrites().empty()) << "building the rack leaves the parameters as they are";
    EXPECT_EQ(rack->GetCurrentModule(0), 2);
    EXPECT_EQ(rack->GetCurrentModule(1), 2);
    // A module is a single component and can be visible only once, even though both slots report
    // it as their current one.
    EXPECT_TRUE(Shown(*rack, 2));
    EXPECT_FALSE(Shown(*rack, 0));
    EXPECT_FALSE(Shown(*rack, 1));
    EXPECT_FALSE(Shown(*rack, 3));
    rack->InitAfterAllGUILoaded();
    EXPECT_TRUE(TakeWrites().empty());

    // The same values coming back (a refresh of the parameters) are no change.
    rack->UpdateViewFromModel(1);
    rack->UpdateViewFromModel(2);
    EXPECT_TRUE(TakeWrites().empty());

    // A change after the build takes the module out of both.
    TakeEvents();
    // Slot 3 takes module 2, so every other slot holding it is emptied, in slot order: id 1, then
    // id 2. The module moves to 3 × 200 = 600.
    Choose(*rack, 3, 2);
    std::vector<int> emptied;
    for (const ValueWrite& write : TakeWrites())
    {
        emptied.push_back(write.paramId);
        EXPECT_FLOAT_EQ(write.value, 1.0f);
    }
    EXPECT_EQ(emptied, (std::vector<int>{1, 2}));
    EXPECT_EQ(X(*rack, 2), 600);
}

TEST_F(ModuleManagerTest, TheEmptyValueIsTheEmptyIndexOfTheParametersOwnValues)
{
    struct Case
    {
        int values;
        int modules;
        int emptyIndex;
        std::vector<int> slots;
        float written;
    };
    // Nine values with four modules, and a rack of one module.
    for (const Case& c : {Case{9, 4, 4, {0, 1, 4, 4}, 0.5f}, Case{2, 1, 1, {0, 1}, 1.0f}})
    {
        // The previous case leaves four parameters with nine values behind; they are removed so
        // that the rack of two slots doesn't start among them.
        generator.params.clear();
        SetSlots(c.slots, c.values);
        ModuleManager* rack = BuildRack(static_cast<int>(c.slots.size()), c.modules, c.emptyIndex);
        ASSERT_NE(rack, nullptr);
        EXPECT_TRUE(Shown(*rack, 0));
        TakeWrites();
        Choose(*rack, 1, 0, c.values);
        const std::vector<ValueWrite> writes = TakeWrites();
        ASSERT_EQ(writes.size(), 1u) << c.values;
        EXPECT_EQ(writes[0].paramId, 1);
        // The divisor is the parameter's own number of values less one, not the number of modules:
        // 4 / 8 = 0.5 for nine values and 1 / 1 = 1 for two.
        EXPECT_FLOAT_EQ(writes[0].value, c.written);
        // This is the left edge of slot 1, the same as 800 divided by the slot count: 200 with
        // four slots and 400 with two.
        EXPECT_EQ(X(*rack, 0), 400 / static_cast<int>(c.slots.size()) * 2);
    }
}

TEST_F(ModuleManagerTest, AnIndexThatIsNoModuleIsLoggedAndChangesNothing)
{
    // Of the seven values, 0 to 3 name modules and 4 is the empty index; 5 and 6 stand for nothing
    // the rack has.
    SetSlots({0, 1, 3, 2}, 7);
    ModuleManager* rack = BuildRack(4, 4);
    ASSERT_NE(rack, nullptr);
    TakeEvents();
    TakeWrites();
    Corvane::Test::CapturingLogSink sink;
    Choose(*rack, 1, 6, 7);
    // Id 99 belongs to no slot, so this call must leave the rack alone as well. Slot 1 keeps
    // module 1 as its current one even though its parameter now holds index 6.
    rack->UpdateViewFromModel(99);
    EXPECT_TRUE(sink.Contains("[UpdateViewFromModel] Module Manager - Incorrect index value"));
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(rack->GetCurrentModule(1), 1);
    EXPECT_TRUE(Shown(*rack, 1));
}

TEST_F(ModuleManagerTest, ARackOfOneSlotIsRefused)
{
    SetSlots({0});
    Corvane::Test::CapturingLogSink sink;
    // A single param attribute takes the place of the multiple_params children and gives the rack
    // one slot. One module alone would not be a reason for refusal, as a rack of one module is
    // built above with two slots.
    BuildComponents(R"(<modulemanager title="R" x="0" y="0" w="80" h="10" param="1">)"
                    R"(<component title="M0" x="0" y="0" w="10" h="10"/></modulemanager>)");
    EXPECT_EQ(recording->FindComponent("R"), nullptr);
    EXPECT_TRUE(sink.Contains("Module Manager - This component must contain at least two modules"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
