// The hardware bridge's browsing: the encoder through the browser's list,
// entering and leaving filter browsing per keyboard, the way back, the resync
// after a reconnection and the steps handed on to the shell, over a fake
// owner and browser controller with hand-fired timers.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/Controllers/tests/BrowsingTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::WrapperLib::Test
{
namespace
{

using JuceCorvaneLib::BrowseDisplayRecord;

// These strings go into mOwner.mController, and the tests choose a keyboard's behaviour by nothing
// else. They must stay spelled as the bridge recognises them, or a case would run down another
// keyboard's path.
constexpr const char* kEssential = "Tastera Essential mk3";
constexpr const char* kThird = "Tastera mk3";
constexpr const char* kPocketa = "Pocketa 3";

// Gives the shared fixture a suite name of its own. The fake owner, browser, playlist and log sink
// that the tests use come from BrowsingFixture, so a change there reaches each test below.
class BrowsingTest : public BrowsingFixture
{
};

// The list starts on A. Two steps of one move the display to B and then C while the load count
// stays at 0, and firing the load timer by hand then gives a single load for the two steps.
TEST_F(BrowsingTest, TheEncoderShowsEachPresetAndLoadsOnlyTheOneItRestsOn)
{
    mOwner.mController = kPocketa;
    Bridge().BrowseRelativePreset(1, true);
    EXPECT_TRUE(Displayed(" B"));
    EXPECT_TRUE(Bridge().IsBrowsing());
    EXPECT_TRUE(Bridge().IsTimerActive(OutputHWManager::kLoadTimer));
    Bridge().BrowseRelativePreset(1, true);
    EXPECT_TRUE(Displayed(" C"));
    EXPECT_EQ(mBrowser.mLoads, 0);
    Fire(OutputHWManager::kLoadTimer);
    EXPECT_EQ(mBrowser.mLoads, 1);

    // Without load nothing is loaded; the list preset is shown again.
    Bridge().BrowseRelativePreset(-2, false);
    // The step of -2 starts from C, at index 2, and lands on index 0. The load timer has already
    // fired, so it must stay stopped after a step that asks for no load.
    EXPECT_TRUE(Displayed(" A"));
    EXPECT_FALSE(Bridge().IsTimerActive(OutputHWManager::kLoadTimer));
    Bridge().MoveHighlightedPreset(1, false);
    // The recorded writes are emptied after the highlight has moved to index 1, so the B checked
    // below has to come from ShowListPreset and not from the move before it.
    mOwner.mWrites.clear();
    Bridge().ShowListPreset();
    EXPECT_TRUE(Displayed(" B"));
    EXPECT_EQ(mBrowser.mIndex, 1);
}

// Runs the three possible orders of step, restore and timer on one bridge. The load count carries
// through them: 0 after the first two orders, and 1 once a step follows the restore.
TEST_F(BrowsingTest, ARestoreAskedAfterABrowseStepDropsTheLoadItsTimerKeeps)
{
    mOwner.mController = kPocketa;
    // The timer fires before the restore is applied.
    Bridge().BrowseRelativePreset(1, true);
    EXPECT_TRUE(Bridge().IsBrowseLoadWaiting());
    // The restore is asked while the load is still waiting, so the timer's own callback has to
    // notice that it was overtaken and drop the load.
    mOwner.AskRestore();
    Fire(OutputHWManager::kLoadTimer);
    EXPECT_EQ(mBrowser.mLoads, 0);

    // The restore's application comes first and stops the timer.
    Bridge().BrowseRelativePreset(1, true);
    mOwner.AskRestore();
    // Here the timer is not fired at all. The waiting flag has to be cleared by this call alone.
    Bridge().DropBrowseLoadOvertakenByRestore();
    EXPECT_FALSE(Bridge().IsBrowseLoadWaiting());

    // A step asked after the restore loads, the restore's application notwithstanding.
    Bridge().BrowseRelativePreset(1, true);
    // The same call as above must now leave the waiting load in place, because the step is newer
    // than the last restore asked. Dropping it regardless would lose the user's latest choice.
    Bridge().DropBrowseLoadOvertakenByRestore();
    Fire(OutputHWManager::kLoadTimer);
    EXPECT_EQ(mBrowser.mLoads, 1);
}

// Each operation must report the absent controller with the same message, instead of returning
// quietly or using a null pointer.
TEST_F(BrowsingTest, WithoutABrowserControllerTheBrowsingOperationsThrow)
{
    mOwner.mBrowserController = nullptr;
    mOwner.mController = kEssential;
    // A device is named because the refresh without one makes no list call, as the resync test's
    // first row shows. The resync might then return before it needed the controller.
    mOwner.mDeviceName = true;
    // The lambdas are stored first and run in the loop, so each call has its own try block and one
    // failure does not hide the others. The name serves the failure trace.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"ShowListPreset", [this] { Bridge().ShowListPreset(); }},
        {"BrowseRelativePreset", [this] { Bridge().BrowseRelativePreset(1, true); }},
        {"ResyncBrowsingDisplay", [this] { Bridge().ResyncBrowsingDisplay(); }},
        {"IsHardwareBrowsingEnabled", [this] { Bridge().IsHardwareBrowsingEnabled(); }},
        {"SetBrowsingActive", [this] { Bridge().SetBrowsingActive(true); }},
    };
    for (const auto& [name, call] : calls)
    {
        SCOPED_TRACE(name);
        try
        {
            call();
            // Reached when the call returned normally. ADD_FAILURE is not fatal, so the remaining
            // operations are still tried; an exception of a type other than std::runtime_error
            // would end the whole test as failed.
            ADD_FAILURE() << "no error";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), "The preset Browser Controller hasn't been created yet");
        }
    }
    // The relative step was asked with load set to true, so this checks that the throw left no
    // timer running which would later load without a controller.
    EXPECT_FALSE(Bridge().IsTimerActive(OutputHWManager::kLoadTimer));
}

TEST_F(BrowsingTest, BackGoesUpOneFilterLevelOrLeavesFilterBrowsingOnTheEssentialKeyboard)
{
    // The third-generation keyboard steps up its filter screen's level, and
    // at a category's own list declines (its state history then leaves the
    // page); the essential keyboard goes back one level or leaves its
    // filter state.
    struct Case
    {
        // The first five fields set up the keyboard, the fakes and the browsed part; the last four
        // are what BrowseBack returns, how often it called the fake's two ways back, and the
        // essential state left behind.
        const char* controller;
        bool enterFilters;
        bool inCategory;
        bool levelAbove;
        std::int32_t browsedPart;
        bool result;
        int backs;
        int stepsUp;
        std::int32_t state;
    };
    // Two third-generation rows differ in levelAbove alone: both ask the browser to step up once,
    // but without a level above the result is false. On the essential keyboard, a category with
    // part 2 browsed ends in kAddingOrReplacingPart, and with part 0 in kBrowsingPresets.
    const Case cases[] = {
        {kPocketa, false, false, true, 0, false, 0, 0, kBrowsingPresets},
        {kThird, false, false, true, 0, true, 0, 1, kBrowsingPresets},
        {kThird, false, false, false, 0, false, 0, 1, kBrowsingPresets},
        {kThird, false, true, true, 0, true, 0, 1, kBrowsingPresets},
        {kEssential, false, false, true, 0, false, 0, 0, kBrowsingPresets},
        {kEssential, true, false, true, 0, true, 1, 0, kBrowsingFilters},
        {kEssential, true, true, true, 0, false, 0, 0, kBrowsingPresets},
        {kEssential, true, true, true, 2, false, 0, 0, kAddingOrReplacingPart},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.controller) + (c.enterFilters ? " filters" : "") + (c.inCategory ? " in" : "") +
                     (c.levelAbove ? " above" : "") + " part " + std::to_string(c.browsedPart));
        // Dropping the bridge makes the next Bridge() call start afresh, so filter browsing
        // entered in one row cannot leak into the next.
        mBridge.reset();
        mOwner.mController = c.controller;
        if (c.enterFilters)
            Bridge().SetBrowsingActive(true);
        mBrowser.mInCategory = c.inCategory;
        mBrowser.mLevelAbove = c.levelAbove;
        // The counters are cleared after filter browsing was entered, so that they hold what
        // BrowseBack itself does.
        mBrowser.mBacks = 0;
        mBrowser.mStepsUp = 0;
        mOwner.mBrowsedPart = c.browsedPart;
        EXPECT_EQ(Bridge().BrowseBack(), c.result);
        EXPECT_EQ(mBrowser.mBacks, c.backs);
        EXPECT_EQ(mBrowser.mStepsUp, c.stepsUp);
        EXPECT_EQ(EssentialState(), c.state);
    }
}

TEST_F(BrowsingTest, FilterBrowsingOnAndOffPerKeyboard)
{
    // onCalls and offCalls list the owner's recorded calls in order, so a row fails on a missing,
    // an extra or a reordered call alike.
    struct Case
    {
        const char* what;
        const char* controller;
        bool playlist;
        bool allSounds;
        bool thirdToggle;
        std::vector<std::string> onCalls;
        std::int32_t stateOn;
        std::vector<std::string> offCalls;
    };
    // Compare neighbouring rows to see what each flag does: all sounds drops ShowView and Home on
    // the essential keyboard, and the third toggle drops Home alone on the third generation. A
    // playlist empties the essential keyboard's entry calls, yet leaving still calls Leave.
    const Case cases[] = {
        {"essential", kEssential, false, false, false, {"ShowView", "Home", "FilterItem"}, kBrowsingFilters, {"Leave"}},
        {"essential, all sounds", kEssential, false, true, false, {"FilterItem"}, kBrowsingFilters, {"Leave"}},
        {"essential, playlist", kEssential, true, false, false, {}, kBrowsingPresets, {"Leave"}},
        {"third generation", kThird, false, false, false, {"ShowView", "Home"}, kBrowsingPresets, {"Leave"}},
        {"third generation, third toggle", kThird, false, false, true, {"ShowView"}, kBrowsingPresets, {"Leave"}},
        {"pocketa", kPocketa, false, false, false, {"FilterItem"}, kBrowsingPresets, {}},
        {"pocketa, playlist", kPocketa, true, false, false, {"FilterItem"}, kBrowsingPresets, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mBridge.reset();
        mOwner.mController = c.controller;
        mBrowser.mPlaylist = c.playlist;
        mOwner.mAllSounds = c.allSounds;
        mOwner.mThirdToggle = c.thirdToggle;
        mOwner.mCalls.clear();
        mOwner.mWrites.clear();

        Bridge().SetBrowsingActive(true);
        EXPECT_TRUE(Bridge().IsBrowsingActive());
        EXPECT_EQ(mOwner.mCalls, c.onCalls);
        EXPECT_EQ(EssentialState(), c.stateOn);
        // The filter item reaches the text keyboard's display and the essential keyboard's filter
        // screen; the third-generation keyboard's screen tree shows its own.
        const std::string controller = c.controller;
        EXPECT_EQ(Displayed("Types"), controller == kPocketa || (controller == kEssential && !c.playlist));

        mOwner.mCalls.clear();
        // Asking again for the mode that is already on must do nothing. The calls were cleared
        // just before, so a repeated Home or ShowView would show up here.
        Bridge().SetBrowsingActive(true);
        EXPECT_TRUE(mOwner.mCalls.empty());
        Bridge().SetBrowsingActive(false);
        EXPECT_FALSE(Bridge().IsBrowsingActive());
        EXPECT_EQ(mOwner.mCalls, c.offCalls);
        EXPECT_EQ(EssentialState(), kBrowsingPresets);
    }

    // Leaving with a part browsed goes back to adding or replacing it.
    mBridge.reset();
    // The table's last row leaves the fake in playlist mode, in which the essential keyboard does
    // not enter its filter state. It has to be switched off before this part can test leaving that
    // state.
    mBrowser.mPlaylist = false;
    mOwner.mController = kEssential;
    mOwner.mBrowsedPart = 1;
    Bridge().SetFilterMode(true);
    Bridge().SetFilterMode(false);
    EXPECT_EQ(EssentialState(), kAddingOrReplacingPart);
}

TEST_F(BrowsingTest, LeavingFilterBrowsingTellsTheScreenTreeWhatIsBrowsed)
{
    Corvane::Test::TempFolder resources;
    UseScreenTree(resources, kThird);
    // The slots connected below hold a reference to this vector, so it has to be alive whenever
    // the two signals are emitted.
    std::vector<std::string> notified;
    Bridge().GetSysexBrowser()->mPresetUpdated.connect([&] { notified.push_back("presets"); });
    Bridge().GetSysexBrowser()->mSecondNotification.connect([&] { notified.push_back("parts"); });
    // Part 0 must emit mPresetUpdated and part 2 mSecondNotification. The exact comparison after
    // the loop also proves that entering filter browsing emits neither, and that leaving emits one
    // signal, not both.
    for (const std::int32_t part : {0, 2})
    {
        mOwner.mBrowsedPart = part;
        Bridge().SetBrowsingActive(true);
        Bridge().SetBrowsingActive(false);
    }
    EXPECT_EQ(notified, (std::vector<std::string>{"presets", "parts"}));
}

TEST_F(BrowsingTest, ResyncHighlightsTheListAndShowsItsPresetOnceADeviceIsNamed)
{
    struct Case
    {
        const char* what;
        bool device;
        bool playlist;
        bool canSelectFilteringMode;
        std::vector<std::string> calls;
        bool shown;
    };
    const Case cases[] = {
        {"no device", false, false, false, {}, false},
        {"list", true, false, false, {"EnsureListCurrent"}, true},
        {"playlist", true, true, false, {"EnsureHighlight"}, true},
        {"filtering mode chosen on the keyboard", true, false, true, {"EnsureListCurrent"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The bridge is kept across these rows, unlike in the tests above, so the recorded calls,
        // highlights and writes must be cleared for each row.
        mOwner.mController = kPocketa;
        mOwner.mDeviceName = c.device;
        mBrowser.mPlaylist = c.playlist;
        mOwner.mFlags = c.canSelectFilteringMode ? std::uint32_t{kCanSelectFilteringMode} : 0u;
        mOwner.mCalls.clear();
        mPlaylist.mHighlights = 0;
        mOwner.mWrites.clear();
        Bridge().RefreshBrowserDisplay(true);
        // The playlist fake counts its highlights apart from the owner's calls. Adding the name to
        // a copy lets one column of the table cover both; several highlights would still appear as
        // a single entry.
        std::vector<std::string> calls = mOwner.mCalls;
        if (mPlaylist.mHighlights > 0)
            calls.push_back("EnsureHighlight");
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(!mOwner.mWrites.empty(), c.shown);
    }

    // The essential keyboard leaves filter browsing for the part or the presets.
    mOwner.mController = kEssential;
    // No device is named in this part, so leaving the filter state must not depend on one. Part 2
    // leads to kAddingOrReplacingPart and part 0 to kBrowsingPresets.
    mOwner.mDeviceName = false;
    for (const std::int32_t part : {2, 0})
    {
        mBridge.reset();
        mOwner.mBrowsedPart = part;
        Bridge().SetBrowsingActive(true);
        Bridge().ResyncBrowsingDisplay();
        EXPECT_EQ(EssentialState(), part > 0 ? std::int32_t{kAddingOrReplacingPart} : std::int32_t{kBrowsingPresets});
    }
}

TEST_F(BrowsingTest, StepsAreHandedOnToTheShellAndTheScreenTree)
{
    Bridge().ValidatePreset(true);
    Bridge().BrowseFilter(-2, 0.5f, true);
    Bridge().SetFilterBrowsingActive(false);
    // The fake owner writes the arguments into the call's text, with true as 1 and false as 0, so
    // this one comparison checks the values and the order.
    EXPECT_EQ(mOwner.mCalls, (std::vector<std::string>{"ValidatePreset(1)", "BrowseFilter(-2 0.5 1)",
                                                       "SetFilterBrowsingActive(0)"}));
    EXPECT_TRUE(Bridge().IsHardwareBrowsingEnabled());

    // The liked mode and the filter refresh are the screen tree's.
    Bridge().SetLikedMode(true);
    Bridge().RefreshFilters();
    Corvane::Test::TempFolder resources;
    UseScreenTree(resources, kThird);
    std::vector<int> liked;
    int refreshes = 0;
    Bridge().GetSysexBrowser()->mLikedModeChanged.connect([&](int on) { liked.push_back(on); });
    Bridge().GetSysexBrowser()->mRefreshFilters.connect([&] { ++refreshes; });
    Bridge().SetLikedMode(true);
    Bridge().SetLikedMode(false);
    Bridge().RefreshFilters();
    EXPECT_EQ(liked, (std::vector<int>{1, 0}));
    EXPECT_EQ(refreshes, 1);

    // A playlist chosen on the keyboard opens in the browser; without a
    // playlist controller nothing opens and the refusal is logged.
    mBrowser.mPlaylistController = nullptr;
    Bridge().SetActivePlaylist("Live");
    EXPECT_TRUE(mLog.Contains("Cannot open playlist Live: no playlist controller"));
    mBrowser.mPlaylistController = &mPlaylist;
    // With the highlight at index 1, the preset shown after opening must be B, which proves that
    // the bridge follows the opened playlist with a display.
    mBrowser.mIndex = 1;
    Bridge().SetActivePlaylist("Studio");
    EXPECT_EQ(mPlaylist.mOpened, std::vector<std::string>{"Studio"});
    EXPECT_EQ(Bridge().GetShownPreset().id.name, "B") << "the playlist's current preset is shown";
}

TEST_F(BrowsingTest, TheKeyboardScreensKeepTheirFilterItemsAndRestoreFlag)
{
    BrowseDisplayRecord item;
    item.mTitle = "Pad";
    item.mNumber = 3;
    // Index 4 is kept, while 5 and -1 lie outside the range and are ignored without an error.
    // Reading index 5 afterwards, or index 0 which was not set, gives a record with an empty
    // title.
    Bridge().SetRememberedFilterItem(4, item);
    Bridge().SetRememberedFilterItem(5, item);
    Bridge().SetRememberedFilterItem(-1, item);
    EXPECT_EQ(Bridge().GetRememberedFilterItem(4).mTitle, "Pad");
    EXPECT_EQ(Bridge().GetRememberedFilterItem(4).mNumber, 3);
    EXPECT_EQ(Bridge().GetRememberedFilterItem(0).mTitle, "");
    EXPECT_EQ(Bridge().GetRememberedFilterItem(5).mTitle, "");

    EXPECT_FALSE(Bridge().GetFilterRestoreFlag());
    // The flag is written through the interface and read from the class, so both must reach the
    // same stored value.
    IOutputHWManager& screens = Bridge();
    screens.SetFilterRestoreFlag(true);
    EXPECT_TRUE(Bridge().GetFilterRestoreFlag());
}

} // namespace
} // namespace Corvane::WrapperLib::Test
