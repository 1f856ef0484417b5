// The two parameter models of the source editor over recording controllers:
// routings read from and written to slots and to the matrix, the slot
// layout's completed parameter list, and the matrix's selection lock.

#include "jucecorvanelib/src/widgets/modulation/SourceEditorWithMatrix.h"
#include "jucecorvanelib/src/widgets/modulation/SourceEditorWithSlots.h"
#include "jucecorvanelib/src/widgets/modulation/tests/ModulationTestSupport.h"

#include "testsupport/CapturingLogSink.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using DeclarativeUI::ParamListInfo;

// Checks how the two source editors turn parameter values into routings and back into writes,
// without looking at layout. Values set through the generator act as the stored state and are not
// recorded, while edits made by the editor are collected and fetched with TakeWrites. The fixtures
// empty that record after building, so a test sees the edits it causes itself. Slots search for a
// free place in a destination, whereas the matrix computes a fixed cell from source and
// destination.
constexpr const char* kModelColours4 = R"(src-colors="FFFF0000,FF00FF00,FF0000FF,FFFFFF00")";

class SlotsModelTest : public ModulationBuildTest
{
protected:
    void SetUp() override
    {
        ModulationBuildTest::SetUp();
        std::string params;
        for (int d = 0; d < 3; ++d)
        {
            params += Param("dest" + std::to_string(d) + "-amount-first", Amount(d, 0)) +
                      Param("dest" + std::to_string(d) + "-src-first", Source(d, 0));
            for (int k = 0; k < 3; ++k)
            {
                // Index 0 is "no source" and the four sources follow, so the selector has five
                // choices.
                Discrete(Source(d, k), 5);
                generator.params[Amount(d, k)].value = 0.5f;
            }
        }
        editor = BuildOne<SourceEditorWithSlots>(
            std::string(R"(<source-editor-with-slots title="SE" x="0" y="0" w="400" h="300" nb-src="4" nb-dest="3" )"
                        R"(src-limit="3" )") +
                kModelColours4 + ">" + params + Knob("SE Amount 1") + "</source-editor-with-slots>",
            "SE");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
        // the editor without a check of their own.
        ASSERT_NE(editor, nullptr);
        TakeWrites();
    }
    // Slot k follows the declared first id, and destinations are 10 apart: slot 1 of destination 2
    // has amount 121 and source selector 221.
    static int Amount(int d, int k) { return 100 + 10 * d + k; }
    static int Source(int d, int k) { return 200 + 10 * d + k; }
    // Writes the stored values directly, so it leaves nothing for TakeWrites to return.
    void Slot(int d, int k, int source, float amount)
    {
        generator.params[Source(d, k)].value = (static_cast<float>(source) + 1.5f) / 5.0f;
        generator.params[Amount(d, k)].value = amount;
    }
    SourceEditorWithSlots* editor = nullptr;
};

TEST_F(SlotsModelTest, AFreeSlotIsReusedForANewRoutingAsUserEdits)
{
    // The selector names source 2 but the amount is neutral, so the slot counts as free and can be
    // taken over.
    Slot(1, 0, 2, 0.5f);
    EXPECT_TRUE(editor->BuildRoutings(1).empty()) << "a source with amount 0.5 is no routing";

    const RoutingResult result = editor->AssignSource(2, 1);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.id, Amount(1, 0));
    const auto writes = TakeWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].paramId, Source(1, 0));
    // Source 2 is index 3 on four steps above "none", hence 3 / 4.
    EXPECT_FLOAT_EQ(writes[0].value, 0.75f);
    EXPECT_EQ(writes[1].paramId, Amount(1, 0));
    // A new routing starts away from 0.5, otherwise it would not count as a routing when read
    // back.
    EXPECT_FLOAT_EQ(writes[1].value, 0.625f);
    EXPECT_TRUE(writes[0].notify && writes[1].notify);

    const auto routings = editor->BuildRoutings(1);
    ASSERT_EQ(routings.size(), 1u);
    EXPECT_EQ(routings[0].source, 2);
    EXPECT_EQ(routings[0].amountId, static_cast<std::uint32_t>(Amount(1, 0)));
}

TEST_F(SlotsModelTest, AFullDestinationTakesNoRoutingAndRemovingClearsTheSlot)
{
    for (int k = 0; k < 3; ++k)
        Slot(2, k, k, 0.8f);
    EXPECT_EQ(editor->BuildRoutings(2).size(), 3u);
    EXPECT_FALSE(editor->AssignSource(3, 2).ok);
    // A refused assignment must not leave a half-written slot.
    EXPECT_TRUE(TakeWrites().empty());

    // A routing is identified by its amount id, from which the slot's selector is found as well.
    // Both are reset, so the slot is free again.
    editor->RemoveRouting(Amount(2, 1));
    EXPECT_FLOAT_EQ(Value(Amount(2, 1)), 0.5f);
    EXPECT_FLOAT_EQ(Value(Source(2, 1)), 0.0f);
    EXPECT_EQ(TakeWrites().size(), 2u);
    EXPECT_FALSE(editor->AssignSidechain(0, 2, 1).ok) << "no sidechains in slots";
}

TEST(ModulationSlotsParamControllerTest, TheListIsCompletedWithTheDerivedSlots)
{
    bool activation = false;
    // The ids carry no titles and are named by position: four source switches, then amount, source
    // and switch for each of the two destinations, 4 + 2 * 3 = 10 in all.
    ParamListInfo declared(std::vector<std::string>{}, std::vector<std::int32_t>{1, 2, 3, 4, 10, 20, 30, 40, 50, 60});
    ParamListInfo info = ModulationSlotsParamController::GetParamAttributesWithExpectedNames(declared, 2, 4, 3,
                                                                                            activation);
    EXPECT_TRUE(activation);
    EXPECT_EQ(info.titles[0], "src0-activated");
    EXPECT_EQ(info.titles[3], "src3-activated");
    EXPECT_EQ(info.titles[4], "dest0-amount-first");
    EXPECT_EQ(info.titles[9], "dest1-activated-first");
    // Two further slots for two destinations with three ids each add 12 to the declared 10.
    ASSERT_EQ(info.ids.size(), 22u);
    EXPECT_EQ(info.titles[10], "dest0-INTERNAL-amount-1");
    EXPECT_EQ((std::vector<std::int32_t>{info.ids[10], info.ids[11], info.ids[12]}),
              (std::vector<std::int32_t>{11, 21, 31}));
    // Derived ids run by slot, then destination, then kind. Slot 1 fills positions 10 to 15, slot
    // 2 of destination 0 fills 16 to 18, and position 19 is 40 + 2.
    EXPECT_EQ(info.ids[19], 42) << "slot 2 of destination 1";

    ParamListInfo plain(std::vector<std::string>{}, std::vector<std::int32_t>{100, 200, 110, 210});
    info = ModulationSlotsParamController::GetParamAttributesWithExpectedNames(plain, 2, 4, 3, activation);
    // The flag is still true from the first call, so this also shows that the function clears it.
    EXPECT_FALSE(activation);
    // Without switches a destination has two ids a slot, so 4 declared and 8 derived ids make 12.
    ASSERT_EQ(info.ids.size(), 12u);
    EXPECT_EQ(info.titles[0], "dest0-amount-first");
    EXPECT_EQ((std::vector<std::int32_t>{info.ids[4], info.ids[5], info.ids[6], info.ids[7]}),
              (std::vector<std::int32_t>{101, 201, 111, 211}));
    EXPECT_EQ(info.ids[8], 102);
}

class MatrixModelTest : public ModulationBuildTest
{
protected:
    // The number of destinations is left to the attributes, because one test gives a value that a
    // parameter overrides.
    SourceEditorWithMatrix* Build(const std::string& attributes, const std::string& params)
    {
        auto* editor = BuildOne<SourceEditorWithMatrix>(
            std::string(R"(<source-editor-with-matrix title="SE" x="0" y="0" w="400" h="300" nb-src="4" )") + kModelColours4 +
                " " + attributes + ">" + params + Knob("SE Amount 1") + Knob("SE Amount 2") +
                "</source-editor-with-matrix>",
            "SE");
        TakeWrites();
        return editor;
    }
    void SetUp() override
    {
        ModulationBuildTest::SetUp();
        // Sixteen cells cover the 4 * 3 matrix used here and start it without routings or
        // sidechains.
        for (int cell = 0; cell < 16; ++cell)
        {
            generator.params[1000 + cell].value = 0.5f;
            Discrete(2000 + cell, 5);
            generator.params[3000 + cell].value = 0.5f;
            generator.params[4000 + cell].value = 0.0f;
        }
    }
};

TEST_F(MatrixModelTest, CellIdsFollowSourceAndDestinationAndOutsideOnesAreLogged)
{
    SourceEditorWithMatrix* editor = Build(R"(nb-dest="3")", Param("first-amount", 1000));
    ASSERT_NE(editor, nullptr);
    // 1000 + 2 + 4 * 2 = 1010.
    EXPECT_EQ(editor->CellId(SourceEditorWithMatrix::kFirstAmount, 2, 2), 1010);
    Corvane::Test::CapturingLogSink sink;
    EXPECT_EQ(editor->CellId(SourceEditorWithMatrix::kFirstAmount, 1, 3), -1);
    EXPECT_TRUE(sink.Contains("SourceEditorWithMatrix: out of range dest index."));
    // Both indices are valid here; the id is -1 because first-sidechain was not declared.
    EXPECT_EQ(editor->CellId(SourceEditorWithMatrix::kFirstSidechain, 1, 1), -1) << "unbound title";

    EXPECT_FALSE(editor->AssignSource(4, 0).ok);
    EXPECT_TRUE(sink.Contains("SourceEditorWithMatrix: out of range src index."));
    EXPECT_TRUE(TakeWrites().empty()) << "no write through an invalid id";
}

TEST_F(MatrixModelTest, OnlyDisplayedSourcesAreListedInTheirOrder)
{
    SourceEditorWithMatrix* editor = Build(R"(nb-dest="3" src-displayed="2,0")", Param("first-amount", 1000));
    ASSERT_NE(editor, nullptr);
    // Source 3 is routed to destination 1 as well but is not among the displayed ones, so it must
    // not be listed.
    for (int s : {0, 2, 3})
        generator.params[1000 + 4 + s].value = 0.6f;
    const auto routings = editor->BuildRoutings(1);
    ASSERT_EQ(routings.size(), 2u);
    EXPECT_EQ(routings[0].source, 2);
    EXPECT_EQ(routings[1].source, 0);
    EXPECT_EQ(routings[0].amountId, 1006u);
}

TEST_F(MatrixModelTest, SidechainsAreAssignedReadAndCleanedUp)
{
    SourceEditorWithMatrix* editor =
        Build(R"(nb-dest="3")", Param("first-amount", 1000) + Param("first-sidechain", 2000) +
                                    Param("first-sidechain-amount", 3000) + Param("first-sidechain-activated", 4000));
    ASSERT_NE(editor, nullptr);
    generator.params[1001].value = 0.625f;
    // The arguments are source, destination and sidechain source, so this gives source 1 at
    // destination 0 a sidechain from source 2.
    const RoutingResult result = editor->AssignSidechain(1, 0, 2);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.id, 2001);
    EXPECT_FLOAT_EQ(Value(3001), 0.75f);
    EXPECT_FLOAT_EQ(Value(2001), 0.75f);
    // The cell's switch started at 0 and is turned on along with the assignment.
    EXPECT_FLOAT_EQ(Value(4001), 1.0f);

    const auto routings = editor->BuildRoutings(0);
    ASSERT_EQ(routings.size(), 1u);
    EXPECT_TRUE(routings[0].hasSidechain);
    EXPECT_EQ(routings[0].sidechainSource, 2);
    EXPECT_EQ(routings[0].sidechainSourceId, 2001) << "the selector id, which AssignSidechain returns";
    EXPECT_EQ(routings[0].sidechainAmountId, 3001u);
    EXPECT_TRUE(routings[0].hasSidechainActivated);

    // The sidechain's own amount is still 0.75, so what makes the cleanup act here is the neutral
    // routing amount.
    generator.params[1001].value = 0.5f;
    editor->CleanupSidechain(1, 0);
    EXPECT_FLOAT_EQ(Value(2001), 0.0f) << "the routing itself is gone";
}

TEST_F(MatrixModelTest, ASelectionElsewhereClosesTheEditorUntilBothAreBackToZero)
{
    // Four items are "none" plus three destinations, which takes precedence over the nb-dest of 9.
    Discrete(6000, 4);
    generator.params[5000].value = 0.0f;
    SourceEditorWithMatrix* editor = Build(
        R"(nb-dest="9")", Param("first-amount", 1000) + Param("current-mod-src", 5000) + Param("current-mod-dest", 6000));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->nbDest, 3u) << "from the selector's items";
    // Source 2 at destination 0 gets a routing so that the editor has a row to show.
    generator.params[1002].value = 0.7f;
    FakeOwner owner(0, {100, 100, 60, 40});
    editor->SetOwner(&owner);
    editor->Refresh();
    ASSERT_TRUE(editor->isVisible());

    // Changing the value has no effect by itself; UpdateViewFromModel is what tells the editor
    // about it.
    generator.params[5000].value = 0.2f;
    editor->UpdateViewFromModel(5000);
    EXPECT_FALSE(editor->isVisible());
    editor->Refresh();
    EXPECT_FALSE(editor->isVisible()) << "disabled";

    generator.params[5000].value = 0.0f;
    // Returning to zero lifts the lock but does not reopen the editor, which takes another
    // Refresh. The destination selector was never moved, so the source is all that has to go back.
    editor->UpdateViewFromModel(5000);
    EXPECT_FALSE(editor->isVisible()) << "nothing else changes until the next opening";
    editor->Refresh();
    EXPECT_TRUE(editor->isVisible());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
