// The preset result list over a real browser controller: creation and its
// attributes, counts and cells, icon geometry and drawing, likes, tag keys,
// the context menu answered by the test, drags and the loaded preset's row.

#include "PresetListTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/MakeTagColourIcon.h"
#include "jucecorvanelib/src/DeclarativeUI/UnavailableView.h"
#include "jucecorvanelib/src/PresetBrowser/TagsController.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include "basictools/exception/CException.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
const juce::ModifierKeys kCtrl(juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kRight(juce::ModifierKeys::rightButtonModifier);

// The pointer helpers work in list coordinates with rows 30 pixels high, so they must change
// together with the row height that TheIconsSitInTheirColumns checks.
class PresetResultListTest : public PresetListTest
{
protected:
    /** Five rows, rows 1 and 3 selected. */
    void BuildFilled(const std::string& attributes = {}, const std::string& sections = {})
    {
        // The ASSERT_ macros return from the function they stand in, so this helper has to be
        // void, and a failure ends the helper but not the test that called it.
        ASSERT_NE(BuildList(attributes, sections), nullptr) << Error();
        FillRows();
        ASSERT_EQ(list->GetNbRows(), 5);
        // Rows 0, 2 and 4 stay unselected, which lets a test tell an action on the clicked row
        // from an action on the whole selection.
        list->SetSelection({1, 3}, false);
    }
    // The typed character stays 0, so the list can go only by the key code and the modifiers.
    bool Key(int code, juce::ModifierKeys mods = {}) { return list->keyPressed(juce::KeyPress(code, mods, 0)); }
    // The row must be a valid index into paths: the cast would turn -1 into a huge index, and
    // operator[] does not check it.
    std::vector<std::string> TagsOf(int row) { return Model().GetPresetTags(paths[static_cast<std::size_t>(row)]); }
    // Sends a release with no press before it, at half the height of a row: row 2 gives y = 2 * 30
    // + 15 = 75. The x decides what is hit, for example 32 for the like icon or 200 for the plain
    // row.
    void Release(int x, int row, juce::ModifierKeys mods = {})
    {
        list->mouseUp(MouseAt(*list, {static_cast<float>(x), static_cast<float>(row * 30 + 15)}, mods));
    }
};

// -- Creation, counts and texts -----------------------------------------------------------------------

TEST_F(PresetResultListTest, TheDisplayAttributesChooseTheColumnMode)
{
    MakeBrowser();
    struct Case
    {
        std::string attributes;
        int mode;
        std::size_t columns;
    };
    // With both attributes on, the name-only mode wins over two columns. The second case also
    // shows that the words "true" and "false" are read like 1 and 0.
    const Case cases[] = {
        {"display-only-preset-name=\"1\" display-only-two-columns=\"1\"", PresetsResultList::kNameOnly, 1},
        {"display-only-preset-name=\"false\" display-only-two-columns=\"true\"", PresetsResultList::kTwoColumns, 2},
        {"", PresetsResultList::kThreeColumns, 3},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(BuildList(c.attributes), nullptr) << Error();
        EXPECT_EQ(list->GetColumnMode(), c.mode) << c.attributes;
        EXPECT_EQ(list->GetColumns().size(), c.columns) << c.attributes;
    }
    // The list is now the one from the loop's last case, which had no attributes, so these are the
    // defaults.
    EXPECT_EQ(list->GetFavoriteX(), -1);
    EXPECT_EQ(list->GetFeaturedIconOffset(), 40);
    EXPECT_TRUE(list->IsPlaylistsMenuEnabled());
    EXPECT_FALSE(list->IsCurrentRowMarking());

    ASSERT_NE(BuildList("favorite-x=\"7\" featured-icon-middle-offset-x=\"12\""), nullptr) << Error();
    EXPECT_EQ(list->GetFavoriteX(), 7);
    EXPECT_EQ(list->GetFeaturedIconOffset(), 12);
    // The playlist menu is switched by a constant of the GUI file and not by an attribute of the
    // list; the value 0 turns it off.
    ASSERT_NE(BuildList("", "<constants><double name=\"IS_USING_PLAYLISTS\" value=\"0\"/></constants>"), nullptr)
        << Error();
    EXPECT_FALSE(list->IsPlaylistsMenuEnabled());
}

TEST_F(PresetResultListTest, WithoutABrowserControllerAStandInTakesTheListsPlace)
{
    // Null means here that no result list was made, not that the build failed: the error text
    // stays empty and the component named "PRL Body" is an UnavailableView.
    EXPECT_EQ(BuildList(), nullptr);
    EXPECT_EQ(Error(), "") << "the rest of the GUI builds";
    EXPECT_NE(dynamic_cast<DeclarativeUI::UnavailableView*>(Find("PRL Body")), nullptr);
}

TEST_F(PresetResultListTest, TheCountFollowsTheRowsAndCellsOutOfRangeAreEmpty)
{
    MakeBrowser(3);
    ASSERT_NE(BuildList(), nullptr) << Error();
    SignalLog log;
    log.Listen(*list, "NbPresetsChanged");
    for (int n : {0, 1, 2})
    {
        // The rows are changed in the list's own storage, which tells nobody. The count goes out
        // when OnRowsChanged is called, so three changes give exactly three signals.
        list->GetRows().assign(static_cast<std::size_t>(n), SBrowserRow{"A", "Pad", "D"});
        list->OnRowsChanged();
    }
    // Both 0 and 1 take the singular "preset"; the plural starts at 2.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"NbPresetsChanged:0 preset", "NbPresetsChanged:1 preset",
                                                    "NbPresetsChanged:2 presets"}));
    FillRows();
    // A row before the first or after the last gives an empty text instead of an access outside
    // the rows.
    EXPECT_EQ(list->GetCellText(-1, 0), "");
    EXPECT_EQ(list->GetCellText(9, 2), "");
    EXPECT_EQ(list->GetCellText(2, 0), "P2");
    EXPECT_EQ(list->GetCellText(2, 5), "Designer") << "every higher column shows the third text";
}

// -- Geometry and drawing -----------------------------------------------------------------------------

TEST_F(PresetResultListTest, TheIconsSitInTheirColumns)
{
    MakeBrowser();
    BuildFilled();
    EXPECT_EQ(list->GetRowHeightPixels(), 30);
    EXPECT_EQ(list->GetLikeIconCentre(), 32);
    // The hit zone is the centre 32 plus or minus 6 pixels, both ends included, so 26 to 38. It is
    // narrower than the 30 pixel square in which the icon is drawn.
    for (int x = 26; x <= 38; ++x)
        EXPECT_TRUE(list->IsOnLikeIcon(x)) << x;
    EXPECT_FALSE(list->IsOnLikeIcon(25));
    EXPECT_FALSE(list->IsOnLikeIcon(39));
    // GetFeaturedIconX is the left edge of a 30 pixel square; half of it, 15, leads to the centre
    // at 109, so the edge is at 94, where the drawing test finds it.
    EXPECT_EQ(list->GetFeaturedIconX() + 15, 109);
    // The text of the first column gets 30 pixels less than the column's own text width. Column 3
    // does not exist in the three-column mode and has the width 0.
    EXPECT_EQ(list->GetColumnTextWidth(0), list->GetColumns()[0].textWidth - 30);
    EXPECT_EQ(list->GetColumnTextWidth(3), 0);
}

TEST_F(PresetResultListTest, RowsDrawTheirLikeFeaturedAndHoverIcons)
{
    MakeBrowser();
    BuildFilled();
    // With the selection gone, the icons below follow from the liked and featured flags and from
    // the mouse position.
    list->SetSelection({}, false);
    list->GetRows()[0].liked = true;
    list->GetRows()[1].featured = true;
    // y = 75 lies in row 2, as 75 / 30 rounds down to 2. The hover belongs to the row, so x = 200,
    // far from the like icon, is enough.
    list->mouseMove(MouseAt(*list, {200.0f, 75.0f})); // row 2
    struct Icon
    {
        std::string glyph;
        juce::Rectangle<int> square;
        juce::Colour colour;
    };
    std::vector<Icon> icons;
    // The recorder receives the glyph, square and colour of an icon, so the test can compare exact
    // values without reading pixels.
    list->SetIconRecorder([&icons](const std::string& glyph, juce::Rectangle<int> square, juce::Colour colour) {
        icons.push_back({glyph, square, colour});
    });
    juce::Image image(juce::Image::ARGB, 400, 600, true);
    juce::Graphics g(image);
    list->Draw(g);
    // Rows 0, 1 and 2 give one icon each, in row order; rows 3 and 4 are neither liked, featured
    // nor hovered and give none.
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[0].glyph, PresetsResultList::kLikedGlyph);
    // The square starts at the icon centre minus half its size, 32 - 15 = 17, and at y = row * 30.
    EXPECT_EQ(icons[0].square, juce::Rectangle<int>(17, 0, 30, 30));
    EXPECT_EQ(icons[0].colour.getARGB(), 0xffeeeeeeu);
    EXPECT_EQ(icons[1].glyph, PresetsResultList::kFeaturedGlyph);
    EXPECT_EQ(icons[1].square, juce::Rectangle<int>(94, 30, 30, 30));
    EXPECT_EQ(icons[2].glyph, PresetsResultList::kUnlikedGlyph);
    EXPECT_EQ(icons[2].square, juce::Rectangle<int>(17, 60, 30, 30));
    // The hovered row is not liked, so it shows the unliked glyph faintly: alpha 0x33 is 51 of
    // 255, or 20 percent.
    EXPECT_EQ(icons[2].colour.getARGB(), 0x33ffff00u);
}

TEST_F(PresetResultListTest, TheRecommendationIconMarksTheOnlySelectedRowAndItsClickOpensIt)
{
    MakeBrowser();
    mManager.recommendations = true;
    BuildFilled();
    // BuildFilled leaves two rows selected, but the icon needs a single one.
    list->SetSelection({2}, false);
    std::vector<std::string> glyphs;
    list->SetIconRecorder([&glyphs](const std::string& glyph, juce::Rectangle<int> square, juce::Colour) {
        if (glyph == PresetsResultList::kRecommendGlyph)
            glyphs.push_back(std::to_string(square.getX()) + "," + std::to_string(square.getY()));
    });
    juce::Image image(juce::Image::ARGB, 400, 600, true);
    juce::Graphics g(image);
    list->Draw(g);
    // The 30 pixel square ends at x = 400, so it starts at 370, and row 2 starts at y = 2 * 30 =
    // 60.
    EXPECT_EQ(glyphs, (std::vector<std::string>{"370,60"}));

    SignalLog log;
    log.Listen(*list, "OpenRecommendation");
    // x = 395 falls inside the icon's square from 370 to 400, and row 2 is the selected one.
    Release(395, 2);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"OpenRecommendation"}));
    Release(395, 4);
    EXPECT_TRUE(log.Take().empty()) << "an unselected row is only selected";
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{4}));
}

// -- Likes and tags -----------------------------------------------------------------------------------

TEST_F(PresetResultListTest, ALikeClickLikesTheSelectionOrTheClickedRowAndKeepsTheSelection)
{
    MakeBrowser();
    BuildFilled();
    // Row 1 belongs to the selection, so the like goes to rows 1 and 3 in a single call. The
    // recorder keeps one map per call, from the row number to the changed row.
    Release(32, 1);
    ASSERT_EQ(recorder.liked.size(), 1u);
    EXPECT_EQ(recorder.liked[0].size(), 2u);
    EXPECT_TRUE(recorder.liked[0].at(1).liked);
    EXPECT_TRUE(recorder.liked[0].at(3).liked);
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{1, 3}));

    // Row 4 is outside the selection: it is liked alone, and the click does not select it as a
    // click elsewhere on the row would.
    Release(32, 4);
    ASSERT_EQ(recorder.liked.size(), 2u);
    ASSERT_EQ(recorder.liked[1].size(), 1u);
    EXPECT_TRUE(recorder.liked[1].at(4).liked);
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(recorder.clicks.empty()) << "a like is no row click";
}

TEST_F(PresetResultListTest, CtrlLSetsTheSelectionToTheOppositeOfItsFirstRow)
{
    MakeBrowser();
    BuildFilled();
    // Row 1 is liked and row 3 is not. The first selected row decides for both, so each is set to
    // not liked; toggling the rows one by one would have liked row 3.
    list->GetRows()[1].liked = true;
    EXPECT_TRUE(Key('L', kCtrl));
    ASSERT_EQ(recorder.liked.size(), 1u);
    EXPECT_FALSE(recorder.liked[0].at(1).liked);
    EXPECT_FALSE(recorder.liked[0].at(3).liked);
    Key('L', juce::ModifierKeys(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    EXPECT_EQ(recorder.liked.size(), 1u) << "Ctrl+Alt+L is the base's";
}

TEST_F(PresetResultListTest, CtrlDigitTogglesThatTagOnTheWholeSelection)
{
    MakeBrowser();
    BuildFilled();
    // Yellow is the third tag, so it belongs to the digit 3. Row 1 has it and row 3 does not,
    // which makes the selection mixed.
    TagsController(browser).AddPresetsToTag({paths[1]}, "Yellow");
    // On the mixed selection the key takes the tag away from row 1 and does not add it to row 3.
    // Now neither row has it, so the next press adds it to both.
    EXPECT_TRUE(Key('3', kCtrl));
    EXPECT_TRUE(TagsOf(1).empty());
    EXPECT_TRUE(TagsOf(3).empty());
    // The number pad sends its own key codes, which must reach the same tag as the digits of the
    // main keyboard.
    EXPECT_TRUE(Key(juce::KeyPress::numberPad3, kCtrl));
    EXPECT_EQ(TagsOf(1), (std::vector<std::string>{"Yellow"}));
    EXPECT_EQ(TagsOf(3), (std::vector<std::string>{"Yellow"}));
    EXPECT_TRUE(TagsOf(0).empty());
    // The change is on disk as soon as the key returns, in a JSON file named after the tag.
    const std::string file = Corvane::Test::TempFolder::ReadFile(Root() + "/Shared/Tags/Yellow.json");
    EXPECT_NE(file.find("/Trellion 3/User/B/P3"), std::string::npos) << file;
}

TEST_F(PresetResultListTest, DeleteRemovesTheShownTagElseAsksTheListeners)
{
    MakeBrowser();
    BuildFilled();
    TagsController(browser).AddPresetsToTag({paths[1], paths[3]}, "Red");
    // Both settings are needed: the browse mode says that a tag is shown, and the tag view says
    // which one.
    Model().browseMode = TagsController::kTagMode;
    tags->current = "Red";
    EXPECT_EQ(TagsController(browser).GetCurrentTagName(), "Red");
    EXPECT_TRUE(Key(juce::KeyPress::deleteKey));
    EXPECT_TRUE(TagsOf(1).empty());
    EXPECT_TRUE(TagsOf(3).empty());
    // While a tag is shown, Delete takes the presets out of that tag, and no deletion of the
    // presets themselves is asked for.
    EXPECT_TRUE(recorder.deletes.empty());

    tags->current = "";
    EXPECT_TRUE(Key(juce::KeyPress::deleteKey));
    // With no tag shown, the same key hands the selected row numbers to the listeners in one call.
    EXPECT_EQ(recorder.deletes, (std::vector<std::vector<int>>{{1, 3}}));
}

TEST_F(PresetResultListTest, TheCurrentTagNameFollowsTheBrowseMode)
{
    MakeBrowser();
    TagsController controller(browser);
    tags->current = "Red";
    Model().browseMode = 0;
    // The tag view still holds "Red", but outside the tag mode its value does not count.
    EXPECT_EQ(controller.GetCurrentTagName(), "");
    Model().browseMode = TagsController::kLikedMode;
    EXPECT_EQ(controller.GetCurrentTagName(), "Liked");
    Model().browseMode = TagsController::kTagMode;
    EXPECT_EQ(controller.GetCurrentTagName(), "Red");
    tags->current = "Gone";
    EXPECT_EQ(controller.GetCurrentTagName(), "") << "a tag that does not exist";
    // GetShownTagName gives the name as the tag view holds it, while GetCurrentTagName also checks
    // that the tag exists.
    EXPECT_EQ(controller.GetShownTagName(), "Gone");
}

TEST_F(PresetResultListTest, EscapeIsSignalledOnlyWithoutModifiers)
{
    MakeBrowser();
    BuildFilled();
    SignalLog log;
    log.Listen(*list, "EscapePressed");
    Key(juce::KeyPress::escapeKey);
    Key(juce::KeyPress::escapeKey, kCtrl);
    // Two presses give one signal: the press with Ctrl is not reported.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"EscapePressed"}));
}

TEST_F(PresetResultListTest, ArrowsStepThroughThePlaylistInPlaylistMode)
{
    MakeBrowser();
    BuildFilled();
    ASSERT_NE(playlists, nullptr);
    playlists->playlistMode = true;
    EXPECT_TRUE(Key(juce::KeyPress::downKey));
    EXPECT_TRUE(Key(juce::KeyPress::upKey));
    EXPECT_EQ(playlists->steps, (std::vector<std::string>{"next", "previous"}));
    // In playlist mode the arrows step the playlist and leave the list's selection alone.
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{1, 3}));
    playlists->playlistMode = false;
    EXPECT_TRUE(Key(juce::KeyPress::downKey));
    // The base moves on from the last selected row: from rows 1 and 3, down leads to 3 + 1 = 4
    // alone.
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{4})) << "outside playlists the base moves the selection";
}

// -- Context menu -------------------------------------------------------------------------------------

std::vector<std::string> Texts(const std::vector<MenuEntry>& entries, const std::string& subMenu)
{
    // Keeps the menu's order and shows a separator as "---", so one comparison covers both the
    // entries and the place of the separators.
    std::vector<std::string> texts;
    for (const MenuEntry& entry : entries)
        if (entry.subMenu == subMenu)
            texts.push_back(entry.separator ? "---" : entry.text);
    return texts;
}

// Finds the first entry with this text in any sub menu, or null when the menu does not offer it.
// The pointer leads into the given vector, which must stay unchanged while it is used.
const MenuEntry* Entry(const std::vector<MenuEntry>& entries, const std::string& text)
{
    for (const MenuEntry& entry : entries)
        if (entry.text == text)
            return &entry;
    return nullptr;
}

TEST_F(PresetResultListTest, ARightClickOnAnUnselectedRowSelectsItAndTheMenuActsOnIt)
{
    MakeBrowser();
    BuildFilled();
    TagsController(browser).AddPresetsToTag({paths[0]}, "Orange");
    MenuCapture menus;
    Release(200, 0, kRight);
    ASSERT_EQ(menus.menus.size(), 1u);
    // The clicked row was outside the selection {1, 3}, so it replaces it before the menu is
    // built.
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{0}));
    const std::vector<MenuEntry>& entries = menus.menus[0];
    const MenuEntry* title = Entry(entries, "Tags...");
    ASSERT_NE(title, nullptr);
    // The disabled heading takes id 1, so the tags count from 2 in their fixed order: Red 2,
    // Orange 3, Yellow 4, up to Gray 8.
    EXPECT_EQ(title->id, 1);
    EXPECT_FALSE(title->enabled);
    const std::vector<std::string> names{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"};
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const MenuEntry* tag = Entry(entries, names[i]);
        ASSERT_NE(tag, nullptr) << names[i];
        EXPECT_EQ(tag->id, 2 + static_cast<int>(i));
        EXPECT_EQ(tag->ticked, names[i] == "Orange") << names[i];
    }
    menus.Answer(4); // Yellow
    EXPECT_EQ(TagsOf(0), (std::vector<std::string>{"Orange", "Yellow"}));
}

TEST_F(PresetResultListTest, DeletingIsOfferedForFactoryPresetsOnlyInSoundDesignMode)
{
    MakeBrowser(5, true);
    BuildFilled();
    MenuCapture menus;
    Release(200, 2, kRight);
    ASSERT_EQ(menus.menus.size(), 1u);
    EXPECT_EQ(Entry(menus.menus[0], "Delete Preset"), nullptr);
    // The list is not built again, so the mode is looked up each time a menu opens.
    mManager.soundDesign = true;
    Release(200, 2, kRight);
    ASSERT_EQ(menus.menus.size(), 2u);
    EXPECT_NE(Entry(menus.menus[1], "Delete Preset"), nullptr);
}

TEST_F(PresetResultListTest, DeletingTwoPresetsAsksFirstAndDeletesThemOnOk)
{
    MakeBrowser();
    BuildFilled();
    MenuCapture menus;
    // Row 3 is part of the selection, so the right click keeps both rows and the menu acts on
    // both.
    Release(200, 3, kRight);
    ASSERT_EQ(menus.menus.size(), 1u);
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{1, 3}));
    const MenuEntry* remove = Entry(menus.menus[0], "Delete Preset");
    ASSERT_NE(remove, nullptr);
    // Choosing the entry only opens the question; the files go when the Ok button's callback runs.
    // The entry's text is singular even for two presets, while the popup counts them.
    menus.Answer(remove->id);
    MessagePopup* popup = list->GetMessagePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTitleText(), "Delete Presets");
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "Are you sure you want to delete 2 presets?");
    ButtonSlot& ok = popup->GetButtonSlot(0);
    ASSERT_NE(ok.button, nullptr);
    EXPECT_EQ(ok.button->GetText(), "Ok");
    EXPECT_EQ(popup->GetButtonSlot(1).button->GetText(), "Cancel");
    ASSERT_TRUE(ok.callback);
    // The test runs the callback of the first button directly, in place of a click on it.
    ok.callback();
    EXPECT_FALSE(std::filesystem::exists(paths[1]));
    EXPECT_FALSE(std::filesystem::exists(paths[3]));
    EXPECT_TRUE(std::filesystem::exists(paths[2]));
    // The deleted presets must also leave the model's results, or the list would go on showing
    // rows without a file.
    std::vector<std::string> names;
    for (const PresetListEntry& entry : Model().results)
        names.push_back(entry.id.name);
    EXPECT_EQ(names, (std::vector<std::string>{"P0", "P2", "P4"}));
}

TEST_F(PresetResultListTest, ThePlaylistSubMenuListsThePlaylistsAndANewOne)
{
    MakeBrowser();
    BuildFilled();
    SignalLog log;
    log.Listen(*list, "CreateNewPlaylist");
    MenuCapture menus;
    Release(200, 0, kRight);
    // With no playlists there is a single entry and no separator above it.
    EXPECT_EQ(Texts(menus.menus.back(), "Add To Playlist"), (std::vector<std::string>{"+ New Playlist"}));
    // The id is looked up by its text, so the test does not depend on how the entries of this sub
    // menu are numbered.
    menus.Answer(Entry(menus.menus.back(), "+ New Playlist")->id);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"CreateNewPlaylist"}));

    Model().InsertPlaylist("Live", "2", 0);
    Model().InsertPlaylist("Studio", "2", 1);
    Release(200, 0, kRight);
    EXPECT_EQ(Texts(menus.menus.back(), "Add To Playlist"),
              (std::vector<std::string>{"Live", "Studio", "---", "+ New Playlist"}));
    menus.Answer(Entry(menus.menus.back(), "Live")->id);
    ASSERT_EQ(playlists->added.size(), 1u);
    EXPECT_EQ(playlists->added[0].first, "Live");
    // The playlist receives file paths, not row numbers, and only that of row 0, which the right
    // click selected.
    EXPECT_EQ(playlists->added[0].second, (std::vector<std::string>{paths[0]}));

    // This builds a new list, so its rows have to be filled again before the click.
    ASSERT_NE(BuildList("", "<constants><double name=\"IS_USING_PLAYLISTS\" value=\"0\"/></constants>"), nullptr);
    FillRows();
    Release(200, 0, kRight);
    EXPECT_TRUE(Texts(menus.menus.back(), "Add To Playlist").empty());
    EXPECT_EQ(Texts(menus.menus.back(), "Copy To Bank"), (std::vector<std::string>{"B", "+ New Bank"}));
}

TEST_F(PresetResultListTest, ARightClickBelowTheRowsTakesTheLastRowAndAnEmptyListShowsNoMenu)
{
    MakeBrowser();
    BuildFilled();
    list->SetSelection({}, false);
    MenuCapture menus;
    // Row 5 gives y = 165, below the five rows, which end at y = 150; the click counts for the
    // last row, 4.
    Release(200, 5, kRight);
    ASSERT_EQ(menus.menus.size(), 1u);
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{4}));

    list->GetRows().clear();
    list->OnRowsChanged();
    Release(200, 0, kRight);
    // The count is still 1: with no rows there is nothing a menu could act on, so none opens.
    EXPECT_EQ(menus.menus.size(), 1u);
}

TEST_F(PresetResultListTest, AMenuAnsweredAfterTheListIsGoneDoesNothing)
{
    MakeBrowser();
    BuildFilled();
    MenuCapture menus;
    Release(200, 0, kRight);
    ASSERT_TRUE(menus.Pending());
    // Destroys the list while its menu is still waiting for an answer. The pointer is then
    // cleared, because it would dangle.
    root.DeleteAllNamedChildren();
    list = nullptr;
    // Id 3 is Orange. With the list alive this answer would tag row 0, so the empty tag list
    // proves that the late answer was dropped.
    menus.Answer(3);
    EXPECT_TRUE(Model().GetPresetTags(paths[0]).empty());
}

TEST_F(PresetResultListTest, TagIconsAreDiscsWhenTickedAndRingsOtherwise)
{
    const juce::Image disc = MakeTagColourIcon("E41D1D", true);
    const juce::Image ring = MakeTagColourIcon("E41D1D", false);
    ASSERT_EQ(disc.getWidth(), 100);
    ASSERT_EQ(disc.getHeight(), 100);
    // Six hex digits carry no alpha, and the colour comes out opaque: "E41D1D" becomes 0xffe41d1d.
    EXPECT_EQ(disc.getPixelAt(50, 50).getARGB(), 0xffe41d1du);
    EXPECT_EQ(ring.getPixelAt(50, 50).getAlpha(), 0) << "the ring's centre stays clear";
    // The point 35 pixels above the centre (50, 50) lies on the ring's line; the point near the
    // corner lies outside it.
    EXPECT_EQ(ring.getPixelAt(50, 15).getARGB(), 0xffe41d1du);
    EXPECT_EQ(ring.getPixelAt(2, 2).getAlpha(), 0);
    try
    {
        MakeTagColourIcon("not a colour", true);
        ADD_FAILURE() << "no exception";
    }
    catch (const CException& e)
    {
        EXPECT_EQ(e.Message(), "Attribute color malformed not a colour");
    }
}

// -- Drags --------------------------------------------------------------------------------------------

TEST_F(PresetResultListTest, DraggingSignalsTheCountAndASinglePresetAndTheDropRunsItsActionOnce)
{
    MakeBrowser();
    BuildFilled();
    SignalLog log;
    for (const char* signal : {"StartDraggingPresetList", "StartDraggingPreset", "StartDraggingPresetRestricted",
                               "PresetDropped"})
        log.Listen(*list, signal);
    EXPECT_EQ(list->GetDragDescription(), "ROW_PRESET_DRAG");

    // The last argument is where the button went down: y = 45 is in row 1, and the mouse is now at
    // y = 105. The pressed row is selected, so the whole selection is dragged.
    list->mouseDrag(MouseAt(*list, {200.0f, 105.0f}, {}, {200.0f, 45.0f}));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"StartDraggingPresetList:2"}));
    EXPECT_EQ(list->GetNbDraggedPresets(), 2);
    EXPECT_EQ(list->GetFirstDraggedPresetPath(), paths[1]);
    int runs = 0;
    list->dropAction = [&runs] { ++runs; };
    // The release sends PresetDropped at once but only posts the action, which lets the mouse
    // event finish before the action runs.
    list->mouseUp(MouseAt(*list, {200.0f, 105.0f}));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"PresetDropped"}));
    EXPECT_EQ(runs, 0) << "posted to the message thread";
    // Runs the message loop in steps of one millisecond until the action has run, at most 100
    // times, so a lost action fails the test instead of hanging it.
    for (int i = 0; i < 100 && runs == 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    EXPECT_EQ(runs, 1);
    // The list gives the action up after the drop, so a later drop cannot run it again.
    EXPECT_FALSE(list->dropAction);

    list->SetSelection({}, false);
    // Without a selection the pressed row is dragged: y = 65 and y = 75 are both in row 2. A
    // single preset is also announced by two further signals.
    list->mouseDrag(MouseAt(*list, {200.0f, 75.0f}, {}, {200.0f, 65.0f}));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"StartDraggingPresetList:1", "StartDraggingPreset",
                                                    "StartDraggingPresetRestricted"}));
    list->mouseUp(MouseAt(*list, {200.0f, 75.0f}));
    // Empties the log of the drop, so that the last check sees only what the third drag sends.
    log.Take();

    list->GetRows()[0].text0.clear();
    list->SetSelection({}, false);
    list->mouseDrag(MouseAt(*list, {200.0f, 15.0f}, {}, {200.0f, 5.0f}));
    EXPECT_TRUE(log.Take().empty()) << "a row without name is not dragged";
}

TEST_F(PresetResultListTest, TheDraggedPresetsSkipAnUnreadableFile)
{
    MakeBrowser();
    BuildFilled();
    list->mouseDrag(MouseAt(*list, {200.0f, 105.0f}, {}, {200.0f, 45.0f}));
    // The file is spoiled after the drag began. The drag therefore holds paths, and the presets
    // are read when GetDraggedPresets is called. The temporary stream closes at the end of the
    // statement, which puts the text on disk.
    std::ofstream(paths[3], std::ios::trunc) << "not a preset";
    const auto presets = list->GetDraggedPresets();
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].path, paths[1]);
    EXPECT_EQ(presets[0].id.name, "P1");
    EXPECT_TRUE(mSink.Contains("Preset " + paths[3] + " could not be read"));
}

// -- The loaded preset's row --------------------------------------------------------------------------

TEST_F(PresetResultListTest, TheLoadedRowIsFoundOnlyWithMarkingOn)
{
    MakeBrowser();
    // The detour "B/../B" names the same file as paths[2], so finding the row takes more than a
    // plain comparison of the two texts.
    mManager.currentPath = Root() + "/Trellion 3/User/B/../B/P2";
    BuildFilled();
    // Drops what building the list has logged, so the check below sees only the messages of
    // GetCurrentPresetRow.
    mSink.Clear();
    EXPECT_EQ(list->GetCurrentPresetRow(), -1);
    EXPECT_FALSE(mSink.Contains("[execute]")) << "no query while marking is off";

    mManager.markCurrentRow = true;
    BuildFilled();
    EXPECT_TRUE(list->IsCurrentRowMarking());
    mSink.Clear();
    EXPECT_EQ(list->GetCurrentPresetRow(), 2);
    EXPECT_TRUE(mSink.Contains("[execute]"));
    // The path is read again at each call: the same list now gives -1, as no row belongs to this
    // preset.
    mManager.currentPath = Root() + "/Trellion 3/User/B/Elsewhere";
    EXPECT_EQ(list->GetCurrentPresetRow(), -1);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
