// The modulation matrix manager: engine amount ids, selector values, summed
// cells, a source leaving the last row that used it, the cell layout of
// "gui_amounts" groups, ignored notifications, the recomputation when a
// preset becomes current, and the creation errors.

#include "wrapperlib/src/actions/tests/EngineActionsTestSupport.h"

#include "wrapperlib/src/actions/ModMatrixManager.h"

namespace Corvane::WrapperLib::Test
{
namespace
{

/** 3 rows, 4 columns; 4 engine sources, 2 engine destinations. */
const std::string kAllCells = R"(<gui_amounts nb_amounts="12" param="C0"/>)";

// Builds the element that most tests load. With the defaults, one group of twelve amounts from C0
// on fills the 3 x 4 grid, so the cell at a row and column is C(row * 4 + column): row 1, column 2
// is C6. An empty group string is allowed and serves the error case.
std::string Matrix(const std::string& groups = kAllCells, const std::string& firstAmount = "E0")
{
    return R"(<modmatrixmanager nb-rows="3" nb-cols="4" engine-src="4" engine-dest="2">
                <first_amount param=")" +
           firstAmount + R"("/><first_gui_src param="Src0"/><first_gui_dest param="Dst0"/>)" + groups +
           "</modmatrixmanager>";
}

// Cells C0 to C11 and the selectors Src and Dst are the inputs, the amounts E0 to E7 the outputs.
// A row picks a source, a column a destination, and the cell where they meet adds to that pair.
// The expected engine value is (sum + 1) / 2, limited to 1, so 0.5 means no modulation.
class ModMatrixTest : public EngineActionsTest
{
protected:
    ModMatrixManager& Load(const std::string& body = Matrix())
    {
        // Checked with EXPECT because the fatal ASSERT macros need a function returning void. If
        // loading failed and left no action, at(0) throws and the test still stops.
        const std::string error = LoadPart(body);
        EXPECT_EQ(error, "");
        return dynamic_cast<ModMatrixManager&>(*mController.Live(1).mActions.at(0));
    }
    /** Engine amount of source s and destination d (E0 + 4d + s). */
    float Engine(std::uint32_t s, std::uint32_t d) { return Get("E" + std::to_string(d * 4 + s)); }
    /** Selector value choosing index k among n (none for -1). */
    static float Choose(int k, int n) { return (static_cast<float>(k) + 1.5f) / static_cast<float>(n + 1); }
};

TEST_F(ModMatrixTest, EngineAmountIdsAndSelectorValues)
{
    ModMatrixManager::Layout layout;
    layout.mEngineSrcCount = 4;
    layout.mEngineDestCount = 3;
    layout.mFirstAmountId = 1000;
    const ModMatrixManager manager(layout, nullptr, {}, {});
    // 1000 + 2 * 4 + 1 = 1009: sources run fastest, and each destination starts a new block of
    // four.
    EXPECT_EQ(manager.GetEngineAmountParamId(1, 2), 1009u);
    EXPECT_EQ(manager.GetEngineAmountParamId(3, 0), 1003u);
    EXPECT_EQ(Corvane::Test::MessageOf([&] { manager.GetEngineAmountParamId(4, 0); }),
              "[ModMatrixManager] out of range src index.");
    EXPECT_EQ(Corvane::Test::MessageOf([&] { manager.GetEngineAmountParamId(0, 3); }),
              "[ModMatrixManager] out of range dest index.");

    // With four choices the range splits into five steps of 0.2, the first meaning "none". So 0.19
    // chooses nothing, 0.2 chooses index 0, and 1.0, which would be a step too far, stays at index
    // 3.
    const std::pair<float, std::optional<std::uint32_t>> selections[] = {
        {0.0f, std::nullopt}, {0.19f, std::nullopt}, {0.2f, 0u}, {0.4f, 1u}, {0.6f, 2u}, {0.8f, 3u}, {1.0f, 3u},
        {-0.5f, std::nullopt}};
    for (const auto& [value, expected] : selections)
        EXPECT_EQ(ModMatrixManager::SelectorToIndex(value, 4), expected) << value;
    // The step count n + 1 wraps to 0 in 32 bits here, and the answer must be "none".
    EXPECT_EQ(ModMatrixManager::SelectorToIndex(1.0f, 0xffffffffu), std::nullopt) << "n + 1 is not positive";
}

TEST_F(ModMatrixTest, GroupsFillRowsAndStartTheNextGroupOnANewRow)
{
    // The first two groups are placed one after the other, the last two by explicit row
    // (source_index) and column (dest_index). C0 is declared twice on purpose.
    ModMatrixManager& manager =
        Load(Matrix(R"(<gui_amounts nb_amounts="4" param="C0"/><gui_amounts nb_amounts="2" param="C4"/>
                       <gui_amounts nb_amounts="1" param="C6" source_index="1" dest_index="3"/>
                       <gui_amounts nb_amounts="1" param="C0" source_index="2" dest_index="3"/>)"));
    // The first group fills row 0 completely, and the second is still expected at row 2, not row
    // 1. Row 1 holds just C6, which was placed there explicitly.
    const ModMatrixManager::AmountCells expectedCells = {
        {Id("C0"), {0, 0}}, {Id("C1"), {0, 1}}, {Id("C2"), {0, 2}}, {Id("C3"), {0, 3}},
        {Id("C4"), {2, 0}}, {Id("C5"), {2, 1}}, {Id("C6"), {1, 3}}};
    EXPECT_EQ(manager.GetAmountCells(), expectedCells) << "the first declaration of an id wins";
    // Keyed by row * 4 + column, so C6 at (1, 3) is cell 7. The second declaration of C0 does
    // count in this direction: cell 11 also maps to C0, while C0 itself maps back to (0, 0).
    const ModMatrixManager::CellAmounts expectedAmounts = {{0, Id("C0")}, {1, Id("C1")}, {2, Id("C2")}, {3, Id("C3")},
                                                           {8, Id("C4")}, {9, Id("C5")}, {7, Id("C6")},
                                                           {11, Id("C0")}};
    EXPECT_EQ(manager.GetCellAmounts(), expectedAmounts);
}

TEST_F(ModMatrixTest, CellsOnOnePairAddUpAndTheSumIsLimited)
{
    Load();
    // Rows 0 and 1 pick source 2, column 1 destination 1: cells 1 and 5.
    Edit("Dst1", Choose(1, 2));
    // The amount is set before row 0 has a source, so it takes effect once Src0 is chosen below.
    Edit("C1", 0.5f);
    Edit("Src0", Choose(2, 4));
    // One cell of 0.5 gives (0.5 + 1) / 2 = 0.75. C5 is on the same column, but row 1 has no
    // source yet.
    EXPECT_FLOAT_EQ(Engine(2, 1), 0.75f);
    Edit("C5", 0.25f);
    Edit("Src1", Choose(2, 4));
    // Both rows now feed the pair: 0.5 + 0.25 = 0.75, and (0.75 + 1) / 2 = 0.875.
    EXPECT_FLOAT_EQ(Engine(2, 1), 0.875f);

    Edit("C1", 1.0f);
    EXPECT_FLOAT_EQ(Engine(2, 1), 1.0f) << "(1.5 + 1) / 2 is limited";
    // Still the starting 0 and not the neutral 0.5: an edit does not touch pairs that no column
    // selects.
    EXPECT_FLOAT_EQ(Engine(2, 0), 0.0f) << "no column picks destination 0";
}

TEST_F(ModMatrixTest, ASourceLeavingItsLastRowResetsItsAmounts)
{
    Load();
    // Columns 0 and 2 drive destinations 0 and 1, so rows 0 and 1 contribute through C0, C2, C4
    // and C6.
    Edit("Dst0", Choose(0, 2));
    Edit("Dst2", Choose(1, 2));
    Edit("C0", 0.8f);
    Edit("C2", 0.2f);
    Edit("C4", 0.4f);
    Edit("Src0", Choose(0, 4));
    Edit("Src1", Choose(0, 4));
    // 0.8 + 0.4 = 1.2 would give 1.1 and is limited to 1. For destination 1 the sum is 0.2 from C2
    // plus 0 from C6, hence 0.6.
    ASSERT_FLOAT_EQ(Engine(0, 0), 1.0f);
    ASSERT_FLOAT_EQ(Engine(0, 1), 0.6f);

    // Row 1 still uses source 0: its amounts are recomputed without row 0.
    Edit("Src0", Choose(1, 4));
    // Just C4 is left for source 0: (0.4 + 1) / 2 = 0.7. Row 0 now carries its 0.8 and 0.2 over to
    // source 1, giving 0.9 and 0.6.
    EXPECT_FLOAT_EQ(Engine(0, 0), 0.7f);
    EXPECT_FLOAT_EQ(Engine(0, 1), 0.5f);
    EXPECT_FLOAT_EQ(Engine(1, 0), 0.9f);
    EXPECT_FLOAT_EQ(Engine(1, 1), 0.6f);

    // The last row leaves source 0: every selected destination goes back to 0.5.
    Edit("Src1", Choose(3, 4));
    // Without this reset the engine would keep modulating with the last amounts of a source that
    // no row shows any more.
    EXPECT_FLOAT_EQ(Engine(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(Engine(0, 1), 0.5f);
    EXPECT_FLOAT_EQ(Engine(3, 0), 0.7f);

    // The same for a destination leaving its last column.
    Edit("Dst0", 0.0f);
    // Sources 1 and 3 were both in use on destination 0, so both pairs must return to neutral.
    EXPECT_FLOAT_EQ(Engine(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(Engine(3, 0), 0.5f);
}

TEST_F(ModMatrixTest, NotificationsOfLoadsAndSilentOriginsChangeNothing)
{
    ModMatrixManager& manager = Load();
    Edit("Dst0", Choose(0, 2));
    // The values are put in place without the manager recomputing, so the pair (0, 0) is ready but
    // its engine amount is still 0. The direct calls below then show which notifications count.
    Preset("C0", 0.8f);
    Preset("Src0", Choose(0, 4));
    for (const std::uint32_t origin : {ParamOrigin::kSilent, ParamOrigin::kRefresh})
    {
        manager.OnParamChanged(Id("Src0"), ParamValue(Choose(0, 4)), origin);
        EXPECT_FLOAT_EQ(Engine(0, 0), 0.0f) << origin;
    }
    // The origin kSystem is one that counts, as the last call shows, so here it is the loading
    // state alone that blocks it.
    mController.SetPresetLoading(true);
    manager.OnParamChanged(Id("Src0"), ParamValue(Choose(0, 4)), ParamOrigin::kSystem);
    mController.SetPresetLoading(false);
    EXPECT_FLOAT_EQ(Engine(0, 0), 0.0f);
    // Exactly the call that was ignored during the load. It now gives (0.8 + 1) / 2 = 0.9, which
    // proves that the selection was valid all along.
    manager.OnParamChanged(Id("Src0"), ParamValue(Choose(0, 4)), ParamOrigin::kSystem);
    EXPECT_FLOAT_EQ(Engine(0, 0), 0.9f);
}

TEST_F(ModMatrixTest, ACurrentPresetResetsEveryEngineAmountThenRecomputesTheSelectedPairs)
{
    ModMatrixManager& manager = Load();
    // Four sources times two destinations make eight engine amounts. Starting from 0.1, which is
    // neither 0 nor the neutral 0.5, shows any amount that the reset leaves out.
    for (int i = 0; i < 8; ++i)
        Preset("E" + std::to_string(i), 0.1f);
    Preset("Src2", Choose(3, 4));
    Preset("Dst3", Choose(1, 2));
    Preset("Dst0", Choose(1, 2));
    Preset("C11", 0.3f);
    Preset("C8", 0.1f);
    manager.OnCurrentPresetChanged();
    // 0.1 + 0.3 = 0.4, and (0.4 + 1) / 2 = 0.7.
    EXPECT_FLOAT_EQ(Engine(3, 1), 0.7f) << "cells 8 and 11 of row 2 both pick (3, 1)";
    for (std::uint32_t s = 0; s < 3; ++s)
        for (std::uint32_t d = 0; d < 2; ++d)
            EXPECT_FLOAT_EQ(Engine(s, d), 0.5f) << s << d;
    EXPECT_FLOAT_EQ(Engine(3, 0), 0.5f);
}

TEST_F(ModMatrixTest, CreationErrorsLeaveNoRegistration)
{
    const std::string counts = R"(nb-rows="3" nb-cols="4" engine-src="4" engine-dest="2")";
    // Each entry pairs an element with the full text of its error. In the last one the child nodes
    // are missing too, yet the missing attribute is what gets reported.
    const std::pair<std::string, std::string> cases[] = {
        {Matrix(kAllCells, "C0"),
         "[ModMatrixManager] engine amounts parameter must not be saved in preset. Use notsedmodified=1"},
        {"<modmatrixmanager " + counts + R"(><first_gui_src param="Src0"/><first_gui_dest param="Dst0"/>
            <gui_amounts nb_amounts="1" param="C0"/></modmatrixmanager>)",
         "[ModMatrixManager] node first_amount missing"},
        {"<modmatrixmanager " + counts + R"(><first_amount param="E0"/><first_gui_dest param="Dst0"/>
            <gui_amounts nb_amounts="1" param="C0"/></modmatrixmanager>)",
         "[ModMatrixManager] node first_gui_src missing"},
        {Matrix(""), "[ModMatrixManager] must declare at least one gui_amounts node"},
        {Matrix(R"(<gui_amounts nb_amounts="1" param="Nope"/>)"), "[ModMatrixManager] unknown param Nope"},
        {Matrix(kAllCells, "Nope"), "[ModMatrixManager] unknown param Nope"},
        {Matrix(R"(<gui_amounts nb_amounts="1"/>)"), "Attribute (param) required not defined"},
        {R"(<modmatrixmanager nb-rows="3" nb-cols="4" engine-src="4"/>)", "Attribute (engine-dest) required not defined"},
    };
    for (const auto& [body, message] : cases)
    {
        SCOPED_TRACE(message);
        // Counted afresh in each pass, before loading, so that a listener left behind by a failed
        // creation shows up in its own case.
        const std::size_t registered = mController.mRegistered.size();
        EXPECT_EQ(LoadPart(body), message);
        EXPECT_EQ(mController.mRegistered.size(), registered);
        EXPECT_TRUE(mController.Live(1).mActions.empty());
    }
}

} // namespace
} // namespace Corvane::WrapperLib::Test
