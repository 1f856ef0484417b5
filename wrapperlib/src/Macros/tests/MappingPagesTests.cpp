// The mapping pages, the hardware's slot buttons and the reload of the
// slots' mappings after a preset load.

#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <stdexcept>

namespace Corvane::WrapperLib::Test
{
namespace
{

/** A browser that records the slot hooks and may accept slot selection. */
class SlotBrowser : public FakeBrowser
{
public:
    SlotBrowser() : FakeBrowser("db.db3", std::vector<std::string>{}) {}
    // Records the request whether or not it is accepted. The answer matters to the manager: after
    // true it moves to the slot's page.
    bool SelectSlot(std::int32_t currentPage, std::int32_t index) override
    {
        mSelected.emplace_back(currentPage, index);
        return mAcceptSelection;
    }
    bool SlotChanged(std::int32_t page) override
    {
        mChanged.push_back(page);
        return true;
    }
    bool SetCurrentSlot(std::int32_t page) override
    {
        mCurrent.push_back(page);
        return false;
    }
    // False by default, so a selection moves the page only in a test that asks for it.
    bool mAcceptSelection = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> mSelected;
    std::vector<std::int32_t> mChanged;
    std::vector<std::int32_t> mCurrent;
};

/** Slots 0 and 1 in service; slot 1's macro 1 holds a mapping that its
    index does not know yet. */
class PagesTest : public LiveMappingTest
{
protected:
    void SetUp() override
    {
        LiveMappingTest::SetUp();
        // InitializeSlot builds the pending index and SwapSlot puts it in service, so they must
        // run in this order.
        ASSERT_TRUE(Manager().InitializeSlot(1, kMacroInstrument, kMacroInstrument));
        Manager().SwapSlot(1);
        auto browser = std::make_unique<SlotBrowser>();
        // The pointer is taken before ownership moves to the preset manager, as the unique_ptr is
        // empty afterwards.
        mBrowser = browser.get();
        mController->Presets().SetPresetBrowserController(std::move(browser));
        const auto stored = static_cast<std::int32_t>(Id("Cutoff", 1));
        ParamValue bytes;
        bytes.SetData(&stored, sizeof(stored));
        // Written after the swap, so the index still lacks this mapping. It shows up in
        // mDestinations only once slot 1's mappings are loaded.
        mController->SetParamValue(1, Id("Macro1_Mapped1", 1), bytes);
    }
    std::uint32_t SlotOneMacroDestination()
    {
        return Manager().GetSlot(1).mFamilies.at("Macro1_Mapped").mDestinations.at(0);
    }
    // The buttons' ids are consecutive, so k counts from 0: Button(1, ...) acts on the second
    // button, the one for slot 1. A value of 1 presses and 0 releases.
    void Button(std::uint32_t k, float value)
    {
        mController->SetParamValue(2, Id("ControllerTabSelect1") + k, ParamValue(value));
    }

    // Not owned. It must be set to null when the preset manager's browser is replaced.
    SlotBrowser* mBrowser = nullptr;
};

TEST_F(PagesTest, TheControllerTabChoosesThePageLoadsItAndTellsTheBrowserOnce)
{
    // The value 0 to 1 spans three pages: 0 is page 0, 0.5 is page 1 and 1 is page 2.
    Edit("MapControllerTab", 0.5f, 2);
    EXPECT_EQ(Manager().GetCurrentSlot(), 1);
    EXPECT_EQ(Manager().GetWorkingSlot(), 1);
    EXPECT_EQ(SlotOneMacroDestination(), Id("Cutoff", 1)) << "slot 1's mappings were loaded";
    EXPECT_EQ(mBrowser->mChanged, std::vector<std::int32_t>{1});

    Edit("MapControllerTab", 0.5f, 2);
    EXPECT_EQ(mBrowser->mChanged, std::vector<std::int32_t>{1}) << "the same page again does nothing";

    // The different origin makes this a hold from the hardware: it turns on SplitPointMode and
    // marks button 0 as held, where origin 2 would have chosen a page.
    Edit("MapControllerTab", 0.7f, 5);
    EXPECT_FLOAT_EQ(Value("SplitPointMode"), 1.0f);
    EXPECT_TRUE(Manager().IsSlotButtonHeld(0));
    EXPECT_EQ(Manager().GetCurrentSlot(), 1) << "a hardware hold keeps the page";
}

TEST_F(PagesTest, AMissingBrowserControllerSkipsOnlyTheBrowsersPart)
{
    // Replacing the controller destroys the browser, so the test's pointer is cleared with it.
    mController->Presets().SetPresetBrowserController(nullptr);
    mBrowser = nullptr;
    EXPECT_NO_THROW(Edit("MapControllerTab", 1.0f, 2));
    // The page is changed although the browser can't be told, and the absence is only logged.
    EXPECT_EQ(Manager().GetCurrentSlot(), 2);
    EXPECT_TRUE(LoggedContaining("The preset Browser Controller hasn't been created yet"));
}

TEST_F(PagesTest, AReleasedSlotButtonSelectsASlotOnlyWhenNothingElseHappenedDuringTheHold)
{
    // Pressing selects nothing yet. It starts the hold and turns on SplitPointMode, and the
    // decision falls on release.
    Button(1, 1.0f);
    EXPECT_FLOAT_EQ(Value("SplitPointMode"), 1.0f);
    Manager().SetUsedDuringHold(); // a knob turned while the button is held
    Button(1, 0.0f);
    EXPECT_TRUE(mBrowser->mSelected.empty());
    EXPECT_FLOAT_EQ(Value("SplitPointMode"), 0.0f);

    // The second press arrives while the first button is down. That spoils both releases, so
    // neither of them selects a slot.
    Button(1, 1.0f);
    Button(2, 1.0f);
    Button(1, 0.0f);
    Button(2, 0.0f);
    EXPECT_TRUE(mBrowser->mSelected.empty()) << "both part buttons held together";

    mBrowser->mAcceptSelection = true;
    Button(2, 1.0f);
    Button(2, 0.0f);
    // The pair is the page at the time, 0, and the button's index, 2. That it arrives shows the
    // two spoiled holds left nothing behind.
    EXPECT_EQ(mBrowser->mSelected, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 2}}))
        << "the hold state was clear again";
    EXPECT_EQ(Manager().GetCurrentSlot(), 2);
    EXPECT_FLOAT_EQ(Value("MapControllerTab"), 1.0f);
}

TEST_F(PagesTest, SlotButtonsAreRefusedWhileMapping)
{
    // The refusal is logged for debugging only, so the category's level has to be lowered for the
    // sink to see it.
    CLog::GetInstance().SetCategoryLevel("gui", CLog::kDebug);
    Edit("MapAssignModeOn", 1.0f, 2);
    ASSERT_TRUE(Manager().IsAssignModeOn());
    Button(1, 1.0f);
    Button(1, 0.0f);
    EXPECT_TRUE(Logged("Cannot process hw event to select slot : mapping in progress"));
    // The refused press doesn't start a hold, so the release after it has nothing to act on.
    EXPECT_FALSE(Manager().IsSlotButtonHeld(1));
    EXPECT_TRUE(mBrowser->mSelected.empty());
}

TEST_F(PagesTest, ReloadingAnOrdinaryInstrumentsPresetLoadsSlotZeroOnPageZero)
{
    // Starts on page 1, so that the return to page 0 is a visible change.
    Edit("MapControllerTab", 0.5f, 2);
    JuceCorvaneLib::PresetData preset;
    preset.id.instrumentType = kMacroInstrument;
    mController->Presets().SetCurrentPreset(preset);
    Manager().SetReady(true);
    std::vector<std::int32_t> loaded;
    // The callback notes the working slot at each load. A single 0 shows that one slot was loaded,
    // and that the working slot was already set when the callback ran.
    Manager().ReloadMappings(0, [&] { loaded.push_back(Manager().GetWorkingSlot()); });
    EXPECT_EQ(loaded, std::vector<std::int32_t>{0});
    EXPECT_EQ(Manager().GetCurrentSlot(), 0);
    EXPECT_FLOAT_EQ(Value("MapControllerTab"), 0.0f);
    EXPECT_EQ(mBrowser->mCurrent, std::vector<std::int32_t>{0});
}

TEST_F(PagesTest, TheKeyboardControllersNameReloadsTheMappingsOnlyWhenItChanges)
{
    JuceCorvaneLib::PresetData preset;
    preset.id.instrumentType = kMacroInstrument;
    mController->Presets().SetCurrentPreset(preset);
    Manager().SetReady(true);
    const std::uint32_t nameId = Id("MidiControllerName");
    // Pads the text with zeros to 32 bytes, so the parameter always receives a block of the same
    // size.
    const auto named = [](std::string text) {
        text.resize(32, '\0');
        ParamValue bytes;
        bytes.SetData(text.data(), text.size());
        return bytes;
    };
    // Each reload tells the browser the current page.
    mController->SetParamValue(2, nameId, named("Keys 49"));
    ASSERT_EQ(mBrowser->mCurrent.size(), 1u) << "a new name reloads";

    // The editor's build hands every value to the listeners again, the name
    // too: the tables the state holds stay.
    Manager().OnParamChanged(nameId, named("Keys 49"), 2);
    EXPECT_EQ(mBrowser->mCurrent.size(), 1u) << "the same name again is no change";

    // A different name counts as a change again, which shows that the comparison is with the last
    // name and not a one-time switch.
    mController->SetParamValue(2, nameId, named("Keys 61"));
    EXPECT_EQ(mBrowser->mCurrent.size(), 2u);
}

TEST_F(PagesTest, AnUnknownPageTypeIsLoggedAndThrown)
{
    // Type 2 is still known and answers with the working slot, so 3 is the first value beyond the
    // range.
    EXPECT_EQ(Manager().GetCurrentMappingPage(2), Manager().GetWorkingSlot());
    try
    {
        Manager().GetCurrentMappingPage(3);
        ADD_FAILURE() << "no throw";
    }
    catch (const std::out_of_range& e)
    {
        // The number follows the text directly, without a space, and the comparison is exact.
        EXPECT_STREQ(e.what(), "unknown param mapping type3");
    }
    EXPECT_TRUE(LoggedContaining("unknown param mapping type"));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
