// The stomp slots and the pedal board built from GUI files: swapping
// effects, the loading markers, filling and resetting after a load, the
// chain's cables and their placing, and the declaration errors.

#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/rack/EffectPedals.h"
#include "jucecorvanelib/src/widgets/rack/Stomps.h"
#include "jucecorvanelib/src/widgets/rack/tests/RackTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <algorithm>
#include <set>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::ValueWrite;

// The marker ids must match the param numbers written in BuildStomps. Effect parameters start at
// 100, well above the slot and marker ids, so a recorded write can be sorted by its id alone.
constexpr int kStart = 4;
constexpr int kStop = 5;
constexpr int kEffectParamBase = 100;

class StompsTest : public RackBuildTest
{
protected:
    // Six items span 0 to 1 in steps of 1 / 5, the same mapping Stomps uses when it fills a slot:
    // effect 3 is 0.6.
    static float Value(int index) { return static_cast<float>(index) / 5.0f; }
    // Sets the model for slots 1, 2, 3 from a list of effect indexes. Call it before BuildStomps,
    // since loading the children reads these values into the cache that swaps rely on.
    void SetSlots(const std::vector<int>& effects)
    {
        for (std::size_t k = 0; k < effects.size(); ++k)
        {
            auto& param = generator.params[static_cast<int>(k) + 1];
            param.items.assign(6, "e");
            param.value = Value(effects[k]);
        }
        for (int e = 0; e < 6; ++e)
            generator.params[kEffectParamBase + e].defaultValue = 0.7f;
    }
    /** Three slots of six panels; slot 1's panels hold a bound text over
        parameter 100 + e; every panel ends with a button. */
    Stomps* BuildStomps(int emptyIndex)
    {
        std::string text = R"(<stomps title="S" x="0" y="0" w="600" h="100" nb-effects="3" empty-index=")" +
                           std::to_string(emptyIndex) + R"(">)";
        for (int k = 1; k <= 3; ++k)
            text += R"(<multiple_params title="Slot )" + std::to_string(k) + R"(" param=")" + std::to_string(k) +
                    R"("/>)";
        text += R"(<multiple_params title="Start Loading Stomps" param="4"/>)"
                R"(<multiple_params title="Stop Loading Stomps" param="5"/>)";
        for (int s = 1; s <= 3; ++s)
            for (int e = 0; e < 6; ++e)
            {
                // For effect 4 in slot 2 this is "4S2". The slot digit has to come last, because
                // Stomps reads the slot from the final character of the panel's name.
                const std::string id = std::to_string(e) + "S" + std::to_string(s);
                text += R"(<component title="Effect)" + id + R"(" x="0" y="0" w="100" h="100">)";
                // Only slot 1 needs bound children: resetting an effect goes through the slot 1
                // panel, whichever slot shows it.
                if (s == 1)
                    text += R"(<paramtext title="T)" + id + R"(" x="0" y="0" w="50" h="10" param=")" +
                            std::to_string(kEffectParamBase + e) + R"("/>)";
                // The button has to be the last child, as choosing an effect switches on the
                // button found under the last child's name.
                text += R"(<button title="B)" + id + R"(" x="0" y="50" w="10" h="10"/></component>)";
            }
        // The prefix matches but the digit 9 exceeds the three slots, so this component must not
        // join any slot's list.
        text += R"(<component title="Effect9" x="0" y="0" w="10" h="10"/></stomps>)";
        return BuildOne<Stomps>(text, "S");
    }
    // Changes the parameter first and reports it afterwards, so that Stomps reads the new effect
    // while its cache still holds the old one.
    void Choose(Stomps& stomps, int slot, int effect)
    {
        generator.params[slot].value = Value(effect);
        stomps.UpdateViewFromModel(slot);
    }
    // Gives null when the name is missing or belongs to something other than a Button.
    Button* ButtonOf(int slot, int effect)
    {
        return dynamic_cast<Button*>(
            recording->FindComponent("B" + std::to_string(effect) + "S" + std::to_string(slot)));
    }
    // Lists the index of the first visible panel for each slot, with -1 for a slot showing none.
    std::vector<int> Shown(Stomps& stomps)
    {
        std::vector<int> shown;
        for (int s = 1; s <= 3; ++s)
        {
            const auto& panels = stomps.GetPanels(s);
            const auto found = std::find_if(panels.begin(), panels.end(), [](auto* p) { return p->isVisible(); });
            shown.push_back(found == panels.end() ? -1 : static_cast<int>(found - panels.begin()));
        }
        return shown;
    }
    // Drops the notify flag, leaving the id and value for tests that don't check how a write was
    // made.
    static std::vector<std::pair<int, float>> Pairs(const std::vector<ValueWrite>& writes)
    {
        std::vector<std::pair<int, float>> pairs;
        for (const ValueWrite& w : writes)
            pairs.emplace_back(w.paramId, w.value);
        return pairs;
    }
};

// In the first case slot 1 goes from 2 to 5, which slot 2 holds, so slot 2 receives effect 2. In
// the second, an empty index of -1 makes effect 0 an ordinary effect: slot 1 takes it from slot 3,
// which receives effect 2. Both swaps therefore write 2 / 5 = 0.4.
TEST_F(StompsTest, ChoosingAnEffectAnotherSlotHoldsSwapsTheTwo)
{
    struct Case
    {
        int emptyIndex;
        std::vector<int> slots;
        int slot;
        int effect;
        int swapped;
        std::vector<int> shown;
    };
    for (const Case& c : {Case{0, {2, 5, 0}, 1, 5, 2, {5, 2, 0}}, Case{-1, {2, 5, 0}, 1, 0, 3, {0, 5, 2}}})
    {
        // The generator outlives one pass of the loop, so values from the previous case have to go
        // before the next build.
        generator.params.clear();
        SetSlots(c.slots);
        Stomps* stomps = BuildStomps(c.emptyIndex);
        ASSERT_NE(stomps, nullptr);
        ASSERT_EQ(stomps->GetPanels(1).size(), 6u) << "Effect9 belongs to no slot";
        EXPECT_EQ(stomps->GetStartMarker(), kStart);
        EXPECT_EQ(stomps->GetStopMarker(), kStop);
        // Discards writes made while building, so that the count below covers the choice alone.
        TakeWrites();
        Choose(*stomps, c.slot, c.effect);
        const std::vector<ValueWrite> writes = TakeWrites();
        ASSERT_EQ(writes.size(), 1u) << c.emptyIndex;
        EXPECT_EQ(writes[0].paramId, c.swapped);
        EXPECT_FLOAT_EQ(writes[0].value, 0.4f);
        EXPECT_FALSE(writes[0].notify);
        // The swap wrote this slot with notify off, so its update is delivered by hand. No other
        // slot holds effect 2 by now, and the arrangement must stay as it is.
        stomps->UpdateViewFromModel(c.swapped);
        EXPECT_EQ(Shown(*stomps), c.shown);
        ASSERT_NE(ButtonOf(c.slot, c.effect), nullptr);
        EXPECT_TRUE(ButtonOf(c.slot, c.effect)->GetToggleState());
    }
}

// The load leaves the slots at 0, 3, 0 with 0 meaning empty. Slot 1 takes effect 1, slot 3 takes
// effect 2, and effects 4 and 5 remain without a slot.
TEST_F(StompsTest, TheEndOfALoadFillsEmptySlotsAndResetsTheEffectsLeftOut)
{
    SetSlots({2, 5, 0});
    Stomps* stomps = BuildStomps(0);
    ASSERT_NE(stomps, nullptr);
    stomps->UpdateViewFromModel(kStart);
    EXPECT_TRUE(stomps->IsLoading());
    // Effect 3 is in no slot yet, so this changes the panel without a swap; the loading flag alone
    // must keep the button off.
    Choose(*stomps, 1, 3);
    EXPECT_FALSE(ButtonOf(1, 3)->GetToggleState()) << "no effect is switched on while a preset loads";
    // These values change without an update for each slot. The stop marker has to work from the
    // live parameters, not from the cached ones.
    generator.params[1].value = Value(0);
    generator.params[2].value = Value(3);
    generator.params[3].value = Value(0);
    TakeWrites();
    stomps->UpdateViewFromModel(kStop);
    EXPECT_FALSE(stomps->IsLoading());
    const auto writes = Pairs(TakeWrites());
    const std::vector<std::pair<int, float>> slotWrites{{1, 0.2f}, {3, 0.4f}};
    std::vector<std::pair<int, float>> slots;
    std::set<int> reset;
    // Slot writes keep their order, because slots are filled from the first to the last. Resets go
    // into a set, as only which effects were reset matters.
    for (const auto& [id, value] : writes)
    {
        if (id < kEffectParamBase)
            slots.emplace_back(id, value);
        else
        {
            reset.insert(id - kEffectParamBase);
            EXPECT_FLOAT_EQ(value, 0.7f);
        }
    }
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].first, 1);
    EXPECT_FLOAT_EQ(slots[0].second, 0.2f);
    EXPECT_EQ(slots[1].first, 3);
    EXPECT_FLOAT_EQ(slots[1].second, 0.4f);
    // Effects 1 and 2 are reset on being placed, 4 and 5 for being left out. Effect 3 came with
    // the preset and keeps its settings, and 0 is the empty choice.
    EXPECT_EQ(reset, (std::set<int>{1, 2, 4, 5}));
    EXPECT_EQ(Shown(*stomps), (std::vector<int>{1, 3, 2}));
}

// Each faulty element must leave no component behind and put its exact message in the log. The
// closing cable shows that the same element builds once both attributes are present.
TEST_F(StompsTest, DeclarationErrorsAreRefused)
{
    struct Case
    {
        std::string element;
        std::string text;
    };
    for (const Case& c :
         {Case{R"(<stomps title="S" x="0" y="0" w="10" h="10" nb-effects="3" param="1"/>)",
               "Stomps: nb-effects 3 but 1 parameters"},
          Case{R"(<stomps title="S" x="0" y="0" w="10" h="10" param="1"/>)",
               "Attribute (nb-effects) required not defined"},
          Case{R"(<stomp-cable title="S" x="0" y="0" w="10" h="10" to-slot="2"/>)",
               "Attribute (from-slot) required not defined"}})
    {
        // A new sink for each case keeps an earlier message from satisfying a later check.
        Corvane::Test::CapturingLogSink sink;
        BuildComponents(c.element);
        EXPECT_EQ(recording->FindComponent("S"), nullptr) << c.text;
        EXPECT_TRUE(sink.Contains(c.text)) << c.text;
    }
    auto* cable = BuildOne<StompCable>(R"(<stomp-cable title="C" x="0" y="0" w="10" h="10" from-slot="1" )"
                                       R"(to-slot="3"/>)",
                                       "C");
    ASSERT_NE(cable, nullptr);
    // Two different numbers, so exchanging the attributes would be noticed.
    EXPECT_EQ(cable->GetFromSlot(), 1);
    EXPECT_EQ(cable->GetToSlot(), 3);
}

class EffectPedalsTest : public RackBuildTest
{
protected:
    /** Routing 1, pedal 2, slots 3 … 6, each of 4 values. */
    void SetParams(int routing, int pedal, const std::vector<int>& slots)
    {
        const auto set = [this](int id, int index) {
            // Places the value in the middle of its quarter, away from the edges between choices:
            // index 0 gives 0.125 and index 3 gives 0.875.
            generator.params[id].items.assign(4, "v");
            generator.params[id].value = (static_cast<float>(index) + 0.5f) / 4.0f;
        };
        set(1, routing);
        set(2, pedal);
        // The first slot's parameter is id 3, after the routing and the pedal.
        for (std::size_t j = 0; j < slots.size(); ++j)
            set(static_cast<int>(j) + 3, slots[j]);
    }
    EffectPedals* BuildBoard(int width = 800, const std::string& nbSlots = "5")
    {
        // The 20 by 10 size matters: the cable bounds expected at a board width of 800 use it
        // unchanged.
        const std::string png = PngBytes(juce::Colours::red, 20, 10);
        for (const char* file : {"in1", "out1", "out2", "out3", "out4", "out5", "dout1", "dout2", "dout3", "dout4",
                                 "dout5", "link1", "link2", "link3", "link4", "nostomp", "nostompdirect"})
            Write(std::string("cables/") + file + ".png", png);
        // The path attributes carry only a prefix, such as "in" for the file "in1.png"; the two
        // no-stomp paths match files without a number.
        const std::string folder = mFolder.Path() + "/cables/";
        std::string text = R"(<effect-pedals title="P" x="0" y="0" w=")" + std::to_string(width) +
                           R"(" h="200" nb-slots=")" + nbSlots + R"(" slot-width="100" cable-in-img-path=")" + folder +
                           R"(in" cable-out-img-path=")" + folder + R"(out" cable-direct-out-img-path=")" + folder +
                           R"(dout" cable-link-img-path=")" + folder + R"(link" cable-nostomp-img-path=")" + folder +
                           R"(nostomp" cable-nostomp-direct-img-path=")" + folder + R"(nostompdirect">)";
        // Declared in id order, so that the positions in the list agree with the meanings
        // SetParams gives ids 1 to 6.
        for (int id = 1; id <= 6; ++id)
            text += R"(<multiple_params param=")" + std::to_string(id) + R"("/>)";
        for (int i = 0; i < 3; ++i)
            text += R"(<component title="Pedal)" + std::to_string(i) + R"(" x="10" y="100" w="80" h="80"/>)";
        for (int i = 0; i < 4; ++i)
            text += R"(<component title="Effect)" + std::to_string(i) + R"(" x="0" y="60" w="80" h="80"/>)";
        // This name contains both "Pedal" and "Effect" but has no number; the cable test expects
        // it to stay hidden.
        text += R"(<component title="PedalEffect" x="0" y="0" w="10" h="10"/></effect-pedals>)";
        return BuildOne<EffectPedals>(text, "P");
    }
    // A set, so the order in which the board lists its cables doesn't matter.
    static std::set<std::string> ShownNames(const EffectPedals& board)
    {
        std::set<std::string> names;
        for (auto* cable : board.GetShownCables())
            names.insert(cable->getName().toStdString());
        return names;
    }
};

// Position 0 is the pedal and the slots follow it, so slots 0, 3, 0, 1 with a pedal chosen use
// positions 0, 2 and 4, and the links skip the empty ones. Routing 0 selects the direct cables.
// With no pedal and no effects a single no-stomp cable is left.
TEST_F(EffectPedalsTest, TheCablesFollowTheUsedPositionsAndTheRouting)
{
    struct Case
    {
        int routing;
        int pedal;
        std::vector<int> slots;
        std::set<std::string> shown;
        bool direct;
    };
    const std::set<std::string> chain{"In Cable 0", "Link Cable 0 to 2", "Link Cable 2 to 4", "Out Cable 4"};
    for (const Case& c : {Case{1, 2, {0, 3, 0, 1}, chain, false}, Case{0, 2, {0, 3, 0, 1}, chain, true},
                          Case{1, 0, {0, 0, 0, 0}, {"No Stomp Cable"}, false},
                          Case{0, 0, {0, 0, 0, 0}, {"No Stomp Direct Cable"}, false}})
    {
        generator.params.clear();
        SetParams(c.routing, c.pedal, c.slots);
        EffectPedals* board = BuildBoard();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(board->HasCables());
        EXPECT_EQ(board->GetPositionCount(), 5);
        EXPECT_EQ(ShownNames(*board), c.shown) << c.routing << c.pedal;
        // The cases without a chain have 0 in the last slot, and the checks on position 4 below
        // don't apply to them.
        if (!c.slots[3])
            continue;
        EXPECT_EQ(board->GetUsedPositions(), (std::vector<int>{0, 2, 4}));
        // The normal and the direct output share the name "Out Cable 4" in the expected set, so
        // only their visibility tells the routings apart.
        EXPECT_EQ(board->GetDirectOutputCable(4)->isVisible(), c.direct);
        EXPECT_EQ(board->GetOutputCable(4)->isVisible(), !c.direct);
        EXPECT_TRUE(recording->FindComponent("Pedal2")->isVisible());
        EXPECT_FALSE(recording->FindComponent("PedalEffect")->isVisible());
    }
}

// Parameter 5 takes the effect parameter 3 holds. The write expected for 3 is 0.0 and not the
// 0.125 that 5 held before, so the other slot is emptied; unlike in Stomps, the two are not
// swapped.
TEST_F(EffectPedalsTest, AnEffectChosenTwiceLeavesTheOtherSlot)
{
    SetParams(1, 1, {2, 0, 0, 1});
    EffectPedals* board = BuildBoard();
    ASSERT_NE(board, nullptr);
    TakeWrites();
    generator.params[5].value = generator.params[3].value;
    board->UpdateViewFromModel(5);
    const std::vector<ValueWrite> writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].paramId, 3);
    EXPECT_FLOAT_EQ(writes[0].value, 0.0f);
}

TEST_F(EffectPedalsTest, EffectsKeepTheirShareOfTheWidthAndCablesWaitForAWidth)
{
    SetParams(1, 1, {0, 2, 0, 0});
    EffectPedals* board = BuildBoard();
    ASSERT_NE(board, nullptr);
    const juce::Rectangle<int> in = board->GetInputCable(0)->getBounds();
    // Integer division makes 100 / 6 equal 16, so the expected top edge is 106.
    EXPECT_EQ(in, juce::Rectangle<int>(0, 100 + 100 / 6 - 10, 20, 10));
    board->setSize(1600, 200);
    // The effect sits at position 2. The number fits 2 × 200 + 10, a fifth of the 1000 taken by
    // five positions at twice the original 100 each.
    EXPECT_EQ(recording->FindComponent("Effect2")->getX(), 410);
    EXPECT_EQ(board->GetInputCable(0)->getWidth(), 2 * in.getWidth()) << "cables follow the board's layout";

    // A board without width at load (its parent laid out later) in memory.
    EffectPedals::Images images;
    // The image lists are sized for five positions: five outputs of each kind and four links.
    images.slotImageCount = 5;
    images.slotWidth = 100.0f;
    images.cableIn = mFolder.Path() + "/cables/in1.png";
    images.cableOut.assign(5, "");
    images.cableDirectOut.assign(5, "");
    images.cableLink.assign(4, "");
    EffectPedals empty("E", &generator, {1, 2, 3, 4, 5, 6}, images);
    auto* pedal = new DeclarativeUI::SmartComponent("Pedal0");
    auto* effect = new DeclarativeUI::SmartComponent("Effect2");
    for (auto* child : {pedal, effect})
    {
        // Children built in code need both calls: JUCE's addChildComponent parents them without
        // showing them, and AddNamedChild enters them in the named list.
        empty.addChildComponent(child);
        empty.AddNamedChild(child);
    }
    // The board still has no size here, so loading must finish without creating cables; the resize
    // that follows has to create them.
    empty.UpdateAfterChildrenLoading();
    EXPECT_FALSE(empty.HasCables());
    empty.setSize(800, 200);
    ASSERT_TRUE(empty.HasCables());
    // At a width of 800 the same 410 fits position 4: 4 × 100 + 10.
    EXPECT_EQ(effect->getX(), 410) << "the only effect is index 0, shown at the last empty slot";
    EXPECT_NE(empty.GetInputCable(0), nullptr);
}

// Six parameters less the routing and the pedal leave four slots, and the pedal's own position
// makes five. Declaring three is therefore refused, and the message must name both numbers.
TEST_F(EffectPedalsTest, TooFewCableImagesForThePositionsAreRefused)
{
    SetParams(1, 1, {0, 0, 0, 0});
    Corvane::Test::CapturingLogSink sink;
    BuildComponents(R"(<effect-pedals title="P" x="0" y="0" w="800" h="200" nb-slots="3" slot-width="100">)"
                    R"(<multiple_params param="1"/><multiple_params param="2"/><multiple_params param="3"/>)"
                    R"(<multiple_params param="4"/><multiple_params param="5"/><multiple_params param="6"/>)"
                    "</effect-pedals>");
    EXPECT_EQ(recording->FindComponent("P"), nullptr);
    EXPECT_TRUE(sink.Contains("EffectPedals: nb-slots 3 is below the 5 positions"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
