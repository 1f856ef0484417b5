// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "PlaylistViewTestSupport.h"

#include "jucecorvanelib/src/UserPresets/PlaylistLiveComponent.h"
#include "jucecorvanelib/src/UserPresets/PlaylistLivePanel.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// Runs the live panel, which has a button for each song, together with the live component, which
// has the preset buttons of the shown song, against a playlist controller. BuildPanel() lays out
// both with the menu button and sets the panel that Live() and Key() use, so it has to succeed
// first. Tests address entries by their index in the controller's flat list: 0 is the header of
// song A, 1 and 2 are P0 and P1, 3 is the header of song B and 4 is P2. Some effects are posted,
// so RunPosted() comes before the checks that depend on them.
class PlaylistLivePanelTest : public PlaylistViewTest
{
protected:
    /** "LP" in "Playlist Live Viewport", the live component in "Playlist
        Content Viewport" and the menu button; the live component's element
        may be replaced. */
    PlaylistLivePanel* BuildPanel(const std::string& attributes = {}, const std::string& liveElement = {},
                                  const std::string& sections = {})
    {
        // The attributes go to the panel and to the default live component alike. An element
        // passed in replaces the latter and has to bring its own attributes.
        const std::string live = liveElement.empty()
                                     ? "<liveplaylistcomponent title=\"Live Playlist Component\" x=\"0\" y=\"0\" "
                                       "w=\"150\" h=\"100\" " + attributes + "/>"
                                     : liveElement;
        // When the build fails, the panel member keeps its former value, so a test that goes on
        // has to look the panel up itself.
        if (!Build("<zoomablecomponent title=\"Playlist Live Viewport\" x=\"0\" y=\"0\" w=\"150\" h=\"100\" "
                   "attached_comp=\"LP\"><liveplaylistpanel title=\"LP\" x=\"0\" y=\"0\" w=\"150\" h=\"100\" " +
                       attributes + "/></zoomablecomponent>"
                       "<zoomablecomponent title=\"Playlist Content Viewport\" x=\"160\" y=\"0\" w=\"150\" "
                       "h=\"100\" attached_comp=\"Live Playlist Component\">" + live + "</zoomablecomponent>"
                       "<button title=\"Stage Choose Playlist Menu Button\" x=\"0\" y=\"320\" w=\"100\" h=\"30\"/>",
                   sections))
            return nullptr;
        RunPosted();
        panel = dynamic_cast<PlaylistLivePanel*>(Find("LP"));
        return panel;
    }
    PlaylistLiveComponent& Live() { return *panel->GetLiveComponent(); }
    // Calls the handler directly, so neither a window nor the keyboard focus is needed. The result
    // tells whether the panel took the key.
    bool Key(int code, int mods = 0) { return panel->keyPressed(juce::KeyPress(code, juce::ModifierKeys(mods), 0)); }
    bool Joined() const
    {
        // The controller lists its views by their IView base, whose address can differ from the
        // panel's own, so the cast comes before the comparison.
        return std::find(controller->views.begin(), controller->views.end(),
                         static_cast<IPlaylistController::IView*>(panel)) != controller->views.end();
    }

    PlaylistLivePanel* panel = nullptr;
};

TEST_F(PlaylistLivePanelTest, SongButtonsAndTheShownSongsPresetsFollowThePlaylist)
{
    MakePlaylists();
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    EXPECT_TRUE(Joined());
    ASSERT_EQ(panel->GetSongButtonCount(), 2);
    EXPECT_EQ(panel->GetSongButton(1)->GetText(), "B");
    // Buttons are stacked without a gap at the default height of 60: the second starts at 60, and
    // two of them make the panel 120 high.
    EXPECT_EQ(panel->GetSongButton(1)->getBounds(), juce::Rectangle<int>(0, 60, 150, 60));
    EXPECT_EQ(panel->getHeight(), 120);
    EXPECT_TRUE(panel->GetSongButton(0)->GetToggleState());
    EXPECT_FALSE(panel->GetSongButton(1)->GetToggleState());
    ASSERT_EQ(Live().GetButtonCount(), 2);
    EXPECT_EQ(Live().GetButton(1)->GetText(), "P1");
    EXPECT_EQ(Live().getHeight(), 120);

    std::vector<std::string> names;
    std::vector<std::string> full;
    // One signal carries the preset's name alone, the other puts the song's name in front of it.
    Record(*panel, "preset-name-changed", names);
    Record(*panel, "song-preset-name-changed", full);
    ASSERT_TRUE(controller->LoadEntry(2, false));
    EXPECT_TRUE(Live().GetButton(1)->GetToggleState());
    EXPECT_EQ(names.back(), "P1");
    EXPECT_EQ(full.back(), "A : P1");
    // Entry 4 belongs to song B while A is still shown. The preset's name becomes empty, but the
    // song's part "A : " stays.
    ASSERT_TRUE(controller->LoadEntry(4, false));
    EXPECT_EQ(names.back(), "") << "the current entry is not in the shown song";
    EXPECT_EQ(full.back(), "A : ");
}

TEST_F(PlaylistLivePanelTest, APlaylistWithoutSongsHidesThePanelAndTheColumn)
{
    MakePlaylists();
    // The empty name selects no playlist, which leaves the panel without songs.
    controller->SetCurrentPlaylist("");
    RunPosted();
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    std::vector<std::string> songs;
    Record(*panel, "song-name-changed", songs);
    // Recording starts after the panel was built, so the single empty name comes from this
    // refresh.
    panel->Refresh();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getHeight(), 1);
    EXPECT_FALSE(Live().isVisible());
    EXPECT_EQ(songs, (std::vector<std::string>{""}));
}

TEST_F(PlaylistLivePanelTest, SlotsKeysAndClicksStepThroughSongsAndPresets)
{
    MakePlaylists();
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    // Stepping stops at the first and last song instead of wrapping round, and a step that leads
    // nowhere loads nothing: P2 remains the only load.
    RunSlot(*panel, "previous-song");
    EXPECT_EQ(panel->GetCurrentSong(), 0) << "already on the first song";
    RunSlot(*panel, "next-song");
    EXPECT_EQ(panel->GetCurrentSong(), 1);
    EXPECT_EQ(Loads(), (std::vector<std::string>{"P2"})) << "the song's first preset";
    RunSlot(*panel, "next-song");
    EXPECT_EQ(panel->GetCurrentSong(), 1) << "already on the last song";

    // With a modifier held, the arrow keys are not taken and the current entry does not move.
    for (int mods : {juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                     juce::ModifierKeys::altModifier})
    {
        EXPECT_FALSE(Key(juce::KeyPress::upKey, mods)) << mods;
        EXPECT_FALSE(Key(juce::KeyPress::downKey, mods)) << mods;
    }
    ASSERT_EQ(controller->currentIndex, 4);
    // Above entry 4 lies entry 3, the header of song B, which has no preset to load, so the step
    // goes on to entry 2.
    EXPECT_TRUE(Key(juce::KeyPress::upKey));
    EXPECT_EQ(controller->currentIndex, 2) << "over song B onto the previous song's last preset";
    EXPECT_EQ(Loads().back(), "P1");
    EXPECT_EQ(panel->GetCurrentSong(), 1) << "the controller's entry does not move the shown song";

    // A click on a song button selects the song after the posted call.
    Click(*panel->GetSongButton(0));
    EXPECT_EQ(panel->GetCurrentSong(), 1);
    RunPosted();
    EXPECT_EQ(panel->GetCurrentSong(), 0);
    // The two loads are P2 and P1 from the steps above. Entry 2 is current and lies in song A, so
    // showing A again keeps it. Song B does not hold it, so the next click loads B's first preset.
    EXPECT_EQ(Loads().size(), 2u) << "song A holds the current entry: nothing loaded";
    Click(*panel->GetSongButton(1));
    RunPosted();
    EXPECT_EQ(Loads().back(), "P2");
    // Preset buttons count within the shown song: button 0 of song B is entry 4 of the flat list.
    Click(*Live().GetButton(0));
    EXPECT_EQ(controller->currentIndex, 4);
}

TEST_F(PlaylistLivePanelTest, EntriesWithoutNameOrFileGetNoButton)
{
    MakePlaylists();
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    std::vector<PlaylistPresetInfo> entries = controller->songs[0].presets;
    ASSERT_EQ(entries.size(), 2u);
    // The list is now P0, P0, P1. The first loses its name and the second its file, so P1 alone
    // gets a button, and it moves up to the top without leaving gaps.
    entries.insert(entries.begin(), entries[0]);
    entries[0].presetName.clear();
    entries[1].filePath.clear();
    Live().SetSong("A", 0, entries);
    ASSERT_EQ(Live().GetButtonCount(), 1);
    EXPECT_EQ(Live().GetButton(0)->GetText(), "P1");
    EXPECT_EQ(Live().GetButton(0)->getY(), 0);
}

TEST_F(PlaylistLivePanelTest, AHighlightInAnotherSongWaitsForTheNextRefresh)
{
    MakePlaylists();
    ASSERT_NE(BuildPanel("item-hover-color=\"ff00ff00\" item-bg-color-active=\"ffff0000\""), nullptr) << Error();
    controller->highlightIndex = 4;
    // Entry 4 is in song B and song A is shown, so there is no button to colour yet and the
    // request is kept.
    panel->HighlightEntry(4);
    EXPECT_TRUE(panel->IsHighlightPending());
    // Showing song 1, which is B, creates the button for P2 and uses up the kept highlight.
    panel->ScrollToItems(1, 0);
    EXPECT_FALSE(panel->IsHighlightPending());
    ASSERT_EQ(Live().GetButtonCount(), 1);
    EXPECT_EQ(Live().GetButton(0)->GetBackground().GetInheritedColour(), juce::Colour(0xff00ff00u))
        << "an off button shows the hover colour";
    // An index of -1 takes the highlight away.
    panel->HighlightEntry(-1);
    EXPECT_NE(Live().GetButton(0)->GetBackground().GetInheritedColour(), juce::Colour(0xff00ff00u));
}

TEST_F(PlaylistLivePanelTest, TheMenuButtonSwitchesPlaylistsAndLoadsTheFirstPreset)
{
    MakePlaylists();
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    std::vector<std::string> shown;
    // The answer must be in place before the click opens the menu. Item 2 is the second line,
    // Studio; the switch and the load of its first preset are checked after the posted calls.
    AnswerMenu(2, &shown);
    Click(dynamic_cast<DeclarativeUI::SmartComponent&>(*Find("Stage Choose Playlist Menu Button")));
    EXPECT_EQ(shown, (std::vector<std::string>{"Live (ticked)", "Studio"}));
    RunPosted();
    EXPECT_EQ(controller->currentPlaylist, "Studio");
    EXPECT_EQ(Loads(), (std::vector<std::string>{"P3"}));
}

TEST_F(PlaylistLivePanelTest, WithoutPlaylistsTheMenuSaysSoOnADisabledLine)
{
    // Replaces MakePlaylists() with a controller that has no playlists. The factory is set before
    // MakeTagBrowser(), because the browser gets its playlist controller from it.
    mMakePlaylistController = [](PresetBrowserController& owner) {
        return std::make_unique<PlaylistController>(owner.Model(), owner.GetPresetManager(), owner, true);
    };
    MakeTagBrowser();
    controller = dynamic_cast<PlaylistController*>(browser->GetPlaylistController());
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->playlists.empty());
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    std::vector<std::string> shown;
    // Answers as if the disabled line had been picked: even then no playlist becomes current and
    // nothing is loaded.
    AnswerMenu(PlaylistLivePanel::kNoPlaylistItem, &shown);
    Click(dynamic_cast<DeclarativeUI::SmartComponent&>(*Find("Stage Choose Playlist Menu Button")));
    EXPECT_EQ(shown, (std::vector<std::string>{"No playlist (off)"}));
    RunPosted();
    EXPECT_TRUE(controller->currentPlaylist.empty());
    EXPECT_TRUE(Loads().empty());
}

TEST_F(PlaylistLivePanelTest, AWrongLiveComponentStopsTheSetUp)
{
    MakePlaylists();
    // An element with the right title but another type: finding the component by name is not
    // enough, and the error has to say so.
    EXPECT_EQ(BuildPanel({}, "<smartcomponent title=\"Live Playlist Component\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"),
              nullptr);
    EXPECT_NE(Error().find("[liveplaylistpanel] Mandatory component Live Playlist Component has wrong type."),
              std::string::npos)
        << Error();
    panel = dynamic_cast<PlaylistLivePanel*>(Find("LP"));
    // Whether the panel still exists after the failed set-up is left open. If it does, it must not
    // be among the controller's views.
    if (panel != nullptr)
    {
        EXPECT_FALSE(Joined());
    }
}

TEST_F(PlaylistLivePanelTest, ItemAttributesStyleTheButtons)
{
    MakePlaylists();
    struct Case
    {
        const char* name;
        std::string attributes;
        std::string sections;
        float scale;
        int height;
        float textX;
        bool hover;
        juce::Colour activeText;
    };
    // Passed in as a section of the document; an element picks the style by its title through the
    // predefined-style attribute.
    const std::string styled = "<predefined-styles><predefined-style title=\"Live\" item-text-x-pos=\"7\" "
                               "item-text-color-active=\"ff0000ff\"/></predefined-styles>";
    // The scale applies to height and text position alike: at 1.5 an item height of 60 gives 90
    // and a position of 12 gives 18. Of the two fully transparent hover colours, only 00ffffff
    // turns hovering off; 00000000 still counts as a colour.
    const Case cases[] = {
        {"defaults", "", "", 1.0f, 60, 0.0f, true, juce::Colour(0)},
        {"scaled", "item-height=\"60\" item-text-x-pos=\"12\"", "", 1.5f, 90, 18.0f, true, juce::Colour(0)},
        {"no hover", "item-hover-color=\"00ffffff\"", "", 1.0f, 60, 0.0f, false, juce::Colour(0)},
        {"black hover", "item-hover-color=\"00000000\"", "", 1.0f, 60, 0.0f, true, juce::Colour(0)},
        {"from the style", "predefined-style=\"Live\"", styled, 1.0f, 60, 7.0f, true, juce::Colour(0xff0000ffu)},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(BuildPanel(c.attributes, {}, c.sections), nullptr) << c.name << ": " << Error();
        scale.SetScale(c.scale);
        panel->SetScaleSource(&scale);
        Live().SetScaleSource(&scale);
        // The new scale source is in place on both components before the refresh, after which the
        // sizes are checked.
        panel->Refresh();
        Button& song = *panel->GetSongButton(0);
        EXPECT_EQ(song.getHeight(), c.height) << c.name;
        EXPECT_NEAR(song.GetTextDrawable().GetDrawingBounds().getX(), c.textX, 0.01f) << c.name;
        // The font follows the scaled height: 60 gives 26.4 and 90 gives 39.6.
        EXPECT_NEAR(song.GetTextDrawable().GetFont().getHeight(), c.height * 0.44f, 0.01f) << c.name;
        EXPECT_EQ(song.IsRepaintingOnMouseActivity(), c.hover) << c.name;
        EXPECT_EQ(Live().GetButton(0)->getHeight(), c.height) << c.name;
        EXPECT_TRUE(song.hitTest(1, 1)) << c.name << ": the rectangle answers, transparent or not";
        // The active text colour applies to a button that is on, so it is switched on before the
        // colour is read.
        song.SetToggleState(true);
        EXPECT_EQ(song.GetTextDrawable().GetInheritedTextColour(), c.activeText) << c.name;
        EXPECT_EQ(song.GetTextDrawable().GetInheritedJustification(), juce::Justification::centredLeft) << c.name;
        // Both components let go of the scale before the next round changes it and builds a new
        // panel.
        panel->SetScaleSource(nullptr);
        Live().SetScaleSource(nullptr);
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
