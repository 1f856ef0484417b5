// Hardware preset and filter browsing, the press timer and the command gate.

#include "wrapperlib/src/VST3/tests/HardwareTestSupport.h"

#include <stdexcept>

namespace Corvane::WrapperLib::Test
{
namespace
{
using JuceCorvaneLib::BrowseMovement;
constexpr int kPressTimer = BaseControllerMessageListener::kHardwareLongPressTimer;
// The tests compare this text exactly, so it has to match the message of the exception and of the
// log.
constexpr const char* kNoBrowser = "The preset Browser Controller hasn't been created yet";

// Gives the tests three presets and a browser standing before the first of them, with
// announcements switched on.
class BrowsingTest : public HardwareTest
{
protected:
    void SetUp() override
    {
        HardwareTest::SetUp();
        AnnouncementsOn();
        Browser().mList = {FakeBrowser::Preset("A"), FakeBrowser::Preset("B"), FakeBrowser::Preset("C")};
        // Before the first entry: a movement of 1 lands on "A" (index 0) and a movement of 2 on
        // "B" (index 1).
        Browser().mPosition = -1;
    }
    // Takes away the browser but keeps the preset manager. The two cases differ: a missing browser
    // throws, a missing manager makes the commands do nothing.
    void RemoveBrowser() { mController.Presets().SetPresetBrowserController(nullptr); }
    HardwareCommands& Commands() { return mController.GetHardwareCommands(); }
    /** Presses "Validate Preset", lets the timer fire `fires` times, releases. */
    void ValidatePreset(int fires)
    {
        Commands().SetPresetBrowsingActive(true);
        // With fires at 0 this is a short press; from 1 on the timer has run out while the button
        // was held.
        for (int i = 0; i < fires; ++i)
            mController.FireTimer(kPressTimer);
        Commands().SetPresetBrowsingActive(false);
    }
};

TEST_F(BrowsingTest, WithoutMovementOrBrowserOrPresetManager)
{
    RemoveBrowser();
    // An empty movement ends a filter browse before the browser is needed, so it does not throw.
    // The preset browse below throws even for an empty movement.
    EXPECT_NO_THROW(Commands().BrowseFilter({}, true));
    try
    {
        Commands().BrowsePreset({});
        FAIL() << "a preset browse needs the browser controller";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), kNoBrowser);
    }
    EXPECT_THROW(Commands().BrowseFilter({1, 0.0f}, true), std::runtime_error);
    EXPECT_THROW(Commands().SetPresetBrowsingActive(true), std::runtime_error);
    // The gate asks the browser too, so it throws even for origin 0, which it otherwise lets
    // through.
    EXPECT_THROW(mController.IsHardwareCommandBlocked(0), std::runtime_error);
    // The failed commands must not be counted as usage, although each was asked for.
    EXPECT_TRUE(UsageEvents().empty());

    mController.mPresetManager.reset();
    EXPECT_NO_THROW({
        Commands().BrowseFilter({1, 0.0f}, true);
        Commands().SetFilterBrowsingActive(true);
        Commands().SetFilterBrowsingActive(false);
        Commands().BrowsePreset({1, 0.0f});
        Commands().SetPresetBrowsingActive(true);
        Commands().SetPresetBrowsingActive(false);
    });
    // The press above found no manager and so started no timer that could fire later.
    EXPECT_FALSE(mController.IsTimerRunning(kPressTimer));
    EXPECT_FALSE(mController.IsHardwareCommandBlocked(0));
}

TEST_F(BrowsingTest, AShortValidatePressLoadsAndAnnouncesThePreset)
{
    Commands().BrowsePreset({2, 0.0f});
    Commands().SetPresetBrowsingActive(true);
    EXPECT_TRUE(mController.IsTimerRunning(kPressTimer));
    EXPECT_TRUE(Browser().mHardwareBrowsing);
    // Released before the timer fired, so this is the short press: the timer stops and the preset
    // is loaded.
    Commands().SetPresetBrowsingActive(false);
    EXPECT_FALSE(mController.IsTimerRunning(kPressTimer));
    EXPECT_EQ(Browser().mLoads, 1);
    EXPECT_EQ(mController.mAnnouncements.back(), "Load B");
    EXPECT_EQ(UsageEvents(), (std::vector<std::string>{"Browse Preset", "Validate Preset"}));
}

TEST_F(BrowsingTest, ALongPressTogglesTheLikedMarkInsteadOfLoading)
{
    Commands().BrowsePreset({1, 0.0f});
    ValidatePreset(1);
    EXPECT_EQ(Browser().mLikeToggles, 1);
    // The mark is set while the button is still held, and the hardware shows it for "A", the
    // preset the single step reached.
    EXPECT_EQ(Hardware().mLikedShown, (std::vector<std::pair<bool, std::string>>{{true, "A"}}));
    EXPECT_EQ(Browser().mLoads, 0);
    EXPECT_FALSE(Commands().IsHardwareBrowseLongPress()) << "the release consumed it";

    // Without the hardware showing it, the browser's entry takes the mark.
    Hardware().mShowsLiked = false;
    // A second long press toggles the same preset back, from liked to not liked, which is why the
    // updated entry carries false.
    ValidatePreset(1);
    ASSERT_EQ(Browser().mUpdatedEntries.size(), 1u);
    EXPECT_FALSE(Browser().mUpdatedEntries[0].liked);
    EXPECT_EQ(Browser().mLoads, 0);

    // Browsing filters, the timer waits for a preset node.
    Browser().mFilterBrowsing = true;
    // The timer fires twice without toggling, so the count stays at 2. The hold was thus never
    // used up as a long press, and its release loads the preset.
    ValidatePreset(2);
    EXPECT_EQ(Browser().mLikeToggles, 2);
    EXPECT_EQ(Browser().mLoads, 1);
}

TEST_F(BrowsingTest, ALongFilterPressDoesNotCostTheNextPresetItsLoad)
{
    Commands().SetFilterBrowsingActive(true);
    mController.FireTimer(kPressTimer);
    Commands().SetFilterBrowsingActive(false);
    // The filter is validated and announced once, although the timer fired during the hold.
    EXPECT_EQ(Browser().mFilterValidations, 1);
    EXPECT_EQ(Browser().mFilterAnnouncements, 1);
    // A long-press state left over from the filter button would make this short press skip its
    // load.
    ValidatePreset(0);
    EXPECT_EQ(Browser().mLoads, 1);
}

TEST_F(BrowsingTest, AValidateHoldAskedBeforeARestoreNeitherLikesNorValidatesAfterIt)
{
    // A restore is asked while the button is held; the press timer may fire
    // before the restore is applied, and the application may come before
    // the release. Whatever comes after the restore, the hold acts no more.
    struct Case
    {
        const char* name;
        bool filter;
        bool timerFires;
        bool applied;
    };
    // All cases run on one controller, so each must leave no waiting press and no long-press state
    // for the next.
    const Case cases[] = {
        {"preset, released", false, false, false},
        {"preset, the timer fires, released", false, true, false},
        {"preset, the restore applied, released", false, false, true},
        {"preset, the restore applied, a timer already due, released", false, true, true},
        {"filter, released", true, false, false},
        {"filter, the timer fires, released", true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Sends press and release to the same button within a case, chosen by its filter field.
        const auto press = [&](bool pressed) {
            if (c.filter)
                Commands().SetFilterBrowsingActive(pressed);
            else
                Commands().SetPresetBrowsingActive(pressed);
        };
        // The counts are taken before the press because the fake browser keeps counting across
        // cases; each case checks for no change.
        const int loads = Browser().mLoads;
        const int likes = Browser().mLikeToggles;
        const int validations = Browser().mFilterValidations;
        press(true);
        EXPECT_EQ(Commands().CountWaitingPresses(), 1);
        mController.AskRestore();
        if (c.applied)
        {
            // Dropping the press empties the waiting list at once, yet the later release still
            // arrives and must find nothing to validate.
            Commands().DropPressesOvertakenByRestore();
            EXPECT_EQ(Commands().CountWaitingPresses(), 0) << "the press timer stops";
        }
        // When the restore was applied first, this stands for a timer callback that was already
        // due and comes after the drop.
        if (c.timerFires)
            mController.FireTimer(kPressTimer);
        EXPECT_EQ(Browser().mLikeToggles, likes);
        press(false);
        EXPECT_EQ(Browser().mLoads, loads);
        EXPECT_EQ(Browser().mFilterValidations, validations);
        EXPECT_EQ(Commands().CountWaitingPresses(), 0);
        EXPECT_FALSE(Commands().IsHardwareBrowseLongPress());
    }

    // Pressed after the restore, the button validates: the restore's
    // application meeting it leaves it be.
    Commands().SetPresetBrowsingActive(true);
    // This press came after the last AskRestore, so it is not overtaken: the timer keeps running
    // and the release loads.
    Commands().DropPressesOvertakenByRestore();
    EXPECT_TRUE(mController.IsTimerRunning(kPressTimer));
    Commands().SetPresetBrowsingActive(false);
    // One load in the whole test, since none of the cases above was allowed to load.
    EXPECT_EQ(Browser().mLoads, 1);
}

TEST_F(BrowsingTest, AnnouncementsNameTheBrowseOnceThenThePresets)
{
    for (int step = 0; step < 3; ++step)
        Commands().BrowsePreset({1, 0.0f});
    EXPECT_EQ(mController.mAnnouncements,
              (std::vector<std::string>{"Browsing presets, A", "B", "C"}));
    EXPECT_EQ(Browser().mSelected, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Browser().mViewRefreshes, 3);

    // Neither an empty name nor a preset made with 0 as second argument may be selected or
    // announced. The view is still refreshed for each step, so the count goes from 3 to 5.
    Browser().mList = {FakeBrowser::Preset(""), FakeBrowser::Preset("Typeless", 0)};
    Browser().mPosition = -1;
    Commands().BrowsePreset({1, 0.0f});
    Commands().BrowsePreset({1, 0.0f});
    EXPECT_EQ(Browser().mSelected.size(), 3u);
    EXPECT_EQ(mController.mAnnouncements.size(), 3u);
    EXPECT_EQ(Browser().mViewRefreshes, 5);
}

TEST_F(BrowsingTest, FilterBrowsingShowsTheRecordOnTheHardware)
{
    Browser().mFilterRecord.mValue = "Bass";
    // Without a movement nothing is browsed, shown or counted, so every list below holds just the
    // entry of the second call.
    Commands().BrowseFilter({}, true);
    Commands().BrowseFilter({-1, 0.0f}, true);
    EXPECT_EQ(Browser().mFilterBrowses, (std::vector<std::int32_t>{-1}));
    EXPECT_EQ(Hardware().mBrowseRecords, (std::vector<std::string>{"Bass"}));
    EXPECT_EQ(UsageEvents(), (std::vector<std::string>{"Browse Filter"}));
}

TEST_F(BrowsingTest, TheGateLetsOnlyHostControllerAndEditorOriginsThrough)
{
    // Blocking depends on the origin of the change alone as long as no popup is open.
    for (const std::uint32_t origin : {0u, 5u, 11u})
        EXPECT_FALSE(mController.IsHardwareCommandBlocked(origin)) << origin;
    for (const std::uint32_t origin : {2u, 3u, 13u})
        EXPECT_TRUE(mController.IsHardwareCommandBlocked(origin)) << origin;
    // An open popup blocks even origin 0, which passed a moment ago.
    Browser().mPopup = true;
    EXPECT_TRUE(mController.IsHardwareCommandBlocked(0));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
