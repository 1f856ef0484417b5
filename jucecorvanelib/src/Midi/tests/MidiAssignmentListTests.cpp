// The MIDI assignment list built from GUI files through the real builder:
// its rows, how they follow the manager, the row menu, keys and the row
// controls.

#include "jucecorvanelib/src/Midi/MidiAssignmentResultList.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentResultListHeader.h"
#include "jucecorvanelib/src/Midi/tests/MidiAssignmentWidgetSupport.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/exception/CException.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::MidiTest
{
namespace
{
// Passed as the modifiers of a simulated mouse event to make it a right click.
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

// Each test first calls BuildList, then installs assignments and compares the cell texts. The list
// pointer is null until a build succeeds, so tests assert on it before going on.
class MidiAssignmentListTest : public MidiWidgetTest
{
protected:
    /** The learn button, the header and the list; the list is null on a failed build. */
    MidiAssignmentResultList* BuildList(bool controllerEdit = false, bool withButton = true)
    {
        // Leaving the button out lets a test see the build fail, since the list looks for a button
        // with this title.
        const std::string button =
            withButton ? "<button title=\"Midi Assign From List\" x=\"0\" y=\"0\" w=\"80\" h=\"20\"/>" : "";
        if (!Build(button + "<midiassignmentresultlistheader title=\"Header\" x=\"0\" y=\"20\" w=\"500\" h=\"20\" "
                   + kListStyle + "/><midiassignmentresultlist title=\"List\" x=\"0\" y=\"40\" w=\"500\" h=\"300\" "
                   + kListStyle + " controller-edit-mode=\"" + (controllerEdit ? "true" : "false") + "\"/>"))
            return nullptr;
        list = Get<MidiAssignmentResultList>("List");
        // Building away from a screen reports the list hidden, which ends learn.
        manager.selections.clear();
        // Learn mode is switched on again so that a test can later see that hiding the list ends
        // it.
        manager.learnMode = true;
        return list;
    }
    /** Rows as "<ch>|<cc>|<control>" cell texts. */
    std::vector<std::string> Cells() const
    {
        // A row with controls has an empty middle text, because its number stands in the
        // controller box. A row without controls shows "-|-". Channels are shown from 1, so
        // channel 0 reads "1".
        std::vector<std::string> cells;
        for (int i = 0; i < list->GetNbRows(); ++i)
            cells.push_back(list->GetCellText(i, 0) + "|" + list->GetCellText(i, 1) + "|" + list->GetCellText(i, 2));
        return cells;
    }
    // Runs the row timer's callback by hand, so the test decides when a waiting row is replaced.
    void Tick() { list->timerCallback(MidiAssignmentResultList::kRowTimer); }
    void RightClickRow(int row)
    {
        // Aims at the middle of the row: with a row height of 30, row 1 is clicked at y = 30 + 15
        // = 45. The list must not be scrolled.
        const int h = list->GetRowHeightPixels();
        list->mouseUp(MouseAt(*list, 100.0f, static_cast<float>(row * h + h / 2), kRight));
    }
    // Each tuple is controller, channel, parameter, in that order: {7, 1, 10} shows as "2||Param
    // 10". The assignments replace those of the user bank, and the list rebuilds its rows.
    void Install(const std::vector<std::tuple<int, int, int>>& assignments)
    {
        manager.Install(MakeConfig("Live", false, assignments));
    }

    MidiAssignmentResultList* list = nullptr;
};

TEST_F(MidiAssignmentListTest, RowsFollowChannelThenControllerOrder)
{
    ASSERT_NE(BuildList(), nullptr) << builder->GetLastError();
    Install({{7, 1, 10}, {1, 1, 11}, {64, 0, 12}});
    // The channel counts first, so controller 64 on channel 0 comes before controllers 1 and 7 on
    // channel 1, whatever the order of assignment.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 12", "2||Param 11", "2||Param 10"}));
    const MidiAssignmentRow& first = list->GetRows()[0];
    ASSERT_NE(first.controllerBox, nullptr);
    EXPECT_EQ(first.controllerBox->GetEditor().getText(), "64");
    EXPECT_EQ(first.minSlider->getName(), "Param_12_Min_Slider");
    EXPECT_EQ(first.channelSelector->getName(), "Channel_Selector_12");
    EXPECT_TRUE(first.controllerBox->isEnabled());
    // The columns are numbered 0 to 4, so 5 is the first index out of range.
    EXPECT_THROW(list->GetCellText(0, 5), CException);
    try
    {
        // The call is repeated because EXPECT_THROW does not give access to the message.
        list->GetCellText(0, 5);
    }
    catch (const CException& e)
    {
        EXPECT_NE(std::string(e.what()).find("Out of bound column index in MidiAssignmentResultList"),
                  std::string::npos);
    }

    // Another configuration: the rows' controls follow their new pairs.
    MidiAssignmentConfig next = MakeConfig("Next", false, {{3, 4, 20}});
    next.SetControllerMinMax(3, 4, 0.0f, 0.5f);
    manager.Install(next);
    ASSERT_EQ(Cells(), (std::vector<std::string>{"5||Param 20"}));
    // The row is fetched again, since the reference taken before the new configuration may no
    // longer refer to a live row.
    const MidiAssignmentRow& moved = list->GetRows()[0];
    EXPECT_EQ(moved.controllerBox->GetEditor().getText(), "3");
    EXPECT_EQ(moved.controllerBox->GetController(), 3);
    EXPECT_EQ(moved.channelSelector->GetChannel(), 4);
    EXPECT_EQ(moved.maxSlider->getName(), "Param_20_Max_Slider");
    EXPECT_NEAR(moved.maxSlider->GetValue(), 0.5f, 0.005f);
    // The text shows the stored step and not the value given: 0.5 becomes 64 / 127 = 0.5039, shown
    // as 50.4 %.
    EXPECT_EQ(moved.maxSlider->GetText(), "50.4 %");

    Install({});
    EXPECT_TRUE(Cells().empty());

    auto* header = Get<MidiAssignmentResultListHeader>("Header");
    ASSERT_NE(header, nullptr);
    std::vector<std::string> titles;
    for (const ResultListColumn& column : header->GetColumns())
        titles.push_back(column.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Ch", "CC", "Control", "Min", "Max"}));
}

TEST_F(MidiAssignmentListTest, ControllerEditModeShowsOnlyEditableEntriesWithLockedControls)
{
    ASSERT_NE(BuildList(true), nullptr) << builder->GetLastError();
    // Both entries are in the fallback bank, but just controller 21 is made editable, so
    // controller 20 must not get a row.
    MidiAssignmentConfig config = MakeConfig("Pad", true, {{20, 0, 30}, {21, 0, 31}});
    config.SetControllerEditable(21, 0, true);
    manager.InstallFallback(config);
    Install({{5, 0, 40}}); // the user bank is not this list's
    ASSERT_EQ(Cells(), (std::vector<std::string>{"1||Param 31"}));
    const MidiAssignmentRow& row = list->GetRows()[0];
    // In this mode the user may not move the entry to another channel or controller, so both
    // controls are disabled.
    EXPECT_FALSE(row.channelSelector->isEnabled());
    EXPECT_FALSE(row.controllerBox->isEnabled());
    EXPECT_FALSE(row.controllerBox->IsEditable());
}

TEST_F(MidiAssignmentListTest, BuildFailsWithoutTheLearnButton)
{
    EXPECT_EQ(BuildList(false, false), nullptr);
    // The error names the missing title, which tells the author of a GUI file what to add.
    EXPECT_NE(builder->GetLastError().find("Midi Assign From List"), std::string::npos) << builder->GetLastError();
}

TEST_F(MidiAssignmentListTest, WithoutAManagerTheTagsBuildPlainComponents)
{
    ASSERT_TRUE(Build("<midiassignmentresultlist title=\"List\" x=\"0\" y=\"0\" w=\"50\" h=\"50\" " + kListStyle
                          + "/><midiassignmentresultlistheader title=\"Header\" x=\"0\" y=\"0\" w=\"50\" h=\"50\" "
                          + kListStyle + "/>",
                      false))
        << builder->GetLastError();
    ASSERT_NE(Get("List"), nullptr);
    // The typed Get returns null for a component of another type, while the plain Get above still
    // finds it. The tag has therefore built something that is not the list.
    EXPECT_EQ(Get<MidiAssignmentResultList>("List"), nullptr);
    EXPECT_EQ(Get<MidiAssignmentResultListHeader>("Header"), nullptr);
}

TEST_F(MidiAssignmentListTest, LearnTargetShowsAPlaceholderUntilItsControllerArrives)
{
    ASSERT_NE(BuildList(), nullptr);
    Install({{7, 0, 10}});

    // A target without a controller gets a placeholder at the end, which becomes the selected row.
    // It has no controls, so its pointers are null and must be tested before use.
    manager.SelectParamForMidiLearn(20, false);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 10", "-|-|Param 20"}));
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{1}));
    EXPECT_EQ(list->GetRows()[1].minSlider, nullptr);

    // A new target takes over the placeholder, so at most one is shown here however often the
    // target changes.
    manager.SelectParamForMidiLearn(21, false);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 10", "-|-|Param 21"}));

    // The selected target already has a row: no placeholder.
    manager.SelectParamForMidiLearn(10, false);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 10"}));
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{0}));

    // The row timer runs only while a replacement waits.
    EXPECT_FALSE(list->isTimerRunning(MidiAssignmentResultList::kRowTimer));
    manager.SelectParamForMidiLearn(21, false);
    // Controller 9 on channel 2 reaches the waiting target. The placeholder is only marked for
    // replacement, and the next tick turns it into a full row showing channel 3.
    manager.SetMIDICCAssigned(21, 9, 2, false, false);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 10", "-|-|Param 21"})); // not yet: the tick replaces it
    EXPECT_TRUE(list->isTimerRunning(MidiAssignmentResultList::kRowTimer));
    Tick();
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 10", "3||Param 21"}));
    EXPECT_NE(list->GetRows()[1].minSlider, nullptr);
    EXPECT_FALSE(list->HasPendingReplacement());
    EXPECT_FALSE(list->isTimerRunning(MidiAssignmentResultList::kRowTimer));
}

TEST_F(MidiAssignmentListTest, AssignmentElsewhereAppendsASelectedRow)
{
    ASSERT_NE(BuildList(), nullptr);
    Install({{7, 0, 10}});
    // Parameter 11 is not a learn target and has no row to replace, so its row is added at once,
    // without a tick.
    manager.SetMIDICCAssigned(11, 8, 0, false, false);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 10", "1||Param 11"}));
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{1}));
}

TEST_F(MidiAssignmentListTest, AControllerReleasedWhileHiddenIsGoneWhenTheListShows)
{
    ASSERT_NE(BuildList(), nullptr);
    Install({{7, 0, 10}, {8, 0, 11}});
    // The list must be hidden before the release. Showing it again brings the rows in line with
    // the manager, so no stale row is left behind.
    list->NotifyVisibilityChanged(false);
    // Forgotten from a control while another page shows.
    ASSERT_TRUE(manager.ReleaseController(7, 0, false, true));
    list->NotifyVisibilityChanged(true);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 11"}));
    // A row released while shown stays stale, as under edit.
    ASSERT_TRUE(manager.ReleaseController(8, 0, false, true));
    // While the list is shown, the released row keeps its place and loses its numbers.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"-|-|Param 11"}));
}

TEST_F(MidiAssignmentListTest, ReleasedControllerUnderEditStaysStaleUntilHidden)
{
    ASSERT_NE(BuildList(), nullptr);
    Install({{7, 0, 10}, {8, 0, 11}});
    MenuAnswers menus;
    // Moving row 0 to channel 2, where nobody is, runs its selector's own change.
    MidiAssignementChannel* selector = list->GetRows()[0].channelSelector.get();
    // Menu results count from 1, so 2 picks channel index 1, which the menu shows as "2".
    menus.results = {2};
    selector->mouseUp(MouseAt(*selector, 2.0f, 2.0f));
    ASSERT_EQ(menus.menus.size(), 1u);
    EXPECT_EQ(menus.menus[0].size(), 16u);
    EXPECT_EQ(menus.menus[0].front().text, "1");
    EXPECT_EQ(menus.menus[0].back().text, "16");
    // Released while the selector ran: the row stayed, stale, with its selector.
    EXPECT_TRUE(list->HasPendingReplacement());
    // The old pair is released in the middle of the selector's own mouseUp, so the row is just
    // marked and its other controls are gone.
    EXPECT_TRUE(list->GetRows()[0].stale);
    // It must be the same object: rebuilding the row during the call would destroy the selector
    // while its own method is still running.
    EXPECT_EQ(list->GetRows()[0].channelSelector.get(), selector);
    EXPECT_EQ(list->GetRows()[0].minSlider, nullptr);

    // A stale row survives a change of learn target.
    manager.SelectParamForMidiLearn(30, false);
    // The stale row keeps its place at the top, while the placeholder for the new target goes to
    // the end.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"-|-|Param 10", "1||Param 11", "-|-|Param 30"}));
    // ... and goes, with the placeholder, when the list is hidden; learn ends.
    list->NotifyVisibilityChanged(false);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 11"}));
    EXPECT_FALSE(manager.learnMode);
    // The selected parameter is unsigned, so "none" is -1 converted, the largest 32-bit value.
    EXPECT_EQ(manager.selected, static_cast<std::uint32_t>(-1));
    EXPECT_FALSE(list->HasPendingReplacement());
    // The pending record went together with its row, so a late tick finds nothing to replace and
    // must not bring the row back.
    Tick();
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 11"}));
}

TEST_F(MidiAssignmentListTest, ReplacementWhoseRowVanishedBeforeTheTickDoesNothing)
{
    ASSERT_NE(BuildList(), nullptr);
    Install({{7, 0, 10}, {8, 0, 11}});
    // Param 12 learns controller 7: row 0 waits for the tick.
    manager.SetMIDICCAssigned(12, 7, 0, false, false);
    ASSERT_TRUE(list->HasPendingReplacement());
    // The waiting row is deleted before the tick. Parameter 11's row then moves up to index 0, and
    // the tick must not replace it in place of the deleted one.
    list->SetSelection({0}, false);
    list->DeleteSelectedRows();
    Tick();
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 11"}));

    // A rebuild drops the pending record too.
    manager.SetMIDICCAssigned(13, 8, 0, false, false);
    ASSERT_TRUE(list->HasPendingReplacement());
    // A full rebuild makes new rows, so a record that refers to the old ones has to be dropped
    // with them.
    Install({{1, 0, 20}});
    EXPECT_FALSE(list->HasPendingReplacement());
}

TEST_F(MidiAssignmentListTest, RangeChangeElsewhereReloadsOnlyBeyondAHundredth)
{
    ASSERT_NE(BuildList(), nullptr);
    Install({{7, 0, 10}});
    // The reference stays usable throughout, because a change of range reloads the slider and does
    // not rebuild the row.
    MidiMinMaxSlider& max = *list->GetRows()[0].maxSlider;
    ASSERT_FLOAT_EQ(max.GetValue(), 1.0f);
    // The table is edited directly, so the lookup must be published by hand. The change is below
    // the limit: 0.995 is stored as 126 / 127 = 0.992, still less than 0.01 away from 1.
    manager.GetCurrentMIDIConfig(false).SetControllerMinMax(7, 0, 0.0f, 0.995f);
    manager.PublishLookup();
    list->OnMidiMinMaxChanged(7, 0, 0.0f, 0.995f, false);
    EXPECT_FLOAT_EQ(max.GetValue(), 1.0f);
    manager.SetMIDICCMinMax(0.0f, 0.5f, 7, 0, false);
    list->OnMidiMinMaxChanged(7, 0, 0.0f, 0.5f, false);
    EXPECT_NEAR(max.GetValue(), 0.5f, 0.005f);
    // The row keeps the maximum as it was reported, 0.5, while the slider shows the stored step 64
    // / 127, hence the two tolerances.
    EXPECT_NEAR(list->GetRows()[0].max, 0.5f, 1e-6f);
}

TEST_F(MidiAssignmentListTest, RightClickInsideTheSelectionActsOnAllOfIt)
{
    ASSERT_NE(BuildList(), nullptr);
    Install({{7, 0, 10}, {8, 0, 11}, {9, 0, 12}});
    MenuAnswers menus;
    // The right click lands on row 1, inside this selection, so the selection stays and the chosen
    // item applies to both rows.
    list->SetSelection({0, 1}, false);
    menus.results = {MidiAssignmentResultList::kRelativeItem};
    RightClickRow(1);
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{0, 1}));
    // A controller can move to a new parameter for one row at a time, so the item is left out for
    // a larger selection.
    EXPECT_EQ(menus.Find("Change Parameter"), nullptr); // two rows selected
    ASSERT_NE(menus.Find("Absolute"), nullptr);
    // The tick shows the state when the menu opened, before Relative was chosen.
    EXPECT_TRUE(menus.Find("Absolute")->ticked);
    const MidiAssignmentConfig& table = manager.GetCurrentMIDIConfig(false);
    EXPECT_TRUE(table.IsControllerRelative(7, 0));
    EXPECT_TRUE(table.IsControllerRelative(8, 0));
    // Row 2 was not selected, so its controller must stay absolute.
    EXPECT_FALSE(table.IsControllerRelative(9, 0));

    // Outside the selection the click selects its row alone.
    RightClickRow(2);
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{2}));
    EXPECT_EQ(menus.Texts(), (std::vector<std::string>{"Absolute", "Relative", "Delete", "Change Parameter"}));
}

TEST_F(MidiAssignmentListTest, ChangeParameterIsAbsentOnARowWithoutController)
{
    ASSERT_NE(BuildList(), nullptr);
    Install({{7, 0, 10}});
    manager.SelectParamForMidiLearn(20, false);
    MenuAnswers menus;
    // Row 1 is the placeholder for parameter 20. It has no controller that could be given to
    // another parameter, so the last item is missing.
    RightClickRow(1);
    EXPECT_EQ(menus.Texts(), (std::vector<std::string>{"Absolute", "Relative", "Delete"}));
}

TEST_F(MidiAssignmentListTest, ControllerEditModeRefusesDeletion)
{
    ASSERT_NE(BuildList(true), nullptr);
    MidiAssignmentConfig config = MakeConfig("Pad", true, {{20, 0, 30}});
    config.SetControllerEditable(20, 0, true);
    manager.InstallFallback(config);
    MenuAnswers menus;
    menus.results = {MidiAssignmentResultList::kDeleteItem};
    RightClickRow(0);
    ASSERT_NE(menus.Find("Delete"), nullptr);
    // Deletion is refused on both ways to it: the menu item is disabled and the delete key leaves
    // the row alone.
    EXPECT_FALSE(menus.Find("Delete")->enabled);
    list->SetSelection({0}, false);
    // The key still counts as handled, so it does not pass on to another component.
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(list->GetNbRows(), 1);
    EXPECT_EQ(manager.GetCurrentMIDIConfig(true).GetParamForController(20, 0), 30);
}

TEST_F(MidiAssignmentListTest, DeletingRowsReleasesExactlyTheirControllers)
{
    ASSERT_NE(BuildList(), nullptr);
    Install({{1, 0, 10}, {2, 0, 11}, {3, 0, 12}, {4, 0, 13}, {5, 0, 14}});
    // The indices refer to the rows before deletion. Once row 1 is gone, the old row 3 sits at
    // index 2, so a deletion that ignored the shift would release controller 5 instead of 4.
    list->SetSelection({1, 3}, false);
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 10", "1||Param 12", "1||Param 14"}));
    EXPECT_FALSE(manager.GetParamAssignment(2, 0, false).found);
    EXPECT_FALSE(manager.GetParamAssignment(4, 0, false).found);
    EXPECT_TRUE(manager.GetParamAssignment(3, 0, false).found);
    // The selection holds row indices, which would point at other rows after the deletion, so it
    // is cleared.
    EXPECT_TRUE(list->GetSelection().empty());

    Install({});
    EXPECT_FALSE(list->keyPressed(juce::KeyPress(juce::KeyPress::backspaceKey))); // no rows: not handled
}

TEST_F(MidiAssignmentListTest, DeletingOneRowOfASharedParameterKeepsTheOther)
{
    ASSERT_NE(BuildList(), nullptr);
    MidiAssignmentConfig config = MakeConfig("Live", false, {});
    config.AssignController(1, 0, 10, false, false);
    // The flag has to be on controller 1 before controller 2 is assigned, or the second assignment
    // would release the first.
    config.SetControllerNonExclusive(1, 0, true);
    config.AssignController(2, 0, 10, false, false);
    config.SetControllerNonExclusive(2, 0, true);
    manager.Install(config);
    ASSERT_EQ(list->GetNbRows(), 2);
    list->SetSelection({0}, false);
    // Deleting must release controller 1 alone and not clear the parameter, which would take
    // controller 2 away as well.
    list->DeleteSelectedRows();
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 10"}));
    EXPECT_EQ(manager.GetParamAssignment(2, 0, false).paramId, 10);
    // Both rows have the same cell texts, so the controller number is what tells which one is
    // left.
    EXPECT_EQ(list->GetRows()[0].controller, 2);
}

TEST_F(MidiAssignmentListTest, CtrlASelectsAllThenNone)
{
    ASSERT_NE(BuildList(), nullptr);
    Install({{1, 0, 10}, {2, 0, 11}, {3, 0, 12}});
    const juce::KeyPress ctrlA('a', juce::ModifierKeys::ctrlModifier, 0);
    EXPECT_TRUE(list->keyPressed(ctrlA));
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{0, 1, 2}));
    // With every row already selected, the same key clears the selection.
    EXPECT_TRUE(list->keyPressed(ctrlA));
    EXPECT_TRUE(list->GetSelection().empty());
}

TEST_F(MidiAssignmentListTest, LearnFromListOffersLearnableParametersOfThePart)
{
    ASSERT_NE(BuildList(), nullptr);
    // The preset manager supplies the parameters to offer, and the builder then rules out 11 as
    // not assignable.
    presetManager.ids = {10, 11, 12};
    builder->notAssignable = {11};
    MenuAnswers menus;
    // Results count just the items offered: 1 is parameter 10 and 2 is parameter 12, as 11 is
    // skipped.
    menus.results = {2};
    auto* button = Get<Button>("Midi Assign From List");
    ASSERT_NE(button, nullptr);
    // The click is handed to the list directly, since the list opens the menu on behalf of the
    // button.
    list->onSmartComponentClicked(button, MouseAt(*button, 1.0f, 1.0f));
    EXPECT_EQ(menus.Texts(), (std::vector<std::string>{"Osc Param 10", "Osc Param 12"}));
    EXPECT_EQ(manager.selections, (std::vector<std::int32_t>{12}));
    EXPECT_EQ(Cells().back(), "-|-|Param 12");

    menus.results = {0}; // dismissed
    list->onSmartComponentClicked(button, MouseAt(*button, 1.0f, 1.0f));
    // A dismissed menu returns 0, and the learn target stays as it was.
    EXPECT_EQ(manager.selections.size(), 1u);
}

TEST_F(MidiAssignmentListTest, ChangeParameterMovesTheControllerToTheChosenParameter)
{
    ASSERT_NE(BuildList(), nullptr);
    presetManager.ids = {10, 11, 12};
    Install({{7, 0, 10}, {8, 0, 11}});
    MenuAnswers menus;
    // Row 0 gets param 12, which has no row.
    menus.results = {MidiAssignmentResultList::kChangeParameterItem, 3};
    // Two menus open in turn, and the answers are used in that order: first the row menu's item,
    // then the third parameter offered, 12.
    RightClickRow(0);
    Tick();
    EXPECT_EQ(manager.GetParamAssignment(7, 0, false).paramId, 12);
    // The row is replaced in its place, so the order is no longer tied to the parameter it showed
    // before.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 12", "1||Param 11"}));

    // Row 0 gets param 11, whose row goes with its controller.
    menus.results = {MidiAssignmentResultList::kChangeParameterItem, 2};
    RightClickRow(0);
    Tick();
    EXPECT_EQ(manager.GetParamAssignment(7, 0, false).paramId, 11);
    // Parameter 11 already had controller 8. Taking controller 7 releases the old one, and its row
    // goes too, so the parameter is not listed twice.
    EXPECT_FALSE(manager.GetParamAssignment(8, 0, false).found);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1||Param 11"}));
    // The row left is a full one with controls, not a stale leftover.
    ASSERT_NE(list->GetRows()[0].minSlider, nullptr);
}

//--- Row controls

TEST_F(MidiAssignmentListTest, ChannelSelectorMovesTheAssignmentWithItsRange)
{
    ASSERT_NE(BuildList(), nullptr);
    // Controller 7 is used on two channels, so moving the first assignment to channel index 2
    // meets one that is already there.
    Install({{7, 0, 10}, {7, 2, 11}});
    // A range other than 0 to 1 is needed to see that it moves along, since a new assignment
    // starts with the full range.
    manager.SetMIDICCMinMax(0.25f, 0.75f, 7, 0, false);
    MidiAssignementChannel& selector = *list->GetRows()[0].channelSelector;

    // Choosing the present channel changes nothing; releasing and assigning again would needlessly
    // mark the row for replacement.
    selector.SelectChannel(0); // its own channel
    EXPECT_FALSE(list->HasPendingReplacement());
    EXPECT_EQ(manager.GetParamAssignment(7, 0, false).paramId, 10);

    // Channel 3 is param 11's: it loses it first.
    selector.SelectChannel(2);
    const MidiAssignmentInfo moved = manager.GetParamAssignment(7, 2, false);
    EXPECT_EQ(moved.paramId, 10);
    // The range is stored in 7 bits, 32 / 127 = 0.252 and 95 / 127 = 0.748, so the tolerance
    // covers the rounding.
    EXPECT_NEAR(moved.min, 0.25f, 0.005f);
    EXPECT_NEAR(moved.max, 0.75f, 0.005f);
    EXPECT_FALSE(manager.GetParamAssignment(7, 0, false).found);
    Tick();
    // Parameter 10's row is replaced on the tick, while parameter 11 has lost its controller and
    // stays as a stale row.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"3||Param 10", "-|-|Param 11"}));
}

TEST_F(MidiAssignmentListTest, ControllerBoxCommitsClampedNumbers)
{
    ASSERT_NE(BuildList(), nullptr);
    Install({{7, 0, 10}});
    struct Case
    {
        std::string text;
        std::int32_t controller;
    };
    // Numbers above 127 are clamped and an empty box counts as 0. The rounds build on each other:
    // the controller goes from 7 to 127, then to 0, then to 12.
    for (const Case& c : {Case{"200", 127}, Case{"", 0}, Case{"12", 12}})
    {
        SCOPED_TRACE(c.text);
        // The box is fetched again in each round, because the tick replaces the row together with
        // its controls.
        MidiAssignementCC& box = *list->GetRows()[0].controllerBox;
        // The text is set without a change message, so nothing is committed until the return key.
        box.GetEditor().setText(c.text, false);
        box.textEditorReturnKeyPressed(box.GetEditor());
        // The box remembers the text as it was typed, "200", and not the clamped number 127.
        EXPECT_EQ(box.GetLastCommittedText(), c.text);
        Tick();
        ASSERT_EQ(list->GetNbRows(), 1);
        EXPECT_EQ(list->GetRows()[0].controller, c.controller);
        EXPECT_EQ(manager.GetParamAssignment(c.controller, 0, false).paramId, 10);
    }
    // The digits at the start count and the rest is ignored; a negative number is raised to 0.
    EXPECT_EQ(MidiAssignementCC::ControllerFromText("9x"), 9);
    EXPECT_EQ(MidiAssignementCC::ControllerFromText("-5"), 0);

    MidiAssignementCC& box = *list->GetRows()[0].controllerBox;
    box.GetEditor().setText("", false);
    // Text inserted at the caret goes through the editor's input filter, as typed text does, so
    // the minus sign never gets into the box.
    box.GetEditor().insertTextAtCaret("-45");
    EXPECT_EQ(box.GetEditor().getText(), "45"); // no minus sign
    // Escape puts back the row's controller number, 12, and commits nothing.
    box.textEditorEscapeKeyPressed(box.GetEditor());
    EXPECT_EQ(box.GetEditor().getText(), "12");
    EXPECT_EQ(list->GetRows()[0].controller, 12);
}

TEST_F(MidiAssignmentListTest, DraggingTheMaxSliderStoresSevenBitSteps)
{
    ASSERT_NE(BuildList(), nullptr);
    builder->units[10] = " Hz";
    builder->units[11] = "";
    Install({{7, 0, 10}, {8, 0, 11}});
    manager.SetMIDICCMinMax(0.0f, 0.5f, 7, 0, false);
    MidiMinMaxSlider& max = *list->GetRows()[0].maxSlider;
    // Reload makes the slider read the range that was just stored, so the drag starts from it and
    // not from 1.
    max.Reload();
    ASSERT_FLOAT_EQ(max.GetValue(), 64.0f / 127.0f); // the stored 7 bits of 0.5
    // 10 px up: +0.1, then the nearest of the 128 steps.
    max.mouseDown(MouseAt(max, 5.0f, 20.0f));
    max.mouseDrag(MouseAt(max, 5.0f, 10.0f));
    max.mouseUp(MouseAt(max, 5.0f, 10.0f));
    // 64 / 127 + 0.1 = 0.6039, and 0.6039 * 127 = 76.7, so the nearest step is 77.
    EXPECT_FLOAT_EQ(max.GetValue(), 77.0f / 127.0f);
    EXPECT_NEAR(manager.GetParamAssignment(7, 0, false).max, 77.0f / 127.0f, 1e-6f);
    // 77 / 127 = 0.6063 shows as 60.6, followed by the parameter's own unit.
    EXPECT_EQ(max.GetText(), "60.6 Hz");

    // No unit: the number alone. A minimum above the maximum is kept as given.
    MidiMinMaxSlider& min = *list->GetRows()[1].minSlider;
    manager.SetMIDICCMinMax(0.0f, 0.2f, 8, 0, false);
    min.SetValue(0.8f);
    const MidiAssignmentInfo info = manager.GetParamAssignment(8, 0, false);
    // 0.8 * 127 = 101.6 is stored as 102, which reads as 80.3. The maximum stays at 25 / 127 =
    // 0.197, so neither end is moved to keep them in order.
    EXPECT_NEAR(info.min, 102.0f / 127.0f, 1e-6f);
    EXPECT_NEAR(info.max, 0.2f, 0.005f);
    EXPECT_EQ(min.GetText(), "80.3");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::MidiTest
