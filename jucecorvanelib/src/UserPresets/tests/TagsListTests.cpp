/*
 * Checks the tag list and the view base beneath it: row rebuilds, edit mode, selection, renaming,
 * preset drops and drawing. The TagsListTest cases make a browser over the real model, build the
 * list from markup, act through clicks and slots, then compare rows, database and tag files. Row
 * changes are mostly posted, so RunPosted comes before reading the rows again. The base's own
 * cases use a small subclass and plain rows, with no browser at all.
 */
#include "TagsListTestSupport.h"

#include "jucecorvanelib/src/UserPresets/PlaylistDetailComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UnavailableView.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::SmartComponent;

/** The base alone, with separators on, over plain rows. */
class SeparatedView : public UserPresetsViewBase
{
public:
    using UserPresetsViewBase::UserPresetsViewBase;
    // The drag overrides do nothing, as the tests of this class look only at rows, separators and
    // the dragging line.
    bool isInterestedInDragSource(const SourceDetails&) override { return false; }
    void itemDropped(const SourceDetails&) override {}
    // Gives the tests access to a member that is otherwise set from within the view.
    void SetSeparatorColour(juce::Colour colour) { mSeparatorColour = colour; }
};

//--- View base ------------------------------------------------------------------

TEST_F(TagsListTest, ARowPressedDuringARebuildStaysAliveHiddenAndDetachedUntilARebuildWithNoButtonDown)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    ASSERT_EQ(tagList->GetItemCount(), 3);
    TagDetailComponent* pressed = &Row(1);
    // A SafePointer turns null when its component is deleted, so it shows whether the row is still
    // alive without touching it.
    juce::Component::SafePointer<juce::Component> alive(pressed);
    pointer.down = true;
    // The pointer reports screen coordinates, so the row's screen bounds are used and not those
    // within the list.
    pointer.position = pressed->getScreenBounds().getCentre().toFloat();
    tagList->RebuildItems(true);
    EXPECT_EQ(tagList->GetPendingRow(), pressed);
    ASSERT_NE(alive, nullptr);
    EXPECT_FALSE(pressed->isVisible());
    // The list no longer listens to the old row or counts it, though it still owns it. The three
    // items counted below are newly made rows.
    EXPECT_EQ(tagList->GetWatchedComponents().count(pressed), 0u);
    EXPECT_EQ(tagList->IndexOf(pressed), -1);
    EXPECT_EQ(tagList->GetItemCount(), 3);
    // The press's handler can still use the row; a second rebuild while the
    // button is still down keeps the same row.
    pressed->SetText("still here");
    tagList->RebuildItems(true);
    EXPECT_EQ(tagList->GetPendingRow(), pressed);
    pointer.down = false;
    // Releasing the button frees nothing by itself. It is this next rebuild that finds the button
    // up and deletes the kept row.
    tagList->RebuildItems(true);
    EXPECT_EQ(tagList->GetPendingRow(), nullptr);
    EXPECT_EQ(alive, nullptr);
    EXPECT_EQ(tagList->GetItemCount(), 3);
}

TEST(UserPresetsViewBaseTest, SeparatorsRunUnderEveryVisibleRowTheLastOneIncluded)
{
    // A plain TEST has no fixture to create the message manager that components need, so it is
    // made here.
    juce::MessageManager::getInstance();
    SeparatedView view("V");
    view.setSize(100, 90);
    view.SetSeparatorColour(juce::Colours::red);
    for (int i = 0; i < 3; ++i)
    {
        auto row = std::make_unique<Button>("V_Item_" + std::to_string(i), true);
        row->setBounds(0, 30 * i, 100, 30);
        row->setVisible(true);
        view.AddItem(std::move(row));
    }
    // Hides the middle row, which covers y 30 to 59, while leaving its place empty.
    view.GetItem(1)->setVisible(false);
    const juce::Image image = DeclarativeUI::Test::PaintOf(view);
    struct Probe
    {
        int y;
        bool separator;
    };
    for (const Probe probe : {Probe{29, true}, Probe{28, false}, Probe{59, false}, Probe{89, true}, Probe{88, false}})
        EXPECT_EQ(image.getPixelAt(50, probe.y) == juce::Colours::red, probe.separator) << "y " << probe.y;
}

TEST(UserPresetsViewBaseTest, TheDraggingLineStaysInsideTheViewAndIsEmptyFollowsTheRows)
{
    juce::MessageManager::getInstance();
    SeparatedView view("V");
    view.setSize(100, 90);
    struct Case
    {
        int y;
        int top;
    };
    // The line is 3 high and centred on y, so its top is y - 1, held between 0 and 90 - 3 = 87.
    // Thus 40 gives 39, 0 gives 0 instead of -1, and 500 gives 87.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{40, 39}, Case{88, 87}, Case{500, 87}})
    {
        view.PlaceDraggingLine(c.y);
        EXPECT_EQ(view.GetDraggingLine().getBounds(), juce::Rectangle<int>(0, c.top, 100, 3)) << "y " << c.y;
    }
    EXPECT_TRUE(view.GetDraggingLine().isVisible());
    EXPECT_EQ(view.GetDraggingLine().getName(), "V_DraggingLine");
    SignalLog log;
    log.Listen(view, "IsEmpty");
    view.AddItem(std::make_unique<PlaylistDetailComponent>("V_Item_0", "Live", 3));
    view.AddItem(std::make_unique<PlaylistDetailComponent>("V_Item_1", "Studio", 4));
    view.ClearItems();
    view.ClearItems();
    // The signal goes out at each add and each clear, not only on a change: the second row repeats
    // 0, and clearing an empty view repeats 1.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"IsEmpty:0", "IsEmpty:0", "IsEmpty:1", "IsEmpty:1"}));
}

TEST_F(TagsListTest, RowsAreItemHighAndEightyFiveScaledWithoutItAndAMissingStyleFailsTheBuild)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    EXPECT_EQ(Row(0).getHeight(), 30);
    // Two rows of 30 lie above the third, and the list is as high as its three rows, not the 250
    // of the markup.
    EXPECT_EQ(Row(2).getY(), 60);
    EXPECT_EQ(tagList->getHeight(), 90);
    ASSERT_NE(BuildTags("text-color=\"ffeeeeee\""), nullptr) << Error();
    // Without item-h a row is 85 times the list's scale, cut down to a whole number.
    EXPECT_EQ(Row(1).getHeight(), static_cast<int>(85 * tagList->GetScale()));
    EXPECT_EQ(BuildTags("predefined-style=\"S\""), nullptr);
    EXPECT_NE(Error().find("Style S not existing"), std::string::npos) << Error();
}

//--- Rows, edit mode, selection ---------------------------------------------------

TEST_F(TagsListTest, EditModeListsAllSevenTagsAndTheOtherModeOnlyTheShownOnes)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Red", "Orange", "Yellow"}));
    // The filter on shown tags is in the query itself, and the edit mode's query has no condition
    // at all.
    EXPECT_NE(PresetBrowserModel::TagRowsQuery(false).find("WHERE t.show_in_menu = 1 "), std::string::npos);
    EXPECT_EQ(PresetBrowserModel::TagRowsQuery(true).find("WHERE"), std::string::npos);
    SignalLog log;
    log.Listen(*tagList, "SetEditButtonText");
    RunSlot(*tagList, "ToggleEditMode");
    RunPosted();
    EXPECT_EQ(tagList->GetItemCount(), 7);
    // Row 3 is the first of the four tags that are hidden outside edit mode.
    EXPECT_TRUE(Row(3).editMode);
    EXPECT_FALSE(Row(3).tag.showInMenu);
    RunSlot(*tagList, "ToggleEditMode");
    RunPosted();
    EXPECT_EQ(tagList->GetItemCount(), 3);
    // The text names what the button will do next: "Done" once edit mode is on, "Edit" once it is
    // off.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"SetEditButtonText:Done", "SetEditButtonText:Edit"}));
}

TEST_F(TagsListTest, AnEditModeClickFlipsTheTagsSwitchInItsFileAndRowAndKeepsTheSelection)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    // Set directly on the model, so that the check below can show that a click in edit mode leaves
    // the selection alone.
    model->selected = "Red";
    RunSlot(*tagList, "ToggleEditMode");
    RunPosted();
    Click(Row(3));
    // Nothing is pumped after the click, so the row, the tag's file and the table must all be
    // updated by the time Click returns.
    EXPECT_TRUE(Row(3).tag.showInMenu);
    EXPECT_TRUE(TagFileOf("Green").show_in_menu);
    EXPECT_EQ(ShownInTable("Green"), 1);
    EXPECT_EQ(model->selected, "Red");
    Click(Row(3));
    EXPECT_FALSE(TagFileOf("Green").show_in_menu);
    EXPECT_EQ(ShownInTable("Green"), 0);
}

TEST_F(TagsListTest, ASelectedTagHiddenInEditModeIsDroppedOnLeavingIt)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    Click(Row(1));
    RunPosted();
    ASSERT_EQ(model->selected, "Orange");
    RunSlot(*tagList, "ToggleEditMode");
    RunPosted();
    // In edit mode this click hides Orange. It stays selected until the mode is left.
    Click(Row(1));
    SignalLog log;
    // Listening starts only now, so the log holds what leaving edit mode sends and nothing from
    // the steps before.
    log.Listen(*tagList, "OpenAllSoundsView");
    RunSlot(*tagList, "ToggleEditMode");
    RunPosted();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Red", "Yellow"}));
    EXPECT_EQ(model->selected, "");
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"OpenAllSoundsView"}));
}

TEST_F(TagsListTest, TheLikedSoundsButtonSelectsLikedWithNoRowActive)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    ASSERT_NE(tagList->GetLikedSoundsButton(), nullptr);
    SignalLog log;
    log.Listen(*tagList, "OpenFavoritesView");
    log.Listen(*tagList, "SelectTag");
    // A left and a right click must do the same. The second pass also shows that the signals are
    // sent again when "Liked" is already selected.
    for (int mods : {0, static_cast<int>(juce::ModifierKeys::rightButtonModifier)})
    {
        Click(*Find("Liked Sounds Button"), mods);
        RunPosted();
        EXPECT_EQ(model->selected, "Liked");
        EXPECT_EQ(log.Take(), (std::vector<std::string>{"OpenFavoritesView", "SelectTag:Liked"}));
        // "Liked" has no row in the list, so none can be active.
        EXPECT_TRUE(ActiveRows().empty());
    }
}

TEST_F(TagsListTest, ARowClickShowsThatTagsPresetsInTagMode)
{
    MakeTagBrowser();
    // The second argument is the tag's index in the list: 0 is Red and 1 is Orange. The two tags
    // get different numbers of presets, so the result count tells which one is listed.
    model->AddPresetsToTag({paths[0]}, 0);
    model->AddPresetsToTag({paths[1], paths[2]}, 1);
    ASSERT_NE(BuildTags(), nullptr) << Error();
    SignalLog log;
    log.Listen(*tagList, "OpenTagsView");
    log.Listen(*tagList, "SelectTag");
    Click(Row(0));
    RunPosted();
    EXPECT_EQ(browser->GetBrowserMode(), 2);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"OpenTagsView", "SelectTag:Red"}));
    EXPECT_EQ(ActiveRows(), (std::vector<int>{0}));
    EXPECT_TRUE(Row(0).filled);
    EXPECT_EQ(TaggedNames("Red"), (std::vector<std::string>{"P0"}));
    ASSERT_EQ(Model().results.size(), 1u);
    EXPECT_EQ(Model().results[0].id.name, "P0");
    // Already in tag mode, another tag still relists the browser.
    Click(Row(1));
    RunPosted();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"OpenTagsView", "SelectTag:Orange"}));
    EXPECT_EQ(Model().results.size(), 2u);
    EXPECT_EQ(browser->GetTagList().GetCurrentTagName(), "Orange");
}

TEST_F(TagsListTest, ExitTagsModeDropsTheSelectionAndTheEditButtonHidesOnlyOutsideEditMode)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    Click(Row(2));
    RunPosted();
    ASSERT_TRUE(Row(2).filled);
    RunSlot(*tagList, "ExitTagsMode");
    RunPosted();
    EXPECT_EQ(model->selected, "");
    EXPECT_FALSE(Row(2).filled);
    EXPECT_TRUE(ActiveRows().empty());
    SignalLog log;
    log.Listen(*tagList, "HideEditButton");
    // The first call is outside edit mode and sends the signal. The toggle takes effect without
    // pumping, so the third call is already in edit mode and sends nothing, which leaves one entry
    // in the log.
    RunSlot(*tagList, "ShouldHideEditButton");
    RunSlot(*tagList, "ToggleEditMode");
    RunSlot(*tagList, "ShouldHideEditButton");
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"HideEditButton"}));
}

TEST_F(TagsListTest, TheSwitchShowsTheTagsStateAndAMalformedColourFailsTheDrawing)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    RunSlot(*tagList, "ToggleEditMode");
    RunPosted();
    tagList->setSize(300, tagList->getHeight());
    TagDetailComponent& shown = Row(0);
    // Row 4 is Blue, hidden at the start, so its switch is drawn in the off position.
    TagDetailComponent& hidden = Row(4);
    for (TagDetailComponent* row : {&shown, &hidden})
    {
        // A fixed size and no margin put the switch at known pixels.
        row->setSize(300, 30);
        row->margin = 0.0f;
    }
    // Track at x 240..276, y 9..23; knob 14 across on the right or left.
    const juce::Image on = DeclarativeUI::Test::PaintOf(shown);
    const juce::Image off = DeclarativeUI::Test::PaintOf(hidden);
    // At y 16, the middle of the track, the knob's centre is 7 from the track's end: 276 - 7 = 269
    // when on, 240 + 7 = 247 when off. The other two probes hit the bare track at the opposite
    // end, which shows its colour.
    EXPECT_EQ(on.getPixelAt(243, 16), juce::Colour(0xff00ff00));
    EXPECT_EQ(on.getPixelAt(269, 16), juce::Colours::white);
    EXPECT_EQ(off.getPixelAt(272, 16), juce::Colour(TagDetailComponent::kHiddenTrackColour));
    EXPECT_EQ(off.getPixelAt(247, 16), juce::Colours::white);
    hidden.tag.colour = "zz";
    try
    {
        juce::Image image(juce::Image::ARGB, 300, 30, true);
        juce::Graphics g(image);
        // Draw is called directly, so the exception reaches this test's own handler.
        hidden.Draw(g);
        FAIL() << "no exception";
    }
    catch (const std::exception& e)
    {
        // Finding the text at position 0 makes this a prefix check, so whatever follows it in the
        // message is free.
        EXPECT_EQ(std::string(e.what()).rfind("Attribute color malformed zz", 0), 0u) << e.what();
    }
}

//--- Rename -----------------------------------------------------------------------

TEST_F(TagsListTest, RenameChecksTheNewDisplayName)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    struct Case
    {
        std::string oldName;
        std::string newName;
        std::string error;
    };
    // Keeping the same name is accepted and changes nothing. "Mauve" is refused although index 1
    // does exist, so the old name has to match a tag and the index alone is not enough.
    const std::vector<Case> cases = {
        {"Orange", "Orange", ""},
        {"Orange", "Red", "This tag already exists"},
        {"Mauve", "Pink", "This tag does not exist"},
        {"Orange", "CON", "Tag name cannot be used because it's reserved by the system."},
        {"Orange", "", "Tag name cannot be empty."},
        {"Orange", " x", "Tag name cannot start or end with a space."},
        {"Orange", "a/b", "This Tag name is not allowed."},
    };
    for (const Case& c : cases)
    {
        // Fresh for each case, as the accepted rename expects the text to stay empty.
        std::string error;
        EXPECT_EQ(model->RenameTag(1, c.oldName, c.newName, error), c.error.empty()) << c.newName;
        EXPECT_EQ(error, c.error) << c.newName;
    }
    // Neither the refused renames nor the unchanged one wrote a tag file.
    EXPECT_FALSE(std::filesystem::exists(GetTagFolder(Model()) + "/Orange.json"));
    EXPECT_EQ(Column("SELECT display_name FROM Tags_V2 WHERE name = 'Orange'"), (std::vector<std::string>{"Orange"}));
}

TEST_F(TagsListTest, TheRenameDialogRenamesTheTagOrShowsTheError)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    // Keeps the callback instead of answering, so the test can choose after the click has
    // returned, as a user would. The menu must hold the single item "Rename".
    MenuRunner::SetRunner([this](juce::PopupMenu& menu, const juce::PopupMenu::Options&, MenuRunner::Callback done) {
        juce::PopupMenu::MenuItemIterator items(menu);
        ASSERT_TRUE(items.next());
        EXPECT_EQ(items.getItem().text, "Rename");
        EXPECT_EQ(items.getItem().itemID, 1);
        EXPECT_FALSE(items.next());
        pendingMenu = std::move(done);
    });
    Click(Row(1), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE(pendingMenu);
    pendingMenu(1);
    TextInputPopup* input = TextInput();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->isVisible());
    EXPECT_EQ(input->GetTitleText(), "Rename Tag");
    // The dialog starts with the tag's current name.
    EXPECT_EQ(input->GetTextBox()->GetEditor().getText(), "Orange");
    SignalLog log;
    log.Listen(*tagList, "SelectTag");
    input->GetTextBox()->SetTextBoxText("Red");
    Press(*input, 0);
    EXPECT_EQ(Messages()->GetTitleText(), "Error");
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "This tag already exists");
    // After the error the rename begins again from the context menu, and the runner stores a new
    // callback.
    Click(Row(1), juce::ModifierKeys::rightButtonModifier);
    pendingMenu(1);
    input->GetTextBox()->SetTextBoxText("Warm");
    Press(*input, 0);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"SelectTag:Warm"}));
    // Only the display name changes. The tag is still found as "Orange" in the table, and its file
    // keeps that name.
    EXPECT_EQ(Column("SELECT display_name FROM Tags_V2 WHERE name = 'Orange'"), (std::vector<std::string>{"Warm"}));
    EXPECT_EQ(TagFileOf("Orange").display_name, "Warm");
    RunPosted();
    EXPECT_EQ(Row(1).tag.displayName, "Warm");
    const std::vector<std::string> favourites =
        [&] {
            std::vector<std::string> names;
            // True gives only the shown tags here, the opposite sense of TagRowsQuery, where true
            // drops the filter. The new name appears at the renamed tag's old place.
            for (const TagRow& tag : Model().GetTags(true))
                names.push_back(tag.displayName);
            return names;
        }();
    EXPECT_EQ(favourites, (std::vector<std::string>{"Red", "Warm", "Yellow"}));
}

TEST_F(TagsListTest, EditModeOffersNoContextMenuAndAMenuAnsweredAfterTheListIsGoneDoesNothing)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    int menus = 0;
    MenuRunner::SetRunner([&](juce::PopupMenu&, const juce::PopupMenu::Options&, MenuRunner::Callback done) {
        ++menus;
        pendingMenu = std::move(done);
    });
    Click(Row(0), juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ(menus, 1);
    // Deletes the list while its menu is still open. The kept callback is answered below and must
    // not reach the deleted list.
    root.DeleteAllNamedChildren();
    tagList = nullptr;
    pendingMenu(1);
    ASSERT_NE(BuildTags(), nullptr) << Error();
    RunSlot(*tagList, "ToggleEditMode");
    RunPosted();
    Click(Row(0), juce::ModifierKeys::rightButtonModifier);
    // The count stays at 1: the right click in edit mode opened no menu.
    EXPECT_EQ(menus, 1);
}

//--- Drops ------------------------------------------------------------------------

TEST_F(TagsListTest, PresetsDroppedOnATagAreTaggedAndTheListRefreshedOnlyInTagMode)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    // Blue is hidden at first, and only edit mode gives it a row to drop on.
    RunSlot(*tagList, "ToggleEditMode");
    RunPosted();
    FakeDragSource source;
    Drag(source, {1, 3});
    const auto over = DragOver(source, Row(4));
    ASSERT_TRUE(tagList->isInterestedInDragSource(over));
    tagList->itemDragEnter(over);
    tagList->itemDragMove(over);
    EXPECT_EQ(ActiveRows(), (std::vector<int>{4}));
    // Remembered to show that a drop outside tag mode leaves the browser's results as they were.
    const std::size_t listed = Model().results.size();
    tagList->itemDropped(over);
    EXPECT_EQ(TaggedNames("Blue"), (std::vector<std::string>{"P1", "P3"}));
    ASSERT_EQ(TagFileOf("Blue").presets.size(), 2u);
    EXPECT_TRUE(ActiveRows().empty());
    EXPECT_EQ(Model().results.size(), listed);
    // The hidden tag got its first presets: it is shown, in its file and row.
    EXPECT_TRUE(TagFileOf("Blue").show_in_menu);
    RunPosted();
    EXPECT_TRUE(Row(4).tag.showInMenu);

    Click(*Find("Liked Sounds Button"));
    RunSlot(*tagList, "ToggleEditMode");
    RunPosted();
    // Blue is now shown and comes after Red, Orange and Yellow, so its row is 3 here where it was
    // 4 in edit mode.
    Click(Row(3));
    RunPosted();
    ASSERT_EQ(tagList->GetTagItem(3)->tag.name, "Blue");
    EXPECT_EQ(Model().results.size(), 2u);
    FakeDragSource more;
    Drag(more, {4});
    // Moves the preset to the prepared list and empties the other, so P4 can only be tagged if the
    // drop reads the prepared one. The drop also has to reset the flag.
    more.prepared = more.presets;
    more.usePrepared = true;
    more.presets.clear();
    const auto again = DragOver(more, Row(3));
    tagList->itemDragEnter(again);
    tagList->itemDragMove(again);
    tagList->itemDropped(again);
    EXPECT_EQ(TaggedNames("Blue"), (std::vector<std::string>{"P1", "P3", "P4"}));
    EXPECT_FALSE(more.usePrepared);
    // Blue is the tag on display, so its results grow from 2 to 3 with the drop itself, without
    // pumping.
    EXPECT_EQ(Model().results.size(), 3u);
}

TEST_F(TagsListTest, OnlyPresetDragSourcesAreAcceptedAndAMoveOffTheRowsClearsTheHover)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    juce::Component other;
    // The description is the right one, so it is the kind of source that gets this drag refused.
    EXPECT_FALSE(tagList->isInterestedInDragSource({juce::var("ROW_PRESET_DRAG"), &other, {5, 5}}));
    FakeDragSource source;
    Drag(source, {0});
    const auto over = DragOver(source, Row(1));
    tagList->itemDragMove(over);
    EXPECT_EQ(tagList->GetDragHover(), 1);
    // The three rows end at y 90, so y 200 is over none of them.
    tagList->itemDragMove({juce::var("ROW_PRESET_DRAG"), &source, {5, 200}});
    EXPECT_FALSE(tagList->GetDragHover().has_value());
    tagList->itemDragMove(over);
    // Leaving the list clears the hovered row. The drop that follows has no target, and Orange
    // stays without presets.
    tagList->itemDragExit(over);
    tagList->itemDropped(over);
    EXPECT_TRUE(TaggedNames("Orange").empty());
}

//--- Building and wiring ----------------------------------------------------------

TEST_F(TagsListTest, TheListFollowsTheDatabaseAfterAPopulationAndNeedsABrowser)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    // Changes the table behind the model's back. The model has to be reloaded before the view is
    // refreshed, or the rows would be rebuilt from the old tags.
    Db().execute("UPDATE Tags_V2 SET show_in_menu = 1 WHERE name = 'Purple'");
    browser->GetTagList().Reload(Model());
    browser->GetTagList().RefreshViewLater();
    RunPosted();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Red", "Orange", "Yellow", "Purple"}));
    browser->GetTagList().HighlightTag("Yellow");
    EXPECT_EQ(ActiveRows(), (std::vector<int>{2}));
    // A name that matches no row clears the highlight.
    browser->GetTagList().HighlightTag("");
    EXPECT_TRUE(ActiveRows().empty());

    // The GUI goes before the browser that holds the list's model.
    root.DeleteAllNamedChildren();
    tagList = nullptr;
    mManager.SetPresetBrowserController(nullptr);
    browser = nullptr;
    // Null here does not mean a failed build, as the empty Error() below shows: the element found
    // under "Tags" is simply not a TagsListComponent.
    EXPECT_EQ(BuildTags(), nullptr);
    EXPECT_EQ(Error(), "") << "a stand-in takes its place";
    EXPECT_NE(dynamic_cast<DeclarativeUI::UnavailableView*>(Find("Tags")), nullptr);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
