// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "PlaylistViewTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/UserPresets/PlaylistComponent.h"
#include "jucecorvanelib/src/UserPresets/PresetsDetailComponent.h"
#include "jucecorvanelib/src/UserPresets/SongDetailComponent.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// Builds the editor from markup, then calls its mouse, key and drag handlers directly with
// handmade events. Results are read from the view's selection and row buttons, the controller's
// entries and the popups, so no real input or window focus is involved.
class PlaylistEditorTest : public PlaylistViewTest
{
protected:
    /** "PC" (rows 40 high) inside "PC Zoomable", its two labels, a 300-high
        reference component and the popups. */
    PlaylistComponent* BuildEditor(const std::string& attributes = "item-h=\"40\"", bool zoomable = true)
    {
        // The view itself is only 100 high; the Reference component, 300 high, sets the least
        // height it grows to.
        const std::string view = "<playlistcomponent title=\"PC\" x=\"0\" y=\"0\" w=\"300\" h=\"100\" "
                                 "minimum-height-component=\"Reference\" " + attributes + "/>";
        // Without the wrapper the markup lacks "PC Zoomable", which the view requires; one test
        // uses that to make the build fail.
        const std::string holder =
            zoomable ? "<zoomablecomponent title=\"PC Zoomable\" x=\"0\" y=\"0\" w=\"300\" h=\"250\" "
                       "attached_comp=\"PC\">" + view + "</zoomablecomponent>"
                     : view;
        if (!Build(holder +
                   "<smartcomponent title=\"PC Current Playlist Name\" x=\"0\" y=\"260\" w=\"100\" h=\"20\"/>"
                   "<smartcomponent title=\"PC Current Playlist Info\" x=\"100\" y=\"260\" w=\"300\" h=\"20\"/>"
                   "<smartcomponent title=\"Reference\" x=\"300\" y=\"0\" w=\"10\" h=\"300\"/>" + Popups()))
            return nullptr;
        // Posted messages are run before the view is looked up, so work queued during the build is
        // done when a test starts.
        RunPosted();
        view_ = dynamic_cast<PlaylistComponent*>(Find("PC"));
        if (view_ != nullptr)
            view_->SetPointer(pointer);
        return view_;
    }
    // Dereferences without a check, so the index must name an existing row.
    Button& Item(int index) { return *view_->GetItem(index); }
    /** A click on the row as the row reports it. */
    void ClickRow(int index, int mods = 0, bool moved = false)
    {
        Button& row = Item(index);
        const juce::Point<float> at{2.0f, 2.0f};
        // For a moved click the press lies 28 pixels below the release and the event's last
        // argument says the mouse was dragged. Otherwise both points are equal.
        const juce::Point<float> down = moved ? juce::Point<float>{2.0f, 30.0f} : at;
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(mods),
                                     0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &row, &row, juce::Time(), down, juce::Time(), 1,
                                     moved);
        view_->onSmartComponentClicked(&row, event);
    }
    std::vector<int> Selected() const { return {view_->GetSelection().begin(), view_->GetSelection().end()}; }
    // Reads what the row buttons show, while Selected reads what the view has stored. Comparing
    // both catches a selection that changed without its rows being redrawn.
    std::vector<int> Toggled() const
    {
        std::vector<int> on;
        for (int i = 0; i < view_->GetItemCount(); ++i)
            if (view_->GetItem(i)->GetToggleState())
                on.push_back(i);
        return on;
    }
    // Passes on the handler's result: false means the view left the key unused.
    bool Key(int code, int mods = 0) { return view_->keyPressed(juce::KeyPress(code, juce::ModifierKeys(mods), 0)); }
    juce::DragAndDropTarget::SourceDetails Over(juce::Component& source, const juce::String& description, int row,
                                                bool lowerHalf = true)
    {
        // The position lies 2 pixels inside the row's edge. For row 1 at 40 high, spanning 40 to
        // 80, the lower half gives y 78 and the upper half 42. The lower half means a drop after
        // the row.
        const juce::Rectangle<int> bounds = Item(row).getBounds();
        return {juce::var(description), &source,
                {10, lowerHalf ? bounds.getBottom() - 2 : bounds.getY() + 2}};
    }

    /** A drag of the row as the row reports it, 28 pixels from its press. */
    void StartDrag(int index, int mods = 0)
    {
        Button& row = Item(index);
        const juce::MouseEvent drag(juce::Desktop::getInstance().getMainMouseSource(), {2.0f, 30.0f},
                                    juce::ModifierKeys(mods), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &row, &row, juce::Time(),
                                    {2.0f, 2.0f}, juce::Time(), 1, true);
        view_->onSmartComponentMouseDrag(&row, drag);
    }

    // Not owned. It is null until BuildEditor succeeds and most helpers use it unchecked, so a
    // test has to assert the result of BuildEditor first.
    PlaylistComponent* view_ = nullptr;
};

// Plain flag values, since the helpers take an int and wrap it in ModifierKeys; 0 stands for a
// click or key without modifiers.
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

TEST_F(PlaylistEditorTest, RowsFollowTheEntriesWithTheirKindsNamesLabelsAndSizes)
{
    MakePlaylists();
    ASSERT_NE(BuildEditor(), nullptr) << Error();
    ASSERT_EQ(view_->GetItemCount(), 5);
    // "Live" holds song A with P0 and P1, then song B with P2, which gives the rows A, P0, P1, B,
    // P2. Most tests below count on these indices.
    const std::vector<bool> songs{true, false, false, true, false};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(Item(i).getName().toStdString(), "PC_Item_" + std::to_string(i));
        EXPECT_EQ(dynamic_cast<SongDetailComponent*>(&Item(i)) != nullptr, songs[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(dynamic_cast<PresetsDetailComponent*>(&Item(i)) != nullptr, !songs[static_cast<std::size_t>(i)])
            << i;
    }
    EXPECT_EQ(dynamic_cast<PresetsDetailComponent&>(Item(2)).GetPreset().presetName, "P1");
    EXPECT_EQ(Item(3).GetText(), "B");
    EXPECT_EQ(Find("PC Current Playlist Name")->GetText(), "Live");
    // rfind with position 0 tests for a prefix, because the date that follows differs from run to
    // run.
    EXPECT_EQ(Find("PC Current Playlist Info")->GetText().rfind("2 Songs - Last updated on ", 0), 0u)
        << Find("PC Current Playlist Info")->GetText();
    EXPECT_EQ(view_->getHeight(), 300) << "five rows of 40 are shorter than the reference";

    // Only the announced row is toggled; the preset is not loaded through this call.
    view_->OnCurrentEntryChanged(2);
    EXPECT_EQ(Toggled(), (std::vector<int>{2}));

    scale.SetScale(1.5f);
    view_->SetScaleSource(&scale);
    // The rows are rebuilt after the scale source is set, and the sizes are checked only then: 40
    // times 1.5 is 60, and row 4 starts at 4 times 60, which is 240.
    view_->RebuildItems();
    EXPECT_EQ(Item(1).getHeight(), 60);
    EXPECT_EQ(Item(4).getY(), 240);
    EXPECT_NEAR(Item(0).GetTextDrawable().GetFont().getHeight(),
                Item(1).GetTextDrawable().GetFont().getHeight() * PlaylistComponent::kSongFontFactor, 0.01f);
    // The source was handed over as a pointer, so it is taken back before the test ends.
    view_->SetScaleSource(nullptr);
}

// The view finds its scrolling parent by its own title plus " Zoomable". The attributes are the
// usual ones, so the absent wrapper alone causes the error.
TEST_F(PlaylistEditorTest, AMissingZoomableViewFailsTheBuild)
{
    MakePlaylists();
    EXPECT_EQ(BuildEditor("item-h=\"40\"", false), nullptr);
    EXPECT_NE(Error().find("[playlistcomponent] Mandatory component PC Zoomable not found."), std::string::npos)
        << Error();
}

TEST_F(PlaylistEditorTest, ClicksSelectRowsOfOneKindAndAPlainClickLoadsThePreset)
{
    MakePlaylists();
    ASSERT_NE(BuildEditor(), nullptr) << Error();
    // Each case sets a selection and an anchor, clicks one row and states the selection and kind
    // that result. The anchor is the row from which a shift click extends.
    struct Case
    {
        const char* name;
        std::set<int> before;
        int anchor;
        int row;
        int mods;
        std::vector<int> selected;
        int kind;
    };
    // Songs and presets are not selected together. Ctrl on song 3 therefore replaces {1, 2}, and
    // shift from 1 to 4 passes over song 3, giving {1, 2, 4}. A right click leaves an existing
    // selection alone even when its row, here 4, is outside it, and selects the row only when
    // nothing was selected.
    const Case cases[] = {
        {"ctrl on a song over presets", {1, 2}, 2, 3, kCtrl, {3}, PlaylistComponent::kSongs},
        {"shift skips the songs", {1}, 1, 4, kShift, {1, 2, 4}, PlaylistComponent::kPresets},
        {"ctrl on a selected row drops it", {1, 2}, 2, 2, kCtrl, {1}, PlaylistComponent::kPresets},
        {"right click keeps the selection", {1, 2}, 2, 4, kRight, {1, 2}, PlaylistComponent::kPresets},
        {"right click on nothing selects", {}, -1, 4, kRight, {4}, PlaylistComponent::kPresets},
    };
    // Right clicks ask for a menu. This runner answers at once with 0, no item chosen, so no real
    // menu opens and the test does not wait.
    MenuRunner::SetRunner([](juce::PopupMenu&, const juce::PopupMenu::Options&, MenuRunner::Callback done) {
        done(0);
    });
    for (const Case& c : cases)
    {
        view_->Select(c.before, c.anchor);
        ClickRow(c.row, c.mods);
        EXPECT_EQ(Selected(), c.selected) << c.name;
        EXPECT_EQ(view_->GetSelectionKind(), c.kind) << c.name;
        EXPECT_EQ(Toggled(), c.selected) << c.name;
    }
    // None of the clicks with a modifier or the right button has loaded a preset; they only change
    // the selection.
    EXPECT_TRUE(Loads().empty());

    ClickRow(2);
    EXPECT_EQ(Loads(), (std::vector<std::string>{"P1"}));
    EXPECT_EQ(controller->currentIndex, 2);
    // The press and release differ here, so the row is selected but the loaded preset stays P1.
    ClickRow(1, 0, true);
    EXPECT_EQ(Loads().size(), 1u) << "a click after the mouse moved loads nothing";
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
}

TEST_F(PlaylistEditorTest, DoubleClicksRenameAndSongRowsExplainTheirDrop)
{
    MakePlaylists();
    ASSERT_NE(BuildEditor(), nullptr) << Error();
    // Starts with a song row, then does the same on a preset row: the kind of the row decides
    // which popup opens, and its box starts with the current name.
    const juce::MouseEvent song = DeclarativeUI::Test::EventOn(Item(0));
    view_->onSmartComponentDoubleClicked(&Item(0), song);
    RunPosted();
    EXPECT_TRUE(TextInput()->isVisible());
    EXPECT_EQ(TextInput()->GetTitleText(), "Rename Song");
    EXPECT_EQ(TextInput()->GetTextBox()->GetText(), "A");
    Enter("Opener");
    // EntryNames puts song names in brackets, so a renamed song cannot be mistaken for a preset.
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"[Opener]", "P0", "P1", "[B]", "P2"}));

    view_->onSmartComponentDoubleClicked(&Item(1), DeclarativeUI::Test::EventOn(Item(1)));
    RunPosted();
    EXPECT_EQ(TextInput()->GetTitleText(), "Rename Preset");
    EXPECT_EQ(TextInput()->GetTextBox()->GetText(), "P0");

    std::vector<std::string> tips;
    Record(*view_, "NewTooltipMessage", tips);
    // Three mouse events yield two messages: the drop hint for the song row, then an empty text.
    // The preset row adds no hint of its own.
    view_->onSmartComponentMouseEnter(&Item(3), DeclarativeUI::Test::EventOn(Item(3)));
    view_->onSmartComponentMouseEnter(&Item(4), DeclarativeUI::Test::EventOn(Item(4)));
    view_->onSmartComponentMouseExit(&Item(3), DeclarativeUI::Test::EventOn(Item(3)));
    EXPECT_EQ(tips, (std::vector<std::string>{PlaylistComponent::kSongTooltip, ""}));
}

TEST_F(PlaylistEditorTest, ArrowKeysStepThroughThePlaylist)
{
    MakePlaylists();
    ASSERT_NE(BuildEditor(), nullptr) << Error();
    EXPECT_FALSE(Key(juce::KeyPress::downKey)) << "no current entry, no selection";
    // Gives the keys a starting point. Down then goes from P0 in row 1 to P1 in row 2.
    ASSERT_TRUE(controller->LoadEntry(1, false));
    EXPECT_TRUE(Key(juce::KeyPress::downKey));
    EXPECT_EQ(controller->currentIndex, 2);
    ASSERT_TRUE(controller->LoadEntry(4, false));
    EXPECT_TRUE(Key(juce::KeyPress::upKey));
    // Row 3 is a song and has nothing to load, so up from row 4 steps past it to row 2.
    EXPECT_EQ(controller->currentIndex, 2) << "over song B onto the previous song's last preset";
    EXPECT_EQ(Loads(), (std::vector<std::string>{"P0", "P1", "P2", "P1"}));
    // Row 0 is song A with no preset above it. The key still counts as handled, but neither the
    // index nor the loads change.
    controller->currentIndex = 0;
    EXPECT_TRUE(Key(juce::KeyPress::upKey));
    EXPECT_EQ(controller->currentIndex, 0);
    EXPECT_EQ(Loads().size(), 4u);
}

TEST_F(PlaylistEditorTest, DeleteAsksFirstAndRemovesTheSelectionOrTheAnchorAlone)
{
    MakePlaylists();
    ASSERT_NE(BuildEditor(), nullptr) << Error();
    // With neither a selection nor a current entry there is nothing to delete, so the key is
    // passed on.
    controller->currentIndex = -1;
    EXPECT_FALSE(Key(juce::KeyPress::deleteKey)) << "nothing selected";
    view_->Select({1, 2}, 2);
    EXPECT_TRUE(Key(juce::KeyPress::deleteKey));
    EXPECT_TRUE(Messages()->isVisible());
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "Are you sure you want to delete 2 Presets ?\n");
    // Button 1 is Cancel and button 0 confirms, here and in the presses below.
    Press(*Messages(), 1);
    EXPECT_EQ(EntryNames().size(), 5u) << "Cancel only closes";

    // The anchor 4 is outside the selection {1, 2}, so only the anchor's row is deleted: the
    // question says 1 Preset and P2 goes, while P0 and P1 stay.
    view_->Select({1, 2}, 4);
    EXPECT_TRUE(Key(juce::KeyPress::deleteKey));
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "Are you sure you want to delete 1 Preset ?\n");
    Press(*Messages(), 0);
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"[A]", "P0", "P1", "[B]"}));

    // Song B became empty with the previous step, and its row still has to be deleted on its own.
    view_->Select({3}, 3);
    EXPECT_TRUE(Key(juce::KeyPress::deleteKey));
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "Are you sure you want to delete 1 Song ?\n");
    Press(*Messages(), 0);
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"[A]", "P0", "P1"}));

    // The slot deletes the entry whose uuid the controller holds.
    controller->uuidToSelect = controller->entries[2].preset.uuid;
    // Unlike the key, the slot ignores the selection. It looks up uuidToSelect, here P1, selects
    // that row and adds the preset's name to the question.
    RunSlot(*view_, "DeleteSelectedPresets");
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "Are you sure you want to delete 1 Preset ?\nP1");
    Press(*Messages(), 0);
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"[A]", "P0"}));
}

// Keeps the loaded preset apart from the selected row. The slot must act on the loaded one, even
// when another playlist is open and a row there is selected.
TEST_F(PlaylistEditorTest, DeletePresetRemovesTheLoadedPresetNeverTheRowClickedInAnotherPlaylist)
{
    MakePlaylists();
    // Gives "Studio" a second song with P0, a preset that "Live" has as well. It is the row that
    // could be deleted by mistake.
    AddSong("Studio", "T", {0});
    ASSERT_NE(BuildEditor(), nullptr) << Error();
    // Loaded from "Live", then "Studio" opened and one of its rows ctrl-clicked.
    ASSERT_TRUE(controller->LoadEntry(2, false));
    // Loading sets this uuid, and it remains that of P1 in "Live" after the switch to "Studio".
    const std::string loadedFromLive = controller->uuidToSelect;
    controller->SetCurrentPlaylist("Studio");
    RunPosted();
    ASSERT_EQ(EntryNames(), (std::vector<std::string>{"[S]", "P3", "[T]", "P0"}));
    const std::string clickedCopy = controller->entries[3].preset.filePath;
    ASSERT_TRUE(std::filesystem::exists(clickedCopy));
    // A ctrl click selects without loading, so the uuid of the loaded preset is not changed by it.
    ClickRow(3, kCtrl);
    ASSERT_EQ(Selected(), (std::vector<int>{3}));

    RunSlot(*view_, "DeleteSelectedPresets");
    // The uuid is not found among the entries of "Studio", so a notice replaces the question and
    // its button only closes it.
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "The loaded Preset is not in Studio: nothing is deleted.");
    Press(*Messages(), 0);
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"[S]", "P3", "[T]", "P0"})) << "the clicked row stays";
    EXPECT_TRUE(std::filesystem::exists(clickedCopy)) << "and so does its copy";
    EXPECT_EQ(controller->uuidToSelect, loadedFromLive);

    // With the loaded preset in the open playlist, it is the one that goes.
    ASSERT_TRUE(controller->LoadEntry(1, false));
    // Row 1 is P3, now loaded from the open playlist. The question therefore names P3 although row
    // 3 was clicked.
    const std::string loadedCopy = controller->entries[1].preset.filePath;
    ClickRow(3, kCtrl);
    RunSlot(*view_, "DeleteSelectedPresets");
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "Are you sure you want to delete 1 Preset ?\nP3");
    ClickRow(3); // the answer finds the entry again by its uuid, not by the selection
    Press(*Messages(), 0);
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"[S]", "[T]", "P0"}));
    EXPECT_TRUE(std::filesystem::exists(clickedCopy));
    EXPECT_FALSE(std::filesystem::exists(loadedCopy));
}

TEST_F(PlaylistEditorTest, CopyAndPasteByKeysInsertCopiesAfterTheLastSelectedRow)
{
    MakePlaylists();
    ASSERT_NE(BuildEditor(), nullptr) << Error();
    // Rows 1 and 2 are copied and, still selected, also mark the target: the paste goes behind row
    // 2, so the copies become rows 3 and 4.
    view_->Select({1, 2}, 2);
    EXPECT_TRUE(Key('C', kCtrl));
    ASSERT_EQ(controller->copiedEntries.size(), 2u);
    const std::string original = controller->entries[1].preset.uuid;
    EXPECT_TRUE(Key('V', kCtrl));
    RunPosted();
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"[A]", "P0", "P1", "P0", "P1", "[B]", "P2"}));
    // Row 3 is the pasted P0. It needs its own uuid, because entries are found again by uuid when
    // they are renamed or deleted.
    EXPECT_NE(controller->entries[3].preset.uuid, original);
    EXPECT_EQ(view_->GetItemCount(), 7) << "the view shows the refreshed rows";

    // The list has 7 rows after the paste, so 6 is the last one, P2. Ctrl D copies and pastes in
    // one step and makes it 8.
    view_->Select({6}, 6);
    EXPECT_TRUE(Key('D', kCtrl));
    RunPosted();
    EXPECT_EQ(EntryNames().back(), "P2");
    EXPECT_EQ(EntryNames().size(), 8u);
}

TEST_F(PlaylistEditorTest, TheContextMenuOffersWhatTheSelectionAllows)
{
    MakePlaylists();
    ASSERT_NE(BuildEditor(), nullptr) << Error();
    std::vector<std::string> shown;
    // The answer 0 chooses nothing, so the menu can be opened repeatedly just to record its items.
    // "(off)" marks an item that is shown but disabled.
    AnswerMenu(0, &shown);
    view_->Select({2}, 2);
    view_->ShowItemContextMenu(2);
    EXPECT_EQ(shown, (std::vector<std::string>{"Rename", "Copy", "Paste (off)", "Delete", "Duplicate"}));
    // Once something has been copied, Paste is enabled. For a song row, Copy and Duplicate are
    // left out altogether.
    controller->CopySelection({1});
    view_->ShowItemContextMenu(2);
    EXPECT_EQ(shown, (std::vector<std::string>{"Rename", "Copy", "Paste", "Delete", "Duplicate"}));
    view_->Select({3}, 3);
    view_->ShowItemContextMenu(3);
    EXPECT_EQ(shown, (std::vector<std::string>{"Rename", "Paste", "Delete"}));

    // Now the menu answers with Paste. The copied entry is P0 and row 2 is selected, so the copy
    // lands between P1 and song B.
    AnswerMenu(PlaylistComponent::kPasteItem);
    view_->Select({2}, 2);
    view_->ShowItemContextMenu(2);
    RunPosted();
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"[A]", "P0", "P1", "P0", "[B]", "P2"}));
}

TEST_F(PlaylistEditorTest, ThePlaylistMenuEmitsItsRequestsAndSaveAsNeedsANewName)
{
    MakePlaylists();
    ASSERT_NE(BuildEditor(), nullptr) << Error();
    std::vector<std::string> shown;
    int renames = 0;
    int exports = 0;
    int deletes = 0;
    Count(*view_, "RenamePlaylist", renames);
    Count(*view_, "ExportPlaylist", exports);
    Count(*view_, "DeletePlaylist", deletes);
    // These three items only emit a signal for others to act on. Save As is absent from the loop
    // because the view handles it itself with a name popup.
    for (int item : {1, 3, 4})
    {
        AnswerMenu(item, &shown);
        RunSlot(*view_, "PlaylistMenuClicked");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Rename Playlist", "Save Playlist As", "Export Playlist",
                                               "Delete Playlist"}));
    EXPECT_EQ(std::vector<int>({renames, exports, deletes}), std::vector<int>({1, 1, 1}));

    AnswerMenu(PlaylistComponent::kSaveAsItem);
    RunSlot(*view_, "PlaylistMenuClicked");
    ASSERT_TRUE(TextInput()->isVisible());
    EXPECT_EQ(TextInput()->GetTitleText(), "Save Playlist As");
    // The playlist's own name is refused with the text that DuplicatePlaylist gives for equal
    // names, shown in an error box.
    Enter("Live");
    EXPECT_TRUE(Messages()->isVisible());
    EXPECT_EQ(Messages()->GetTitleText(), "Error");
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "You must select a different name");
    // The menu still answers with Save As, so this opens the name popup a second time.
    RunSlot(*view_, "PlaylistMenuClicked");
    Enter("Live Copy");
    EXPECT_TRUE(controller->PlaylistExists("Live Copy"));
}

TEST_F(PlaylistEditorTest, NamePopupsRestrictTheNameAndRenamingTheLoadedEntryIsAnnounced)
{
    MakePlaylists();
    ASSERT_NE(BuildEditor(), nullptr) << Error();
    std::vector<std::string> renamed;
    Record(*view_, "RenamePresetDone", renamed);
    ASSERT_TRUE(controller->LoadEntry(2, false));
    view_->ShowRenamePresetPopup(1);
    juce::TextEditor& editor = TextInput()->GetTextBox()->GetEditor();
    editor.clear();
    // insertTextAtCaret passes through the editor's input filter, as typing does. From "a*b/" and
    // 40 x the two forbidden characters are dropped and the rest is cut at 32: "ab" and 30 x.
    editor.insertTextAtCaret("a*b/" + juce::String(std::string(40, 'x')));
    EXPECT_EQ(editor.getText().toStdString(), "ab" + std::string(30, 'x'));
    // This renames row 1 while row 2 is loaded. RenamePresetDone is meant for the loaded entry, so
    // it is emitted only after the second rename.
    Enter("Other");
    EXPECT_TRUE(renamed.empty()) << "not the loaded entry";
    view_->ShowRenamePresetPopup(2);
    Enter("Loaded");
    EXPECT_EQ(renamed, (std::vector<std::string>{"Loaded"}));
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"[A]", "Other", "Loaded", "[B]", "P2"}));

    RunSlot(*view_, "CreateNewSong");
    EXPECT_EQ(TextInput()->GetTitleText(), "New Song");
    // The box starts with a free name, and accepting it appends the song at the end of the
    // playlist.
    EXPECT_EQ(TextInput()->GetTextBox()->GetText(), "Song 1");
    Enter("Song 1");
    EXPECT_EQ(EntryNames().back(), "[Song 1]");

    // Hidden explicitly, so that the last check shows whether the slot opened it. With no playlist
    // open there is nothing to add a song to.
    TextInput()->Hide();
    controller->SetCurrentPlaylist("");
    RunPosted();
    RunSlot(*view_, "CreateNewSong");
    EXPECT_FALSE(TextInput()->isVisible());
}

TEST_F(PlaylistEditorTest, DropsMoveOwnRowsPasteAcrossPlaylistsAndInsertExternalPresets)
{
    MakePlaylists();
    ASSERT_NE(BuildEditor(), nullptr) << Error();
    // A point far below the five rows counts as the last row, 4. With a song selected, the upper
    // edge of row 0 gives -1, the place in front of the first row.
    EXPECT_EQ(view_->GetItemIndexAt({10, 500}, false), 4);
    view_->Select({0}, 0);
    EXPECT_EQ(view_->GetItemIndexAt({10, 2}, true), -1);

    // Own rows: P0 dropped after P2 in the same playlist.
    StartDrag(1);
    view_->OnShowEntry(0);
    // Lower half of row 4, so P0 goes behind P2 and thereby changes from song A to song B.
    const auto own = Over(*view_, PlaylistComponent::kDragDescription, 4);
    EXPECT_TRUE(view_->isInterestedInDragSource(own));
    int dropped = 0;
    Count(*view_, "ItemDropped", dropped);
    view_->itemDragMove(own);
    EXPECT_TRUE(view_->GetDraggingLine().isVisible());
    view_->itemDropped(own);
    EXPECT_EQ(dropped, 1);
    EXPECT_FALSE(view_->GetDraggingLine().isVisible());
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"[A]", "P1", "[B]", "P2", "P0"}));

    // A second playlist view's rows are refused.
    FakeDragSource otherEditor;
    // The description is the same as for the view's own rows, so the refusal rests on the source
    // component being another one.
    EXPECT_FALSE(view_->isInterestedInDragSource(Over(otherEditor, PlaylistComponent::kDragDescription, 1)));

    // Two presets of the result list dropped after P1.
    FakeDragSource results;
    Drag(results, {3, 4});
    const auto external = Over(results, "ROW_PRESET_DRAG", 1);
    ASSERT_TRUE(view_->isInterestedInDragSource(external));
    view_->itemDragMove(external);
    // The drag is over P1 in row 1, which belongs to song A in row 0. That song's row is marked as
    // the target until the drop resets it to -1.
    EXPECT_EQ(view_->GetDragTargetSongRow(), 0);
    EXPECT_TRUE(Item(0).GetToggleState()) << "the song row under the drag is marked";
    view_->itemDropped(external);
    EXPECT_EQ(view_->GetDragTargetSongRow(), -1);
    // Both presets go behind P1 in the order they were dragged, and the song B part is untouched.
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"[A]", "P1", "P3", "P4", "[B]", "P2", "P0"}));
}

// The drag starts in one playlist and ends in another, so the dragged rows have to outlive the
// list they came from.
TEST_F(PlaylistEditorTest, RowsDraggedWhileThePlaylistChangesArePastedAsCopies)
{
    MakePlaylists();
    ASSERT_NE(BuildEditor(), nullptr) << Error();
    int started = 0;
    Count(*view_, "ItemDraggedRestricted", started);
    view_->Select({1}, 1);
    StartDrag(2, kCtrl);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2})) << "ctrl adds the dragged row";
    // Starting the drag fills copiedEntries. These are what gets pasted once the view shows the
    // rows of another playlist.
    ASSERT_EQ(controller->copiedEntries.size(), 2u);
    EXPECT_EQ(view_->GetNbDraggedPresets(), 2);
    // Row 1 was selected before row 2 was dragged, yet the first path is that of row 1: the order
    // of the rows counts, not the row under the mouse.
    EXPECT_EQ(view_->GetFirstDraggedPresetPath(), controller->entries[1].preset.filePath);
    EXPECT_EQ(view_->GetDraggedPresets().size(), 2u);

    controller->SetCurrentPlaylist("Studio");
    RunPosted();
    ASSERT_EQ(view_->GetItemCount(), 2);
    const auto own = Over(*view_, PlaylistComponent::kDragDescription, 1);
    // The source is the view itself, but the open playlist is no longer the one the drag began in.
    // The drop therefore pastes copies behind P3 and does not move rows.
    view_->itemDropped(own);
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"[S]", "P3", "P0", "P1"}));
    controller->SetCurrentPlaylist("Live");
    RunPosted();
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"[A]", "P0", "P1", "[B]", "P2"})) << "the source keeps its rows";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
