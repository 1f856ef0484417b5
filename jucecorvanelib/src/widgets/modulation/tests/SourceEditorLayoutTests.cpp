// The source editor's knob grid as Refresh lays it out for the routings of
// a matrix, its colours, and the sidechain drop zones under a drag.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/modulation/IndicatorColour.h"
#include "jucecorvanelib/src/widgets/modulation/SidechainDropZone.h"
#include "jucecorvanelib/src/widgets/modulation/SourceEditorWithMatrix.h"
#include "jucecorvanelib/src/widgets/modulation/tests/ModulationTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Opens a source editor of six sources and two destinations on a fake owner and checks what
// Refresh derives from the parameters: knob positions, visibility, colours, drop zones, signals
// and timers. Build leaves the editor hidden, Route and Sidechain write values straight into the
// generator, and Open sets the owner and refreshes, so values have to be in place before Open. The
// helpers fill destination 0, where the cell offset equals the source index.
constexpr const char* kColours6 =
    R"(src-colors="FFFF0000,FF00FF00,FF0000FF,FFFFFF00,FF00FFFF,FFFF00FF")";
// The three families are 1000 apart and use 12 cells each, so an id shows both its family and its
// cell: 2001 is the selector of source 1 at destination 0.
constexpr int kAmount = 1000;
constexpr int kSelector = 2000;
constexpr int kSidechainAmount = 3000;

class SourceEditorLayoutTest : public ModulationBuildTest
{
protected:
    void SetUp() override
    {
        ModulationBuildTest::SetUp();
        for (int cell = 0; cell < 12; ++cell)
        {
            generator.params[kAmount + cell].value = 0.5f;
            // Eight choices are more than the "none" entry and six sources need. This lets a
            // selector name source 6, which has no entry in the colour table.
            Discrete(kSelector + cell, 8);
            generator.params[kSidechainAmount + cell].value = 0.5f;
        }
    }
    SourceEditorWithMatrix* Build(bool background = true)
    {
        std::string knobs;
        // The markup numbers knobs from 1 while rows count from 0, so "SE Amount 3" serves row 2.
        for (int j = 1; j <= 6; ++j)
            knobs += Knob("SE Amount " + std::to_string(j)) + Knob("SE Sidechain " + std::to_string(j), 30);
        // With a background the knobs are its children, so their bounds are relative to it and not
        // to the editor.
        const std::string content =
            background ? R"(<component title="SE Background" x="0" y="0" w="400" h="300">)" + knobs + "</component>"
                       : knobs;
        auto* editor = BuildOne<SourceEditorWithMatrix>(
            std::string(R"(<source-editor-with-matrix title="SE" x="0" y="0" w="400" h="300" nb-src="6" nb-dest="2" )") +
                kColours6 + ">" + Param("first-amount", kAmount) + Param("first-sidechain", kSelector) +
                Param("first-sidechain-amount", kSidechainAmount) + content + "</source-editor-with-matrix>",
            "SE");
        // Hiding the editor makes its visibility after Open a result of Refresh. The null check
        // leaves a failed build to the caller's assertion.
        if (editor != nullptr)
            editor->setVisible(false);
        return editor;
    }
    // Raises the first cells and resets none, so a smaller count after a larger one leaves the
    // earlier routings in place.
    void Route(int count)
    {
        for (int s = 0; s < count; ++s)
            generator.params[kAmount + s].value = 0.7f;
    }
    /** Source s of destination 0 gets sidechain source c. */
    void Sidechain(int s, int c)
    {
        // Index c + 1 of eight, in the middle of its band: source 1 gives 2.5 / 8 = 0.3125,
        // between 0.25 and 0.375.
        generator.params[kSelector + s].value = (static_cast<float>(c) + 1.5f) / 8.0f;
        generator.params[kSidechainAmount + s].value = 0.8f;
    }
    static juce::Rectangle<int> KnobBounds(SourceEditorBase& editor, std::size_t row)
    {
        return editor.GetAmountKnobs()[row]->getBounds();
    }
    // The owner comes first because Refresh takes the destination and the place to open from it.
    void Open(SourceEditorBase& editor, FakeOwner* by = nullptr)
    {
        editor.SetOwner(by != nullptr ? by : &owner);
        editor.Refresh();
    }
    FakeOwner owner{0, {400, 100, 60, 40}};
};

TEST_F(SourceEditorLayoutTest, RoutingsFillRowsAndTheLastRowIsCentred)
{
    SourceEditorWithMatrix* editor = Build();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetAmountKnobs().size(), 6u);
    ASSERT_EQ(editor->GetDropZones().size(), 6u);
    EXPECT_EQ(editor->GetDropZones()[2]->getName(), "SEDrop Amount 3");

    Route(6);
    Open(*editor);
    EXPECT_TRUE(editor->isVisible());
    // Four columns of 60 with a margin of 10 on both sides make 260, and the background's margin
    // of 15 on both sides makes 290. Two rows give 140 and 170 in the same way.
    EXPECT_EQ(editor->getWidth(), 290);
    EXPECT_EQ(editor->getHeight(), 170);
    EXPECT_EQ(editor->GetBackground()->getBounds(), juce::Rectangle<int>(15, 15, 260, 140));
    EXPECT_EQ(KnobBounds(*editor, 0), juce::Rectangle<int>(10, 10, 60, 60));
    // The second row holds two knobs in a width of 240, so it starts at 10 + (240 - 120) / 2 = 70.
    EXPECT_EQ(KnobBounds(*editor, 4).getPosition(), juce::Point<int>(70, 70));
    EXPECT_EQ(KnobBounds(*editor, 5).getPosition(), juce::Point<int>(130, 70));
    EXPECT_EQ(editor->GetAmountKnobs()[5]->GetParamIdFromIdx(0), kAmount + 5) << "rebound to the routing";
    // The editor is centred on the owner: 400 + 30 - 290 / 2 = 285. Its background starts at 124 +
    // 15 = 139, one pixel above the owner's bottom edge at 140.
    EXPECT_EQ(editor->getPosition(), juce::Point<int>(400 - 100 - 15, 140 - 15 - 1)) << "below the owner";

    generator.params[kAmount + 5].value = 0.5f;
    Open(*editor);
    // One knob remains in the row, so it starts at 10 + (240 - 60) / 2 = 100.
    EXPECT_EQ(KnobBounds(*editor, 4).getPosition(), juce::Point<int>(100, 70)) << "shifted left by half a pitch";
    EXPECT_FALSE(editor->GetAmountKnobs()[5]->isVisible());

    FakeOwner low(0, {10, 300, 60, 40});
    Route(6);
    Open(*editor, &low);
    // Centring on x = 40 would give -105, hence the clamp to 0. Above the owner the editor's lower
    // edge overlaps by one pixel: 300 - 170 + 1 = 131.
    EXPECT_EQ(editor->getPosition(), juce::Point<int>(0, 131)) << "clamped left, opened above";
}

TEST_F(SourceEditorLayoutTest, WithoutABackgroundTheBackgroundMarginIsZero)
{
    SourceEditorWithMatrix* editor = Build(false);
    ASSERT_NE(editor, nullptr);
    Route(6);
    Open(*editor);
    EXPECT_EQ(editor->getWidth(), 260);
    EXPECT_EQ(editor->getHeight(), 140);
}

TEST_F(SourceEditorLayoutTest, ASidechainTakesRoomUnderItsRowAndGetsItsSourceColour)
{
    SourceEditorWithMatrix* editor = Build();
    ASSERT_NE(editor, nullptr);
    Route(5);
    // Both sidechains sit in the first row of four, so the row grows by 30 once and not once for
    // each of them.
    Sidechain(0, 1);
    Sidechain(2, 6);
    Open(*editor);
    ASSERT_EQ(editor->GetEntries().size(), 5u);
    const auto& sidechain = *editor->GetSidechainKnobs()[0];
    EXPECT_TRUE(sidechain.isVisible());
    // The small knob is centred under its amount knob, (60 - 30) / 2 = 15 in from the left.
    EXPECT_EQ(sidechain.getBounds(), juce::Rectangle<int>(10 + 15, 10 + 60, 30, 30));
    EXPECT_EQ(sidechain.GetParamIdFromIdx(0), kSidechainAmount);
    // The second row moves from 70 to 100, and the background grows from 140 to 170 with it.
    EXPECT_EQ(KnobBounds(*editor, 4).getY(), 100);
    EXPECT_EQ(editor->GetBackground()->getHeight(), 170);
    EXPECT_EQ(editor->GetEntries()[0].sidechainColour, juce::Colour(0xFF00FF00u));
    // The expected colour is the table's entry 2, which is the colour of the row's own source.
    EXPECT_EQ(editor->GetEntries()[2].sidechainColour, juce::Colour(0xFF0000FFu)) << "source 6 outside the table";
    EXPECT_FALSE(editor->GetSidechainKnobs()[1]->isVisible());
}

TEST_F(SourceEditorLayoutTest, ATemporaryRoutingDimsEveryOtherKnob)
{
    SourceEditorWithMatrix* editor = Build();
    ASSERT_NE(editor, nullptr);
    Route(3);
    // Set before Open because Refresh reads it while colouring the knobs. It names the routing by
    // its amount id, not by its row.
    editor->temporaryRouting = {kAmount + 1, true};
    Open(*editor);
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto& knob = *editor->GetAmountKnobs()[i];
        const std::uint8_t alpha = i == 1 ? 255 : SourceEditorBase::kDimmedAlpha;
        EXPECT_EQ(GetIndicatorColour(knob).getAlpha(), alpha) << i;
        EXPECT_EQ(knob.GetBorder().GetInheritedColour().getAlpha(), alpha) << i;
    }
    EXPECT_TRUE(editor->GetEntries()[1].isTemporary);
}

TEST_F(SourceEditorLayoutTest, ADropZoneAssignsTheDraggedSourceAsSidechainWhileHovered)
{
    SourceEditorWithMatrix* editor = Build();
    ASSERT_NE(editor, nullptr);
    Route(2);
    // Zones appear only if this flag is set when Refresh runs.
    editor->dragOver = true;
    Open(*editor);
    SidechainDropZone& zone = *editor->GetDropZones()[1];
    EXPECT_TRUE(zone.isVisible()) << "a drag is over the destination";
    EXPECT_EQ(zone.GetRowSource(), 1);
    const juce::Colour idle = zone.GetBadge().GetBackground().GetInheritedColour();
    EXPECT_EQ(idle, juce::Colour(0xFF2B2B2Bu));
    // A zone covers the amount knob and the 30 pixels below it, where the sidechain knob would go.
    EXPECT_EQ(zone.getBounds(), KnobBounds(*editor, 1).withHeight(90));
    EXPECT_EQ(zone.GetBadge().getBounds(), juce::Rectangle<int>(15, 60, 30, 30)) << "a disc at the bottom";

    FakeDragSource dragged(3);
    // Drops writes recorded so far, so that the next call returns those of the drag alone.
    TakeWrites();
    zone.itemDragEnter(DetailsOf(dragged));
    const auto writes = TakeWrites();
    ASSERT_EQ(writes.size(), 2u);
    // The amount is written before the selector, so the sidechain already has its depth when its
    // source becomes active.
    EXPECT_EQ(writes[0].paramId, kSidechainAmount + 1);
    EXPECT_FLOAT_EQ(writes[0].value, 0.75f);
    EXPECT_EQ(writes[1].paramId, kSelector + 1);
    // Source 3 is index 4, and six steps above "none" give 4 / 6.
    EXPECT_FLOAT_EQ(writes[1].value, 4.0f / 6.0f);
    EXPECT_TRUE(writes[1].notify);
    EXPECT_EQ(editor->temporarySidechain.id, kSelector + 1);
    EXPECT_EQ(zone.GetBadge().GetBackground().GetInheritedColour(), juce::Colour(0xFFFFFF00u).withAlpha(
                                                                         SidechainDropZone::kTintAlpha));

    zone.itemDragExit(DetailsOf(dragged));
    EXPECT_FLOAT_EQ(Value(kSelector + 1), 0.0f) << "removed";
    EXPECT_FALSE(editor->temporarySidechain.ok);
    // Leaving must bring back the exact idle colour, which is why it was stored before the drag.
    EXPECT_EQ(zone.GetBadge().GetBackground().GetInheritedColour(), idle);

    zone.itemDragEnter(DetailsOf(dragged));
    editor->dragInEditor = true;
    editor->Refresh();
    // A sidechain preview dims the row it would change, whereas a temporary routing dims the other
    // rows.
    EXPECT_EQ(GetIndicatorColour(*editor->GetAmountKnobs()[1]).getAlpha(), SourceEditorBase::kDimmedAlpha)
        << "the previewed row is dimmed";
    EXPECT_EQ(GetIndicatorColour(*editor->GetAmountKnobs()[0]).getAlpha(), 255);

    // The drop ends the preview without the removal that leaving causes, and it clears both drag
    // flags, which hides the zone again.
    zone.itemDropped(DetailsOf(dragged));
    EXPECT_GT(Value(kSelector + 1), 0.0f) << "kept";
    EXPECT_FALSE(editor->dragOver);
    EXPECT_FALSE(editor->dragInEditor);
    EXPECT_EQ(GetIndicatorColour(*editor->GetAmountKnobs()[1]).getAlpha(), 255) << "colours restored";
    EXPECT_FALSE(zone.isVisible());
}

TEST_F(SourceEditorLayoutTest, ASourceColourSlotOutsideTheTableChangesNothing)
{
    SourceEditorWithMatrix* editor = Build();
    ASSERT_NE(editor, nullptr);
    // Index 6 is the first one past the table. It must neither grow the table nor disturb the
    // valid change that follows.
    DeclarativeUI::Test::SlotFunctionCall<void(const std::string&, int)>(*editor, "SetSrcColor", "FF123456", 6);
    DeclarativeUI::Test::SlotFunctionCall<void(const std::string&, int)>(*editor, "SetSrcColor", "FF123456", 1);
    EXPECT_EQ(editor->GetSourceColours().size(), 6u);
    EXPECT_EQ(editor->GetSourceColours()[1], juce::Colour(0xFF123456u));
    DeclarativeUI::Test::SlotFunctionCall<void(int, int)>(*editor, "SetSrcIsBipolar", 4, 1);
    DeclarativeUI::Test::SlotFunctionCall<void(int, int)>(*editor, "SetSrcIsBipolar", 9, 1);
    EXPECT_TRUE(editor->IsSourceBipolar(4));
    EXPECT_FALSE(editor->IsSourceBipolar(9));
}

TEST_F(SourceEditorLayoutTest, HoverTimersAndSignalsFollowTheRowsAndTheEditor)
{
    using Strings = std::vector<std::string>;
    SourceEditorWithMatrix* editor = Build();
    ASSERT_NE(editor, nullptr);
    // Source 1 has a sidechain from source 4, so hovering its row should report both of them as
    // assigned.
    Route(3);
    Sidechain(1, 4);
    // The recorders are attached before the first step opens the editor, as that step already
    // emits signals.
    Recorder<int, int> edited(*editor, "SrcIsEdited");
    Recorder<int, int> assigned(*editor, "SrcAssignedToCurrentDst");
    Recorder<int> oneHovered(*editor, "OneAmountIsHovered");
    Recorder<int, int> amountId(*editor, "EditedModAmountId");
    Recorder<int, int> amountDest(*editor, "EditedModAmountDestId");
    Recorder<int> amountSource(*editor, "EditedModAmountSrc");
    // The point lies outside the editor, which matters for the exit handlers. The enter handlers
    // are called directly and accept the same event.
    const auto away = DeclarativeUI::MakeMouseEvent({900.0f, 900.0f, editor});

    // The steps form one sequence and each starts from the state the previous one left, so they
    // cannot be reordered or run alone. An empty list means the signal must stay silent in that
    // step.
    const struct
    {
        const char* event;
        std::function<void()> run;
        Strings edited, assigned, oneHovered, amountId, amountDest, amountSource;
        std::vector<int> runningTimers;
    } steps[] = {
        {"opened on destination 0", [&] { Open(*editor); },
         {"1,0", "1,1", "1,2", "0,3", "0,4", "0,5"}, {}, {}, {}, {}, {}, {}},
        {"pointer on row 1's amount", [&] { editor->onSmartComponentMouseEnter(editor->GetAmountKnobs()[1], away); },
         {}, {"0,0", "1,1", "0,2", "0,3", "1,4", "0,5"}, {"1"}, {std::to_string(kAmount + 1) + ",0"}, {"1,0"}, {"1"},
         {SourceEditorBase::kShowOnOwnerTimer}},
        {"pointer off the knob", [&] { editor->onSmartComponentMouseExit(editor->GetAmountKnobs()[1], away); },
         {}, {}, {}, {}, {"0,0"}, {}, {}},
        {"pointer into the editor (shown again)", [&] { editor->OnMouseEnterGroup(away); },
         {"1,0", "1,1", "1,2", "0,3", "0,4", "0,5"}, {}, {}, {}, {}, {}, {SourceEditorBase::kNotifyTimer}},
        {"hover notice due", [&] { editor->timerCallback(SourceEditorBase::kNotifyTimer); },
         {}, {"0,0", "0,1", "0,2", "0,3", "0,4", "0,5"}, {"1"}, {}, {}, {}, {}},
        {"pointer out of the editor", [&] { editor->OnMouseExitGroup(away); },
         {}, {}, {}, {}, {}, {}, {SourceEditorBase::kUnhoverTimer, IModulationEditor::kCloseTimer}},
        {"unhover due", [&] { editor->timerCallback(SourceEditorBase::kUnhoverTimer); },
         {}, {}, {"0"}, {}, {}, {}, {IModulationEditor::kCloseTimer}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.event);
        step.run();
        // Take also empties the recorder, so a step sees just its own signals.
        EXPECT_EQ(edited.Take(), step.edited);
        EXPECT_EQ(assigned.Take(), step.assigned);
        EXPECT_EQ(oneHovered.Take(), step.oneHovered);
        EXPECT_EQ(amountId.Take(), step.amountId);
        EXPECT_EQ(amountDest.Take(), step.amountDest);
        EXPECT_EQ(amountSource.Take(), step.amountSource);
        // The timer callbacks are invoked directly instead of waiting. A timer must be stopped
        // once its callback has run, or the next check finds it still running.
        for (int timer : {SourceEditorBase::kNotifyTimer, SourceEditorBase::kUnhoverTimer,
                          SourceEditorBase::kShowOnOwnerTimer})
            EXPECT_EQ(editor->isTimerRunning(timer),
                      std::count(step.runningTimers.begin(), step.runningTimers.end(), timer) == 1)
                << "timer " << timer;
    }
}

TEST_F(SourceEditorLayoutTest, LeavingTheEditorCleansUpASidechainWithoutAmount)
{
    SourceEditorWithMatrix* editor = Build();
    ASSERT_NE(editor, nullptr);
    Route(3);
    Sidechain(1, 4);
    Open(*editor);
    const auto away = DeclarativeUI::MakeMouseEvent({900.0f, 900.0f, editor});
    editor->OnMouseExitGroup(away);
    EXPECT_GT(generator.params[kSelector + 1].value, 0.0f) << "a sidechain with an amount stays";

    // Moves the sidechain's amount to neutral while its source stays selected. Leaving the editor
    // then resets the selector, so no sidechain without effect is left behind.
    generator.params[kSidechainAmount + 1].value = 0.5f;
    editor->OnMouseEnterGroup(away);
    editor->OnMouseExitGroup(away);
    EXPECT_EQ(generator.params[kSelector + 1].value, 0.0f) << "no amount: the sidechain goes";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
