// Keyboard-controller browsing: encoder steps over the result list, the
// category tree, entering and leaving it, playlists, the quick type choice.
#include "BrowserControllerFixture.h"

#include "jucecorvanelib/src/PresetBrowser/INavigationComponent.h"

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{
// The path is derived from the name, so rows with different names get different files; everything
// except name, path and type keeps the defaults of FixturePreset.
FixturePreset NavigationRow(const std::string& name, const std::string& type = "Pad")
{
    FixturePreset preset(name, "/presets/Bank/" + name);
    preset.type = type;
    return preset;
}

/** A playlist of entries (songs are the rows named "song ..."), always in playlist mode. */
class FakePlaylists : public IBrowserPlaylistController
{
public:
    void LoadPlaylists() override {}
    std::size_t GetPlaylistCount() const override { return playlists.size(); }
    // at() throws on a bad index, so a wrong index from the controller fails the test instead of
    // reading past the vector.
    std::string GetPlaylistName(std::size_t index) const override { return playlists.at(index); }
    void OpenPlaylist(const std::string&, std::int32_t) override {}
    std::size_t GetEntryCount() const override { return entries.size(); }
    std::size_t GetSongCount() const override { return songs; }
    void SetCurrentSong(std::int32_t) override {}
    // Records the index and reports success every time, so a test sees from selections whether the
    // controller asked for an entry at all.
    bool SelectEntryInCurrentSong(std::int32_t index) override
    {
        selections.push_back(index);
        return true;
    }
    void SetHighlightIndex(std::int32_t index) override { highlight = index; }
    bool IsPlaylistMode() const override { return true; }
    std::int32_t GetCurrentEntryIndex() const override { return current; }
    // A negative index becomes a huge size_t in the cast and makes at() throw, so the controller
    // has to check its bounds before it asks.
    bool IsSongRow(std::int32_t index) const override { return entries.at(static_cast<std::size_t>(index)) == "song"; }
    void LoadNextPreset() override { calls.push_back("next preset"); }
    void LoadPreviousPreset() override { calls.push_back("previous preset"); }
    std::int32_t GetHighlightIndex() const override { return highlight; }
    void HighlightNextPreset() override { calls.push_back("highlight next preset"); }
    void HighlightPreviousPreset() override { calls.push_back("highlight previous preset"); }
    void HighlightNextSong() override { calls.push_back("highlight next song"); }
    void HighlightPreviousSong() override { calls.push_back("highlight previous song"); }

    std::vector<std::string> playlists;
    // By default a song row at 0 is followed by its preset at 1, which is where current and
    // highlight point. A test that replaces the entries has to set current to match.
    std::vector<std::string> entries{"song", "preset"};
    // Set apart from entries and not counted from them, so a test can change the number of songs
    // without building new rows.
    std::size_t songs = 1;
    std::int32_t current = 1;
    std::int32_t highlight = 1;
    std::vector<std::int32_t> selections;
    // Steps in the order they arrived; the list is never cleared here, so a later check looks at
    // back() or counts in the earlier calls.
    std::vector<std::string> calls;
};

// Stands in for a widget of the browser: it keeps the hover state and counts clicks, and it never
// reports itself as toggled on.
class FakeComponent : public INavigationComponent
{
public:
    void SetHovered(bool on) override { hovered = on; }
    void Click() override { ++clicks; }
    bool IsToggledOn() const override { return false; }
    bool hovered = false;
    int clicks = 0;
};

class NavigationView : public FakeBrowserView
{
public:
    // operator[] creates the component on the first request, so the result is never null. The
    // nodes of a std::map keep their address when others are added, so a pointer handed out stays
    // valid until the view itself is destroyed.
    INavigationComponent* GetNavigationComponent(int kind) override { return &components[kind]; }
    std::map<int, FakeComponent> components;
};

// Keeps the order of the children, so comparing the result also checks the order of the tree.
std::vector<std::string> ChildNames(const NavigationNode& node)
{
    std::vector<std::string> names;
    for (const auto& child : node.children)
        names.push_back(child->name);
    return names;
}

class NavigationTest : public BrowserControllerTest
{
protected:
    // The refresh comes after the rows are in place, because the tests index straight into the
    // model's results. The returned reference is the fixture's own controller.
    PresetBrowserController& Rows(const std::vector<FixturePreset>& rows)
    {
        InitOverRows(rows);
        mBrowser->RefreshPresetList(true, false);
        return *mBrowser;
    }
    // Sets the flags first and builds the tree afterwards, so the tree is built with all five
    // categories shown. The element type of the list is spelled out so that each address converts
    // to the common base pointer.
    void ShowAllCategories()
    {
        for (SmartFilledController* controller :
             std::initializer_list<SmartFilledController*>{&mBrowser->GetVariationsController(),
                                                           &mBrowser->GetTypesController(),
                                                           &mBrowser->GetCharacteristicsController(),
                                                           &mBrowser->GetPacksController(),
                                                           &mBrowser->GetArtistsController()})
            controller->shown = true;
        mBrowser->BuildNavigationTree();
    }
};
} // namespace

// Follows the sum of the fractions: 0.3 is below 0.55 and moves nothing, 0.3 + 0.3 = 0.6 makes one
// step and leaves 0.6 - 1 = -0.4. From there -0.55 gives -0.95, which is one step back to row 0.
TEST_F(NavigationTest, EncoderFractionsMakeWholeStepsAtPointFiftyFive)
{
    PresetBrowserController& browser = Rows({NavigationRow("A"), NavigationRow("B"), NavigationRow("C")});
    browser.Model().selectedIndex = 0;
    browser.GetRelativePreset(RelativeStep{0, 0.3f});
    EXPECT_EQ(browser.Model().selectedIndex, 0);
    browser.GetRelativePreset(RelativeStep{0, 0.3f});
    EXPECT_EQ(browser.Model().selectedIndex, 1);
    // The remainder is a sum of floats, hence the tolerance. It is carried over with its sign, so
    // turning back needs less movement than a fresh step would.
    EXPECT_NEAR(browser.GetBrowsingScroll(), -0.4f, 1e-5f);
    browser.GetRelativePreset(RelativeStep{0, -0.55f});
    EXPECT_EQ(browser.Model().selectedIndex, 0);
}

TEST_F(NavigationTest, SteppingWrapsAndSkipsRowsWithoutInstrument)
{
    PresetBrowserController& browser = Rows({NavigationRow("A"), NavigationRow("B"), NavigationRow("C")});
    // Instrument type 0 marks row B as one that stepping has to pass over; the row stays in the
    // list and keeps its index.
    browser.Model().results[1].id.instrumentType = 0;
    // Without a selection: from the current preset's row.
    const PresetListEntry& c = browser.Model().results[2];
    // Row 2 is the starting point: one step on wraps to A at row 0, the next passes B at row 1 and
    // lands on C at row 2. A step back from row 0 wraps to C again.
    browser.Model().SetCurrentPreset(c, c.filePath, 2);
    EXPECT_EQ(browser.GetRelativePreset(RelativeStep{1, 0.0f}).name, "A") << "wraps past the end";
    EXPECT_EQ(browser.GetRelativePreset(RelativeStep{1, 0.0f}).name, "C") << "B has no instrument";
    browser.Model().selectedIndex = 0;
    EXPECT_EQ(browser.GetRelativePreset(RelativeStep{-1, 0.0f}).name, "C") << "wraps before the start";
    // Takes away both starting points, the selection and the current preset. A step of zero then
    // returns the starting row itself, which shows that it is row 0.
    browser.Model().selectedIndex = -1;
    browser.Model().ClearCurrentPreset();
    EXPECT_EQ(browser.GetRelativePreset(RelativeStep{0, 0.0f}).name, "A") << "row 0 without current preset";
}

TEST_F(NavigationTest, RootCategoriesInOrder)
{
    PresetBrowserController& browser = Rows({NavigationRow("A")});
    ShowAllCategories();
    EXPECT_EQ(ChildNames(browser.GetNavigationRoot()),
              (std::vector<std::string>{"Instruments", "Types", "My Favorites", "Characteristics", "Sound Banks",
                                        "Artists"}));
    // The tree shows the second argument, "Warm ones", and not the name "Red" given first.
    browser.Model().InsertTag("Red", "Warm ones", 1, true, "#f00");
    browser.Model().InsertTag("Blue", "Cold ones", 2, true, "#00f");
    // The keyboards keep the Instruments category when the editor's browser
    // shows no column of instruments.
    browser.GetVariationsController().shown = false;
    browser.BuildNavigationTree();
    EXPECT_EQ(ChildNames(browser.GetNavigationRoot()).front(), "Instruments");
    // Position 2 follows from the order checked above; the assertion on the name stops the test if
    // a category is added before it.
    const NavigationNode& favourites = *browser.GetNavigationRoot().children[2];
    ASSERT_EQ(favourites.name, "My Favorites");
    const std::vector<std::string> names = ChildNames(favourites);
    // With three names or more, the second to last can't be the same entry as "Liked Sounds" at
    // the front. Other entries may stand between them, so only the two ends are checked.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "Liked Sounds");
    EXPECT_EQ(names[names.size() - 2], "Warm ones");
    EXPECT_EQ(names.back(), "Cold ones");
}

TEST_F(NavigationTest, PlaylistsComeBeforeCharacteristics)
{
    auto playlists = std::make_unique<FakePlaylists>();
    playlists->playlists = {"Live"};
    PresetBrowserServices services;
    // The playlist controller is handed over through the services at construction, so this test
    // builds its own browser. The lambda moves the pointer out of the local variable and can
    // therefore deliver it only once.
    services.makePlaylistController = [&](PresetBrowserController&) { return std::move(playlists); };
    services.clock = [this] { return mNow.load(); };
    PresetBrowserController browser(DatabasePath(), &mManager, {"Trellion 3"}, std::move(services));
    browser.Init(false);
    browser.GetCharacteristicsController().shown = true;
    browser.BuildNavigationTree();
    const std::vector<std::string> names = ChildNames(browser.GetNavigationRoot());
    // A name that isn't found gives names.size(). The two checks form a chain: if "My Playlists"
    // were missing, "Characteristics" would have to be at names.size() + 1, which no result can
    // reach.
    const auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_EQ(at("My Playlists"), at("My Favorites") + 1);
    EXPECT_EQ(at("Characteristics"), at("My Playlists") + 1);
}

// Each choice replaces the one before: (0, 9) selects the variation "Multi", and (0, 8) then
// selects the type "Keys" and clears the variation again. The pair (3, 3) selects nothing in
// either list.
TEST_F(NavigationTest, DefaultTypeChoice)
{
    PresetBrowserController& browser = Rows({NavigationRow("A", "Organ"), NavigationRow("B", "Keys")});
    browser.SelectDefaultType(3, 3);
    EXPECT_TRUE(browser.GetTypesController().GetSelected().empty());
    EXPECT_TRUE(browser.GetVariationsController().GetSelected().empty());
    browser.SelectDefaultType(0, 9);
    EXPECT_EQ(browser.GetVariationsController().GetSelectedList(), (std::vector<std::string>{"Multi"}));
    browser.SelectDefaultType(0, 8);
    EXPECT_EQ(browser.GetTypesController().GetSelectedList(), (std::vector<std::string>{"Keys"}));
    EXPECT_TRUE(browser.GetVariationsController().GetSelected().empty());
}

TEST_F(NavigationTest, UnknownCategoryIsLogged)
{
    PresetBrowserController& browser = Rows({NavigationRow("A")});
    // A category that has no node is reported in the log with its number, and the call returns
    // normally.
    browser.SetCurrentFilterCategory(12);
    EXPECT_TRUE(mSink.Contains(": Subvisitable not found - 12"));
    ShowAllCategories();
    // The same call with a known category, made after the tree was built with the packs shown,
    // moves the current node there.
    browser.SetCurrentFilterCategory(NavigationNode::kSoundBanks);
    ASSERT_NE(browser.GetCurrentNavigationNode(), nullptr);
    EXPECT_EQ(browser.GetCurrentNavigationNode()->name, "Sound Banks");
}

TEST_F(NavigationTest, BackEntryBeforeTheFirstSubtype)
{
    PresetBrowserController& browser = Rows({NavigationRow("A", "Pad"), NavigationRow("B", "Bass")});
    ShowAllCategories();
    browser.capabilityFlags[3] = true;
    NavigationNode& types = *browser.GetNavigationRoot().children[1];
    ASSERT_EQ(types.name, "Types");
    NavigationNode& subtypes = *types.children.front();
    // Gives the node a known name and puts its selection on the first entry, so the next step up
    // has no entry left before it.
    subtypes.name = "Pad";
    subtypes.selectedIndex = 0;
    browser.SetCurrentNavigationNode(&subtypes);
    // One step up from entry 0 does not wrap to the end of the list but lands on the "Back" entry,
    // which isBack marks on the node.
    browser.MoveNavigationIndex(-1, 1, true);
    EXPECT_TRUE(subtypes.isBack);
    EXPECT_EQ(browser.GetCurrentNavigationEntry().text, "Back");
}

TEST_F(NavigationTest, ListsWithAtMostOneActiveItemAreEnteredByThemselves)
{
    PresetBrowserController& browser = Rows({NavigationRow("A")});
    ShowAllCategories();
    NavigationNode& root = browser.GetNavigationRoot();
    // Takes the index from IndexOf and not the literal 3, so the selection follows the node's own
    // way of numbering its children.
    root.selectedIndex = root.IndexOf(root.children[3].get());
    ASSERT_EQ(root.children[3]->name, "Characteristics");
    // The precondition of the test: with two or more active items the list would not be entered by
    // itself.
    ASSERT_LE(browser.GetCharacteristicsController().GetActiveIndexes().size(), 1u);
    browser.SetCurrentNavigationNode(&root);
    // One call goes down two levels, from the root through "Characteristics" into its item list;
    // the parent check below proves that the list belongs to that category.
    browser.EnterNavigationEntry(1, true);
    ASSERT_NE(browser.GetCurrentNavigationNode(), nullptr);
    EXPECT_EQ(browser.GetCurrentNavigationNode()->kind, NavigationNode::kItemList);
    EXPECT_EQ(browser.GetCurrentNavigationNode()->parent, root.children[3].get());
}

TEST_F(NavigationTest, PlaylistButtonsAndEncoder)
{
    auto owned = std::make_unique<FakePlaylists>();
    // Taken before the factory moves the pointer away. The move changes the owner and not the
    // object, so the reference stays usable while the browser keeps its controller.
    FakePlaylists& playlist = *owned;
    PresetBrowserServices services;
    services.makePlaylistController = [&](PresetBrowserController&) { return std::move(owned); };
    services.clock = [this] { return mNow.load(); };
    PresetBrowserController browser(DatabasePath(), &mManager, {"Trellion 3"}, std::move(services));
    browser.Init(false);

    // The first entry after its song row: stepping back changes nothing.
    playlist.entries = {"preset", "song", "preset"};
    playlist.current = 0;
    // The command counts as handled although there is no earlier preset to go to: it returns true,
    // but no step is called and no entry selected.
    EXPECT_TRUE(browser.HandleHardwareCommand(65574));
    EXPECT_TRUE(playlist.calls.empty());
    EXPECT_TRUE(playlist.selections.empty());

    // One song: the category encoder steps presets, not songs.
    playlist.songs = 1;
    // The whole list can be compared here because it was just found empty; after the second step
    // only its last call matters.
    browser.BrowseCategoryRelative(RelativeStep{1, 0.0f}, true);
    EXPECT_EQ(playlist.calls, (std::vector<std::string>{"highlight next preset"}));
    playlist.songs = 2;
    browser.BrowseCategoryRelative(RelativeStep{1, 0.0f}, true);
    EXPECT_EQ(playlist.calls.back(), "highlight next song");
}

TEST_F(NavigationTest, RebuildsRefindOrClearTheCurrentNode)
{
    PresetBrowserController& browser = Rows({NavigationRow("A")});
    browser.Model().InsertTag("Red", "Warm ones", 1, true, "#f00");
    ShowAllCategories();
    NavigationNode* favourites = browser.GetNavigationRoot().FindOrAddChild("My Favorites", NavigationNode::kFavorites);
    // The tag is the last child of the favourites, after the fixed entries such as "Liked Sounds".
    NavigationNode* tag = favourites->children.back().get();
    ASSERT_EQ(tag->name, "Warm ones");
    browser.SetCurrentNavigationNode(tag);
    // The update may replace the nodes, so tag is not used from here on: the current node is found
    // again by its name and its parent's name, not by its address.
    browser.UpdateFavoritesCategory();
    ASSERT_NE(browser.GetCurrentNavigationNode(), nullptr);
    EXPECT_EQ(browser.GetCurrentNavigationNode()->name, "Warm ones");
    EXPECT_EQ(browser.GetCurrentNavigationNode()->parent->name, "My Favorites");

    // Hides the tag directly in the database, so only the rebuild can notice it. The current node
    // then has to become null, since a pointer to the removed node would dangle.
    Db().execute("UPDATE Tags_V2 SET show_in_menu = 0 WHERE name = 'Red'");
    browser.BuildNavigationTree();
    EXPECT_EQ(browser.GetCurrentNavigationNode(), nullptr) << "the tag is gone from the tree";
}

TEST_F(NavigationTest, AHiddenBrowserLeavesNoComponentBehind)
{
    PresetBrowserController& browser = Rows({NavigationRow("A")});
    {
        // The view owns the components and dies at the end of this block, while the browser and
        // its tree live on.
        auto view = std::make_unique<NavigationView>();
        view->Add("List Packs Filter");
        view->Add("List Types Filter");
        browser.setBrowserComponent(view.get());
        ShowAllCategories();
        EXPECT_NE(browser.GetNavigationRoot().children.front()->component, nullptr);
        // Has to come before the view is destroyed: hiding is what makes the tree drop its
        // pointers into the view's map.
        browser.SetBrowserVisible(false);
    } // the view is gone
    // Goes through start, step, validate and leave without a view; a node that still held a
    // component would touch freed memory here. The loop afterwards shows that none of these calls
    // put a pointer back.
    browser.StartCategoryBrowsing();
    browser.BrowseCategoryRelative(RelativeStep{1, 0.0f}, true);
    browser.ValidateNavigationEntry(true);
    browser.LeaveCategoryBrowsing(true);
    for (const auto& child : browser.GetNavigationRoot().children)
        EXPECT_EQ(child->component, nullptr) << child->name;
}
