// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3BrowsePresetsScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3MoreMenu.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3PlaylistView.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Browser.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3SysexButton.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/tests/TS3TestSupport.h"
#include "wrapperlib/src/Midi/Controllers/tests/BrowsingTestSupport.h"

#include <algorithm>
#include <functional>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::JuceCorvaneLib::PresetData;
using Corvane::JuceCorvaneLib::PresetDataId;

namespace
{

// One non-zero part is enough to make a multi preset, and then both parts are set, the other
// possibly to 0. With both at 0 the preset keeps its default mode and just its instrument type.
PresetDataId Preset(const std::string& name, std::uint32_t type, std::uint32_t part1 = 0, std::uint32_t part2 = 0)
{
    PresetDataId preset;
    preset.name = name;
    preset.instrumentType = type;
    if (part1 != 0 || part2 != 0)
    {
        preset.mode = PresetDataId::kModeMulti;
        preset.SetPartInstrument(1, part1);
        preset.SetPartInstrument(2, part2);
    }
    return preset;
}

/** Records the parts it is asked to empty. */
class PartsBrowser : public ListBrowser
{
public:
    bool LoadPresetFromPath(bool, std::int32_t marker, const std::string& path, std::int32_t, bool) override
    {
        // Kept as "marker:path", so emptying part 2 with an empty path reads "2:".
        mLoads.push_back(std::to_string(marker) + ":" + path);
        return true;
    }
    std::vector<std::string> mLoads;
};

/** The keyboard's tree under a TS3Browser over the real bridge. */
class TS3BrowserTest : public BrowsingFixture
{
protected:
    // The browser's part shortcuts depend on the controller name, as
    // PartShortcutDrivesTheKeyboardPart shows with another one.
    TS3BrowserTest() { mOwner.mController = "Tastera mk3"; }
    ~TS3BrowserTest() override
    {
        // The tree goes first, while the context that points into it still exists, and both go
        // before the owner and bridge of the base fixture, which components may still use in their
        // destructors.
        mRoot.reset();
        mContext.reset();
    }

    // The children are XML placed inside the browser element. Writes made during the build are
    // discarded, so a test sees only what it causes itself; redraws still waiting on a refresh
    // timer are not covered and need Flush.
    TS3Browser& Build(const std::string& children = "")
    {
        mContext = std::make_unique<SysexShared>();
        mRoot = std::make_unique<SysexComponent>("Tastera mk3");
        // Filled in before the build because the tag creators pass these pointers to the
        // components they construct.
        mContext->mHardwareManager = &Bridge();
        mContext->mOwner = &mOwner;
        mContext->mRoot = mRoot.get();
        EXPECT_TRUE(SysexUIBuilder::BuildSysexBrowserFromXML(
            *mContext,
            "<rootnode><syxcomponents><ts3_browser title=\"browser\">" + children +
                "</ts3_browser></syxcomponents></rootnode>",
            "test.xml"));
        auto* browser = dynamic_cast<TS3Browser*>(mContext->mComponents.at("browser"));
        mOwner.mWrites.clear();
        return *browser;
    }
    // An unknown title throws from at(); a component of another type gives null.
    template <typename T>
    T* Find(const std::string& title)
    {
        return dynamic_cast<T*>(mContext->mComponents.at(title));
    }
    void Load(const PresetDataId& preset) { mOwner.mPresets.SetCurrentPreset(PresetData(preset)); }
    // Fires the refresh timers by hand, so no test has to wait for real time. Only running timers
    // are fired, so a component with nothing held back is not made to draw.
    void Flush()
    {
        for (auto& [title, component] : mContext->mComponents)
            if (component->isTimerRunning(SysexComponent::kRefreshTimer))
                component->timerCallback(SysexComponent::kRefreshTimer);
    }
    std::vector<std::string> HexWrites() const
    {
        std::vector<std::string> out;
        for (const auto& bytes : mOwner.mWrites)
            out.push_back(Hex(bytes));
        return out;
    }

    std::unique_ptr<SysexShared> mContext;
    std::unique_ptr<SysexComponent> mRoot;
};

} // namespace

TEST_F(TS3BrowserTest, UnknownAndUnchangedStatesChangeNothing)
{
    TS3Browser& browser = Build();
    // State 5 is accepted in other tests, so 6 is the first number past the end.
    browser.SetState(6, false);
    EXPECT_TRUE(mLog.Contains("[TS3Browser] Trying to set a state that does not exists. 6"));
    EXPECT_EQ(browser.GetState(), 0);
    int changes = 0;
    // Connected after the refused call, so the counter covers just the request for the state
    // already set. The check on the writes covers both calls.
    browser.mStateChanged.connect([&changes](int) { ++changes; });
    browser.SetState(0, false);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(mOwner.mWrites.empty());
}

TEST_F(TS3BrowserTest, AccentColourIsSentOnlyWhenItChanges)
{
    TS3Browser& browser = Build();
    browser.SetState(5, false);
    // Entering the state may send messages of its own, which must not count below.
    mOwner.mWrites.clear();
    CallSlot<void(int)>(browser, "SetEditPresetControl", 1);
    CallSlot<void(int)>(browser, "SetEditPresetControl", 1);
    // One message for two equal calls. It is id 0, field 0, three colour bytes and the closing 00.
    // The bytes are ff2aff86 scaled by 1 + floor(c × 126 / 255): 2a is 42 and gives 21 (15), ff
    // gives 127 (7F), 86 is 134 and gives 67 (43).
    EXPECT_EQ(HexWrites(), (std::vector<std::string>{"00 00 15 7F 43 00"}));
    // A control number without a colour of its own falls back to the default colour.
    CallSlot<void(int)>(browser, "SetEditPresetControl", 7);
    EXPECT_EQ(browser.GetLastSentColour(), TS3Browser::kDefaultColour);
}

TEST_F(TS3BrowserTest, FilterCategoryIsCheckedAndOpenedOnTheNextFilterState)
{
    TS3Browser& browser = Build();
    // A refused category leaves the current one, 0, in place.
    CallSlot<void(int)>(browser, "SetCurrentFilterCategory", 6);
    EXPECT_TRUE(mLog.Contains("[TS3Browser] Trying to set a filter category that does not exists. 6"));
    EXPECT_EQ(browser.GetFilterCategory(), 0);
    // Setting the category only stores it in the browser; the bridge receives it when state 1
    // opens the filters.
    CallSlot<void(int)>(browser, "SetCurrentFilterCategory", 3);
    browser.SetState(1, false);
    EXPECT_EQ(Bridge().GetFilterCategory(), 3);
    EXPECT_TRUE(Bridge().IsBrowsingActive());
    EXPECT_TRUE(Bridge().GetFilterRestoreFlag());
    EXPECT_EQ(browser.GetLastSentColour(), TS3Browser::kDefaultColour);
    EXPECT_EQ(browser.GetPendingState(), TS3Browser::kNoState);

    // Cleared so that the EnsureListCurrent found below can only come from leaving the filters.
    mOwner.mCalls.clear();
    browser.SetState(0, false); // leaving filters, not undoing
    EXPECT_FALSE(Bridge().IsBrowsingActive());
    EXPECT_NE(std::find(mOwner.mCalls.begin(), mOwner.mCalls.end(), "EnsureListCurrent"), mOwner.mCalls.end());
}

TEST_F(TS3BrowserTest, ControlledSlotColours)
{
    TS3Browser& browser = Build();
    std::vector<std::string> announced;
    // Both signals append to one list, so the expected values check their order as well: the slot
    // first, then its colour.
    browser.mControlledSlotChanged.connect([&announced](int slot) { announced.push_back(std::to_string(slot)); });
    browser.mControlledSlotColorChanged.connect([&announced](const std::string& colour) { announced.push_back(colour); });

    struct Case
    {
        bool mTwoPart;
        bool mBrowsing;
        int mSlot;
        std::uint32_t mColour;
        std::vector<std::string> mAnnounced;
    };
    // The first row asks for slot 1 but expects 0 to be announced, since a single preset that is
    // not being browsed has no slot to control. In the last row slot 3 does not exist: the number
    // is still announced, but the colour last sent remains that of part 1.
    const Case cases[] = {
        {false, false, 1, 0xFFFFFFFFu, {"0", "ff00bcfa"}},
        {false, true, 1, TS3Browser::kDefaultColour, {"1", "ff00bcfa"}},
        {true, true, 2, TS3Browser::kPart2Colour, {"2", "ff2aff86"}},
        {true, true, 1, TS3Browser::kPart1Colour, {"1", "ffff792f"}},
        {true, true, 3, TS3Browser::kPart1Colour, {"3", "ff2aff86"}},
    };
    for (const auto& c : cases)
    {
        Load(c.mTwoPart ? Preset("Duo", 60, 4, 22) : Preset("Solo", 2));
        // Showing the current preset itself gives the state without browsing; showing a different
        // one counts as browsing.
        Bridge().ShowPreset(PresetData(c.mBrowsing ? Preset("Other", 2) : mOwner.mPresets.GetCurrentPresetId()), false,
                            !c.mBrowsing);
        // Puts part 1's colour in place first, so that the refused slot has a known colour to
        // leave unchanged.
        if (c.mSlot == 3)
            browser.OnControlledSlotChanged(1);
        // Loading, showing and the preparatory slot change may announce too; only the call under
        // test should be recorded.
        announced.clear();
        browser.OnControlledSlotChanged(c.mSlot);
        Flush();
        EXPECT_EQ(browser.GetLastSentColour(), c.mColour) << c.mSlot;
        EXPECT_EQ(announced, c.mAnnounced) << c.mSlot;
    }
    EXPECT_TRUE(mLog.Contains("[TS3Browser] Slot does not exist 3"));
}

TEST_F(TS3BrowserTest, RemovingPartTwoTakesTheEncoder)
{
    PartsBrowser parts;
    mOwner.mBrowserController = &parts;
    TS3Browser& browser = Build();
    Load(Preset("Duo", 60, 4, 22));
    browser.SetState(3, false);
    EXPECT_TRUE(browser.DispatchEvent(EncoderTurnEvent{1, 0.0f}));
    // Pressing the encoder is consumed but does nothing yet: the state stays 3 and no part is
    // loaded. The action waits for the release.
    EXPECT_TRUE(browser.DispatchEvent(EncoderClickEvent{true}));
    EXPECT_EQ(browser.GetState(), 3);
    EXPECT_TRUE(parts.mLoads.empty());
    EXPECT_TRUE(browser.DispatchEvent(EncoderClickEvent{false}));
    // Marker 2 with an empty path: part 2 is emptied, and the browser returns to state 0.
    EXPECT_EQ(parts.mLoads, (std::vector<std::string>{"2:"}));
    EXPECT_EQ(browser.GetState(), 0);
    // The local browser is destroyed at the end of this test, before the tree is, so the owner
    // must point at the fixture's browser again.
    mOwner.mBrowserController = &mBrowser;
}

TEST_F(TS3BrowserTest, SoftConnectClearsTheButtonsThenDraws)
{
    TS3Browser& browser = Build(R"(<ts3_button title="b" index="0" text="A"/>)");
    EXPECT_TRUE(browser.DispatchEvent(SoftConnectEvent{}));
    const auto writes = HexWrites();
    // Eight clear messages and at least one drawing. Asserted rather than expected because the
    // lines below index up to 8.
    ASSERT_GE(writes.size(), 9u);
    // One clear per button in index order, all of them before any drawing; a later clear would
    // blank a button just drawn.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(writes[static_cast<std::size_t>(i)], Hex(TS3SysexButton::ClearMessage(i)));
    // Message ids are the button index plus one, so the only button, index 0, is drawn with id 01.
    EXPECT_EQ(writes[8].substr(0, 2), "01");
    EXPECT_TRUE(browser.AcceptsPresetChange());
}

TEST_F(TS3BrowserTest, PartShortcutDrivesTheKeyboardPart)
{
    const std::uint32_t shortcuts = mOwner.AddReserved("ControlPartShortcuts", 0);
    TS3Browser& browser = Build();
    // The arguments are the part and whether it is pressed. A press raises the shortcut parameter
    // and selects the part on the bridge.
    CallSlot<void(int, int)>(browser, "PartShortcutPressed", 1, 1);
    EXPECT_EQ(mOwner.mValues[shortcuts], 1.0f);
    EXPECT_EQ(Bridge().GetKeyboardPart(), 1);
    EXPECT_EQ(Bridge().GetKeyboardPartSelection(), 1);
    // The release is handled even for a part that does not exist: parameter and selection go back
    // to 0, but the keyboard part stays 1.
    CallSlot<void(int, int)>(browser, "PartShortcutPressed", 5, 0); // no such part: only the release
    EXPECT_EQ(mOwner.mValues[shortcuts], 0.0f);
    EXPECT_EQ(Bridge().GetKeyboardPart(), 1);
    EXPECT_EQ(Bridge().GetKeyboardPartSelection(), 0);

    // The name is looked up at the time of the press, so changing it after the build is enough.
    // The press below would otherwise set the parameter to 1.
    mOwner.mController = "Pocketa 3"; // another keyboard: nothing
    CallSlot<void(int, int)>(browser, "PartShortcutPressed", 0, 1);
    EXPECT_EQ(mOwner.mValues[shortcuts], 0.0f);
}

TEST_F(TS3BrowserTest, SplitShortcutGoesToTheOwnerOnForPositiveValuesOnly)
{
    TS3Browser& browser = Build();
    mOwner.mCalls.clear();
    // The values 3 and -1 show that the sign is tested rather than the number passed on: 3 becomes
    // 1 and -1 becomes 0.
    for (const int value : {1, 0, 3, -1})
        CallSlot<void(int)>(browser, "SplitShortcutPressed", value);
    EXPECT_EQ(mOwner.mCalls, (std::vector<std::string>{"SetSplitShortcut(1)", "SetSplitShortcut(0)",
                                                         "SetSplitShortcut(1)", "SetSplitShortcut(0)"}));
}

//--- Browsing screens -------------------------------------------------------------

TEST_F(TS3BrowserTest, BrowsePresetsScreenShowsTheLoadedPresetsInstruments)
{
    Build(R"(<ts3_browse_presets title="p"/>)");
    auto* screen = Find<TS3BrowsePresetsScreen>("p");
    Load(Preset("Duo", 60, 4, 22));
    // The same preset is drawn twice; the flag changes nothing but the star after the name.
    for (const bool modified : {false, true})
    {
        Bridge().SetDisplayUpdateFlag(modified);
        Bridge().ShowPreset(mOwner.mPresets.GetCurrentPreset(), false, true);
        mOwner.mWrites.clear();
        // Content and drawing are called directly, so the check does not depend on the refresh
        // timer.
        screen->UpdateScreenContent(false);
        screen->DisplayImpl();
        const auto message = mOwner.mWrites.back();
        // Id 17 carries two icons, here those of instruments 4 and 22: 28 in field 6 on the left,
        // 45 in field 7 on the right.
        EXPECT_EQ(message[0], 17);
        EXPECT_EQ(FieldByte(message, 6), 28);
        EXPECT_EQ(FieldByte(message, 7), 45);
        EXPECT_EQ(FieldText(message, 0), modified ? "Duo*" : "Duo");
    }
}

TEST_F(TS3BrowserTest, BrowsePresetsScreenWhileBrowsing)
{
    Build(R"(<ts3_browse_presets title="p"/>)");
    auto* screen = Find<TS3BrowsePresetsScreen>("p");
    Load(Preset("Duo", 60, 4, 22));
    // A single preset with a type text, different from the loaded two-part one, so that its icon
    // (16) can be told from those of the loaded parts (28 and 45).
    PresetDataId shown = Preset("Keys", 5);
    shown.SetType("Keys");
    Bridge().ShowPreset(PresetData(shown), false, false);
    // The expectations below hold only while browsing, so the test stops here if the bridge
    // disagrees.
    ASSERT_TRUE(Bridge().IsBrowsing());
    screen->UpdateScreenContent(false);
    mOwner.mWrites.clear();
    screen->DisplayImpl();
    auto message = mOwner.mWrites.back();
    EXPECT_EQ(message[0], 16); // a single preset: only the left icon
    EXPECT_EQ(FieldByte(message, 6), 16);
    EXPECT_EQ(FieldText(message, 3), "Keys");

    mOwner.mBrowsedPart = 2; // the shown preset goes into part 2: part 1 stays on the left
    screen->UpdateScreenContent(false);
    screen->DisplayImpl();
    message = mOwner.mWrites.back();
    EXPECT_EQ(FieldByte(message, 6), 28);
    EXPECT_EQ(FieldByte(message, 7), 16);
    // The mirror case: the shown preset takes the left place and part 2 of the loaded preset keeps
    // the right one.
    mOwner.mBrowsedPart = 1;
    screen->UpdateScreenContent(false);
    screen->DisplayImpl();
    message = mOwner.mWrites.back();
    EXPECT_EQ(FieldByte(message, 6), 16);
    EXPECT_EQ(FieldByte(message, 7), 45);
}

TEST_F(TS3BrowserTest, BrowsePresetsScreenStepsAndLoads)
{
    // Two screens share the browser, and the second starts hidden; events reach the visible one,
    // which lets the test switch between them.
    Build(R"(<ts3_browse_presets title="p"/><ts3_browse_presets title="h" is-hotswap-slot="1" hide="1"/>)");
    TS3Browser& browser = *Find<TS3Browser>("browser");
    // Ends the display windows opened by the build, so that the next writes come from the encoder
    // turn.
    Flush();
    mOwner.mWrites.clear();
    EXPECT_TRUE(browser.DispatchEvent(EncoderTurnEvent{1, 0.0f}));
    Flush();
    EXPECT_EQ(Bridge().GetShownPreset().id.name, "B");
    ASSERT_FALSE(mOwner.mWrites.empty());
    EXPECT_EQ(FieldText(mOwner.mWrites.back(), 0), "B");
    // Turning only shows the next preset. Loading starts with the release of the click, not with
    // the turn or the press, hence the three checks of the load timer.
    EXPECT_FALSE(Bridge().IsTimerActive(OutputHWManager::kLoadTimer));
    EXPECT_TRUE(browser.DispatchEvent(EncoderClickEvent{true}));
    EXPECT_FALSE(Bridge().IsTimerActive(OutputHWManager::kLoadTimer));
    EXPECT_TRUE(browser.DispatchEvent(EncoderClickEvent{false}));
    EXPECT_TRUE(Bridge().IsTimerActive(OutputHWManager::kLoadTimer));

    Find<SysexComponent>("p")->SetVisible(false);
    Find<SysexComponent>("h")->SetVisible(true);
    mOwner.mCalls.clear();
    EXPECT_TRUE(browser.DispatchEvent(EncoderClickEvent{false}));
    // In the hotswap screen the release confirms the preset with the owner instead.
    EXPECT_EQ(mOwner.mCalls, (std::vector<std::string>{"ValidatePreset(0)"}));
}

//--- Lists ------------------------------------------------------------------------

TEST_F(TS3BrowserTest, MoreMenuFollowsTheTwoPartState)
{
    Build(R"(<ts3_more_menu title="m" hide="1"/>)");
    auto* menu = Find<TS3MoreMenu>("m");
    // Reads the list anew on each call, so it follows the changes made between the checks.
    auto labels = [menu] {
        std::vector<std::string> out;
        for (const auto& item : menu->GetList().mItems)
            out.push_back(item.mLabel);
        return out;
    };
    const std::vector<std::string> single{"EDIT PRESET", "ADD PART 2", "KEYBOARD SETTINGS"};
    EXPECT_EQ(labels(), single);
    CallSlot<void(int)>(*menu, "SetIsMulti", 1); // hidden: ignored
    EXPECT_EQ(labels(), single);
    // The loaded preset alone does not have to update a hidden menu; showing it is what makes it
    // take over the two-part state and the preset's name as title.
    Load(Preset("Duo", 60, 4, 22));
    menu->SetVisible(true);
    EXPECT_EQ(labels(), (std::vector<std::string>{"EDIT PRESET", "REPLACE PARTS", "REMOVE PART 2", "KEYBOARD SETTINGS"}));
    EXPECT_EQ(menu->GetList().mTitle, "DUO");
    // The same slot that was ignored above works now that the menu is visible. It overrides the
    // state even though the two-part preset is still loaded.
    CallSlot<void(int)>(*menu, "SetIsMulti", 0);
    EXPECT_EQ(labels(), single);
    mOwner.mWrites.clear();
    CallSlot<void(const std::string&)>(*menu, "SetScreenTitle", std::string("EDIT"));
    Flush();
    ASSERT_FALSE(mOwner.mWrites.empty());
    // The front write is checked, not the last, because the title must precede the rows of the
    // list.
    EXPECT_EQ(mOwner.mWrites.front()[0], 20); // the title line first
    EXPECT_EQ(FieldText(mOwner.mWrites.front(), 0), "EDIT");

    TS3Browser& browser = *Find<TS3Browser>("browser");
    // One step from the first entry reaches index 1, which in the single list is "ADD PART 2";
    // releasing the click there moves the browser to state 2.
    ASSERT_TRUE(browser.DispatchEvent(EncoderTurnEvent{1, 0.0f}));
    ASSERT_TRUE(browser.DispatchEvent(EncoderClickEvent{false}));
    EXPECT_EQ(browser.GetState(), 2);
    EXPECT_TRUE(mLog.Contains("Selected element 1 => ADD PART 2"));
}

TEST_F(TS3BrowserTest, PlaylistViewReadsNamesWhenShownAndActivatesOne)
{
    struct Playlists : CountingPlaylist
    {
        std::size_t GetPlaylistCount() const override { return 2; }
        std::string GetPlaylistName(std::size_t i) const override { return i == 0 ? "Live" : "Studio"; }
    } playlists;
    mBrowser.mPlaylistController = &playlists;
    // The view must cope with a missing browser controller while it is built, and its list is then
    // empty. The names are read when the view is shown.
    mOwner.mBrowserController = nullptr; // not created yet while the tree is built
    Build(R"(<ts3_playlist_view title="l" hide="1"/>)");
    auto* view = Find<TS3PlaylistView>("l");
    EXPECT_TRUE(view->GetList().mItems.empty());
    mOwner.mBrowserController = &mBrowser;
    view->SetVisible(true);
    ASSERT_EQ(view->GetList().mItems.size(), 2u);
    EXPECT_EQ(view->GetList().mTitle, "Playlists");
    TS3Browser& browser = *Find<TS3Browser>("browser");
    // Five steps in a list of two end on its last entry, index 1.
    ASSERT_TRUE(browser.DispatchEvent(EncoderTurnEvent{5, 0.0f}));
    EXPECT_EQ(view->GetList().mCurrent, 1u);
    ASSERT_TRUE(browser.DispatchEvent(EncoderClickEvent{false}));
    // The playlist is opened by its name, once, on the release of the click.
    EXPECT_EQ(playlists.mOpened, std::vector<std::string>{"Studio"});
}

//--- The product's screen UI file -------------------------------------------------

class TS3ProductFileTest : public TS3BrowserTest
{
protected:
    TS3ProductFileTest()
    {
        // The folder is held by a single shared instance and outlasts a test, so each test of this
        // class sets it again, even after one that pointed it elsewhere.
        Corvane::Resources::GetInstance().SetResourcesFolder(std::string(TRELLION_RESOURCES_DIR) + "/");
    }
    /** Ends every display window of the tree, drawing what was held back. */
    static void FlushTree(SysexComponent& node)
    {
        // The bridge builds this tree itself and mContext stays empty, so Flush cannot be used;
        // the walk goes down from the given node to all its descendants.
        if (node.isTimerRunning(SysexComponent::kRefreshTimer))
            node.timerCallback(SysexComponent::kRefreshTimer);
        for (const auto& child : node.GetChildren())
            FlushTree(*child);
    }
};

TEST_F(TS3ProductFileTest, BuildsAndDrawsTheBrowsePage)
{
    ASSERT_TRUE(Bridge().BuildSysexBrowser("Tastera mk3", false));
    auto* browser = dynamic_cast<TS3Browser*>(Bridge().GetSysexBrowser());
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(mLog.Contains("[SYXML]"));
    // Draws what the build held back, so that the writes kept after the clear belong to the soft
    // connect.
    FlushTree(*Bridge().GetSysexComponent());
    mOwner.mWrites.clear();
    Bridge().OnSoftConnect();
    FlushTree(*Bridge().GetSysexComponent());
    const auto writes = HexWrites();
    ASSERT_GE(writes.size(), 9u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(writes[static_cast<std::size_t>(i)], Hex(TS3SysexButton::ClearMessage(i)));
    // The search goes through all writes, because the position of the preset screen depends on the
    // UI file. Three message ids are accepted, since the text in field 0 is what matters here; the
    // empty check protects the access to the first byte.
    bool presetScreen = false;
    for (const auto& bytes : mOwner.mWrites)
        presetScreen = presetScreen || (!bytes.empty() && (bytes[0] == 12 || bytes[0] == 16 || bytes[0] == 17) &&
                                        FieldText(bytes, 0) == "Browse to load");
    EXPECT_TRUE(presetScreen);

    // Each state shows its page.
    browser->SetState(5, false);
    EXPECT_TRUE(Bridge().GetSysexComponent() != nullptr);
    SysexComponent* root = Bridge().GetSysexComponent();
    // A std::function, so that the lambda can call itself through the reference. It searches depth
    // first and gives null when no title matches.
    std::function<SysexComponent*(SysexComponent&, const std::string&)> find =
        [&find](SysexComponent& node, const std::string& title) -> SysexComponent* {
        if (node.GetTitle() == title)
            return &node;
        for (const auto& child : node.GetChildren())
            if (SysexComponent* found = find(*child, title))
                return found;
        return nullptr;
    };
    EXPECT_TRUE(find(*root, "EditPresetPage")->IsVisible());
    EXPECT_FALSE(find(*root, "PresetsPage")->IsVisible());
    mOwner.mWrites.clear();
    // The back button leads from state 5 to state 0, and the page shown must change with it.
    EXPECT_TRUE(browser->DispatchEvent(BackButtonEvent{true}));
    EXPECT_EQ(browser->GetState(), 0);
    EXPECT_TRUE(find(*root, "PresetsPage")->IsVisible());
}

TEST_F(TS3ProductFileTest, RebuildsAfterAFailedBuild)
{
    mOwner.mHasPresetBrowser = true;
    Corvane::Resources::GetInstance().SetResourcesFolder("/nonexistent/");
    // A missing UI file still returns true, so the return value alone does not prove that a
    // browser exists; the later checks therefore look at the browser itself.
    EXPECT_TRUE(Bridge().BuildSysexBrowser("Tastera mk3", false)); // no file: nothing to serve
    Corvane::Resources::GetInstance().SetResourcesFolder(std::string(TRELLION_RESOURCES_DIR) + "/");
    // An empty name is enough to build the browser once the folder is right, so the failed attempt
    // leaves nothing that blocks a new one.
    EXPECT_TRUE(Bridge().BuildSysexBrowser("", true));
    EXPECT_NE(dynamic_cast<TS3Browser*>(Bridge().GetSysexBrowser()), nullptr);
    // Repeated with a tree already in place: the second build must again end with a browser.
    EXPECT_TRUE(Bridge().BuildSysexBrowser("", true));
    EXPECT_NE(dynamic_cast<TS3Browser*>(Bridge().GetSysexBrowser()), nullptr);
}
