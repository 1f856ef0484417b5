// The destination editors' rows read from slot and matrix parameter
// families built by the UI builder over recording parameters, and the
// matrix family's cell addressing.

#include "jucecorvanelib/src/widgets/modulation/DestinationEditorWithMatrix.h"
#include "jucecorvanelib/src/widgets/modulation/DestinationEditorWithSlots.h"
#include "jucecorvanelib/src/widgets/modulation/tests/ModulationTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using DeclarativeUI::Test::SlotFunctionCall;

// Feeds normalised values into recorded parameters and checks which rows the two destination
// editors derive from them. The helpers build an editor from markup that declares the first id of
// a parameter family; further members are reached by adding an offset, so the expected ids are
// plain sums. An amount of 0.5 is neutral and counts as no routing. The tests set values in the
// shared generator after building, and BuildRows picks them up when it is called.
class RoutingRowTest : public ModulationBuildTest
{
protected:
    /** Slots over D = 2, S = 4, L = 3: source switches 200…203, destination
        k's first slot amount 300 + 100k, selector 310 + 100k, switch 320 + 100k. */
    DestinationEditorWithSlots* BuildSlots(bool withActivation)
    {
        std::string params;
        if (withActivation)
            for (int s = 0; s < 4; ++s)
                params += Param("src" + std::to_string(s) + "-activated", 200 + s);
        for (int k = 0; k < 2; ++k)
        {
            // One id per family is declared for a destination, and slots 1 and 2 take the ids that
            // follow. Slot 2 of destination 1 therefore has amount 402, selector 412 and switch
            // 422, so the bases must stay at least three apart.
            const std::string dest = "dest" + std::to_string(k) + "-";
            params += Param(dest + "amount-first", 300 + 100 * k) + Param(dest + "src-first", 310 + 100 * k);
            if (withActivation)
                params += Param(dest + "activated-first", 320 + 100 * k);
            for (int j = 0; j < 3; ++j)
            {
                // The five choices are "no source" plus the four sources, which is why source s
                // sits at index s + 1.
                Discrete(310 + 100 * k + j, 5);
                // Neutral amounts keep a freshly built editor free of routings until a test calls
                // Route.
                generator.params[300 + 100 * k + j].value = 0.5f;
            }
        }
        return BuildOne<DestinationEditorWithSlots>(
            R"(<destination-editor-with-slots title="DE" x="0" y="0" w="200" h="100" nb-src="4" nb-dest="2" )"
            R"(src-limit="3" dest-names="A,B">)" +
                params + "</destination-editor-with-slots>",
            "DE");
    }
    /** Routes slot j of destination k to source s (index s + 1 of 5). */
    void Route(int k, int j, int s, float amount)
    {
        // The extra half puts the value in the middle of its band, away from rounding at the
        // edges. Source 1 gives 2.5 / 5 = 0.5, the centre of the band 0.4 to 0.6 that belongs to
        // index 2.
        generator.params[310 + 100 * k + j].value = (static_cast<float>(s) + 1.5f) / 5.0f;
        generator.params[300 + 100 * k + j].value = amount;
    }
    /** Matrix over S = 4, D = 3: amounts from 1000, switches from 2000. */
    DestinationEditorWithMatrix* BuildMatrix(const std::string& params, const std::string& attributes = {})
    {
        return BuildOne<DestinationEditorWithMatrix>(
            R"(<destination-editor-with-matrix title="M" x="0" y="0" w="200" h="100" nb-src="4" nb-dest="3" )" +
                attributes + ">" + params + "</destination-editor-with-matrix>",
            "M");
    }
    // Keeps row order and duplicates, so a comparison checks the order of the rows as well as
    // their membership.
    static std::vector<std::uint32_t> Destinations(const std::vector<DestinationRow>& rows)
    {
        std::vector<std::uint32_t> out;
        for (const DestinationRow& row : rows)
            out.push_back(row.destinationIndex);
        return out;
    }
};

TEST_F(RoutingRowTest, MatrixCellsAreAddressedPerSourceThenDestinationAndOutsideCellsAreLogged)
{
    DestinationEditorWithMatrix* matrix = BuildMatrix(Param("first-amount", 1000), R"(dest-names="X,Y,Z")");
    ASSERT_NE(matrix, nullptr) << "nothing but the amount declared, nothing required";
    struct Case
    {
        std::int32_t first;
        std::uint32_t source;
        std::uint32_t destination;
        std::int32_t expected;
        std::string log;
    };
    // A cell id is first + source + 4 * destination, so the first case gives 100 + 2 + 4 = 106.
    // The next two use the first index past each range. In the last one the family itself is
    // unbound, which is decided before the indices are looked at, so even 9 and 9 log nothing.
    const std::vector<Case> cases{
        {100, 2, 1, 106, ""},
        {100, 4, 0, -1, "ModulationMatrixParamController: out of range src index."},
        {100, 0, 3, -1, "ModulationMatrixParamController: out of range dest index."},
        {-1, 9, 9, -1, ""},
    };
    for (const Case& c : cases)
    {
        // A new sink for each case ties the line count to a single lookup.
        Corvane::Test::CapturingLogSink sink;
        EXPECT_EQ(matrix->GetCellParamId(c.first, c.source, c.destination), c.expected) << c.first << c.source;
        if (c.log.empty())
            EXPECT_EQ(sink.Count(), 0) << c.source;
        else
        {
            ASSERT_EQ(sink.Lines().size(), 1u);
            EXPECT_NE(sink.Lines()[0].find(c.log), std::string::npos) << sink.Lines()[0];
            // The search is case-sensitive, so the "Param" inside the controller's name does not
            // satisfy it; the lower-case word has to come from another part of the logged line.
            EXPECT_NE(sink.Lines()[0].find("param"), std::string::npos);
        }
    }

    // An unknown name fails the whole build instead of being ignored, and the error starts with
    // the editor's title.
    EXPECT_FALSE(BuildComponents(
        R"(<destination-editor-with-matrix title="M" x="0" y="0" w="200" h="100" nb-src="4" nb-dest="3" )"
        R"(dest-names="X,Y,Z">)" +
        Param("first-foo", 1000) + "</destination-editor-with-matrix>"));
    EXPECT_NE(recording->GetLastError().find("M : unsupported parameter first-foo"), std::string::npos)
        << recording->GetLastError();
}

TEST_F(RoutingRowTest, SlotRowsComeFromRoutedSlotsInDestinationThenSlotOrder)
{
    DestinationEditorWithSlots* editor = BuildSlots(true);
    ASSERT_NE(editor, nullptr);
    Route(1, 0, 1, 0.7f);
    // An amount below 0.5 is a routing too, since any distance from neutral counts and not just a
    // larger value.
    Route(1, 2, 1, 0.2f);
    Route(0, 1, 1, 0.5f);  // exactly 0.5: not routed
    // Selector 312 was never routed, so this amount must not produce a row although it is far from
    // neutral.
    generator.params[302].value = 0.9f;  // an amount under a selector at index 0
    Route(0, 0, 3, 0.6f);  // another source

    const std::vector<DestinationRow> rows = editor->BuildRows(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].amountId, 400u) << "slot 0 first";
    EXPECT_EQ(rows[1].amountId, 402u);
    EXPECT_EQ(rows[0].onOffId, 420) << "the slot's own switch";
    EXPECT_EQ(rows[1].onOffId, 422);
    EXPECT_EQ(Destinations(rows), (std::vector<std::uint32_t>{1, 1}));
    EXPECT_EQ(rows[0].name, "B");
    EXPECT_EQ(editor->GetSourceOffOnId(2), 202);
    // The three are slot 0 of destination 0 and slots 0 and 2 of destination 1; the neutral slot
    // and the one without a source are left out.
    EXPECT_EQ(editor->GetSlotAssignments().size(), 3u) << "every routed slot, all sources";
    // Source 0 would be selector index 1. Reading index 0 as source 0 would turn the unrouted
    // slots into rows here.
    EXPECT_TRUE(editor->BuildRows(0).empty()) << "a selector at 0 routes nothing";

    // Names are looked up when the rows are built, so the change needs no rebuild. The fallback
    // text uses the zero-based destination index.
    editor->destNames = {"A"};
    EXPECT_EQ(editor->BuildRows(1)[0].name, "Dest 1") << "a short name list";
}

TEST_F(RoutingRowTest, SlotsWithoutActivationHaveNoSwitches)
{
    DestinationEditorWithSlots* editor = BuildSlots(false);
    ASSERT_NE(editor, nullptr);
    Route(0, 2, 3, 0.8f);
    const std::vector<DestinationRow> rows = editor->BuildRows(3);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].amountId, 302u);
    // Switch ids are signed so that -1 can mean "no switch", unlike the unsigned amount ids.
    EXPECT_EQ(rows[0].onOffId, -1);
    EXPECT_EQ(editor->GetSourceOffOnId(3), -1);
}

TEST_F(RoutingRowTest, MatrixRowsSkipHiddenAndUnmodulatedDestinations)
{
    generator.params[4000].items = {"X", "Y", "Z"};
    DestinationEditorWithMatrix* editor =
        BuildMatrix(Param("first-amount", 1000) + Param("first-activated", 2000) +
                        Param("first-source-activated", 3000) + Param("dest-names", 4000),
                    R"(allow-hiding-dests="1")");
    ASSERT_NE(editor, nullptr) << recording->GetLastError();
    EXPECT_EQ(editor->destNames, (std::vector<std::string>{"X", "Y", "Z"})) << "the parameter's value texts";
    for (int id = 1000; id < 1012; ++id)
        generator.params[id].value = 0.5f;
    // These are the cells of source 1: 1001, 1005 and 1009, one step of four sources apart.
    for (int d = 0; d < 3; ++d)
        generator.params[1001 + 4 * d].value = 0.7f;
    // This cell belongs to source 0 and must stay out of the rows of source 1.
    generator.params[1000].value = 0.3f;

    std::vector<DestinationRow> rows = editor->BuildRows(1);
    ASSERT_EQ(Destinations(rows), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(rows[1].amountId, 1005u);
    EXPECT_EQ(rows[1].onOffId, 2005);
    EXPECT_EQ(rows[2].name, "Z");
    EXPECT_EQ(editor->GetSourceOffOnId(2), 3002);

    struct Case
    {
        int destination;
        int hide;
        std::vector<std::uint32_t> expected;
    };
    // The cases run in order on one editor, so hidden state carries over: the second undoes the
    // first, and the last two must leave all three rows in place because their indices name no
    // destination.
    const std::vector<Case> cases{{2, 1, {0, 1}}, {2, 0, {0, 1, 2}}, {9, 1, {0, 1, 2}}, {-1, 1, {0, 1, 2}}};
    for (const Case& c : cases)
    {
        SlotFunctionCall<void(int, int)>(*editor, "HideDest", c.destination, c.hide);
        EXPECT_EQ(Destinations(editor->BuildRows(1)), c.expected) << c.destination << "," << c.hide;
    }

    Corvane::Test::CapturingLogSink sink;
    // Without the range check, source 5 at destination 0 would land on 1005, which is the routed
    // cell of source 1 at destination 1.
    EXPECT_TRUE(editor->BuildRows(5).empty()) << "a source outside the matrix";
    EXPECT_TRUE(sink.Contains("out of range src index."));
}

TEST_F(RoutingRowTest, MatrixWithoutOptionalPositionsHasNoSwitchesAndNoHiding)
{
    DestinationEditorWithMatrix* editor =
        BuildMatrix(Param("first-amount", 1000) + Param("first-activated", 2000) + Param("first-curve", 5000),
                    R"(dest-names="X,Y,Z")");
    ASSERT_NE(editor, nullptr);
    // The switches declared here belong to cells. A source's own switch needs
    // first-source-activated, so the lookup gives -1 for the first and last source alike.
    EXPECT_EQ(editor->GetSourceOffOnId(0), -1);
    EXPECT_EQ(editor->GetSourceOffOnId(3), -1);
    DeclarativeUI::SignalSlotEntry entry;
    EXPECT_FALSE(editor->GetSlot("HideDest", entry)) << "hiding not allowed";

    // A curve family alone is accepted by the build but gives no amounts to read, so there is
    // nothing to make rows from.
    DestinationEditorWithMatrix* unbound = BuildMatrix(Param("first-curve", 5000), R"(dest-names="X,Y,Z")");
    ASSERT_NE(unbound, nullptr);
    EXPECT_TRUE(unbound->BuildRows(0).empty()) << "no amount family";
}

TEST_F(RoutingRowTest, OneMovableBindingReadsEveryMatrixCell)
{
    DestinationEditorWithMatrix* editor = BuildMatrix(Param("first-amount", 1000), R"(dest-names="X,Y,Z")");
    ASSERT_NE(editor, nullptr);
    // Bindings made during the build are excluded by remembering the count, so the new tail holds
    // just what the reads create.
    const std::size_t createdBefore = generator.created.size();
    generator.moved.clear();
    for (std::uint32_t s = 0; s < 4; ++s)
        editor->BuildRows(s);

    std::vector<int> read(generator.created.begin() + static_cast<std::ptrdiff_t>(createdBefore),
                          generator.created.end());
    ASSERT_EQ(read.size(), 1u) << "one binding, made on the first read";
    for (const auto& [controller, id] : generator.moved)
    {
        EXPECT_EQ(controller, &editor->GetParameterControllerAt(ModulationMatrixParamController::kGetter));
        read.push_back(id);
    }
    // Reads go source by source, as 1000, 1004, 1008, 1001 and so on. Sorting allows a plain
    // comparison, which still fails if a cell is read twice or missed.
    std::sort(read.begin(), read.end());
    std::vector<int> cells(12);
    for (int i = 0; i < 12; ++i)
        cells[static_cast<std::size_t>(i)] = 1000 + i;
    EXPECT_EQ(read, cells);
    // The binding stays where the last read left it: source 3 at destination 2 is 1000 + 3 + 8 =
    // 1011.
    EXPECT_EQ(editor->GetParamIdFromIdx(static_cast<int>(ModulationMatrixParamController::kGetter)), 1011);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
