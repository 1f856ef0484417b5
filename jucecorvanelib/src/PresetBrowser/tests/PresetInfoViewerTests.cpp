/*
 * Drives the information panel through its slots, editors, keys and buttons, then checks the
 * widgets, the database rows and the preset files. The usual set-up makes the browser, gives the
 * manager a current preset and builds the panel, which then describes that preset. When the list's
 * selection changes, "UpdateInfo" has to be requested and the message loop run before the panel
 * shows it; PanelSlot does both. Saves run the other way, from a field to file and row, and are
 * read back with File and Row.
 */
#include "PresetInfoTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/DeclarativeUI/UnavailableView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfoViewer.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// -- Display, edit mode and deletion ---------------------------------------------------------

TEST_F(InfoPanelTest, AMissingMandatoryChildFailsTheBuild)
{
    MakeBrowser();
    // The name editor is missing here too, yet the error looked for is that of the characteristics
    // view.
    const std::string withoutView =
        "<preset-viewer title=\"Info\" x=\"0\" y=\"0\" w=\"400\" h=\"600\">" +
        ComboboxXml("Preset Type Selector", "item-type=\"Types\"") + "</preset-viewer>";
    EXPECT_FALSE(Build(withoutView + kPopup));
    EXPECT_NE(Error().find("Mandatory component preset_viewer_characteristics for the characteristics not found"),
              std::string::npos)
        << Error();
    std::string withoutName = PanelXml({}, true);
    // 18 is the length of "Preset Name Editor", so only the title changes: the text box is still
    // there, but under a title the panel does not look for.
    withoutName.replace(withoutName.find("Preset Name Editor"), 18, "Other");
    EXPECT_FALSE(Build(PageXml({}, kPlainSearchBar) + withoutName + kPopup));
    EXPECT_NE(Error().find("Mandatory component Preset Name Editor not found"), std::string::npos) << Error();
}

TEST_F(InfoPanelTest, WithoutABrowserControllerAStandInTakesThePanelsPlace)
{
    EXPECT_TRUE(Build(PanelXml({}, true) + kPopup)) << Error();
    EXPECT_NE(dynamic_cast<DeclarativeUI::UnavailableView*>(Find("Info")), nullptr);
}

TEST_F(InfoPanelTest, OnePresetIsShownEditable)
{
    MakeBrowser();
    MakeCurrentFromRow(2);
    // No slot is called in this test: the description checked below is what the build itself
    // leaves in the panel.
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    EXPECT_EQ(panel->GetNameEditor()->GetText(), "P2");
    EXPECT_EQ(panel->GetSoundDesignerEditor()->GetText(), "Designer");
    EXPECT_EQ(panel->GetTypeSelector()->GetComboboxText(), "Warm") << "the subtype, when there is one";
    EXPECT_EQ(panel->GetTypeSelector()->GetCurrentTypeCategory(), "Pad");
    EXPECT_EQ(panel->GetPackSelector()->GetComboboxText(), "B");
    EXPECT_EQ(panel->GetSelection().GetInfo().keys.size(), 1u);
    EXPECT_TRUE(panel->IsEditing());
    EXPECT_TRUE(panel->GetNameEditor()->IsEditable());
    // An empty placeholder marks the single preset; with several, this is where the count appears.
    EXPECT_EQ(Placeholder(*panel->GetNameEditor()), "");
}

TEST_F(InfoPanelTest, SeveralSelectedPresetsShowTheirMergedDescription)
{
    MakeBrowser();
    MakeCurrentFromRow(0);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    // "component-event" is "UpdateInfo" whatever it carries.
    for (const bool byEvent : {false, true})
    {
        SCOPED_TRACE(byEvent ? "component-event" : "UpdateInfo");
        // With no row selected the panel falls back to the manager's current preset. This gives
        // both passes the same start, so the second cannot succeed on what the first left behind.
        list->SetSelection({}, false);
        PanelSlot<void()>("UpdateInfo");
        ASSERT_EQ(panel->GetNameEditor()->GetText(), "P0");
        Select({"P1", "P2", "P3"});
        if (byEvent)
            PanelSlot<void(const std::string&, int)>("component-event", std::string("any"), 7);
        else
            PanelSlot<void()>("UpdateInfo");
        EXPECT_EQ(panel->GetSelection().GetInfo().keys.size(), 3u);
        EXPECT_EQ(panel->GetNameEditor()->GetText(), "");
        // The name's placeholder carries the number of presets, those of the other fields do not.
        EXPECT_EQ(Placeholder(*panel->GetNameEditor()), "Multiple Selection (3)");
        EXPECT_FALSE(panel->GetNameEditor()->IsEditable());
        EXPECT_EQ(panel->GetSoundDesignerEditor()->GetText(), "Designer") << "equal values stay";
        // The sound designer's box has the placeholder although it shows "Designer": a placeholder
        // is seen only while the box is empty, so it can be set whether or not the values agree.
        for (TextBox* box : {panel->GetSoundDesignerEditor(), panel->GetArtistEditor(), panel->GetCommentsEditor(),
                             panel->GetTypeSelector()->GetTextBox(), panel->GetPackSelector()->GetTextBox()})
            EXPECT_EQ(Placeholder(*box), "Multiple Selection") << box->getName();
        EXPECT_TRUE(panel->GetCommentsEditor()->IsEditable());
    }
}

TEST_F(InfoPanelTest, TheSignalsOfOneChangeRefreshThePanelOnceAtTheNextTurnOfTheMessageLoop)
{
    // A preset change signals the selection and the new preset both, inside
    // a host's restore too: the panel queries the library after the call.
    MakeBrowser();
    MakeCurrentFromRow(0);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    list->SetSelection({}, false);
    PanelSlot<void()>("UpdateInfo");
    ASSERT_EQ(panel->GetNameEditor()->GetText(), "P0");
    Select({"P1", "P2"});
    // Called directly, because PanelSlot would run the message loop and hide that the refresh is
    // deferred.
    DeclarativeUI::Test::SlotFunctionCall<void()>(*panel, "UpdateInfo");
    DeclarativeUI::Test::SlotFunctionCall<void(const std::string&, int)>(*panel, "component-event", std::string(), 0);
    EXPECT_EQ(panel->GetNameEditor()->GetText(), "P0") << "nothing is queried inside the call";
    EXPECT_TRUE(panel->isUpdatePending());
    // One pending update stands for both requests; turning the loop until it has run makes the new
    // selection visible.
    while (panel->isUpdatePending())
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    EXPECT_EQ(panel->GetSelection().GetInfo().keys.size(), 2u);
    EXPECT_EQ(Placeholder(*panel->GetNameEditor()), "Multiple Selection (2)");
}

TEST_F(InfoPanelTest, TheArtistIsEditableOnlyInSoundDesignMode)
{
    for (const bool soundDesign : {false, true})
    {
        SCOPED_TRACE(soundDesign);
        MakeBrowser();
        // Set before the panel is built, so that its first display already depends on the mode.
        mManager.soundDesign = soundDesign;
        MakeCurrentFromRow(1);
        ASSERT_NE(BuildPanel(), nullptr) << Error();
        ASSERT_TRUE(panel->IsEditing());
        EXPECT_EQ(panel->GetArtistEditor()->IsEditable(), soundDesign);
        EXPECT_TRUE(panel->GetCommentsEditor()->IsEditable());
        // The next pass makes its own browser and panel, so the GUI and then the browser of this
        // one must go first.
        StartOver();
    }
}

TEST_F(InfoPanelTest, DeletionAsksWithTheCountAndDeletesOnOk)
{
    MakeBrowser();
    MakeCurrentFromRow(4);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    MessagePopup* messages = Messages();
    ASSERT_NE(messages, nullptr);

    // The test has selected nothing itself, so the count of 1 is that of the preset shown.
    PanelSlot<void()>("delete-preset");
    EXPECT_EQ(messages->GetMessageComponent()->GetText(), "Are you sure you want to delete 1 preset?");
    // Slot 1 is Cancel, as the labels checked below confirm. The first question is answered before
    // the second is asked.
    messages->GetButtonSlot(1).callback();

    Select({"P1", "P2"});
    PanelSlot<void()>("UpdateInfo");
    PanelSlot<void()>("delete-preset");
    EXPECT_TRUE(messages->isVisible());
    EXPECT_EQ(messages->GetMessageComponent()->GetText(), "Are you sure you want to delete 2 presets?");
    EXPECT_EQ(messages->GetButtonSlot(0).button->GetText(), "Ok");
    EXPECT_EQ(messages->GetButtonSlot(1).button->GetText(), "Cancel");
    // Both files must outlive the question: the deletion belongs to the callback of "Ok", not to
    // the slot that opens the popup.
    EXPECT_TRUE(std::filesystem::exists(paths[1]));
    messages->GetButtonSlot(0).callback();
    EXPECT_FALSE(std::filesystem::exists(paths[1]));
    EXPECT_FALSE(std::filesystem::exists(paths[2]));
    // P3 lies next to the deleted presets and was not selected, so it must stay.
    EXPECT_TRUE(std::filesystem::exists(paths[3]));
    EXPECT_EQ(RowOf("P1"), -1);
    EXPECT_EQ(RowOf("P2"), -1);
}

TEST_F(InfoPanelTest, AFactoryPresetCannotBeDeletedOutsideSoundDesignMode)
{
    MakeBrowser(5, true);
    // The second argument marks the manager's record as factory, whatever the file says.
    MakeCurrentFromRow(1, true);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    EXPECT_FALSE(panel->IsEditing());
    EXPECT_FALSE(panel->GetCommentsEditor()->IsEditable());
    PanelSlot<void()>("delete-preset");
    MessagePopup* messages = Messages();
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(messages->GetMessageComponent()->GetText(), "You are not allowed to delete the selected presets");
    // In the refusal, button 0 just answers a message, whereas in the question it confirms the
    // deletion. The file check that follows makes sure the two are not confused.
    messages->GetButtonSlot(0).callback();
    EXPECT_TRUE(std::filesystem::exists(paths[1]));

    mManager.soundDesign = true;
    // The mode is looked at when the panel refreshes, so the switch needs an update before editing
    // is possible.
    PanelSlot<void()>("UpdateInfo");
    EXPECT_TRUE(panel->IsEditing());
    PanelSlot<void()>("delete-preset");
    EXPECT_EQ(messages->GetMessageComponent()->GetText(), "Are you sure you want to delete 1 preset?");
}

TEST_F(InfoPanelTest, TheSoundDesignersKeysActOnlyInTheirModeWhileVisible)
{
    MakeBrowser();
    MakeCurrentFromRow(0);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    const auto press = [this](char key) { return panel->keyPressed(juce::KeyPress(key, {}, key)); };
    // The baseline for 'd', which has to raise the number of load requests; outside sound design
    // mode it must stay the same.
    const std::size_t loads = mManager.Loader().requests.size();
    // False tells JUCE that the key was not used, which leaves it to other components.
    EXPECT_FALSE(press('d'));
    EXPECT_FALSE(press('z'));
    EXPECT_TRUE(panel->IsEditing());
    EXPECT_EQ(mManager.Loader().requests.size(), loads);

    mManager.soundDesign = true;
    // The mode alone is not enough: a hidden panel must leave the key alone as well.
    panel->setVisible(false);
    EXPECT_FALSE(press('z'));
    panel->setVisible(true);
    // 'z' ends editing and 'q' starts it again; the fields have to switch along with the panel's
    // own state.
    EXPECT_TRUE(press('z'));
    EXPECT_FALSE(panel->IsEditing());
    EXPECT_FALSE(panel->GetCommentsEditor()->IsEditable()) << "the fields follow";
    EXPECT_TRUE(press('q'));
    EXPECT_TRUE(panel->IsEditing());
    EXPECT_TRUE(panel->GetCommentsEditor()->IsEditable());
    // Gives 'd' a selected row to work on.
    list->SetSelection({0}, false);
    EXPECT_TRUE(press('d'));
    EXPECT_GT(mManager.Loader().requests.size(), loads);
    EXPECT_FALSE(press('x'));
}

TEST_F(InfoPanelTest, ToggleEditSwitchesTheFieldsAndTellsWhenEditingEnds)
{
    MakeBrowser();
    MakeCurrentFromRow(0);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    Emissions disabled(*panel, "DisableEdit");
    PanelSlot<void(int)>("ToggleEdit", 0);
    EXPECT_FALSE(panel->GetNameEditor()->IsEditable());
    EXPECT_FALSE(panel->GetTypeSelector()->isEnabled());
    EXPECT_EQ(disabled.Values().size(), 1u);
    PanelSlot<void(int)>("ToggleEdit", 1);
    EXPECT_TRUE(panel->GetNameEditor()->IsEditable());
    EXPECT_TRUE(panel->GetPackSelector()->isEnabled());
    // Still one emission: starting to edit again does not signal "DisableEdit", only ending it
    // did.
    EXPECT_EQ(disabled.Values().size(), 1u);
}

TEST_F(InfoPanelTest, TheLockedMarkMakesThePanelReadOnly)
{
    MakeBrowser();
    PresetData record;
    record.id = File(paths[0]);
    // The mark is put on the record in memory after the file was read, so the lock reaches the
    // panel through the manager's current preset.
    record.id.readOnlyInfo = 1;
    mManager.SetCurrentPreset(record);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    EXPECT_FALSE(panel->GetNameEditor()->IsEditable());
    EXPECT_FALSE(panel->GetCommentsEditor()->IsEditable());
}

TEST_F(InfoPanelTest, ThePlaylistTitleNamesTheSongOfTheCurrentEntry)
{
    CurrentEntryPlaylists* entries = nullptr;
    // Has to be in place before MakeBrowser, which calls it. The browser takes ownership of the
    // playlists; the raw pointer is kept to change the entry later and is valid only while they
    // live.
    mMakePlaylistController = [&entries](PresetBrowserController&) {
        auto made = std::make_unique<CurrentEntryPlaylists>();
        entries = made.get();
        return made;
    };
    MakeBrowser();
    ASSERT_NE(entries, nullptr);
    MakeCurrentFromRow(2);
    entries->path = paths[2];
    // The path already fits P2 but the name does not, and that is enough to reject the entry: the
    // title and the path in the info both stay empty.
    entries->name = "Other";
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    DeclarativeUI::SmartComponent* title = Find("Preset Playlist Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "") << "another preset's entry";
    EXPECT_EQ(panel->GetSelection().GetInfo().filePath, "");

    entries->name = "P2";
    PanelSlot<void()>("UpdateInfo");
    // The title is built from song and preset name, here "Live" and "P2".
    EXPECT_EQ(title->GetText(), "Live: P2");
    EXPECT_EQ(panel->GetSelection().GetInfo().filePath, paths[2]);
    EXPECT_EQ(panel->GetSelection().GetInfo().keys.size(), 1u) << "found by the entry's path";
}

// -- Characteristic sets ---------------------------------------------------------------------

TEST_F(InfoPanelTest, TheSetsAreBoundOnlyWhenTheManagerLeavesThemToThePanel)
{
    MakeBrowser();
    Characterise("P1", "Styles", "Airy");
    PresetData record;
    record.id = File(paths[1]);
    record.id.characteristics = {{"Styles", {"Airy"}}};
    mManager.SetCurrentPreset(record);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    // The manager handles the sets until the flag is cleared further down, so the panel binds none
    // although all three exist in the GUI.
    EXPECT_TRUE(panel->GetCharacteristicSets().empty());
    // Without sets a save leaves the preset's characteristics alone.
    Commit(*panel->GetCommentsEditor(), "dark");
    EXPECT_EQ(Row("P1").comment, "dark");
    EXPECT_EQ(Linked("P1"), (PresetInfoViewer::Characteristics{{"Styles", {"Airy"}}}));

    mManager.handlesCharacteristicSets = false;
    // The path comes from the row and not from paths[1], so it is the file as the save left it.
    record.id = File(Row("P1").filePath);
    record.id.characteristics = {{"Styles", {"Airy"}}};
    mManager.SetCurrentPreset(record);
    // Builds a second panel over the same browser, since BuildPanel makes a browser only when
    // there is none. The changed flag shows in the newly built panel.
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    ASSERT_EQ(panel->GetCharacteristicSets().size(), 3u);
    EXPECT_EQ(panel->GetCharacteristicSets()[0].first, "Styles");
    SmartFilledComponent* styles = panel->GetCharacteristicSets()[0].second;
    // " + " is the entry for typing a new name. It is listed among the names but is never a
    // characteristic, so it must not turn up in the selection.
    EXPECT_EQ(styles->GetAllNames(), (std::vector<std::string>{"Airy", " + "}));
    EXPECT_EQ(styles->GetSelectedNames(), (std::vector<std::string>{"Airy"}));
    EXPECT_EQ(panel->GetCharacteristicsView()->GetSelectedNames(), (std::vector<std::string>{"Airy"}));
}

TEST_F(InfoPanelTest, AToggledCharacteristicIsSavedToEveryShownPreset)
{
    MakeBrowser();
    Characterise("P1", "Styles", "Airy");
    Characterise("P2", "Characteristics", "Warm");
    mManager.handlesCharacteristicSets = false;
    MakeCurrentFromRow(0);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    // The sets keep the order of kInfoPanelSets: 0 is "Styles" and 2 is "Characteristics".
    SmartFilledComponent* styles = panel->GetCharacteristicSets()[0].second;
    SmartFilledComponent* traits = panel->GetCharacteristicSets()[2].second;

    // One preset: its links become the sets' selection.
    EditableButton* airy = styles->GetItem(0);
    ASSERT_EQ(airy->GetText(), "Airy");
    // The click handler is called directly, so the button's new state has to be set first, as a
    // real click would have done.
    airy->SetToggleState(true);
    styles->onSmartComponentClicked(airy, DeclarativeUI::MakeMouseEvent({0.0f, 0.0f, airy}));
    EXPECT_EQ(Linked("P0"), (PresetInfoViewer::Characteristics{{"Styles", {"Airy"}}}));
    EXPECT_EQ(panel->GetCharacteristicsView()->GetSelectedNames(), (std::vector<std::string>{"Airy"}));

    // Several presets: only the changed name is added, each keeps its own.
    Select({"P1", "P2"});
    PanelSlot<void()>("UpdateInfo");
    EditableButton* punchy = nullptr;
    // Looked up by text, as the item's position depends on the other names on offer.
    for (EditableButton* item : traits->GetItems())
        if (item->GetText() == "Punchy")
            punchy = item;
    ASSERT_NE(punchy, nullptr);
    punchy->SetToggleState(true);
    traits->onSmartComponentClicked(punchy, DeclarativeUI::MakeMouseEvent({0.0f, 0.0f, punchy}));
    // P1 had Styles "Airy" and P2 had Characteristics "Warm". Adding "Punchy" must not copy either
    // of these to the other preset, which writing the merged selection to both would do.
    EXPECT_EQ(Linked("P1"),
              (PresetInfoViewer::Characteristics{{"Characteristics", {"Punchy"}}, {"Styles", {"Airy"}}}));
    EXPECT_EQ(Linked("P2"), (PresetInfoViewer::Characteristics{{"Characteristics", {"Punchy", "Warm"}}}));

    // A name taken off in the combined view leaves the sets and the presets.
    SmartFilledComponent* view = panel->GetCharacteristicsView();
    EditableButton* shown = nullptr;
    for (EditableButton* item : view->GetItems())
        if (item->GetText() == "Punchy")
            shown = item;
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->GetToggleState());
    shown->SetToggleState(false);
    // The removal starts in the combined view and goes through the connected slot to the set, and
    // from there to both presets. "Airy" and "Warm" were not toggled and stay.
    view->onSmartComponentClicked(shown, DeclarativeUI::MakeMouseEvent({0.0f, 0.0f, shown}));
    EXPECT_FALSE(traits->IsSelected("Punchy"));
    EXPECT_EQ(Linked("P2"), (PresetInfoViewer::Characteristics{{"Characteristics", {"Warm"}}}));
    EXPECT_EQ(Linked("P1"), (PresetInfoViewer::Characteristics{{"Styles", {"Airy"}}}));
}

TEST_F(InfoPanelTest, ATypedCharacteristicIsOfferedOnceAndOnlyWhenEditable)
{
    for (const bool editable : {true, false})
    {
        SCOPED_TRACE(editable);
        MakeBrowser();
        mManager.handlesCharacteristicSets = false;
        MakeCurrentFromRow(0);
        ASSERT_NE(BuildPanel(editable ? "" : "editable-characteristics=\"false\""), nullptr) << Error();
        SmartFilledComponent* styles = panel->GetCharacteristicSets()[0].second;
        // No preset has a "Styles" name here, so an editable set holds just " + " and a read-only
        // one holds nothing.
        ASSERT_EQ(styles->GetAllNames().empty(), !editable);
        if (editable)
        {
            EditableButton* entry = styles->GetItem(0);
            ASSERT_EQ(entry->GetText(), " + ");
            // Releasing the mouse on " + " opens its text editor, where the new name is typed.
            entry->mouseUp(DeclarativeUI::MakeMouseEvent({1.0f, 1.0f, entry}));
            ASSERT_NE(entry->GetTextEditor(), nullptr);
            entry->GetTextEditor()->SetTextBoxText("Glassy");
        }
        // Two refreshes, because a name added again on each would show up as a second "Glassy".
        for (int pass = 0; pass < 2; ++pass)
            PanelSlot<void()>("UpdateInfo");
        const auto& available = panel->GetAvailableCharacteristics().at("Styles");
        EXPECT_EQ(available, editable ? std::vector<std::string>{"Glassy"} : std::vector<std::string>{})
            << "the list's last name is not added again";
        const std::vector<std::string> offered =
            editable ? std::vector<std::string>{"Glassy", " + "} : std::vector<std::string>{};
        EXPECT_EQ(styles->GetAllNames(), offered);
        StartOver();
    }
}

// -- Saving ----------------------------------------------------------------------------------

TEST_F(InfoPanelTest, ACommittedNameRenamesFileAndRowWithoutTheEditedMark)
{
    MakeBrowser();
    MakeCurrentFromRow(1);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    mManager.SetModified(true);
    // The edit notification makes the panel show "P1*"; the star marks unsaved changes and is not
    // part of the name.
    panel->OnCurrentPresetEdited(mManager.GetCurrentPresetId(), 0, -1);
    EXPECT_EQ(panel->GetNameEditor()->GetText(), "P1*");
    // The typed text keeps the star, so the save itself has to strip it: "Bass*" must become
    // "Bass" in the field, the row and the file.
    panel->GetNameEditor()->SetTextBoxText("Bass*");
    ASSERT_EQ(panel->GetNameEditor()->GetText(), "Bass*");
    PanelSlot<void()>("SaveChanges");
    EXPECT_EQ(panel->GetNameEditor()->GetText(), "Bass");
    const PresetInfo row = Row("Bass");
    ASSERT_EQ(row.keys.size(), 1u);
    EXPECT_TRUE(Row("P1").keys.empty());
    // A rename has to reach three places: the row, the file's location and the name stored in the
    // file. The old row and the old file must both be gone.
    EXPECT_TRUE(std::filesystem::exists(row.filePath)) << row.filePath;
    EXPECT_FALSE(std::filesystem::exists(paths[1]));
    EXPECT_EQ(File(row.filePath).name, "Bass");
}

TEST_F(InfoPanelTest, TheTypeFollowsTheSubtype)
{
    struct Case
    {
        std::string type;
        std::string typed;
        std::string savedType;
        std::string savedSubtype;
    };
    // In the first case no type is set: "Pluck" is listed under "Bass", so the preset's type turns
    // from "Pad" to "Bass". In the second the text equals the type, which means the type without a
    // subtype.
    for (const Case& c : {Case{"", "Pluck", "Bass", "Pluck"}, Case{"Pad", "Pad", "Pad", ""}})
    {
        SCOPED_TRACE(c.type + "/" + c.typed);
        MakeBrowser();
        // The tables are copied, changed and set again, so that just the subtypes are replaced.
        PresetReferenceTables tables = Model().GetReferenceTables();
        tables.instrumentSubtypes = {{"Bass", {"Pluck"}}, {"Pad", {"Warm"}}};
        Model().SetReferenceTables(std::move(tables));
        MakeCurrentFromRow(3);
        ASSERT_NE(BuildPanel(), nullptr) << Error();
        // As after " + New" of the type: the text takes the new subtype.
        panel->GetTypeSelector()->SetCurrentTypeCategory(c.type);
        // The selector's text must be opened for typing first; once the commit is saved it is
        // closed again, as checked below.
        panel->GetTypeSelector()->SetTextEditable(true);
        Commit(*panel->GetTypeSelector()->GetTextBox(), c.typed);
        const PresetInfo row = Row("P3");
        const PresetDataId file = File(row.filePath);
        EXPECT_EQ(row.typeName, c.savedType);
        EXPECT_EQ(file.GetType(), c.savedType);
        if (c.savedSubtype.empty())
        {
            // The type's own name is no subtype of it: none is created, and
            // the preset's "Warm" goes from file and row.
            EXPECT_EQ(row.subtypeName, "");
            EXPECT_EQ(file.GetSubtype(), "");
            EXPECT_TRUE(Model().GetSubtypeKey(c.typed, c.savedType).empty());
        }
        else
        {
            EXPECT_EQ(row.subtypeName, c.savedSubtype);
            EXPECT_EQ(file.GetSubtype(), c.savedSubtype);
        }
        EXPECT_FALSE(panel->GetTypeSelector()->GetTextBox()->IsEditable());
        EXPECT_EQ(panel->GetTypeSelector()->GetComboboxText(), c.savedSubtype.empty() ? c.savedType : c.savedSubtype);
        StartOver();
    }
}

TEST_F(InfoPanelTest, AMultipleSelectionKeepsWhatDiffersWhenLeftEmpty)
{
    MakeBrowser();
    {
        // Carries just the new pack. Moving P1 to bank "C" while P0 stays in "B" makes the pack a
        // mixed field of the later selection.
        PresetInfo move;
        move.packName = "C";
        move.packKey = std::to_string(Model().AddPack("C", false));
        ASSERT_TRUE(browser->MovePresetFiles(move, Row("P1").keys.at(0), false));
    }
    ASSERT_TRUE(std::filesystem::exists(Row("P1").filePath));
    MakeCurrentFromRow(3);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    // Lives on the stack, so it must be removed from the manager before the test ends.
    ManagerListener listener;
    mManager.AddListener(&listener);
    Select({"P0", "P1"});
    PanelSlot<void()>("UpdateInfo");
    // Empty here stands for "differs" and not for "no bank"; the save has to tell the two apart.
    EXPECT_EQ(panel->GetPackSelector()->GetComboboxText(), "");
    EXPECT_EQ(panel->GetNameEditor()->GetText(), "");
    // The comment is the one field changed, yet the commit runs a save over the whole description,
    // including the empty pack and name.
    Commit(*panel->GetCommentsEditor(), "shared");
    mManager.RemoveListener(&listener);

    for (const auto& [name, bank] : {std::pair<std::string, std::string>{"P0", "B"}, {"P1", "C"}})
    {
        const PresetInfo row = Row(name);
        EXPECT_EQ(row.packName, bank) << name;
        EXPECT_EQ(row.comment, "shared") << name;
        EXPECT_EQ(File(row.filePath).comment, "shared") << name;
        EXPECT_EQ(File(row.filePath).pack, bank) << name;
    }
    EXPECT_EQ(listener.changed, 0) << "names left untouched: the loaded preset did not change";
    EXPECT_EQ(list->GetSelection().size(), 2u) << "the refresh did not go back to the loaded preset's row";
}

TEST_F(InfoPanelTest, AMultipleSelectionWithMixedSubtypesKeepsEachSubtype)
{
    MakeBrowser();
    {
        // Gives P1 the subtype "Cold" under the same type "Pad", so the type agrees while the
        // subtype is mixed.
        PresetInfo edit;
        edit.typeName = "Pad";
        edit.typeKey = std::to_string(Model().AddTypeV2("Pad"));
        edit.subtypeName = "Cold";
        edit.subtypeKey = std::to_string(Model().AddSubtype("Cold", "Pad"));
        ASSERT_TRUE(browser->MovePresetFiles(edit, Row("P1").keys.at(0), false));
    }
    MakeCurrentFromRow(3);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    Select({"P0", "P1"});
    PanelSlot<void()>("UpdateInfo");
    // For a single preset, "Pad" without a subtype clears the subtype. Here the subtype is empty
    // because the values differ, so "Warm" and "Cold" must both survive the save.
    Commit(*panel->GetCommentsEditor(), "shared");

    for (const auto& [name, subtype] : {std::pair<std::string, std::string>{"P0", "Warm"}, {"P1", "Cold"}})
    {
        const PresetInfo row = Row(name);
        EXPECT_EQ(row.comment, "shared") << name;
        EXPECT_EQ(row.typeName, "Pad") << name;
        EXPECT_EQ(row.subtypeName, subtype) << name;
        EXPECT_EQ(File(row.filePath).GetSubtype(), subtype) << name;
    }
}

TEST_F(InfoPanelTest, ANewBankInSoundDesignModeIsAFactoryBank)
{
    MakeBrowser();
    mManager.soundDesign = true;
    MakeCurrentFromRow(2);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    // The bank does not exist yet; committing its name creates it, and the mode decides its
    // factory flag.
    Commit(*panel->GetPackSelector()->GetTextBox(), "Mine");
    EXPECT_EQ(Corvane::Test::ColumnOf(Model().GetDatabase(), "SELECT factory FROM Packs WHERE name = 'Mine'"),
              std::vector<std::string>{"1"});
}

TEST_F(InfoPanelTest, ARefusedMoveIsShownAndWritesNothing)
{
    MakeBrowser();
    MakeCurrentFromRow(2);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    Commit(*panel->GetPackSelector()->GetTextBox(), "Factory");
    MessagePopup* messages = Messages();
    ASSERT_NE(messages, nullptr);
    EXPECT_TRUE(messages->isVisible());
    EXPECT_EQ(messages->GetTitleText(), "Operation canceled");
    EXPECT_EQ(messages->GetMessageComponent()->GetText(), "This bank name is not allowed.");
    // The refused text must not stay in the field, where it would pass for the preset's bank.
    EXPECT_EQ(panel->GetPackSelector()->GetComboboxText(), "B") << "the unchanged info is shown again";
    EXPECT_EQ(Row("P2").packName, "B");
    EXPECT_TRUE(std::filesystem::exists(paths[2]));
}

TEST_F(InfoPanelTest, SavePresetSavesTheEditsBeforeAskingForTheSave)
{
    MakeBrowser();
    MakeCurrentFromRow(0);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    std::vector<bool> flags;
    // The flag is read inside the signal, since it is set only around the emission and is already
    // false again once the slot returns.
    Emissions saves(*panel, "Save", [&] { flags.push_back(mManager.GetPanelSaveFlag()); });
    // With 0 the slot asks for no save at all.
    PanelSlot<void(int)>("SavePreset", 0);
    EXPECT_TRUE(saves.Values().empty());
    // The text is set without Return, so the slot is what has to save it.
    panel->GetCommentsEditor()->SetTextBoxText("kept");
    PanelSlot<void(int)>("SavePreset", 1);
    EXPECT_EQ(flags, std::vector<bool>{true});
    EXPECT_FALSE(mManager.GetPanelSaveFlag());
    EXPECT_EQ(Row("P0").comment, "kept");
    // Outside edit mode the save is asked for without saving the fields.
    PanelSlot<void(int)>("ToggleEdit", 0);
    panel->GetCommentsEditor()->SetTextBoxText("not saved");
    PanelSlot<void(int)>("SavePreset", 1);
    // The second request still signals "Save", but with the flag false and the typed text left out
    // of the row.
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(Row("P0").comment, "kept");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
