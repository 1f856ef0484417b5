/*
 * Drives a playlists menu and a new-playlist button, built from markup, through clicks, drags,
 * slots and popups, over a real PlaylistController and its database. A test makes the browser
 * first, because both elements need one to build, then the GUI, then acts on it. List changes
 * reach the rows as posted work, so RunPosted stands between a change and a look at the rows. Menu
 * choices, file dialogs and the mouse are replaced by callbacks and a pointer that the test
 * controls, while archives are written by a worker that has to be waited for.
 */
#include "TagsListTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/UnavailableView.h"
#include "jucecorvanelib/src/UserPresets/NewPlaylistButton.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistDetailComponent.h"
#include "jucecorvanelib/src/UserPresets/PlaylistsMenu.h"
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"

#include <gtest/gtest.h>

#include <future>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
class PlaylistsMenuTest : public TagsListTest
{
protected:
    void TearDown() override
    {
        // The chooser is set through a static call and would outlive the test. Those installed
        // below capture locals by reference, which would dangle once the test body returns.
        FileNavigator::SetChooser({});
        // The GUI tree owns the menu, so the borrowed pointer is dropped before the base class
        // tears the fixture down.
        menu = nullptr;
        TagsListTest::TearDown();
    }

    /** The browser over a real playlist controller holding the playlists. */
    void MakePlaylistBrowser(const std::vector<std::string>& names = {"Live", "Studio", "Tour"})
    {
        // The factory has to be in place before MakeTagBrowser creates the browser. The cast below
        // then finds the concrete PlaylistController, whose members the tests read directly.
        mMakePlaylistController = [](PresetBrowserController& owner) {
            return std::make_unique<PlaylistController>(owner.Model(), owner.GetPresetManager(), owner, true);
        };
        MakeTagBrowser();
        controller = dynamic_cast<PlaylistController*>(browser->GetPlaylistController());
        // A fatal assertion in a helper returns from the helper alone. The calling test goes on
        // unless it wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(controller, nullptr);
        for (std::string name : names)
        {
            std::string error;
            ASSERT_TRUE(controller->CreatePlaylist(name, error, false, {})) << error;
        }
    }
    /** The menu "Playlists" (rows 30 high), the button "New Playlist" and
        the popups. */
    PlaylistsMenu* BuildMenu()
    {
        // Null comes back in two cases: the build failed, with the reason in Error(), or the
        // element titled "Playlists" is not a PlaylistsMenu, in which case Error() may be empty.
        if (!Build("<playlistsmenu title=\"Playlists\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" item-h=\"30\"/>"
                   "<newplaylistbutton title=\"New Playlist\" x=\"0\" y=\"250\" w=\"100\" h=\"30\"/>" +
                   Popups()))
            return nullptr;
        RunPosted();
        menu = dynamic_cast<PlaylistsMenu*>(Find("Playlists"));
        // The menu reads the fixture's HeldPointer in place of the real mouse. Its button is up by
        // default, so the state of the machine's mouse has no part in the tests.
        if (menu != nullptr)
            menu->SetPointer(pointer);
        return menu;
    }
    /** The playlists over a real controller, "Live" holding "Song 1" with
        the first preset, and the menu built. */
    void BuildMenuOverASongOfOnePreset()
    {
        MakePlaylistBrowser();
        std::string error;
        ASSERT_TRUE(controller->AddSong("Live", "Song 1", error, false)) << error;
        // Adds exactly one preset to "Live". The copy test relies on that count, as it expects a
        // single copied entry.
        controller->InsertBrowserPresets({{PresetData(), paths[0]}}, "Live", -1);
        ASSERT_NE(BuildMenu(), nullptr) << Error();
    }
    static void WaitForArchive()
    {
        // The order matters: the worker has to finish before the loop is pumped, because its
        // result comes back to the popup as posted work. Pumping first could find nothing to run
        // yet.
        PlaylistArchiveWorker::WaitUntilIdle();
        RunPosted();
    }
    // Needs a successful BuildMenu beforehand, as the result of the lookup is dereferenced
    // unchecked.
    NewPlaylistButton& NewButton() { return *dynamic_cast<NewPlaylistButton*>(Find("New Playlist")); }
    // Looks the row up at each call. A list change may replace the rows, so tests call this again
    // after RunPosted and don't keep a reference across it.
    PlaylistDetailComponent& Item(int index) { return *menu->GetPlaylistItem(index); }
    std::vector<std::string> RowTexts() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < menu->GetItemCount(); ++i)
            names.push_back(menu->GetPlaylistItem(i)->GetPlaylistName());
        return names;
    }
    // Reads the order from the table, where RowTexts reads it from the view. Comparing both tells
    // a reorder that was stored from one that was only displayed.
    std::vector<std::string> StoredOrder() { return Column("SELECT name FROM Playlists_V2 ORDER BY idx"); }
    /** Answers the menu with the item. */
    void AnswerMenu(int item)
    {
        // The answer is given inside the click that opens the menu, so the chosen action has begun
        // when Click returns. The runner stays installed, and later right clicks in the same test
        // get the same item. The tests use 1 for rename, 2 for duplicate, 3 for delete and 4 for
        // export.
        MenuRunner::SetRunner([item](juce::PopupMenu&, const juce::PopupMenu::Options&, MenuRunner::Callback done) {
            done(item);
        });
    }
    void Enter(const std::string& text)
    {
        // Works on whichever text dialog is open: the action that opened it decides what the text
        // is used for. Slot 0 is the confirming button.
        TextInput()->GetTextBox()->SetTextBoxText(text);
        Press(*TextInput(), 0);
    }
    std::vector<std::string> SongsOf(const std::string& playlist)
    {
        std::vector<PlaylistSongInfo> songs;
        controller->ReadSongs(playlist, songs);
        std::vector<std::string> names;
        for (const PlaylistSongInfo& song : songs)
            names.push_back(song.name);
        return names;
    }

    // Borrowed from the browser, which holds the controller. It is valid only as long as the
    // browser lives.
    PlaylistController* controller = nullptr;
    // Borrowed from the GUI tree under root. It must be cleared whenever that tree is deleted.
    PlaylistsMenu* menu = nullptr;
};

TEST_F(PlaylistsMenuTest, TheRowsListThePlaylistsAndTheDropIndexFollowsTheRowHalves)
{
    MakePlaylistBrowser({});
    ASSERT_NE(BuildMenu(), nullptr) << Error();
    EXPECT_EQ(menu->GetItemCount(), 0);
    // With no rows even a point inside the menu gives -2, the same answer as a point beside it.
    EXPECT_EQ(menu->GetDropIndex({10, 10}), -2);
    EXPECT_EQ(menu->getHeight(), 30) << "one row's height with no playlists";
    for (std::string name : {"Live", "Studio", "Tour"})
    {
        std::string error;
        ASSERT_TRUE(controller->CreatePlaylist(name, error, false, {}));
    }
    // The new playlists show up as rows only after the posted refresh has run.
    RunPosted();
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Live", "Studio", "Tour"}));
    EXPECT_EQ(Item(1).getName(), "Playlists_Item_1");
    EXPECT_EQ(Item(1).GetText(), "Studio");
    // Three rows of 30. The height follows the rows and not the 200 given in the markup.
    EXPECT_EQ(menu->getHeight(), 90);
    struct Case
    {
        juce::Point<int> at;
        int index;
    };
    // The index names the row after which a drop lands, -1 meaning before the first. Row 1 covers
    // y 30 to 59 with its middle at 45: y 35 is in its upper half and gives 0, y 50 in its lower
    // half and gives 1. Points below the last row count as after it, while x 350 is beyond the
    // width of 300 and gives -2.
    for (const Case c : {Case{{10, 5}, -1}, Case{{10, 20}, 0}, Case{{10, 35}, 0}, Case{{10, 50}, 1},
                         Case{{10, 80}, 2}, Case{{10, 90}, 2}, Case{{10, 500}, 2}, Case{{350, 40}, -2}})
        EXPECT_EQ(menu->GetDropIndex(c.at), c.index) << c.at.toString();
}

TEST_F(PlaylistsMenuTest, AClickOpensThePlaylistAndTheOpenOneIsActive)
{
    MakePlaylistBrowser();
    ASSERT_NE(BuildMenu(), nullptr) << Error();
    SignalLog log;
    log.Listen(*menu, "OpenPlaylistsView");
    Click(Item(1));
    RunPosted();
    EXPECT_EQ(controller->currentPlaylist, "Studio");
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"OpenPlaylistsView"}));
    EXPECT_TRUE(Item(1).GetToggleState());
    EXPECT_FALSE(Item(0).GetToggleState());
    // Moving the highlight to row 2 takes the active state from row 1, so one row at a time is
    // shown as open.
    menu->SetHighlightedIndex(2);
    EXPECT_TRUE(Item(2).GetToggleState());
    EXPECT_FALSE(Item(1).GetToggleState());
}

TEST_F(PlaylistsMenuTest, ADragOfMoreThanSixPixelsPicksTheRowAndItsDropReorders)
{
    MakePlaylistBrowser();
    ASSERT_NE(BuildMenu(), nullptr) << Error();
    // Simulates a press at (5, 5) on the first row and a purely horizontal move, so the distance
    // passed is the whole length of the drag.
    const auto drag = [&](float distance) {
        DeclarativeUI::MouseState state;
        state.component = &Item(0);
        state.downX = 5.0f;
        state.downY = 5.0f;
        state.x = 5.0f + distance;
        state.y = 5.0f;
        menu->onSmartComponentMouseDrag(&Item(0), DeclarativeUI::MakeMouseEvent(state));
    };
    // Exactly 6 pixels is still a click: the threshold has to be exceeded before the row is
    // picked.
    drag(6.0f);
    EXPECT_TRUE(menu->GetSelection().empty());
    drag(12.0f);
    EXPECT_EQ(menu->GetSelection(), (std::set<int>{0}));
    // The source is the menu itself, with its own drag description. The point at y 80 lies in the
    // lower half of the last row, so the drop index is 2, after "Tour".
    const juce::DragAndDropTarget::SourceDetails over{juce::var(PlaylistsMenu::kReorderDrag), menu, {10, 80}};
    ASSERT_TRUE(menu->isInterestedInDragSource(over));
    menu->itemDragMove(over);
    EXPECT_TRUE(menu->GetDraggingLine().isVisible());
    // The line is 3 high. Centred on the lower edge at 90 it would run out of the menu, so its top
    // is held at 90 - 3 = 87.
    EXPECT_EQ(menu->GetDraggingLine().getY(), 87) << "below the last row, kept inside";
    menu->itemDropped(over);
    EXPECT_FALSE(menu->GetDraggingLine().isVisible());
    RunPosted();
    // "Live" moves from the front to behind "Tour", and the other two close up. The table is
    // checked as well as the rows.
    EXPECT_EQ(StoredOrder(), (std::vector<std::string>{"Studio", "Tour", "Live"}));
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Studio", "Tour", "Live"}));
}

TEST_F(PlaylistsMenuTest, APresetDragHeldOverARowOpensItOnceAndAnotherRowRestartsTheTimer)
{
    MakePlaylistBrowser();
    ASSERT_NE(BuildMenu(), nullptr) << Error();
    FakeDragSource source;
    Drag(source, {0, 1});
    // Row bounds are relative to the menu, which is what a drag position has to be. For row 1 the
    // centre is (150, 45).
    const auto over = [&](int row) {
        return juce::DragAndDropTarget::SourceDetails{juce::var(PlaylistsMenu::kResultListDrag), &source,
                                                      Item(row).getBounds().getCentre()};
    };
    ASSERT_TRUE(menu->isInterestedInDragSource(over(1)));
    menu->itemDragEnter(over(1));
    menu->itemDragMove(over(1));
    EXPECT_TRUE(menu->isTimerRunning());
    EXPECT_EQ(menu->getTimerInterval(), PlaylistsMenu::kHoverOpenMs);
    EXPECT_TRUE(Item(1).GetToggleState());
    // Called directly so that the test need not wait for the hover time to pass.
    menu->timerCallback();
    RunPosted();
    EXPECT_EQ(controller->currentPlaylist, "Studio");
    // Still over the row that was just opened: this move must leave the timer stopped, or the
    // playlist would be opened again and again during one drag.
    menu->itemDragMove(over(1));
    EXPECT_FALSE(menu->isTimerRunning()) << "the opened row is not opened again";
    menu->itemDragMove(over(2));
    EXPECT_TRUE(menu->isTimerRunning());
    // The drop lands before the timer fires: it stops the timer and adds the presets to "Tour"
    // without "Tour" having been opened by hovering.
    menu->itemDropped(over(2));
    EXPECT_FALSE(menu->isTimerRunning());
    RunPosted();
    ASSERT_EQ(controller->ReadSongs("Tour", *std::make_unique<std::vector<PlaylistSongInfo>>()), true);
    std::vector<PlaylistSongInfo> songs;
    controller->ReadSongs("Tour", songs);
    std::size_t presets = 0;
    // Counts across all songs, so the check holds however the two presets are spread over them.
    for (const PlaylistSongInfo& song : songs)
        presets += song.presets.size();
    EXPECT_EQ(presets, 2u);
    EXPECT_FALSE(menu->GetDragHover().has_value());
    juce::Component other;
    // Refused as a plain component with a foreign description. The next case has the right
    // description and source type, yet is refused because it carries no presets.
    EXPECT_FALSE(menu->isInterestedInDragSource({juce::var("x"), &other, {1, 1}}));
    FakeDragSource empty;
    EXPECT_FALSE(menu->isInterestedInDragSource({juce::var(PlaylistsMenu::kResultListDrag), &empty, {1, 1}}));
}

TEST_F(PlaylistsMenuTest, DeletingTheOpenPlaylistLeavesThePlaylistsView)
{
    MakePlaylistBrowser();
    ASSERT_NE(BuildMenu(), nullptr) << Error();
    // Opens "Live", so that the first deletion below hits a playlist that is not open and the
    // second hits the open one.
    Click(Item(0));
    RunPosted();
    SignalLog log;
    log.Listen(*menu, "OpenAllSoundsView");
    AnswerMenu(3);
    Click(Item(1), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "Are you sure you want to delete Studio ?");
    EXPECT_EQ(Messages()->GetButtonSlot(1).button->GetText(), "Cancel");
    Press(*Messages(), 0);
    // "Studio" was not the open playlist, so the view is not left.
    EXPECT_TRUE(log.Take().empty());
    RunPosted();
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Live", "Tour"}));
    // Skips the context menu and the question. The signal is expected at once, before any posted
    // work runs.
    menu->DeletePlaylist("Live");
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"OpenAllSoundsView"}));
}

TEST_F(PlaylistsMenuTest, RenameAndDuplicateShowTheControllersErrors)
{
    MakePlaylistBrowser();
    ASSERT_NE(BuildMenu(), nullptr) << Error();
    AnswerMenu(1);
    Click(Item(0), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(TextInput()->GetTitleText(), "Rename Playlist");
    Enter("Studio");
    EXPECT_EQ(Messages()->GetTitleText(), "Error");
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "This playlist already exists");
    // The rename starts over from the context menu after the error, with the runner still
    // answering 1.
    Click(Item(0), juce::ModifierKeys::rightButtonModifier);
    Enter("Gig");
    RunPosted();
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Gig", "Studio", "Tour"}));
    AnswerMenu(2);
    Click(Item(1), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(TextInput()->GetTitleText(), "Duplicate Playlist");
    // The name entered is that of the playlist being duplicated, which has its own message,
    // different from the one for a rename to a taken name.
    Enter("Studio");
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "You must select a different name");
}

TEST_F(PlaylistsMenuTest, ExportWritesTheArchiveThroughTheSaveDialogOrShowsTheFailure)
{
    MakePlaylistBrowser();
    ASSERT_NE(BuildMenu(), nullptr) << Error();
    juce::File chosen(juce::String(mRoot.Path()) + "/Live.zplst");
    FileNavigator::Request asked;
    // Captures by reference: "asked" carries the request out to the checks, and reassigning
    // "chosen" below redirects later exports. The expectations run at the moment the dialog is
    // asked for, so the waiting message must be up by then, with its first button hidden.
    FileNavigator::SetChooser([&](const FileNavigator::Request& request, FileNavigator::Answer answer) {
        asked = request;
        EXPECT_TRUE(Messages()->isVisible());
        EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "Exporting, please wait . . .");
        EXPECT_FALSE(Messages()->GetButtonSlot(0).button->isVisible());
        answer(juce::Array<juce::File>{chosen});
    });
    AnswerMenu(4);
    Click(Item(0), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(asked.mode, FileNavigator::Mode::kSave);
    EXPECT_EQ(asked.title, "Export Playlist Live");
    EXPECT_EQ(asked.patterns, "*.zplst");
    // The playlist's name is proposed without the extension.
    EXPECT_EQ(asked.initialLocation.getFileName(), "Live");
    WaitForArchive();
    EXPECT_TRUE(chosen.existsAsFile());
    EXPECT_FALSE(Messages()->isVisible());
    // Below a missing folder, and below a regular file.
    for (const std::string below : {"/missing/folder/Live.zplst", "/Live.zplst/Again.zplst"})
    {
        chosen = juce::File(juce::String(mRoot.Path()) + below);
        // The chooser's expectations run again here, so in the second pass the waiting message
        // must have replaced the failure shown by the first.
        Click(Item(0), juce::ModifierKeys::rightButtonModifier);
        WaitForArchive();
        EXPECT_TRUE(Messages()->isVisible()) << below;
        EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "An error occurred while exporting the bank.") << below;
        EXPECT_FALSE(chosen.exists()) << below;
    }
}

TEST_F(PlaylistsMenuTest, AnArchiveIsWrittenOffTheMessageThreadAndCompletesWhenTheMenuIsGone)
{
    ASSERT_NO_FATAL_FAILURE(BuildMenuOverASongOfOnePreset());
    const juce::File chosen(juce::String(mRoot.Path()) + "/Live.zplst");
    int chooserShown = 0;
    FileNavigator::SetChooser([&](const FileNavigator::Request&, FileNavigator::Answer answer) {
        ++chooserShown;
        answer(juce::Array<juce::File>{chosen});
    });
    std::promise<void> open;
    // A shared_future can be copied along with the writer lambda that waits on it, which a plain
    // future would not allow.
    std::shared_future<void> gate = open.get_future().share();
    std::promise<void> entered;
    // A failed expectation below must not leave the worker at the gate.
    struct GateOpener
    {
        std::promise<void>& open;
        bool opened = false;
        void Open()
        {
            // A promise throws when its value is set twice, and Open is called both by the test
            // and by the destructor.
            if (!opened)
                open.set_value();
            opened = true;
        }
        ~GateOpener()
        {
            // The opener is declared after the promises, so it is destroyed before them. Opening
            // the gate and then waiting for the worker ensures that the writer no longer uses
            // "entered" when that goes out of scope.
            Open();
            PlaylistArchiveWorker::WaitUntilIdle();
        }
    } opener{open};
    // Reports its arrival, waits at the gate, then writes the real archive from the job alone. It
    // may run only once, since "entered" can be set only once; the second export below has to be
    // refused before it gets here.
    menu->SetArchiveWriter([gate, &entered](const PlaylistArchiveJob& job) {
        entered.set_value();
        gate.wait();
        return PlaylistController::WriteArchive(job);
    });
    AnswerMenu(4);
    Click(Item(0), juce::ModifierKeys::rightButtonModifier);
    // Returns once the worker is inside the writer. The checks that follow therefore don't race
    // with its start.
    entered.get_future().wait();

    // The message thread goes on while the archive waits at the gate.
    RunPosted();
    EXPECT_TRUE(PlaylistArchiveWorker::IsBusy());
    EXPECT_FALSE(chosen.exists());
    ASSERT_TRUE(Messages()->isVisible());
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "Exporting, please wait . . .");
    // One archive at a time: a second export while this one runs says it is
    // busy, and asks for no file.
    Click(Item(0), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(),
              "Busy: another export is being written. Please try again when it is done.");
    EXPECT_EQ(Messages()->GetTitleText(), "Export Playlist");
    EXPECT_EQ(chooserShown, 1);

    // The menu goes before the archive is written: the archive still is, and
    // its answer finds nothing to touch.
    menu = nullptr;
    root.DeleteAllNamedChildren();
    opener.Open();
    // Once the worker is idle, the pump below delivers its answer with the menu already deleted.
    PlaylistArchiveWorker::WaitUntilIdle();
    RunPosted();
    EXPECT_FALSE(PlaylistArchiveWorker::IsBusy());
    ASSERT_TRUE(chosen.existsAsFile());
    juce::ZipFile archive(chosen);
    EXPECT_GT(archive.getNumEntries(), 0);
    EXPECT_NE(archive.getIndexOfFileName("Live/Live.json"), -1);
}

TEST_F(PlaylistsMenuTest, CopiedEditorEntriesDroppedOnAPlaylistWithoutSongGetAFirstSong)
{
    ASSERT_NO_FATAL_FAILURE(BuildMenuOverASongOfOnePreset());
    controller->SetCurrentPlaylist("Live");
    RunPosted();
    std::set<std::int32_t> rows;
    // Selects every entry of "Live", whatever their number.
    for (std::size_t i = 0; i < controller->entries.size(); ++i)
        rows.insert(static_cast<std::int32_t>(i));
    controller->CopySelection(rows);
    ASSERT_EQ(controller->copiedEntries.size(), 1u);
    FakeDragSource editor;
    // The drag carries the same preset as the copied entry, so the final count of one also shows
    // that it was not added twice.
    Drag(editor, {0});
    const juce::DragAndDropTarget::SourceDetails over{juce::var(PlaylistsMenu::kEditorDrag), &editor,
                                                      Item(1).getBounds().getCentre()};
    // The move sets the hovered row, which tells the drop where to go.
    menu->itemDragMove(over);
    menu->itemDropped(over);
    EXPECT_EQ(SongsOf("Studio"), (std::vector<std::string>{"Song 1"}));
    std::vector<PlaylistSongInfo> songs;
    controller->ReadSongs("Studio", songs);
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0].presets.size(), 1u);
}

//--- New playlist button --------------------------------------------------------------

TEST_F(PlaylistsMenuTest, TheNewPlaylistDialogProposesAFreeNameAndStaysOpenOnATakenOne)
{
    MakePlaylistBrowser({"Playlist 1", "Playlist 2"});
    ASSERT_NE(BuildMenu(), nullptr) << Error();
    Click(NewButton());
    ASSERT_TRUE(TextInput()->isVisible());
    EXPECT_EQ(TextInput()->GetTitleText(), "New Playlist");
    // 1 and 2 are taken, so the first free number is 3.
    EXPECT_EQ(TextInput()->GetTextBox()->GetEditor().getText(), "Playlist 3");
    Enter("Playlist 2");
    EXPECT_TRUE(TextInput()->isVisible());
    EXPECT_EQ(Messages()->GetTitleText(), "Error");
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "Playlist already exists.");
    Enter("Gig");
    EXPECT_FALSE(TextInput()->isVisible());
    // A playlist made through the button starts with a song, unlike those the fixture creates
    // straight on the controller.
    EXPECT_EQ(SongsOf("Gig"), (std::vector<std::string>{"Song 1"}));
}

TEST_F(PlaylistsMenuTest, FromTheToolbarOneSelectedRowGivesTheCurrentPresetAndMoreGiveTheirFiles)
{
    MakePlaylistBrowser({});
    ASSERT_NE(BuildMenu(), nullptr) << Error();
    const auto presetsOf = [&](const std::string& playlist) {
        std::vector<PlaylistSongInfo> songs;
        controller->ReadSongs(playlist, songs);
        std::vector<std::string> names;
        for (const PlaylistSongInfo& song : songs)
            for (const PlaylistPresetInfo& preset : song.presets)
                names.push_back(preset.presetName);
        return names;
    };
    PresetData current;
    ASSERT_TRUE(PresetData::ReadPresetFile(paths[3], current, PresetData::kReadCheckFileSystem));
    mManager.SetCurrentPreset(current);
    mManager.currentPath = paths[3];
    // The selected row is 1 while the current preset is P3. Getting P3 below shows that, with a
    // single selection, the current preset is used and not the row.
    Model().selectedIndexes = {1};
    RunSlot(NewButton(), "NewPlaylistFromToolbar");
    Enter("One");
    EXPECT_EQ(presetsOf("One"), (std::vector<std::string>{"P3"}));
    // One of the three selected files is gone by the time the playlist is made. It is left out,
    // and the other two are still added.
    std::filesystem::remove(paths[2]);
    Model().selectedIndexes = {0, 1, 2};
    RunSlot(NewButton(), "NewPlaylistFromToolbar");
    Enter("Many");
    EXPECT_EQ(presetsOf("Many"), (std::vector<std::string>{"P0", "P1"}));

    FakeDragSource source;
    Drag(source, {4});
    PresetData dragged;
    ASSERT_TRUE(PresetData::ReadPresetFile(paths[4], dragged, PresetData::kReadCheckFileSystem));
    // Assigns only the PresetData part of the dragged preset, so the path set by Drag is kept.
    static_cast<PresetData&>(source.presets[0]) = dragged;
    const juce::DragAndDropTarget::SourceDetails over{juce::var(PlaylistsMenu::kResultListDrag), &source, {5, 5}};
    ASSERT_TRUE(NewButton().isInterestedInDragSource(over));
    NewButton().itemDragEnter(over);
    NewButton().itemDragMove(over);
    EXPECT_TRUE(NewButton().IsDragHovered());
    NewButton().itemDropped(over);
    EXPECT_FALSE(NewButton().IsDragHovered());
    // The drop only opens the name dialog: the playlist is made when the name is confirmed.
    Enter("Dropped");
    EXPECT_EQ(presetsOf("Dropped"), (std::vector<std::string>{"P4"}));
    EXPECT_TRUE(SongsOf("Dropped").size() == 1u);
}

TEST_F(PlaylistsMenuTest, TheMenuAndTheButtonNeedABrowser)
{
    MakePlaylistBrowser();
    // The preset manager owns the browser, so this destroys it, and the fixture's pointer to it
    // has to be cleared too.
    mManager.SetPresetBrowserController(nullptr);
    browser = nullptr;
    for (const std::string element : {"playlistsmenu", "newplaylistbutton"})
    {
        // A stand-in takes its place: the rest of the GUI builds.
        root.DeleteAllNamedChildren();
        // The tree and the builder of the previous pass go first, so that "X" can only be the
        // element built in this one.
        builder.reset();
        EXPECT_TRUE(Build("<" + element + " title=\"X\" x=\"0\" y=\"0\" w=\"100\" h=\"30\"/>")) << element;
        EXPECT_NE(dynamic_cast<DeclarativeUI::UnavailableView*>(Find("X")), nullptr) << element;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
