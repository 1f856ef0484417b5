// The playlists on the product's Presets page, built from the bundle's
// files in this process: what the host test cannot read off the screen (the
// editor's rows, the popups' texts, which view shows) and the menus' entries
// that make, fill and empty playlists.

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"
#include "wrapperlib/src/GUI/tests/ProductGuiSuite.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetFileChooser.h"
#include "jucecorvanelib/src/PresetBrowser/PresetsResultList.h"
#include "jucecorvanelib/src/UserPresets/IPlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistArchiveWorker.h"
#include "jucecorvanelib/src/UserPresets/PlaylistComponent.h"
#include "jucecorvanelib/src/UserPresets/PlaylistLiveComponent.h"
#include "jucecorvanelib/src/UserPresets/PlaylistLivePanel.h"
#include "jucecorvanelib/src/UserPresets/PresetsDetailComponent.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/graphics/FindDescendantNamed.h"
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
using JuceCorvaneLib::DeclarativeUI::SmartComponent;

// The helpers are static and work on the shared sRig. They find a control by its component name,
// send it mouse events directly and then let the message loop run until the result can be read.
// Nothing here needs a real pointer or a window on a desktop.
class ProductPlaylistView : public ProductGuiSuite
{
protected:
    void SetUp() override
    {
        ProductGuiSuite::SetUp();
        // A fatal failure inside the base's SetUp returns only from that function, so it has to be
        // asked for here. Without this the lines below would use a rig that failed to start.
        if (HasFatalFailure())
            return;
        ASSERT_NE(Playlists(), nullptr);
        // At 0.6 the Presets page is the one shown. The stage test moves this parameter to 1.0, so
        // it is set again before each test.
        sRig->SetNormalised("EditorPage", 0.6f);
        // The list may still be filling, so the loop runs until it has at least three results. If
        // it stays shorter for 30 s, the fatal failure keeps the test body from running.
        ASSERT_TRUE(DispatchUntil([] { return Browser().Model().results.size() >= 3; })) << "the factory presets list";
    }

    static JuceCorvaneLib::PresetBrowserController& Browser()
    {
        // The cast is dereferenced without a check, so this holds only while the product's browser
        // controller is a PresetBrowserController.
        return *dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(
            sRig->Controller().GetPresetManager()->FindPresetBrowserController());
    }
    static JuceCorvaneLib::IPlaylistController* Playlists()
    {
        // Null when the browser has no playlist controller or one of another type. SetUp asserts
        // this once, which is why the other helpers and the tests dereference the result directly.
        return dynamic_cast<JuceCorvaneLib::IPlaylistController*>(Browser().GetPlaylistController());
    }
    // Null when there is no editor, no component of that name, or one that is not a
    // SmartComponent. The tree is searched again on every call, so a row rebuilt by a refresh is
    // found under its name.
    static SmartComponent* Find(const std::string& name)
    {
        juce::Component* root = sRig->Root();
        return root != nullptr ? dynamic_cast<SmartComponent*>(JuceCorvaneLib::FindDescendantNamed(*root, name))
                               : nullptr;
    }
    /** Visible with every parent up to the editor's root (which is on no desktop). */
    static bool Showing(const std::string& name)
    {
        juce::Component* component = Find(name);
        for (; component != nullptr && component != sRig->Root(); component = component->getParentComponent())
            if (!component->isVisible())
                return false;
        // The walk ends at the root for a shown component, whose own visibility is not asked. It
        // ends at null for a name not found or a component outside the root, and both count as not
        // showing.
        return component != nullptr;
    }
    static JuceCorvaneLib::PresetDataId Current()
    {
        return sRig->Controller().GetPresetManager()->GetCurrentPresetId();
    }
    static void Click(const std::string& name)
    {
        SmartComponent* control = Find(name);
        // ASSERT_NE leaves only this function, not the test calling it. A missing control is
        // reported here, and the test then runs on to its own next check.
        ASSERT_NE(control, nullptr) << name;
        // No pointer is over the control, so the hover a real click would bring is simulated first
        // and taken back after the release.
        control->SetSimulatedHover(true);
        // The point is in the control's own coordinates. Press and release use the same one, so
        // the pair is a click and not a drag.
        control->mouseDown(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, control}));
        control->mouseUp(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, control}));
        control->SetSimulatedHover(false);
    }
    /** Runs this thread's message loop until the condition holds, at most 30
        s (a bound for a loaded machine, not a timing check). */
    static bool DispatchUntil(const std::function<bool()>& condition)
    {
        const double end = juce::Time::getMillisecondCounterHiRes() + 30000.0;
        // The condition is asked before any dispatching, so one that already holds costs no time.
        // It is also asked once more after the last slice, before the deadline is looked at.
        while (!condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;
            // Slices of 10 ms let pending messages and timers run between two looks at the
            // condition. A plain sleep would block the very thread that has to bring the change
            // about.
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        }
        return true;
    }
    static JuceCorvaneLib::PlaylistComponent& Editor()
    {
        // The editor must exist, shown or hidden, since the result of the cast is not checked.
        return *dynamic_cast<JuceCorvaneLib::PlaylistComponent*>(Find("Playlist Editor"));
    }
    /** The editor's rows: songs in brackets, presets as "number name type". */
    static std::vector<std::string> EditorRows()
    {
        std::vector<std::string> rows;
        JuceCorvaneLib::PlaylistComponent& editor = Editor();
        for (int i = 0; i < editor.GetItemCount(); ++i)
        {
            JuceCorvaneLib::Button* item = editor.GetItem(i);
            // The item's type tells a preset's row from a song's: what is not a
            // PresetsDetailComponent is written as a song.
            if (auto* preset = dynamic_cast<JuceCorvaneLib::PresetsDetailComponent*>(item))
                rows.push_back(std::to_string(preset->GetPreset().idx + 1) + " " + preset->GetPreset().presetName +
                               " " + preset->GetPreset().type);
            else
                rows.push_back("[" + item->GetText() + "]");
        }
        return rows;
    }
    /** The factory presets at those rows of the list. */
    static JuceCorvaneLib::IPlaylistController::BrowserPresetList Listed(const std::vector<int>& rows)
    {
        JuceCorvaneLib::IPlaylistController::BrowserPresetList presets;
        for (const int row : rows)
        {
            const std::string path = PathOfListed(row);
            JuceCorvaneLib::PresetData preset;
            // EXPECT is used because ASSERT cannot stand in a function that returns a value. A
            // file that fails to read is reported with its path, and its entry is still added.
            EXPECT_TRUE(JuceCorvaneLib::PresetData::ReadPresetFile(path, preset, 3)) << path;
            presets.emplace_back(std::move(preset), path);
        }
        return presets;
    }
    /** A playlist of the factory presets at those rows of the list, in one song. */
    static void MakePlaylist(const std::string& name, const std::vector<int>& rows)
    {
        JuceCorvaneLib::IPlaylistController& playlists = *Playlists();
        std::string playlist = name;
        std::string error;
        ASSERT_TRUE(playlists.CreatePlaylist(playlist, error, false, Listed(rows))) << error;
        // The refresh brings the menu's rows up to date with the new playlist, and the wait below
        // gives them time to appear. Row 0 of any playlist ends that wait, so a test that needs a
        // certain row looks for it with RowOf.
        playlists.RefreshPlaylists();
        ASSERT_TRUE(DispatchUntil([&] { return Find("Playlist Titles_Item_0") != nullptr; }));
    }

    /** Opens a menu and picks the entry at that path of item texts, as a
        user's choice runs it; false when the menu has no such entry. */
    static bool Pick(const std::function<void()>& open, const std::vector<std::string>& path)
    {
        bool picked = false;
        // The runner stands in for showing the menu and has to be called while open() runs: it
        // holds references to this call's locals.
        JuceCorvaneLib::MenuRunner::SetRunner(
            [&](juce::PopupMenu& menu, const juce::PopupMenu::Options&, JuceCorvaneLib::MenuRunner::Callback answer) {
                const juce::PopupMenu* level = &menu;
                // Each step handles one menu level. For {"Add To Playlist", "+ New Playlist"},
                // step 0 finds the first text and goes down into its submenu, and step 1 finds the
                // second there and runs it.
                for (std::size_t step = 0; step < path.size() && level != nullptr; ++step)
                {
                    // Stays null when no text matches or the matched entry has no submenu. That
                    // ends the walk with picked still false.
                    const juce::PopupMenu* next = nullptr;
                    for (juce::PopupMenu::MenuItemIterator it(*level); it.next();)
                    {
                        const juce::PopupMenu::Item& item = it.getItem();
                        if (item.text.toStdString() != path[step])
                            continue;
                        // Only the last step chooses. An entry with its own action runs it, and
                        // any other hands its item ID to the menu's callback, so both ways of
                        // building a menu are covered.
                        if (step + 1 < path.size())
                            next = item.subMenu.get();
                        else if (item.action)
                            item.action(), picked = true;
                        else
                            answer(item.itemID), picked = true;
                        break;
                    }
                    level = next;
                }
            });
        open();
        // Taken out before returning, because the runner refers to picked and path, which end with
        // this call.
        JuceCorvaneLib::MenuRunner::SetRunner({});
        return picked;
    }
    /** The names of a playlist's entries, in song and position order. */
    static std::vector<std::string> EntryNames(const std::string& playlist)
    {
        std::vector<std::string> names;
        std::vector<JuceCorvaneLib::PlaylistSongInfo> songs;
        // A playlist that cannot be read gives the same empty result as one without entries, so
        // tests compare with the exact names they expect.
        if (!Playlists()->ReadSongs(playlist, songs))
            return names;
        for (const JuceCorvaneLib::PlaylistSongInfo& song : songs)
            for (const JuceCorvaneLib::PlaylistPresetInfo& preset : song.presets)
                names.push_back(preset.presetName);
        return names;
    }
    /** Answers the shown name popup with its proposal; the proposal. */
    static std::string AcceptNamePopup(const std::string& title)
    {
        auto* popup = dynamic_cast<JuceCorvaneLib::TextInputPopup*>(Find("TextInputPopup"));
        // Being in the tree is not enough, as a popup can be there hidden. Only a visible one is
        // answered.
        if (popup == nullptr || !popup->isVisible())
        {
            ADD_FAILURE() << "no name popup";
            return {};
        }
        EXPECT_EQ(Find("TextInputPopup Title")->GetText(), title);
        // The proposal is read before the click, while the popup still holds it. The caller needs
        // it to find the playlist just made.
        const std::string name = Find("TextInputPopup Text Entry")->GetText();
        Click("TextInputPopup Buttons 1");
        DispatchUntil([&] { return !popup->isVisible(); });
        return name;
    }
    /** The name of the playlists menu's row of that playlist; empty when none. */
    static std::string RowOf(const std::string& playlist)
    {
        for (int i = 0; i < 64; ++i)
            if (SmartComponent* row = Find("Playlist Titles_Item_" + std::to_string(i)); row != nullptr)
            {
                if (row->GetText() == playlist)
                    return row->getName().toStdString();
            }
            else
                break;
        return {};
    }
    static std::string PathOfListed(int row)
    {
        // Rows count from zero and must lie within the results, as the index is not checked. Row 1
        // is "Warm Bass" and row 3 "Bright Lead" in the factory list these tests expect.
        return Browser().Model().GetPresetFilePath(Browser().Model().results[static_cast<std::size_t>(row)].id, false);
    }

};


TEST_F(ProductPlaylistView, AClickedPlaylistShowsItsSongsInPlaceOfTheListUntilAllSounds)
{
    MakePlaylist("Playlist 1", {1, 3});
    EXPECT_TRUE(Showing("PRL Viewport"));
    EXPECT_FALSE(Showing("Playlist Editor Panel"));

    // The row, not the list under it, takes a click on its empty ground.
    juce::Component* row = Find(RowOf("Playlist 1"));
    ASSERT_NE(row, nullptr);
    juce::Component* page = Find("Presets Page");
    // The row's centre is converted to the page's coordinates and the page is asked which
    // component lies there. The answer is the row only if nothing covers it and no child of it
    // takes the point.
    EXPECT_EQ(page->getComponentAt(page->getLocalPoint(row, row->getLocalBounds().getCentre())), row);
    Click(RowOf("Playlist 1"));
    ASSERT_TRUE(DispatchUntil([] { return Showing("Playlist Editor Panel"); })) << "the editor shows";
    EXPECT_FALSE(Showing("PRL Viewport"));
    EXPECT_FALSE(Showing("PRL Header"));
    EXPECT_EQ(Find("Playlist Editor Current Playlist Name")->GetText(), "Playlist 1");
    // Presets are numbered by their place in the playlist, not in the list: rows 1 and 3 become 1
    // and 2.
    EXPECT_EQ(EditorRows(), (std::vector<std::string>{"[Song 1]", "1 Warm Bass Bass", "2 Bright Lead Lead"}));

    Click("Playlist All Sounds Button");
    // Both halves of the swap are in one condition, so the wait cannot end while the two views
    // show together.
    EXPECT_TRUE(DispatchUntil([] { return Showing("PRL Viewport") && !Showing("Playlist Editor Panel"); }))
        << "the list is back";
    EXPECT_TRUE(Showing("PRL Header"));
}

// The steps build on each other: the playlist made from the list is the one later emptied by an
// entry, exported, deleted and imported again.
TEST_F(ProductPlaylistView, TheMenusEntriesMakeFillEmptyExportAndImportPlaylists)
{
    auto* toolbar = dynamic_cast<JuceCorvaneLib::BrowserToolbarPreset*>(Find("ToolbarPreset"));
    auto* list = dynamic_cast<JuceCorvaneLib::PresetsResultList*>(Find("PRL Body"));
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(list, nullptr);
    const std::string warmBass = PathOfListed(1);
    ASSERT_TRUE(Browser().LoadPresetFromPath(false, 0, warmBass, 3, false));
    ASSERT_TRUE(DispatchUntil([] { return Current().name == "Warm Bass"; })) << Current().name;

    // The preset menu's "+ New Playlist": a playlist holding the current preset.
    ASSERT_TRUE(Pick([&] { toolbar->ShowPresetInfoMenu(); }, {"Add To Playlist", "+ New Playlist"}));
    const std::string fromToolbar = AcceptNamePopup("New Playlist");
    EXPECT_EQ(EntryNames(fromToolbar), std::vector<std::string>{"Warm Bass"});

    // The list's "+ New Playlist" with two rows selected: a playlist of both.
    list->SetSelection({1, 3}, false);
    ASSERT_TRUE(Pick([&] { list->ShowContextMenu(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 30.0f, list})); },
                     {"Add To Playlist", "+ New Playlist"}));
    const std::string fromList = AcceptNamePopup("New Playlist");
    // The first name is taken by now, so the second proposal has to be a different one.
    EXPECT_NE(fromList, fromToolbar);
    EXPECT_EQ(EntryNames(fromList), (std::vector<std::string>{"Warm Bass", "Bright Lead"}));

    // "Delete Preset" on a preset loaded from a playlist asks, then takes the
    // entry out of that playlist only: the preset's own file stays.
    ASSERT_TRUE(DispatchUntil([&] { return !RowOf(fromList).empty(); }));
    Click(RowOf(fromList));
    ASSERT_TRUE(DispatchUntil([] { return Showing("Playlist Editor Panel"); }));
    ASSERT_EQ(Playlists()->currentPlaylist, fromList);
    // Entries count from one here, so 2 is "Bright Lead". The factory preset has the same name,
    // and only a playlist preset number other than 0 shows that the entry was loaded.
    ASSERT_TRUE(Playlists()->LoadEntry(2, false));
    ASSERT_TRUE(DispatchUntil([] { return Current().name == "Bright Lead" && Current().GetPlaylistPreset() != 0; }))
        << "the playlist's entry is the current preset";
    ASSERT_TRUE(Pick([&] { toolbar->ShowPresetInfoMenu(); }, {"Delete Preset"}));
    auto* confirm = dynamic_cast<JuceCorvaneLib::MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(DispatchUntil([&] { return confirm->isVisible(); }));
    EXPECT_EQ(Find("MessagePopup Message")->GetText(), "Are you sure you want to delete 1 Preset ?\nBright Lead");
    Click("MessagePopup Buttons 1");
    EXPECT_TRUE(DispatchUntil([&] { return EntryNames(fromList) == std::vector<std::string>{"Warm Bass"}; }));
    EXPECT_TRUE(juce::File(PathOfListed(3)).existsAsFile());

    // The editor's menu exports the playlist: its file and its copies.
    const juce::File archive(juce::String(sRig->Folder().Path()) + "/exported.zplst");
    // The chooser answers at once with the archive's path in place of a dialog, and is removed
    // after the export has been started.
    JuceCorvaneLib::FileNavigator::SetChooser(
        [&](const JuceCorvaneLib::FileNavigator::Request&, JuceCorvaneLib::FileNavigator::Answer answer) {
            answer(juce::Array<juce::File>{archive});
        });
    ASSERT_TRUE(Pick([] { Editor().ShowPlaylistMenu(); }, {"Export Playlist"}));
    JuceCorvaneLib::FileNavigator::SetChooser({});
    // The archive is written by a worker, so the file may be read only once that is idle.
    JuceCorvaneLib::PlaylistArchiveWorker::WaitUntilIdle();
    DispatchUntil([&] { return !confirm->isVisible(); });
    ASSERT_TRUE(archive.existsAsFile());
    {
        juce::ZipFile zip(archive);
        std::vector<std::string> names;
        for (int i = 0; i < zip.getNumEntries(); ++i)
            names.push_back(zip.getEntry(i)->filename.toStdString());
        // The playlist's file lies in a folder of its own name: "A" would be stored as "A/A.json".
        EXPECT_NE(std::find(names.begin(), names.end(), fromList + "/" + fromList + ".json"), names.end());
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string& name) { return name.find("Warm Bass") != std::string::npos; }),
                  1)
            << "the entry's copy";
    }

    // Deleted, then imported from the settings menu: it is back whole.
    Pick([] { Editor().ShowPlaylistMenu(); }, {"Delete Playlist"});
    ASSERT_TRUE(DispatchUntil([&] { return confirm->isVisible(); }));
    Click("MessagePopup Buttons 1");
    // The playlist must be gone before the import. Otherwise the check for its entry below would
    // be met by the old one.
    ASSERT_TRUE(DispatchUntil([&] { return !Playlists()->PlaylistExists(fromList); }));
    EXPECT_TRUE(DispatchUntil([] { return Showing("PRL Viewport") && !Showing("Playlist Editor Panel"); }))
        << "deleting the open playlist gives the list back";
    JuceCorvaneLib::PresetFileChooser::SetRunner(
        [&](const JuceCorvaneLib::PresetFileChooser::Request&, JuceCorvaneLib::PresetFileChooser::Answer answer) {
            answer(juce::Array<juce::File>{archive});
        });
    // The pattern goes into the request, which the test's runner ignores, so the .zplst archive is
    // handed over all the same.
    toolbar->ImportFromFileChooser("*.trpreset");
    JuceCorvaneLib::PresetFileChooser::SetRunner({});
    EXPECT_TRUE(DispatchUntil([&] { return EntryNames(fromList) == std::vector<std::string>{"Warm Bass"}; }))
        << "the imported playlist holds its entry";
    // A message may be left open after the import and is closed here, so that it does not stay
    // over the shared editor.
    if (confirm->isVisible())
        Click("MessagePopup Buttons 1");
}

TEST_F(ProductPlaylistView, TheStagePlaysTheOpenPlaylistSongBySongAndSwitchesPlaylists)
{
    JuceCorvaneLib::IPlaylistController& playlists = *Playlists();
    MakePlaylist("Stage", {1, 2});
    std::string error;
    ASSERT_TRUE(playlists.AddSong("Stage", "Song 2", error, false)) << error;
    // The new presets land in "Song 2", the song just added, as its two buttons show further down.
    playlists.InsertBrowserPresets(Listed({3, 4}), "Stage", -1);
    MakePlaylist("Rehearsal", {5});
    // Set explicitly, so that the test does not depend on which playlist is open after two were
    // made.
    playlists.SetCurrentPlaylist("Stage");
    sRig->SetNormalised("EditorPage", 1.0f);
    auto* panel = dynamic_cast<JuceCorvaneLib::PlaylistLivePanel*>(Find("Live Playlist Panel"));
    ASSERT_NE(panel, nullptr);
    JuceCorvaneLib::PlaylistLiveComponent& presets = *panel->GetLiveComponent();
    ASSERT_TRUE(DispatchUntil([&] { return panel->GetSongButtonCount() == 2; })) << "a button per song";
    EXPECT_TRUE(Showing("Live Playlist Panel"));
    EXPECT_TRUE(Showing("Live Playlist Component"));
    EXPECT_EQ(panel->GetSongButton(1)->GetText(), "Song 2");
    // Read anew at each call, because the buttons change with the chosen song.
    const auto buttonTexts = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < presets.GetButtonCount(); ++i)
            texts.push_back(presets.GetButton(i)->GetText());
        return texts;
    };
    const auto loaded = [] { return Current().name; };

    // Song 2 shows its presets and loads its first; a click loads another;
    // back in song 1, Down loads the next preset.
    Click("Song 2");
    // Both songs have two presets, so the count alone would already hold for song 1. The first
    // text must also have changed from "Warm Bass".
    ASSERT_TRUE(DispatchUntil([&] { return buttonTexts().size() == 2 && buttonTexts()[0] != "Warm Bass"; }));
    EXPECT_EQ(buttonTexts(), (std::vector<std::string>{"Bright Lead", "FM Bell"}));
    EXPECT_TRUE(DispatchUntil([&] { return loaded() == "Bright Lead"; })) << loaded();
    Click("FM Bell");
    EXPECT_TRUE(DispatchUntil([&] { return loaded() == "FM Bell"; })) << loaded();
    EXPECT_EQ(Find("Stage Song Name")->GetText(), "Song 2");
    EXPECT_EQ(Find("Stage Preset Name")->GetText(), "FM Bell");
    Click("Song 1");
    ASSERT_TRUE(DispatchUntil([&] { return loaded() == "Warm Bass"; })) << loaded();
    // The key goes straight to the panel, so no keyboard focus is needed. True means the panel
    // used it.
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(DispatchUntil([&] { return loaded() == "Phased Pad"; })) << loaded();

    // The menu button lists the playlists; another one opens with its first preset.
    ASSERT_TRUE(Pick([] { Click("Stage Choose Playlist Menu Button"); }, {"Rehearsal"}));
    // "Rehearsal" holds only row 5, "Arpeggio", so that name shows that its first preset was
    // loaded as well.
    EXPECT_TRUE(DispatchUntil([&] { return playlists.currentPlaylist == "Rehearsal" && loaded() == "Arpeggio"; }))
        << playlists.currentPlaylist << " " << loaded();
    // MakePlaylist puts everything in one song, so the two buttons of "Stage" must shrink to one.
    EXPECT_TRUE(DispatchUntil([&] { return panel->GetSongButtonCount() == 1; }));
    sRig->SetNormalised("EditorPage", 0.6f);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
