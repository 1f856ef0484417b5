// The browser page over a real browser controller: building and binding,
// its slots, the result list coupling with the header's orderings and
// preferences, the loaded preset's row, and keyboard-controller buttons.

#include "PresetBrowserPageSupport.h"

#include "jucecorvanelib/src/PresetBrowser/INavigationComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UnavailableView.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// -- Building and binding -------------------------------------------------------------------------

TEST_F(PresetPageTest, ThePageNeedsTheBrowserControllerAndItsResultList)
{
    // Without a controller the page and the views in it stand in, saying why.
    mManager.SetLibraryUnavailable("The preset database cannot be opened: a folder is in its place");
    // The third argument skips MakeBrowser, so the page is built with no controller at all.
    EXPECT_EQ(BuildPage({}, kPlainSearchBar, false), nullptr);
    EXPECT_EQ(Error(), "") << "the rest of the GUI builds";
    const auto* unavailable = dynamic_cast<DeclarativeUI::UnavailableView*>(Find("Browser"));
    ASSERT_NE(unavailable, nullptr);
    EXPECT_EQ(unavailable->GetHeadline(), "The preset library is unavailable");
    EXPECT_EQ(unavailable->GetReason(), "The preset database cannot be opened: a folder is in its place");
    // This local hides the fixture's list pointer. Here the result list is a placeholder too, so a
    // cast to the real list type would give null.
    const auto* list = dynamic_cast<DeclarativeUI::UnavailableView*>(Find("PRL Body"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetHeadline(), "") << "only the browser's own places tell";
    root.DeleteAllNamedChildren();
    builder.reset();

    MakeBrowser();
    // A missing controller leaves a GUI that builds, but a missing mandatory child fails the whole
    // build. The page here has a filter list and no "PRL Body".
    ASSERT_TRUE(Build("<presetbrowser title=\"Browser\" x=\"0\" y=\"0\" w=\"400\" h=\"600\">"
                      "<smartfilledcomponent title=\"List Packs Filter\" x=\"0\" y=\"0\" w=\"400\" h=\"40\" "
                      "item-h=\"30\"/>"
                      "</presetbrowser>") == false);
    EXPECT_NE(Error().find("Failed to load mandatory component PRL Body"), std::string::npos) << Error();

    // The widget editor's builder has no preset manager: a placeholder.
    root.DeleteAllNamedChildren();
    // The null first argument is the preset manager, so this builder is made by hand and given its
    // own complete GUI file.
    builder = std::make_unique<DeclarativeUI::Test::TestBuilder>(nullptr, &midi, &root, 0);
    ASSERT_TRUE(builder->BuildUI(mResources.WriteFile(
        "gui_xml/main.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"400\" h=\"600\">"
                            "<presetbrowser title=\"Browser\" x=\"0\" y=\"0\" w=\"400\" h=\"600\"/>"
                            "</components></gui>")))
        << Error();
    ASSERT_NE(Find("Browser"), nullptr);
    // Something carries the title "Browser", yet it is not the real page: together the two checks
    // prove a placeholder.
    EXPECT_EQ(dynamic_cast<PresetBrowser*>(Find("Browser")), nullptr);
}

TEST_F(PresetPageTest, BuildingBindsThePageOnceAndShowsTheResults)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    // Nothing in the test binds the page; the build alone has made it the controller's view and
    // marked the browser visible.
    EXPECT_EQ(browser->GetBrowserView(), page);
    EXPECT_TRUE(browser->IsBrowserVisible());
    browser->RefreshPresetList(true, true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4"}));
    EXPECT_EQ(list->GetRows()[0].text2, Model().results[0].id.soundDesigner) << "the designer column by default";

    // Another view takes the page's place, and the page's loading step is then run a second time.
    // If that step bound again, the controller would point back at the page.
    Corvane::Test::FakeBrowserView other;
    other.Add("List Packs Filter");
    other.Add("List Types Filter");
    browser->setBrowserComponent(&other);
    page->UpdateAfterChildrenLoading();
    EXPECT_EQ(browser->GetBrowserView(), &other) << "a visible browser is bound already";
    browser->setBrowserComponent(page);
}

TEST_F(PresetPageTest, TheLibraryStateLineSaysWhatLimitsTheLibraryAndHidesWhenNothingDoes)
{
    // The controller is made before the library is declared unavailable, so the real page gets
    // built here and not a placeholder.
    MakeBrowser();
    mManager.SetLibraryUnavailable("The preset database cannot be opened: disk I/O error");
    // The component is declared hidden, so its being visible afterwards is the page's doing.
    ASSERT_NE(BuildPage("<smartcomponent title=\"PRL Library State\" x=\"0\" y=\"560\" w=\"400\" h=\"20\" "
                        "hide=\"1\"/>"),
              nullptr)
        << Error();
    auto* line = Find("PRL Library State");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible()) << "said from the page's start";
    EXPECT_EQ(line->GetText(), "The preset database cannot be opened: disk I/O error");

    // What the line follows, asked on each poll.
    std::string limit = "Saving is off";
    // The follower takes a function and not a text. It applies the answer on construction, as the
    // next check shows without a call to Update, and since limit is captured by reference a later
    // change is seen at the next Update.
    LibraryStateLine follower(*line, [&] { return limit; });
    EXPECT_EQ(line->GetText(), "Saving is off");
    limit.clear();
    follower.Update();
    EXPECT_FALSE(line->isVisible()) << "nothing limits the library";
    EXPECT_EQ(follower.GetShownText(), "");
}

TEST_F(PresetPageTest, TheArtistsButtonIsAFilterButtonOnlyInSoundDesignMode)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    // Nine buttons are in the page, but four count as filter buttons in the normal mode. The set
    // is keyed by button pointer, hence the lookup through ButtonNamed.
    EXPECT_EQ(page->GetFilterButtons().size(), 4u);
    EXPECT_EQ(page->GetFilterButtons().count(ButtonNamed("Artists Filter Button")), 0u);

    // The mode is taken up while the page is built, so the page is built again after the flag
    // changes.
    mManager.soundDesign = true;
    ASSERT_NE(BuildPage(), nullptr) << Error();
    EXPECT_EQ(page->GetFilterButtons().count(ButtonNamed("Artists Filter Button")), 1u);
}

TEST_F(PresetPageTest, TheWholeGuiLoadedSetsTheBrowserStateAndTheMidiStrip)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    EXPECT_EQ(mManager.browserState, 1.0f);
    EXPECT_FALSE(browser->GetTypesController().current);

    // The strip's state is set before the recorders are attached, so what they hold comes from
    // InitAfterAllGUILoaded and not from these setters.
    browser->SetMidiControllerName("Keys 49");
    browser->capabilityFlags[7] = true;
    browser->SetMidiFocusState(2);
    Emissions name(*page, "ChangeMidiController");
    Emissions link(*page, "ShowLinkMidiControllerBtn");
    Emissions focus(*page, "ChangeMidiFocusBtnState");
    // Raised by hand so that the last check can show the loading step lowering it again.
    browser->GetTypesController().current = true;
    page->InitAfterAllGUILoaded();
    EXPECT_EQ(name.Values(), (std::vector<std::string>{"Keys 49"}));
    EXPECT_EQ(link.Values(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(focus.Values(), (std::vector<std::string>{"2"}));
    EXPECT_FALSE(browser->GetTypesController().current);
}

TEST_F(PresetPageTest, ADeletedPageLeavesNoPointerInTheController)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    // Without views at this point, the empty lists checked after the deletion would prove nothing.
    ASSERT_FALSE(browser->GetTypesController().GetViews().empty());
    // Deletes the page while the controller lives on; from here the fixture's page, list and
    // header pointers must not be used.
    root.DeleteAllNamedChildren();
    EXPECT_EQ(browser->GetBrowserView(), nullptr);
    EXPECT_FALSE(browser->IsBrowserVisible());
    EXPECT_TRUE(browser->GetTypesController().GetViews().empty());
    EXPECT_TRUE(browser->GetPacksController().GetViews().empty());
    // Neither the poll nor a refresh reaches a view (the address sanitizer watches).
    browser->timerCallback(0);
    browser->RefreshPresetList(true, true);
    browser->UpdateSmartFilledControllers(true);
}

// -- Slots ----------------------------------------------------------------------------------------

TEST_F(PresetPageTest, TabSwitchesShowTheListSearchAndFilterButtons)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    // Valid for the first build only. After the second build below, components are looked up
    // afresh because the tree has been replaced.
    auto* bar = Find("searchbar");
    Slot<void(int)>("HandleTabSwitch", 1);
    EXPECT_FALSE(list->isVisible()) << "tab 1 is the banks page";
    EXPECT_FALSE(ButtonNamed("Types Filter Button")->isVisible());
    Slot<void(int)>("HandleTabSwitch", 0);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(ButtonNamed("Types Filter Button")->isVisible());

    // A home page button turns the tab numbers round: without it tab 0 shows the result list and
    // tab 1 hides it, with it tab 0 hides the list and tab 1 shows it. The search bar stays
    // visible on the home tab.
    ASSERT_NE(BuildPage("<button title=\"Home Page Button\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/>"), nullptr) << Error();
    Slot<void(int)>("HandleTabSwitch", 0);
    EXPECT_FALSE(Find("PRL Body")->isVisible());
    EXPECT_TRUE(Find("searchbar")->isVisible());
    EXPECT_FALSE(ButtonNamed("Packs Filter Button")->isVisible());
    // The tab switch hides the buttons in the page's filter set; Artists is outside that set in
    // this mode and so stays as it was.
    EXPECT_TRUE(ButtonNamed("Artists Filter Button")->isVisible()) << "not a filter button here";
    Slot<void(int)>("HandleTabSwitch", 1);
    EXPECT_TRUE(Find("PRL Body")->isVisible());
}

TEST_F(PresetPageTest, ModesAndTheHomePage)
{
    ASSERT_NE(BuildPage("<button title=\"Home Page Button\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/>"), nullptr) << Error();
    Emissions closed(*page, "CloseFilterPanels");
    Slot<void()>("SetLikedMode");
    EXPECT_EQ(browser->Model().browseMode, 1);
    // While this button is toggled on, SetExploreMode leaves the browse mode alone.
    ButtonNamed("Home Page Button")->SetToggleState(true);
    Slot<void()>("SetExploreMode");
    EXPECT_EQ(browser->Model().browseMode, 1) << "the home page keeps the mode";
    // One emission from SetLikedMode and one from SetExploreMode: the panels close even when the
    // mode is kept.
    EXPECT_EQ(closed.Values().size(), 2u);
    ButtonNamed("Home Page Button")->SetToggleState(false);
    Slot<void()>("SetExploreMode");
    EXPECT_EQ(browser->Model().browseMode, 0);

    // The slot maps 1 to browse mode 3 and 0 back to mode 0, and rewrites the button's title to
    // tell the state and what pressing Enter will do.
    Slot<void(int)>("ToggleUserMode", 1);
    EXPECT_EQ(browser->Model().browseMode, 3);
    EXPECT_EQ(ButtonNamed("User Filter Button")->getTitle().toStdString(),
              "User Filter: On. Currently filters only the user's presets. Press Enter to filter all presets.");
    Slot<void(int)>("ToggleUserMode", 0);
    EXPECT_EQ(browser->Model().browseMode, 0);
    EXPECT_EQ(ButtonNamed("User Filter Button")->getTitle().toStdString(),
              "User Filter: Off. Currently filters all presets. Press Enter to filter only the user's presets.");
}

/** A bound filter view that counts its fills. */
struct CountingFilterView : Corvane::Test::FakeFilterView
{
    // Still passes the list to the base view, so counting does not change what the view does.
    void Fill(const std::vector<std::string>& list) override
    {
        FakeFilterView::Fill(list);
        ++fills;
    }
    int fills = 0;
};

TEST_F(PresetPageTest, ShowingAFilterPanelClearsTheOthersAndFillsItsListOnce)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    CountingFilterView extra;
    // Added beside the page's own view, so fills that the controller sends to its views can be
    // counted from outside.
    browser->GetPacksController().AddView(&extra);
    int fillsAfterFirst = 0;
    // The first pass opens the panel and the second finds it open. The other two flags are raised
    // again each time, since clearing them must happen on both passes.
    for (int pass = 0; pass < 2; ++pass)
    {
        browser->GetTypesController().current = true;
        browser->GetDesignersController().current = true;
        Slot<void(int)>("SetPacksFilterVisible", 1);
        EXPECT_FALSE(browser->GetTypesController().current) << pass;
        EXPECT_FALSE(browser->GetDesignersController().current) << pass;
        EXPECT_TRUE(browser->GetPacksController().current) << pass;
        if (pass == 0)
            fillsAfterFirst = extra.fills;
    }
    // Makes sure that opening fills the list at all; otherwise equal counts of zero would satisfy
    // the next check.
    EXPECT_GT(fillsAfterFirst, 0);
    EXPECT_EQ(extra.fills, fillsAfterFirst) << "an open panel is not filled again";
    Slot<void(int)>("SetPacksFilterVisible", 0);
    EXPECT_FALSE(browser->GetPacksController().current);
    // The counting view is a local and the controller outlives it, so its pointer has to be
    // dropped here.
    browser->GetPacksController().ClearViews();
}

TEST_F(PresetPageTest, SelectingAPackFromTheBanksPage)
{
    std::filesystem::create_directories(mResources / "shared/Corvane/Shared");
    ASSERT_NE(BuildPage(), nullptr) << Error();
    // Fills the pack list from the library, so that there is a pack "B" to select further down.
    browser->UpdateSmartFilledControllers(true);
    ASSERT_FALSE(browser->GetPacksController().GetItems().empty());
    Emissions name(*page, "SetBankName");
    Emissions image(*page, "SetBankImage");
    Emissions panel(*page, "ShowHideSearchAndFiltersPanel");

    // A type filter is set first so that its clearing can be seen.
    browser->GetTypesController().SetSelectedItems({"Keys"}, false);
    // An empty pack name clears the filters, selects no pack and shows the search and filter
    // panel. No bank name is sent, as there is no bank to present.
    Slot<void(const std::string&)>("SelectPackInBrowser", std::string());
    EXPECT_TRUE(browser->GetTypesController().GetSelected().empty()) << "the filters are cleared";
    EXPECT_TRUE(browser->GetPacksController().GetSelected().empty());
    ASSERT_FALSE(panel.Values().empty());
    EXPECT_EQ(panel.Values().back(), "1");
    EXPECT_TRUE(name.Values().empty());

    // A named pack becomes the sole selection, hides the panel and sends its name and image once
    // each. The single entry in the name record also confirms that the empty selection above sent
    // none.
    Slot<void(const std::string&)>("SelectPackInBrowser", std::string("B"));
    EXPECT_EQ(browser->GetPacksController().GetSelected(), (std::set<std::string>{"B"}));
    EXPECT_EQ(panel.Values().back(), "0");
    EXPECT_EQ(name.Values(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(image.Values(), (std::vector<std::string>{browser->GetBankImagePath("B")}));
}

TEST_F(PresetPageTest, TheLikedTagTitleAndTheTagsModeRefresh)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    browser->SetBrowseMode(2, true);
    list->GetRows().clear();
    // The title differs from the tag for this one: it reads "Liked Presets", while the current tag
    // stays "Liked". "Warm" below is shown unchanged.
    Slot<void(const std::string&)>("SetCurrentTag", std::string("Liked"));
    EXPECT_EQ(Find("Browse Panel Title Current Tag")->GetText(), "Liked Presets");
    EXPECT_EQ(tags->current, "Liked");
    Slot<void(const std::string&)>("SetCurrentTag", std::string("Warm"));
    EXPECT_EQ(Find("Browse Panel Title Current Tag")->GetText(), "Warm");
}

TEST_F(PresetPageTest, ClearingAllFiltersIsAnnouncedOnlyWithAccessibility)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    browser->GetTypesController().SetSelectedItems({"Keys"}, false);
    Slot<void()>("ClearAllFilters");
    EXPECT_TRUE(browser->GetTypesController().GetSelected().empty());
    EXPECT_TRUE(mSpoken.empty());
    // The first call cleared the filters in silence. The second has nothing left to clear and is
    // still announced, so the announcement follows the accessibility setting and not a change in
    // the filters.
    mAccessibility = true;
    Slot<void()>("ClearAllFilters");
    EXPECT_EQ(mSpoken, (std::vector<std::string>{"Clear all filters"}));
}

TEST_F(PresetPageTest, FilterStateSignalsAndSearchText)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    Emissions active(*page, "FiltersActive");
    Emissions inactive(*page, "FiltersInactive");
    // Each call emits both signals with opposite values: true sends 1 on FiltersActive and 0 on
    // FiltersInactive, false the reverse.
    page->SetFiltersActive(true);
    page->SetFiltersActive(false);
    EXPECT_EQ(active.Values(), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(inactive.Values(), (std::vector<std::string>{"0", "1"}));

    auto* bar = dynamic_cast<SmartSearchBar*>(Find("searchbar"));
    ASSERT_NE(bar, nullptr);
    // The text is put into the box first, then the page's slot carries it into the model and
    // refreshes the rows. Of the five names only P3 matches.
    bar->SetTextBoxText("P3");
    Slot<void()>("UpdateSearchBar");
    EXPECT_EQ(browser->Model().searchText, "P3");
    EXPECT_EQ(Names(), (std::vector<std::string>{"P3"}));
    Emissions empty(*bar, "IsEmpty");
    page->ClearSearchBarText();
    EXPECT_EQ(bar->GetText(), "");
    ASSERT_FALSE(empty.Values().empty());
    // Just the last emission is compared, so the bar may report more than once while it is being
    // cleared.
    EXPECT_EQ(empty.Values().back(), "1");
}

// -- Result list coupling -------------------------------------------------------------------------

TEST_F(PresetPageTest, SortColumnsMoveThePrimaryCode)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    PresetBrowserModel& model = Model();
    // Each case gives the primary code before the click, the clicked column, and both codes after
    // it. Columns 0 and 1 stand for codes 1 and 2.
    struct Case
    {
        int primary;
        int column;
        int primaryAfter;
        int secondaryAfter;
    };
    // When the primary code changes, the old one moves to second place: 5 then column 0 gives
    // primary 1, secondary 5. When the column is already primary, the secondary keeps its starting
    // value of 3.
    const Case cases[] = {
        {5, 0, 1, 5}, // name column while sorted by pack
        {1, 1, 2, 1}, // type column while sorted by name
        {2, 1, 2, 3}, // type again: the secondary stays
    };
    for (const Case& c : cases)
    {
        model.primarySort = c.primary;
        // Reset for each case, so that a 3 afterwards means the secondary was left alone.
        model.secondarySort = 3;
        header->NotifySort(c.column, 0, false);
        EXPECT_EQ(model.primarySort, c.primaryAfter) << c.primary << " " << c.column;
        EXPECT_TRUE(model.primarySortDescending);
        EXPECT_EQ(model.secondarySort, c.secondaryAfter) << c.primary << " " << c.column;
    }
    // Featured order and shuffling are switched on by hand, along with the header button, to show
    // that sorting by a column ends both and releases the button.
    model.featuredOrder = true;
    browser->shuffleResults = true;
    header->GetFeaturedButton()->SetToggleState(true);
    header->NotifySort(0, 0, true);
    EXPECT_FALSE(model.featuredOrder);
    EXPECT_FALSE(header->GetFeaturedButton()->GetToggleState());
    EXPECT_FALSE(browser->shuffleResults);
    EXPECT_FALSE(model.favouritesFirst);
}

TEST_F(PresetPageTest, FeaturedOrderingPutsNameFirstAndResetsTheHeader)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    PresetBrowserModel& model = Model();
    // Sorted by type, descending, beforehand. Featured ordering puts name (code 1, ascending)
    // first and moves the old pair to second place, so the secondary becomes 2, still descending.
    model.primarySort = 2;
    model.primarySortDescending = true;
    list->ScrollToRow(3);
    header->NotifyFeaturedToggled(true, true);
    EXPECT_EQ(model.primarySort, 1);
    EXPECT_FALSE(model.primarySortDescending);
    EXPECT_EQ(model.secondarySort, 2);
    EXPECT_TRUE(model.secondarySortDescending);
    EXPECT_TRUE(model.featuredOrder);
    EXPECT_EQ(list->GetFirstVisibleRow(), 0);
    // The choice is also stored, as 1 or 0, under the preference name that a later binding reads.
    EXPECT_EQ(mManager.preferences["Pref_presetbrowserresultlist_featured"], 1.0f);
    header->NotifyFeaturedToggled(false, true);
    EXPECT_FALSE(model.featuredOrder);
    EXPECT_EQ(mManager.preferences["Pref_presetbrowserresultlist_featured"], 0.0f);
}

TEST_F(PresetPageTest, TheThirdColumnTypeChangesOnlyItsOwnSortCodes)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    PresetBrowserModel& model = Model();
    // Codes 1 and 2 belong to the name and type columns, so a new title on the third column must
    // not touch them; just the stored preference changes.
    model.primarySort = 1;
    model.secondarySort = 2;
    header->NotifyColumnTitleChanged(2, 1, true);
    EXPECT_EQ(model.primarySort, 1);
    EXPECT_EQ(model.secondarySort, 2);
    EXPECT_EQ(mManager.preferences["Pref_presetbrowserresultlist_column2_type"], 1.0f);

    // Code 3 belongs to the third column, so now the secondary follows its title: type 2 turns it
    // into 4, and type 1 below turns that into 5.
    model.secondarySort = 3;
    header->NotifyColumnTitleChanged(2, 2, true);
    EXPECT_EQ(model.secondarySort, 4);
    // The same change made through the page: the header's title index, the sort code and the text
    // in the rows have to move together.
    page->SetSecondColumnType(1);
    EXPECT_EQ(header->GetColumns()[2].titleIndex, 1);
    EXPECT_EQ(model.secondarySort, 5);
    EXPECT_EQ(list->GetRows()[0].text2, "B") << "the bank column";
}

TEST_F(PresetPageTest, StoredPreferencesSetTheHeaderAtBinding)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    EXPECT_TRUE(Model().featuredOrder) << "featured ordering without a stored preference";
    EXPECT_TRUE(header->GetFeaturedButton()->GetToggleState());
    EXPECT_FALSE(Model().favouritesFirst);

    // Each value is the opposite of the default seen above, so the second build cannot pass by
    // falling back to defaults.
    mManager.preferences = {{"Pref_presetbrowserresultlist_featured", 0.0f},
                            {"Pref_presetbrowserresultlist_favorites", 1.0f},
                            {"Pref_presetbrowserresultlist_column2_type", 1.0f}};
    // The model survives the first page and still holds its featured ordering, so it is reset by
    // hand.
    Model().featuredOrder = false;
    // A visible browser counts as bound already. Marking it hidden lets the next page bind, and
    // binding is when the stored preferences are applied.
    browser->SetBrowserVisible(false);
    ASSERT_NE(BuildPage(), nullptr) << Error();
    EXPECT_FALSE(Model().featuredOrder);
    EXPECT_TRUE(Model().favouritesFirst);
    EXPECT_TRUE(header->GetFavoritesButton()->GetToggleState());
    EXPECT_EQ(page->GetColumn2Type(), 1);
}

TEST_F(PresetPageTest, LikingRowsWritesEachPresetAndRefreshesOnlyWhenTheOrderDependsOnIt)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    // Featured ordering is on by default; it is switched off and the list refreshed so that row
    // numbers match P0 to P4.
    Model().featuredOrder = false;
    browser->RefreshPresetList(true, true);
    list->SetRowsLiked({1, 3}, true);
    for (int row : {1, 3})
    {
        // Read back from disk, because a like has to reach the preset's own file as well as the
        // database row counted below.
        PresetData record;
        ASSERT_TRUE(PresetData::ReadPresetFile(paths[static_cast<std::size_t>(row)], record, 0));
        EXPECT_TRUE(record.id.liked) << row;
    }
    EXPECT_EQ(Corvane::Test::ColumnOf(Model().GetDatabase(), "SELECT COUNT(*) FROM Preset_Id WHERE favorite = 1", {}),
              (std::vector<std::string>{"2"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4"})) << "no refresh";

    // Setting the flag does not reorder the rows by itself, so row 4 is still P4. Liking it now
    // triggers the refresh: the liked P1, P3 and P4 come first, then P0 and P2, each group in name
    // order.
    Model().favouritesFirst = true;
    list->SetRowsLiked({4}, true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"P1", "P3", "P4", "P0", "P2"}));
}

TEST_F(PresetPageTest, ARowClickLoadsItsPresetAndADoubleClickNothingMore)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    browser->RefreshPresetList(true, true);
    // Counted from here, because building and refreshing may already have made load requests.
    const std::size_t before = mManager.Loader().requests.size();
    list->NotifyRowClicked(2, 1);
    ASSERT_EQ(mManager.Loader().requests.size(), before + 1);
    EXPECT_EQ(mManager.Loader().requests.back().path, paths[2]);
    ASSERT_FALSE(mManager.events.empty());
    // rfind with position 0 matches at the start of the text only, so this tests the event's
    // prefix.
    EXPECT_EQ(mManager.events.back().rfind("Preset|Clicked|{", 0), 0u) << mManager.events.back();
    EXPECT_NE(mManager.events.back().find("P2"), std::string::npos);
    // The same row again with a second argument of 0 must not queue another load.
    list->NotifyRowClicked(2, 0);
    EXPECT_EQ(mManager.Loader().requests.size(), before + 1);
}

TEST_F(PresetPageTest, TheLoadedPresetsRowFollowsThePackFilter)
{
    MakeBrowser();
    // The current preset is set before the page exists, so the selection checked below is made by
    // the build and refresh, not by a click.
    MakeCurrent(2);
    ASSERT_NE(BuildPage(), nullptr) << Error();
    browser->RefreshPresetList(true, true);
    EXPECT_EQ(browser->GetExpectedPresetPath(mManager.GetCurrentPresetId()), Model().results[2].filePath);
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{2}));
    EXPECT_EQ(Model().currentIndex, 2);

    // The index is cleared and a pack other than B is selected. Syncing then drops the selection,
    // although the count text still reports five presets: the pack filter decides this, not an
    // empty list.
    Model().currentIndex = -1;
    browser->GetPacksController().SetSelectedItems({"Other"}, false);
    page->SyncResultListToCurrentPreset();
    EXPECT_TRUE(list->GetSelection().empty());
    EXPECT_EQ(header->GetCountText(), "5 presets");
}

TEST_F(PresetPageTest, TheSelectionSignalDoesNotResyncTheList)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    browser->RefreshPresetList(true, true);
    Emissions shown(*page, "NewPresetToDisplay");
    int nested = 0;
    // The callback runs inside the signal and calls the resync slot from there. If the slot acted,
    // it would replace the selection that is just being reported.
    Emissions changed(*page, "ResultListSelectionChanged", [&] {
        ++nested;
        Slot<void()>("UpdateResultListToCurrentPreset");
    });
    list->SetSelection({1, 2}, false);
    EXPECT_EQ(nested, 1);
    // The two adjacent literals join into one string, so a single emission is expected: ",0", an
    // empty name with the number 0.
    EXPECT_EQ(shown.Values(), (std::vector<std::string>{","
                                                        "0"}));
    EXPECT_EQ(Model().selectedIndexes, (std::vector<std::int32_t>{1, 2}));
    // The same slot called from outside the signal does act: the record grows from one entry to
    // three.
    Slot<void()>("UpdateResultListToCurrentPreset");
    EXPECT_EQ(shown.Values().size(), 3u) << "outside the signal the slot resyncs (and the list reports)";
}

TEST_F(PresetPageTest, MissingContentShowsTheMessagePopupWhileThePageIsBound)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    browser->ShowMissingContentNotice();
    // Looked up from the root by title, since the popup lies beside the page and not in it.
    auto* popup = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetMessageComponent()->GetText(),
              "Some files are missing\nSoftware can be used but you might miss some content.");
    EXPECT_EQ(popup->GetButtonSlot(0).button->GetText(), "Ok");
    EXPECT_EQ(popup->GetButtonSlot(1).button->GetText(), "Reinstall");
}

// -- Keyboard-controller buttons ------------------------------------------------------------------

TEST_F(PresetPageTest, NavigationKindsPointAtTheFilterButtons)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    // Not each kind has a component: kind 2 gives null, so callers have to check before use.
    EXPECT_EQ(page->GetNavigationComponent(2), nullptr);
    INavigationComponent* types = page->GetNavigationComponent(1);
    ASSERT_NE(types, nullptr);
    Button* button = ButtonNamed("Types Filter Button");
    DeclarativeUI::Test::CountingListener clicks;
    button->AddListener(&clicks);
    types->SetHovered(true);
    EXPECT_TRUE(button->IsSimulatedHover());
    types->Click();
    EXPECT_EQ(clicks.Count("clicked"), 1);
    // A click leaves the simulated hover on; it goes when SetHovered(false) is called.
    EXPECT_TRUE(button->IsSimulatedHover());
    types->SetHovered(false);
    EXPECT_FALSE(button->IsSimulatedHover());
    // The listener is a local and the button lives on in the tree, so it is detached before the
    // test ends.
    button->RemoveListener(&clicks);
    // The state is changed on the button itself, which shows that the navigation component reads
    // it from there.
    button->SetToggleState(true);
    EXPECT_TRUE(types->IsToggledOn());
    // Asking twice for the same kind has to give the same pointer, so that callers can compare
    // components by address.
    EXPECT_EQ(page->GetNavigationComponent(7), page->GetNavigationComponent(7));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
