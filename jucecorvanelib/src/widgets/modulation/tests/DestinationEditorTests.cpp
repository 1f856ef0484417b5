// The destination editor over a test model: its destination groups, rows
// bound from the model, hover signals, the routing shown on the
// destination's sliders, its placement and its declaration errors.

#include "jucecorvanelib/src/widgets/modulation/ModulationDragDestComponent.h"
#include "jucecorvanelib/src/widgets/modulation/SourceEditorWithMatrix.h"
#include "jucecorvanelib/src/widgets/modulation/tests/ModulationTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"

#include "testsupport/CapturingLogSink.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Builds the XML of count row containers, numbered from 1 and stacked 20 pixels apart, so row 3
// sits at y 40. The amounts start on parameter 0 and get their real ids when the editor refreshes.
// Passing false for withText leaves out the Text component, which the declaration test uses to
// provoke an error.
std::string Rows(const std::string& editor, int count, bool withText = true)
{
    std::string rows;
    for (int i = 1; i <= count; ++i)
    {
        const std::string prefix = editor + " Dest " + std::to_string(i) + " ";
        rows += R"(<component title=")" + prefix + R"(Container" x="0" y=")" + std::to_string(20 * (i - 1)) +
                R"(" w="200" h="20">)" +
                (withText ? R"(<component title=")" + prefix + R"(Text" x="0" y="0" w="80" h="20"/>)" : "") +
                R"(<softbar title=")" + prefix + R"(Amount" x="80" y="0" w="100" h="20" param="0"/></component>)";
    }
    return rows;
}

// The unnumbered groups get 0 and 1, and g6 follows the explicit 5. Group g6 also declares a range
// from 3 to 3 and a second one from 0 to 1; the first counts as empty and stops the reading, so
// only destination 2 joins it.
const std::string kGroups = R"(<content>
      <dest-group name="g0" dests="0,1"/>
      <dest-group name="g1" dest-from="2" dest-to="3"/>
    </content>
    <content>
      <dest-group id="5" name="g5" dests="1" parent="0"/>
      <dest-group name="g6" dests="2" dest-from="3" dest-to="3" dest-from2="0" dest-to2="1"/>
    </content>)";

/** The matrix source editor "SE" and a destination "D1" (index 1) with one
    modulation slider. */
const std::string kSourceEditorAndDestination =
    R"(<source-editor-with-matrix title="SE" x="0" y="0" w="400" h="300" nb-src="4" nb-dest="4" )"
    R"(src-colors="FFFF0000,FF00FF00,FF0000FF,FFFFFF00">)" +
    Param("first-amount", 1000) + Knob("SE Amount 1") + R"(</source-editor-with-matrix>
    <modulation_drag_dest title="D1" x="500" y="0" w="100" h="40" dest-index="1" source-editor-name="SE">
      <slider title="D1 Slider" x="0" y="0" w="100" h="20" view="softbar" type="modulation" param="50"
              horizontal="1"><multiple_params param="60" title="mod-amount"/></slider>
    </modulation_drag_dest>)";

// Checks both directions of the result: names by group id, and the set of group ids for each
// destination.
TEST_F(DestinationEditorBuildTest, GroupsNumberTheirIdsPerContentAndCollectTheirDestinations)
{
    TestDestinationEditor* editor = BuildEditor(kGroups + Rows("DE", 4));
    ASSERT_NE(editor, nullptr);
    const auto& names = editor->GetGroupNames();
    // Four names under the ids 0, 1, 5 and 6: the ids have a gap, so they cannot serve as
    // positions.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names.at(0), "g0");
    EXPECT_EQ(names.at(1), "g1");
    EXPECT_EQ(names.at(5), "g5");
    EXPECT_EQ(names.at(6), "g6");
    const auto& groups = editor->GetDestinationGroups();
    EXPECT_EQ(groups.at(0), (std::set<std::uint8_t>{0}));
    // Destination 1 is listed by g0 and by g5, whose parent is 0, yet group 0 appears once because
    // the ids are kept in a set.
    EXPECT_EQ(groups.at(1), (std::set<std::uint8_t>{0, 5})) << "its own group and the parent";
    EXPECT_EQ(groups.at(2), (std::set<std::uint8_t>{1, 6})) << "an empty range ends the ranges";
    // Destination 3 comes from g1's range of 2 to 3 and must not pick up group 6.
    EXPECT_EQ(groups.at(3), (std::set<std::uint8_t>{1}));
    EXPECT_EQ(editor->GetRowWidgets().size(), 4u);
}

TEST_F(DestinationEditorBuildTest, RowsAreBoundFromTheModelAndHoveringShowsTheRoutingOnTheSliders)
{
    TestDestinationEditor* editor = BuildEditor(kGroups + Rows("DE", 4), kSourceEditorAndDestination);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->GetSourceEditor(), nullptr);
    auto* dest = dynamic_cast<ModulationDragDestComponent*>(Find("D1"));
    ASSERT_NE(dest, nullptr);
    ASSERT_EQ(dest->GetSliders().size(), 1u);

    // Five rows for four row widgets, so the last one has nowhere to go. Row d drives destination
    // d % 4 with amount id 1100 + d.
    for (std::uint32_t d = 0; d < 5; ++d)
        editor->rows.push_back({1100 + d, -1, d % 4, "n" + std::to_string(d), 0, 0});
    // The owner stands for source 2, which decides the colour expected on the slider below.
    FakeOwner source(2, {10, 10, 40, 20});
    editor->SetOwner(&source);
    editor->Refresh();
    ASSERT_EQ(editor->GetRows().size(), 4u) << "no more rows than row widgets";
    EXPECT_EQ(editor->GetRowWidgets()[3].text->GetText(), "n3");
    // The row's parameter id from the model has replaced the 0 declared in the XML.
    EXPECT_EQ(editor->GetRowWidgets()[1].amount->GetParamIdFromIdx(0), 1101);

    // The recorders are created after Refresh, so they hold only what hovering emits.
    Recorder<int, int> groups(*editor, "GrouptIsEdited");
    Recorder<int, int> hovered(*editor, "AmountIsHovered");
    editor->HoverRow(editor->GetRowWidgets()[1].amount, true);
    // The first number is the state and the second the group. All four groups are switched off
    // first, then 0 and 5 are switched on, the groups of destination 1 in the second row.
    EXPECT_EQ(groups.Take(), (std::vector<std::string>{"0,0", "0,1", "0,5", "0,6", "1,0", "1,5"}));
    EXPECT_EQ(hovered.Take(), (std::vector<std::string>{"1,1"}));
    DeclarativeUI::WithModulationDisplay& display = *dest->GetSliders()[0];
    EXPECT_TRUE(display.IsModulationShown());
    // The slider of D1 was declared with mod-amount 60. Hovering the row for destination 1 points
    // it at that row's amount, 1101, so the display follows the routing being hovered.
    EXPECT_EQ(display.GetSlider().GetParamIdFromIdx(display.GetAmountParamIndex()), 1101);
    EXPECT_EQ(display.GetModColour(), juce::Colour(0xFF0000FFu)) << "the colour of source 2";

    editor->HoverRow(editor->GetRowWidgets()[1].amount, false);
    // Leaving the row sends the same sequence again rather than switching the groups off, while
    // the modulation on the slider does disappear.
    EXPECT_EQ(groups.Take(), (std::vector<std::string>{"0,0", "0,1", "0,5", "0,6", "1,0", "1,5"}))
        << "only the row's groups stay highlighted";
    EXPECT_FALSE(display.IsModulationShown());
}

TEST_F(DestinationEditorBuildTest, ARowWithoutASidechainLeavesItsSidechainWidgetsUnbound)
{
    // The file binds the sidechain widgets to id 0, the instrument's tune.
    const std::string prefix = "DE Dest 1 ";
    // A single row with the two optional sidechain widgets, both declared on parameter 0 like the
    // amount.
    const std::string row = R"(<component title=")" + prefix + R"(Container" x="0" y="0" w="200" h="20">)" +
                            R"(<component title=")" + prefix + R"(Text" x="0" y="0" w="60" h="20"/>)" +
                            R"(<softbar title=")" + prefix + R"(Amount" x="60" y="0" w="60" h="20" param="0"/>)" +
                            R"(<softknob title=")" + prefix + R"(Sidechain Source" x="120" y="0" w="20" h="20" param="0"/>)" +
                            R"(<softbar title=")" + prefix + R"(Sidechain Amount" x="140" y="0" w="60" h="20" param="0"/>)" +
                            "</component>";
    TestDestinationEditor* editor = BuildEditor(row);
    ASSERT_NE(editor, nullptr);
    // Only the amount, destination and name are set; the sidechain fields keep their defaults,
    // which is what makes this a row without a sidechain.
    DestinationRow routing;
    routing.amountId = 1100;
    routing.destinationIndex = 1;
    routing.name = "B";
    editor->rows.push_back(routing);
    FakeOwner source(0, {10, 10, 40, 20});
    editor->SetOwner(&source);
    editor->Refresh();

    const DestinationEditorBase::RowWidgets& widgets = editor->GetRowWidgets().at(0);
    ASSERT_NE(widgets.sidechainSource, nullptr);
    ASSERT_NE(widgets.sidechainAmount, nullptr);
    // Unbound is -1 rather than 0, since 0 is a real parameter that a drag could move.
    EXPECT_EQ(widgets.sidechainSource->GetParamIdFromIdx(0), -1);
    EXPECT_EQ(widgets.sidechainAmount->GetParamIdFromIdx(0), -1);
    EXPECT_FALSE(widgets.sidechainAmount->isVisible());

    // Discards the writes and gestures from building and refreshing, so the checks at the end see
    // only the drag.
    TakeWrites();
    generator.edits.clear();
    juce::Component& knob = *widgets.sidechainSourceComponent;
    // A full press, a drag of 50 pixels upwards and a release. The sidechain source knob is used
    // because it must do nothing even when it receives mouse events.
    knob.mouseDown(DeclarativeUI::Test::MouseAt(knob, 10, 10, 0, 10, 10));
    knob.mouseDrag(DeclarativeUI::Test::MouseAt(knob, 10, -40, 0, 10, 10));
    knob.mouseUp(DeclarativeUI::Test::MouseAt(knob, 10, -40, 0, 10, 10));
    EXPECT_TRUE(TakeWrites().empty()) << "no parameter moves";
    EXPECT_TRUE(generator.edits.empty()) << "no gesture";
}

// Guards against stale rows: when the owner changes to a source without routings, Refresh must not
// send hide signals for rows that belonged to the previous source.
TEST_F(DestinationEditorBuildTest, ASourceWithoutRoutingsSignalsNothingForThePreviousSourcesRows)
{
    TestDestinationEditor* editor = BuildEditor(Rows("DE", 4), kSourceEditorAndDestination);
    ASSERT_NE(editor, nullptr);
    auto* dest = dynamic_cast<ModulationDragDestComponent*>(Find("D1"));
    ASSERT_NE(dest, nullptr);
    DeclarativeUI::WithModulationDisplay& display = *dest->GetSliders().at(0);
    // The row for destination 1 matches D1, so a leftover row would be able to affect the slider
    // observed here.
    for (std::uint32_t d : {1u, 2u})
        editor->rows.push_back({1100 + d, -1, d, "n" + std::to_string(d)});
    FakeOwner a(0, {10, 10, 40, 20});
    editor->SetOwner(&a);
    editor->Refresh();
    // Hiding the editor takes the modulation display down as well, which gives the next part a
    // known starting state.
    editor->Hide();
    EXPECT_FALSE(display.IsModulationShown());

    // Shown elsewhere meanwhile: only the editor's own rows may take it down.
    display.SetModulationShown(true);
    // Attached only now, so signals caused by source A are not counted.
    Recorder<int, int> hovered(*editor, "AmountIsHovered");
    editor->rows.clear();
    FakeOwner b(1, {10, 10, 40, 20});
    editor->SetOwner(&b);
    editor->Refresh();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(hovered.Take().empty());
    // The display was switched on directly after the editor was hidden. If Refresh still worked
    // through the rows of source A, this flag would be off.
    EXPECT_TRUE(display.IsModulationShown()) << "source B drives nothing, so it hides nothing";
    EXPECT_TRUE(editor->GetRows().empty());
}

// Covers three edge cases with one editor: placement near the right edge, a name index out of
// range, and the loss of the last routing.
TEST_F(DestinationEditorBuildTest, TheEditorStaysInsideItsParentAndABadNameIndexChangesNothing)
{
    TestDestinationEditor* editor = BuildEditor(Rows("DE", 2));
    ASSERT_NE(editor, nullptr);
    // The size is fixed first because the expected position depends on it.
    editor->setSize(200, 100);
    editor->rows.push_back({1100, -1, 0, "a", 0, 0});
    FakeOwner source(0, {950, 10, 40, 20});
    editor->SetOwner(&source);
    editor->Refresh();
    // At x 800 the editor's width of 200 ends at 1000, although its owner starts at 950. The y of
    // 30 is the owner's bottom edge, 10 + 20.
    EXPECT_EQ(editor->getPosition(), juce::Point<int>(800, 30));
    EXPECT_FALSE(editor->GetRowWidgets()[1].container->isVisible()) << "no row for it";

    // The sink has to exist before the slot is called, or the message would not be captured.
    Corvane::Test::CapturingLogSink sink;
    // There are four names, so index 9 is out of range; the slot must log this and leave the list
    // as it was.
    DeclarativeUI::Test::SlotFunctionCall<void(const std::string&, int)>(*editor, "SetDestName", "x", 9);
    EXPECT_TRUE(sink.Contains("[DestinationEditorBase] Slot SetDestNameused with an invalid index 9"));
    EXPECT_EQ(editor->destNames, (std::vector<std::string>{"A", "B", "C", "D"}));

    editor->rows.clear();
    // The owner stays the same here, so the editor must hide because its rows are gone and not
    // because the source changed.
    editor->Refresh();
    EXPECT_FALSE(editor->isVisible()) << "a source without routings";
}

// Each case breaks one rule of the declaration, and the build must fail with the message for that
// rule, not just fail.
TEST_F(DestinationEditorBuildTest, BadDeclarationsAreRejectedWithTheirMessages)
{
    struct Case
    {
        std::string attributes;
        std::string children;
        std::string message;
    };
    // Too few names and too many names are caught with different messages: 2 against 4 is reported
    // as missing names, 5 against 4 as a mismatch with the attribute. The id 256 is the first
    // value past the limit of 255, which is also the largest id the sets of std::uint8_t can hold.
    const std::vector<Case> cases{
        {R"(nb-dest="4" dest-names="A,B")", Rows("DE", 1),
         "[DestinationEditorBase] dest-names: Must declare 4 destination names. Only 2 destination names are declared"},
        {R"(nb-dest="4" dest-names="A,B,C,D")", Rows("DE", 1, false),
         "[DestinationEditorBase] must define a Text component and an Amount Slider"},
        {R"(nb-dest="4" dest-names="A,B,C,D")", R"(<content><dest-group id="256"/></content>)",
         "attribute id too big: 256 (max 255)"},
        {R"(nb-dest="4" dest-names="A,B,C,D,E")", Rows("DE", 1),
         "[DestinationEditorBase] wrong number of destination names defined 5 (param) vs 4 (gui attribute)"},
    };
    // The message is searched for as a part of the error, so text around it does not matter, and
    // the full error is printed if the search fails.
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildComponents(EditorXml(c.attributes, c.children))) << c.message;
        EXPECT_NE(BuildError().find(c.message), std::string::npos) << BuildError();
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
