/*
 * Drives the filter browsing screen through a real component tree and checks its list, its mode
 * and the calls it makes. The tree's context points at two fakes: one stands for the bridge and
 * records browsing steps, the restore flag and the remembered items, the other supplies the names
 * for each mode. Tests either call the screen directly, fire the browser's filter signal or
 * dispatch encoder and back events, then compare the screen's state with what the fakes recorded.
 * Both fakes have to be in the context before the tree is built and have to outlive it.
 */
#include "wrapperlib/src/Midi/Controllers/Tastera3/tests/TS3TestSupport.h"

#include "testsupport/CapturingLogSink.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3BrowseFiltersScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Format.h"

#include <gtest/gtest.h>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

namespace
{

/** The bridge's filter memory and browsing steps, recorded. */
class FilterHardware : public FakeHardware
{
public:
    void BrowseFilter(std::int32_t steps, float fraction, bool flag) override
    {
        // std::to_string prints a float with six decimals, so a fraction of 0.5 is recorded as
        // "0.500000" and the expected strings must spell it that way.
        mCalls.push_back("BrowseFilter(" + std::to_string(steps) + ", " + std::to_string(fraction) + ", " +
                         (flag ? "true" : "false") + ")");
    }
    void SetFilterBrowsingActive(bool active) override { Call("FilterBrowsingActive", active ? 1 : 0); }
    bool BrowseBack() override
    {
        mCalls.push_back("BrowseBack");
        // False by default, which plays a bridge that declines the step back; a test sets
        // mBackAccepted to play one that accepts it.
        return mBackAccepted;
    }
    bool GetFilterRestoreFlag() const override { return mRestore; }
    // The flag is stored but not added to mCalls, so the tests check mRestore separately from the
    // call list.
    void SetFilterRestoreFlag(bool on) override { mRestore = on; }
    Corvane::JuceCorvaneLib::BrowseDisplayRecord GetRememberedFilterItem(std::int32_t category) const override
    {
        // The category indexes the array unchecked, so it has to lie within 0..4. Slot 0 belongs
        // to the types.
        return mRemembered[static_cast<std::size_t>(category)];
    }
    void SetRememberedFilterItem(std::int32_t category, const Corvane::JuceCorvaneLib::BrowseDisplayRecord& item) override
    {
        mRemembered[static_cast<std::size_t>(category)] = item;
    }

    bool mBackAccepted = false;
    bool mRestore = false;
    std::array<Corvane::JuceCorvaneLib::BrowseDisplayRecord, 5> mRemembered;
};

/** The preset browser's filter lists as the shell hands them on. */
class FilterOwner : public ParamOwner
{
public:
    std::vector<std::string> GetFilterListNames(std::int32_t mode, const std::string& type) const override
    {
        // Mode 1 is the only one that depends on the type. Only "Pad" has sub-types here; another
        // type gets an empty list.
        if (mode == 1)
            return type == "Pad" ? std::vector<std::string>{"Warm", "Bright"} : std::vector<std::string>{};
        const auto found = mLists.find(mode);
        return found != mLists.end() ? found->second : std::vector<std::string>{};
    }
    // The empty name in list 0 is there on purpose: it makes positions in the browser's list
    // differ from those on the screen. "Lead" is at 3 here but at 2 among the labels. Tests edit
    // these lists to simulate a library that changes.
    std::map<std::int32_t, std::vector<std::string>> mLists{
        {0, {"Pad", "", "Bass", "Lead"}}, {2, {"Piano", "Organ"}}, {3, {"Dark"}}, {4, {"Factory"}}};
};

// Owns the fakes and the rig, whose context refers to the fakes by raw pointer. mScreen and
// mBrowser point into the rig's tree and are replaced on each SetUp.
struct TS3FilterScreen : ::testing::Test
{
    std::unique_ptr<FilterHardware> mHardwareHolder;
    std::unique_ptr<FilterOwner> mOwnerHolder;
    std::unique_ptr<TS3Rig> mRigHolder;
    TS3BrowseFiltersScreen* mScreen = nullptr;
    TestBrowser* mBrowser = nullptr;

    // The tree has to go before the fakes it points to.
    ~TS3FilterScreen() override { mRigHolder.reset(); }

    /** A fresh tree over fresh fakes (also between the rows of a table). */
    void SetUp() override
    {
        // Resetting the rig first matters when SetUp runs again: replacing a fake while the old
        // tree still lived would leave that tree with a dangling pointer.
        mRigHolder.reset();
        mHardwareHolder = std::make_unique<FilterHardware>();
        mOwnerHolder = std::make_unique<FilterOwner>();
        mRigHolder = std::make_unique<TS3Rig>();
        // Set before Build, so that the components are created against these fakes and not against
        // the rig's own.
        mRigHolder->mContext->mHardwareManager = mHardwareHolder.get();
        mRigHolder->mContext->mOwner = mOwnerHolder.get();
        ASSERT_TRUE(mRigHolder->Build(R"(<ts3_browse_filters title="f"/>)"));
        mScreen = mRigHolder->Find<TS3BrowseFiltersScreen>("f");
        mBrowser = mRigHolder->Find<TestBrowser>("browser");
        ASSERT_NE(mScreen, nullptr);
        ASSERT_NE(mBrowser, nullptr);
        mScreen->UpdateScreenContent(false);
        // Building and filling the screen may already have recorded calls. They are dropped
        // because the tests compare the complete call list.
        mHardwareHolder->mCalls.clear();
    }
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (const auto& item : mScreen->GetList().mItems)
            labels.push_back(item.mLabel);
        return labels;
    }
    // Looks the label up with at(), so an empty list or a stale index throws and fails the test
    // instead of reading past the end.
    std::string Current() const { return mScreen->GetList().mItems.at(mScreen->GetList().mCurrent).mLabel; }
};

} // namespace

TEST_F(TS3FilterScreen, FilteringModeFromText)
{
    struct Case
    {
        const char* text;
        TS3BrowseFiltersScreen::Mode mode;
        const char* title;
        bool restore;
        const char* log;
    };
    // Every row starts from the types, where a text that names no mode is tried as a type: "Pad"
    // opens its sub-types under its own name, while "Nope" is reported and the types stay.
    // Choosing any view other than the types sets the restore flag.
    const Case cases[] = {
        {"Characteristics", TS3BrowseFiltersScreen::kGenres, "GENRES", true, nullptr},
        {"Genres", TS3BrowseFiltersScreen::kGenres, "GENRES", true, nullptr},
        {"Instruments", TS3BrowseFiltersScreen::kInstruments, "INSTRUMENTS", true, nullptr},
        {"Sound Banks", TS3BrowseFiltersScreen::kBanks, "BANKS", true, nullptr},
        {"", TS3BrowseFiltersScreen::kTypes, "TYPES", false, nullptr},
        {"Pad", TS3BrowseFiltersScreen::kSubtypes, "Pad", true, nullptr},
        {"Nope", TS3BrowseFiltersScreen::kTypes, "TYPES", false, "Cannot set filtering mode to Nope: unknown type"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Run again for each row, because the mode and the restore flag left by the previous row
        // would otherwise decide the outcome.
        SetUp();
        Corvane::Test::CapturingLogSink log;
        mScreen->SetFilteringModeFromString(c.text);
        EXPECT_EQ(mScreen->GetMode(), c.mode);
        EXPECT_EQ(mScreen->GetList().mTitle, c.title);
        EXPECT_EQ(mHardwareHolder->mRestore, c.restore);
        if (c.log != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.log));
        }
        else if (std::string(c.text).empty())
        {
            // An empty text means the types and is a valid request, so nothing at all may be
            // logged.
            EXPECT_EQ(log.Count(), 0);
        }
    }
}

TEST_F(TS3FilterScreen, SubtypesAndModesRefuseWhatTheyCannotShow)
{
    mScreen->SetFilteringModeFromString("Pad");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Warm", "Bright"}));
    EXPECT_EQ(mScreen->GetList().mTitleIcon, Corvane::WrapperLib::TS3Format::TypeIconFromName("Pad"));
    mScreen->SetFilteringModeFromString("Bass"); // another type's name in the sub-types is ignored
    EXPECT_EQ(mScreen->GetMode(), TS3BrowseFiltersScreen::kSubtypes);

    // Back to the types from a type's sub-types is no new choice to restore.
    mHardwareHolder->mRestore = false;
    mScreen->SetFilteringModeFromString("Types");
    EXPECT_EQ(mScreen->GetMode(), TS3BrowseFiltersScreen::kTypes);
    EXPECT_FALSE(mHardwareHolder->mRestore);
    EXPECT_FALSE(mScreen->GetList().mTitleIcon.has_value());

    mScreen->SetFilteringModeFromString("Genres");
    Corvane::Test::CapturingLogSink log;
    mScreen->SetFilteringModeFromString("Pad");
    // From the genres a type name is not looked up as a type, so the same "Pad" that worked from
    // the types is now an unknown mode and the genres stay.
    EXPECT_TRUE(log.Contains("Cannot set filtering mode to Pad: unknown mode"));
    EXPECT_EQ(mScreen->GetMode(), TS3BrowseFiltersScreen::kGenres);
}

TEST_F(TS3FilterScreen, ListsSkipEmptyNamesShowIconsAndKeepTheSelection)
{
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Pad", "Bass", "Lead"}));
    EXPECT_EQ(mScreen->GetList().mItems[1].mIcon, Corvane::WrapperLib::TS3Format::TypeIconFromName("Bass"));

    // The selection follows the name and not the position: "Lead" moves from place 2 to place 0,
    // and place 2 does not even exist in the shorter list.
    mScreen->SetSelected("Lead");
    mOwnerHolder->mLists[0] = {"Lead", "Pad"};
    mScreen->UpdateScreenContent(false);
    EXPECT_EQ(Current(), "Lead");

    // An item the list lacks is not selected, and that is no error.
    Corvane::Test::CapturingLogSink log;
    // The list is left unchanged for this call, so reading it again still does not turn up "Keys"
    // and the old selection holds.
    mScreen->SetSelected("Keys");
    EXPECT_FALSE(log.Contains("| error |"));
    EXPECT_EQ(Current(), "Lead");
    // A list that gained the item since it was read is read again.
    mOwnerHolder->mLists[0] = {"Lead", "Pad", "Keys"};
    mScreen->SetSelected("Keys");
    EXPECT_EQ(Current(), "Keys");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Lead", "Pad", "Keys"}));

    mScreen->SetFilteringModeFromString("Genres");
    // Only names of types have icons; the items of the genres carry none.
    EXPECT_FALSE(mScreen->GetList().mItems[0].mIcon.has_value());
}

TEST_F(TS3FilterScreen, FilterItemRestoresTheRememberedItem)
{
    struct Case
    {
        bool restore;
        const char* remembered;
        const char* selected;
        const char* browse;
    };
    // Only the first row restores: the flag is set and the remembered item is neither empty nor
    // the one that just arrived. "Lead" is browsed to with 3, since the list is Pad, an empty
    // name, Bass, Lead.
    const Case cases[] = {
        // The position is the browser list's, whose empty name the screen leaves out.
        {true, "Lead", "Lead", "BrowseFilter(3, 0.000000, false)"},
        {true, "Pad", "Pad", nullptr},  // the item itself: nothing to restore
        {true, "", "Pad", nullptr},
        {false, "Lead", "Pad", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.remembered) + (c.restore ? " restoring" : ""));
        SetUp();
        mHardwareHolder->mRestore = c.restore;
        mHardwareHolder->mRemembered[0].mValue = c.remembered;
        // Fires the browser's signal by hand, as if it had just moved to "Pad" among the types.
        mBrowser->mFilterItem(Corvane::JuceCorvaneLib::BrowseDisplayRecord{"Types", "Pad", "", 0});
        EXPECT_EQ(Current(), c.selected);
        // The flag is used up by one filter item, whether or not there was something to restore.
        // Otherwise a later item would trigger the jump again.
        EXPECT_FALSE(mHardwareHolder->mRestore);
        const std::vector<std::string> expected =
            c.browse != nullptr ? std::vector<std::string>{c.browse} : std::vector<std::string>{};
        EXPECT_EQ(mHardwareHolder->mCalls, expected);
    }
}

TEST_F(TS3FilterScreen, AnEmptyListSaysNoPresetsFound)
{
    mOwnerHolder->mLists[0].clear();
    mScreen->UpdateScreenContent(false);
    mOwnerHolder->mWrites.clear();
    mScreen->DisplayImpl();
    ASSERT_FALSE(mOwnerHolder->mWrites.empty());
    // The message has id 0D, the notice in field 0 and the offer to clear the filters in field 3.
    EXPECT_EQ(Hex(mOwnerHolder->mWrites.back()),
              "0D 00 " + Hex({'N', 'o', ' ', 'p', 'r', 'e', 's', 'e', 't', 's', ' ', 'f', 'o', 'u', 'n', 'd'}) +
                  " 00 01 01 00 02 01 01 01 00 03 " +
                  Hex(std::vector<std::uint8_t>(std::begin("CLEAR BROWSING FILTERS"),
                                                std::end("CLEAR BROWSING FILTERS") - 1)) +
                  " 00 04 00 00");

    mBrowser->SetState(1, false);
    mHardwareHolder->mCalls.clear();
    // With nothing to browse, back is handled by the screen itself: it returns the browser to
    // state 0 and never asks the bridge to step back.
    EXPECT_TRUE(mRigHolder->Dispatch(BackButtonEvent{true}));
    EXPECT_EQ(mBrowser->mState, 0);
    // Browsing goes on from the loaded preset; the keyboard stays connected.
    EXPECT_EQ(mHardwareHolder->mCalls, (std::vector<std::string>{"ShowLoadedPreset"}));
}

TEST_F(TS3FilterScreen, TheEncoderAndBackGoToTheBridge)
{
    EXPECT_TRUE(mRigHolder->Dispatch(EncoderTurnEvent{2, 0.5f}));
    mScreen->SetSelected("Bass");
    EXPECT_TRUE(mRigHolder->Dispatch(EncoderClickEvent{true}));
    EXPECT_EQ(mHardwareHolder->mRemembered[0].mValue, "Bass");
    EXPECT_FALSE(mRigHolder->Dispatch(BackButtonEvent{false}));
    EXPECT_FALSE(mRigHolder->Dispatch(BackButtonEvent{true})); // declined: the browser's list is refreshed instead
    mHardwareHolder->mBackAccepted = true;
    EXPECT_TRUE(mRigHolder->Dispatch(BackButtonEvent{true}));
    // Four entries for five events: the back event carrying false is neither consumed nor
    // forwarded. The turn passes its steps and fraction on unchanged, and the click both stores
    // the current item and switches filter browsing on.
    EXPECT_EQ(mHardwareHolder->mCalls, (std::vector<std::string>{"BrowseFilter(2, 0.500000, true)", "FilterBrowsingActive(1)",
                                                          "BrowseBack", "BrowseBack"}));

    // A type's sub-types are not remembered: the type is.
    mScreen->SetFilteringModeFromString("Pad");
    mRigHolder->Dispatch(EncoderClickEvent{false});
    // The sub-type "Warm" was never written to the types' slot, so "Bass" from the earlier click
    // is still there.
    EXPECT_EQ(mHardwareHolder->mRemembered[0].mValue, "Bass");
}
