// The hardware bridge: payload bytes, the display families, parameter values
// on the keyboards' displays, lights and soft connect, over a fake owner with
// hand-fired timers and an injected clock.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/OutputHWManager.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/Midi/ControllerDefinition.h"
#include "wrapperlib/src/Midi/Controllers/tests/BrowsingTestSupport.h"
#include "wrapperlib/src/Midi/Controllers/tests/ControllersTestSupport.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Midi/tests/MidiTestSupport.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace Corvane::WrapperLib::Test
{
namespace
{

using JuceCorvaneLib::PresetData;
using JuceCorvaneLib::PresetDataId;

// Takes ints so call sites can list byte values without casts. Each one is narrowed to char and
// pushed singly, so zero bytes stay in the string instead of ending it; the payloads below are
// full of them.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

/** The plug-in object as the bridge sees it: named reserved parameters,
    descriptors, recorded writes. */
class BridgeOwner : public FakeHWOwner
{
public:
    // Reserved ids count up from here, far below the 1'000'000 range that the value tests use for
    // their parameters, so the two kinds never meet in mDescriptors.
    static constexpr std::uint32_t kFirstReserved = 500;

    // The id is the base plus the number of names registered so far: the first name gets 500, the
    // second 501. Names must differ within a test, because the count is the only source of new
    // ids. With items left at 0 the parameter has a descriptor but no item list, which is enough
    // for parameters that are only written to.
    std::uint32_t AddReserved(const std::string& name, std::size_t items = 0)
    {
        const auto id = static_cast<std::uint32_t>(kFirstReserved + mReserved.size());
        mReserved[name] = id;
        ParamDescriptor& descriptor = mDescriptors[id];
        descriptor.mName = name;
        if (items > 0)
        {
            // Each list lives on the heap behind its own unique_ptr, so the raw pointer stored in
            // the descriptor stays valid when mLists grows and moves its elements.
            mLists.push_back(std::make_unique<ItemList>());
            for (std::size_t i = 0; i < items; ++i)
                mLists.back()->mItems.push_back(std::to_string(i));
            descriptor.mItemList = mLists.back().get();
            descriptor.mIsList = true;
        }
        return id;
    }
    ParamDescriptor& AddParam(std::uint32_t id, const std::string& name)
    {
        ParamDescriptor& descriptor = mDescriptors[id];
        descriptor.mName = name;
        return descriptor;
    }
    // Creates the descriptor if the id has none yet. A list set earlier for the same id is
    // replaced in the descriptor but stays in mLists, so a pointer taken before the call does not
    // dangle.
    void SetItems(std::uint32_t id, const std::vector<std::string>& items)
    {
        mLists.push_back(std::make_unique<ItemList>());
        mLists.back()->mItems = items;
        mDescriptors[id].mItemList = mLists.back().get();
        mDescriptors[id].mIsList = true;
    }

    // A name the test never registered gives nullopt, which is how a parameter the plug-in does
    // not have is simulated.
    std::optional<std::uint32_t> FindReservedParam(const std::string& name) const override
    {
        const auto found = mReserved.find(name);
        return found == mReserved.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
    }
    const ParamDescriptor* FindDescriptor(std::uint32_t id) const override
    {
        const auto found = mDescriptors.find(id);
        return found == mDescriptors.end() ? nullptr : &found->second;
    }
    // Reads what WriteFloatParam stored last, or 0 for an id that was never written.
    float GetNormalizedValue(std::uint32_t id) const override
    {
        const auto found = mValues.find(id);
        return found == mValues.end() ? 0.0f : found->second;
    }
    std::vector<std::uint8_t> GetDataValue(std::uint32_t id) const override
    {
        const auto found = mData.find(id);
        return found == mData.end() ? std::vector<std::uint8_t>() : found->second;
    }
    // Keeps both the history and the latest value. The history lets a test check order and
    // repeats; the latest value makes a later GetNormalizedValue agree with what the bridge wrote.
    void WriteFloatParam(std::uint32_t id, float value) override
    {
        mFloatWrites.emplace_back(id, value);
        mValues[id] = value;
    }
    std::optional<std::uint32_t> FindSlotParam(std::uint32_t slot, const std::string& name) const override
    {
        const auto found = mSlotParams.find({slot, name});
        return found == mSlotParams.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
    }
    // Ids without an entry answer -1, meaning no engine text. Only the tooltip test fills
    // mTextIndices, so the other tests get their value texts from the descriptor.
    std::int32_t GetEngineTextIndex(std::uint32_t id) const override
    {
        const auto found = mTextIndices.find(id);
        return found == mTextIndices.end() ? -1 : found->second;
    }
    bool IsShownOnHardware(std::uint32_t id) const override { return mHidden.count(id) == 0; }
    bool IsMappingSource(std::uint32_t id) const override { return mSources.count(id) != 0; }
    // Puts the id in the name, so a test can tell which parameter the bridge asked about:
    // 1'000'010 becomes "Macro 1000010".
    std::string GetMappingDisplayName(std::uint32_t id) const override { return "Macro " + std::to_string(id); }
    // Both an unknown id and a source without exactly one destination give nullopt.
    // IsMappingSource tells them apart, because it looks only for the key and ignores the stored
    // optional.
    std::optional<std::uint32_t> GetSingleMappedParam(std::uint32_t id) const override
    {
        const auto found = mSources.find(id);
        return found == mSources.end() ? std::nullopt : found->second;
    }
    bool CanUndo() const override { return mCanUndo; }
    bool CanRedo() const override { return mCanRedo; }
    bool IsStandaloneHost() const override { return mStandalone; }
    void Announce(const std::string& text) override { mAnnounced.push_back(text); }
    void SetHardwareMessageText(const std::string& text) override { mMessageText = text; }
    std::string GetCurrentControllerName() const override { return mController; }
    std::uint32_t GetCurrentControllerFlags() const override { return mFlags; }
    bool HasOpenOutputPort() const override { return mPortOpen; }
    bool OutputPortCanSpeak() const override { return mCanSpeak; }
    void SendOutputPortSoftDisconnect() override { ++mSoftDisconnects; }
    // All browser calls go as text into one list, so a test compares their order across different
    // methods as well as their arguments.
    void SelectFilterCategory(std::int32_t category) override { mBrowserCalls.push_back("select " + std::to_string(category)); }
    void SetGenresCategoryOpened(bool opened) override { mBrowserCalls.push_back(opened ? "genres on" : "genres off"); }
    void SetGenreCategoryLabel(const std::string& label) override { mBrowserCalls.push_back("label " + label); }
    void SelectBankCategory() override { mBrowserCalls.push_back("bank"); }

    /** The "Hardware Display" writes as texts. */
    std::vector<std::string> Displays() const
    {
        // Copies by iterator range, so zero bytes inside a payload survive and the strings compare
        // equal to those built with Bytes.
        std::vector<std::string> out;
        for (const auto& bytes : mWrites)
            out.emplace_back(bytes.begin(), bytes.end());
        return out;
    }
    std::vector<float> FloatWritesOf(std::uint32_t id) const
    {
        std::vector<float> out;
        for (const auto& [written, value] : mFloatWrites)
            if (written == id)
                out.push_back(value);
        return out;
    }

    std::map<std::string, std::uint32_t> mReserved;
    std::map<std::uint32_t, ParamDescriptor> mDescriptors;
    // Owns each list that a descriptor points to; entries are only added, never removed, while the
    // owner lives.
    std::vector<std::unique_ptr<ItemList>> mLists;
    std::map<std::uint32_t, float> mValues;
    std::map<std::uint32_t, std::vector<std::uint8_t>> mData;
    // Keyed by slot and name together, so the same tooltip name can exist in several slots with
    // different ids.
    std::map<std::pair<std::uint32_t, std::string>, std::uint32_t> mSlotParams;
    std::map<std::uint32_t, std::int32_t> mTextIndices;
    std::set<std::uint32_t> mHidden;
    // A key marks the id as a mapping source; its value is the single destination, or nullopt when
    // there is none to show.
    std::map<std::uint32_t, std::optional<std::uint32_t>> mSources;
    std::vector<std::pair<std::uint32_t, float>> mFloatWrites;
    std::vector<std::string> mAnnounced;
    std::vector<std::string> mBrowserCalls;
    std::string mMessageText;
    // Tests that do not set a controller run as this one, whose presets and filter items are
    // written as plain indexed fields rather than as the Essential keyboard's three screens.
    std::string mController = "Pocketa 3";
    std::uint32_t mFlags = kDisplayValues;
    bool mCanUndo = false;
    bool mCanRedo = false;
    bool mStandalone = false;
    bool mPortOpen = false;
    bool mCanSpeak = true;
    int mSoftDisconnects = 0;
};

// Shared base for the bridge tests. A test arranges mOwner, calls the bridge, fires timers by hand
// and then reads the owner's recorded writes, so nothing here waits for real time.
class OutputHWManagerTest : public ::testing::Test
{
protected:
    OutputHWManagerTest()
    {
        // Some expected messages are logged at a low level, so both categories are opened up to
        // debug before the bridge exists. The logger is a singleton, so the levels stay set after
        // the test.
        for (const char* category : {"controllers", "midi"})
            CLog::GetInstance().SetCategoryLevel(category, CLog::kDebug);
    }
    // Built on first use, so a test can set the controller, flags and parameters before the bridge
    // first sees the owner. After mBridge.reset() the next call gives a fresh bridge with no hold,
    // running timers or remembered text, on the same owner.
    OutputHWManager& Bridge()
    {
        if (mBridge == nullptr)
        {
            OutputHWEnvironment environment;
            environment.mManualTimers = true;
            // The lambda reads mNow at each call, so AdvanceMs takes effect at once in a bridge
            // that already exists.
            environment.mSteadyNanos = [this] { return mNow; };
            mBridge = std::make_unique<OutputHWManager>(mOwner, environment);
        }
        return *mBridge;
    }
    // Checks that the timer was really started before running it, so a test cannot pass by firing
    // one the bridge never armed. The assertion only leaves this helper, not the calling test.
    // Tests that want a callback whatever the timer's state call timerCallback directly.
    void Fire(int timer)
    {
        ASSERT_TRUE(Bridge().IsTimerActive(timer)) << timer;
        Bridge().timerCallback(timer);
    }
    // The clock counts nanoseconds, so 100 ms adds 100'000'000.
    void AdvanceMs(std::int64_t ms) { mNow += ms * 1'000'000; }

    // Declared first so that it is destroyed last: the JUCE message system has to outlive the
    // bridge and its timers. For the same reason mOwner and mNow come before mBridge, which uses
    // both.
    juce::ScopedJuceInitialiser_GUI mJuce;
    BridgeOwner mOwner;
    std::int64_t mNow = 1'000'000'000;
    std::unique_ptr<OutputHWManager> mBridge;
    Corvane::Test::CapturingLogSink mLog;
};

//--- Payloads ------------------------------------------------------------------

TEST(HardwareDisplayPayloads, EncodeTheDisplaysBytesExactly)
{
    // Thirteen spaces have to be shared out: 13 / 2 gives 6 on the left and the odd one goes to
    // the right.
    EXPECT_EQ(CenterText("ABC", 16), std::string(6, ' ') + "ABC" + std::string(7, ' '));
    // A text longer than the width is cut to it and gets no padding.
    EXPECT_EQ(CenterText("ABCDEFGHIJKLMNOPQRST", 16), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(CenterText("Pad", 14), std::string(5, ' ') + "Pad" + std::string(6, ' '));
    EXPECT_EQ(CenterText("Bass", 14), std::string(5, ' ') + "Bass" + std::string(5, ' '));
    // The arrows take one column each, so the text is centred in 14 to keep the whole line at 16.
    EXPECT_EQ(ArrowedLine("Pad"), "<" + CenterText("Pad", 14) + ">");

    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    // The entries are given as 3 then 1 but come out in index order. Each is its index byte, the
    // text and a zero. Only the text at index 1 is cut to 16 characters here; the one at index 3
    // keeps all 20.
    EXPECT_EQ(EncodeIndexedTexts({{3, twenty}, {1, twenty}}),
              Bytes({1}) + twenty.substr(0, 16) + Bytes({0, 3}) + twenty + Bytes({0}));
    // The same text at the same index stays whole with this encoder, which is the difference
    // between the two.
    EXPECT_EQ(EncodeFields({{1, twenty}}), Bytes({1}) + twenty + Bytes({0}));
    EXPECT_EQ(EncodeHeaderText(34, "Pad"), Bytes({1, 1, 34, 0, 2}) + "Pad" + Bytes({0}));

    // Only the first and last buttons are filled, to show that the two between them are still
    // sent, with empty labels and zeros, so the payload covers all four.
    std::array<ScreenButtonRecord, 4> buttons;
    buttons[0] = {"Oct", 7, 9};
    buttons[3] = {"X", 1, 2};
    // After the leading 3, button i uses the tags 0x10 * (i + 1) and the two that follow: first
    // the record's last number, then the label, then its middle number. For button 0, {"Oct", 7,
    // 9} sends 9 under 0x10, "Oct" under 0x11 and 7 under 0x12.
    EXPECT_EQ(EncodeButtonLabels(buttons),
              Bytes({3, 0x10, 9, 0, 0x11}) + "Oct" + Bytes({0, 0x12, 7, 0}) +                //
                  Bytes({0x20, 0, 0, 0x21, 0, 0x22, 0, 0}) + Bytes({0x30, 0, 0, 0x31, 0, 0x32, 0, 0}) +
                  Bytes({0x40, 2, 0, 0x41}) + "X" + Bytes({0, 0x42, 1, 0}));
}

TEST(HardwareDisplayPayloads, TypeIconsAndPresetTexts)
{
    // The flag matters for "Template", which gives 0 without it and 51 with it.
    EXPECT_EQ(OutputHWManager::GetTypeIcon("Template", false), 0);
    EXPECT_EQ(OutputHWManager::GetTypeIcon("Template", true), 51);
    EXPECT_EQ(OutputHWManager::GetTypeIcon("Pad", false), 34);
    EXPECT_EQ(OutputHWManager::GetTypeIcon("pad", true), 0);
    // An empty preset shows a prompt instead of a blank line.
    EXPECT_EQ(OutputHWManager::GetPresetDisplayName(PresetData()), "Browse to load");
}

//--- Display families ----------------------------------------------------------

TEST_F(OutputHWManagerTest, APocketaWithoutUIFileShowsTheLikedMessageThenThePresetAgain)
{
    Corvane::Test::TempFolder resources;
    // Points the resource lookup at an empty folder, so no UI file can be found whatever is
    // installed on the machine. The setting is global, which is why each test that depends on it
    // sets its own folder.
    Resources::GetInstance().SetResourcesFolder(resources.Path() + "/");
    // Having no file is not a failure: the call returns true and the bridge goes on without a
    // tree, writing to the display parameter.
    EXPECT_TRUE(Bridge().BuildSysexBrowser("Pocketa 3", false));
    EXPECT_EQ(Bridge().GetSysexComponent(), nullptr);

    EXPECT_TRUE(Bridge().ShowLikedState(true, "X"));
    ASSERT_EQ(mOwner.Displays().size(), 1u);
    EXPECT_EQ(mOwner.Displays()[0], Bytes({1}) + "Liked X" + Bytes({0, 2, 0, 3}) + "Liked X" + Bytes({0}));
    // The message also becomes the persistent text, the one the display returns to after a
    // parameter value was shown.
    EXPECT_EQ(Bridge().GetPersistentText(), mOwner.Displays()[0]);

    Fire(OutputHWManager::kLikedTimer);
    ASSERT_EQ(mOwner.Displays().size(), 2u);
    // Compares only the first field, the index byte and "Preset" (1 + 6 = 7 characters), since
    // this test is about the return to the preset and not its contents.
    EXPECT_EQ(mOwner.Displays()[1].substr(0, 7), Bytes({1}) + "Preset" + "");

    // With this flag the call reports false and writes nothing, so the count stays at 2.
    mOwner.mFlags |= kDontDisplayLikeAnimation;
    EXPECT_FALSE(Bridge().ShowLikedState(false, "X"));
    EXPECT_EQ(mOwner.Displays().size(), 2u);
}

TEST_F(OutputHWManagerTest, TheUIFileDecidesWhetherTheScreenTreeServesTheController)
{
    RegisterTestTags();
    Corvane::Test::TempFolder resources;
    Resources::GetInstance().SetResourcesFolder(resources.Path() + "/");
    // This file parses but holds no browser element, which makes it different from a missing file:
    // the build fails, logs and leaves no tree behind.
    resources.WriteFile("controllers/browser/Plain-generated.xml",
                        "<rootnode><syxcomponents><syxcomponent title=\"S\"/></syxcomponents></rootnode>");
    resources.WriteFile("controllers/browser/Keys-generated.xml",
                        "<rootnode><syxcomponents><test_browser title=\"B\"/></syxcomponents></rootnode>");

    EXPECT_FALSE(Bridge().BuildSysexBrowser("Plain", false));
    EXPECT_TRUE(mLog.Contains(": Midi Controller Browser not created"));
    EXPECT_EQ(Bridge().GetSysexComponent(), nullptr);
    EXPECT_EQ(Bridge().GetSysexBrowser(), nullptr);

    ASSERT_TRUE(Bridge().BuildSysexBrowser("Keys", false));
    SysexComponent* tree = Bridge().GetSysexComponent();
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(Bridge().GetSysexBrowser(), nullptr);
    // The same controller again keeps its tree; a rebuild makes a new one.
    EXPECT_TRUE(Bridge().BuildSysexBrowser("Keys", false));
    EXPECT_EQ(Bridge().GetSysexComponent(), tree);
    // An empty name with the rebuild flag reuses the last controller. The tree's title is that
    // controller's name, "Keys", and not the "B" from the file.
    EXPECT_TRUE(Bridge().BuildSysexBrowser("", true));
    EXPECT_EQ(Bridge().GetSysexComponent()->GetTitle(), "Keys");

    std::vector<int> likes;
    // The connection belongs to the browser of the current tree, so it is made after the rebuild
    // above; the earlier browser is no longer the one in use.
    Bridge().GetSysexBrowser()->mLikeChanged.connect([&](int liked) { likes.push_back(liked); });
    EXPECT_TRUE(Bridge().ShowLikedState(true, "X"));
    EXPECT_EQ(likes, std::vector<int>{1});
    // A filter item goes to the tree's screens, not to the display parameter.
    std::vector<std::string> items;
    Bridge().GetSysexBrowser()->mFilterItem.connect(
        [&](const JuceCorvaneLib::BrowseDisplayRecord& item) { items.push_back(item.mValue + "/" + item.mTitle); });
    JuceCorvaneLib::BrowseDisplayRecord pad;
    pad.mValue = "Pad";
    pad.mTitle = "Types";
    Bridge().ShowBrowseRecord(pad);
    EXPECT_EQ(items, std::vector<std::string>{"Pad/Types"});
    // Covers the like as well as the filter item: with a tree in place neither of them may reach
    // the display parameter.
    EXPECT_TRUE(mOwner.Displays().empty());

    // The cast holds because the file's test_browser element is the one that produced this
    // browser. The pointer is used only before the next build, which drops the tree.
    auto* browser = static_cast<TestBrowser*>(Bridge().GetSysexBrowser());
    Bridge().OnBackButton(true);
    EXPECT_EQ(browser->mLog.back(), "event 4");

    // A controller without a file drops the tree.
    EXPECT_TRUE(Bridge().BuildSysexBrowser("Pocketa 3", false));
    EXPECT_EQ(Bridge().GetSysexComponent(), nullptr);
    EXPECT_EQ(Bridge().GetSysexBrowser(), nullptr);
}

TEST_F(OutputHWManagerTest, TheEssentialKeyboardGetsAtMostOneBurstOfScreensPerPeriodAndTheLastOneAlways)
{
    // Set before the first Bridge() call, so the bridge sees the Essential keyboard from the
    // start.
    mOwner.mController = "Tastera Essential mk3";
    PresetData preset;
    preset.id.name = "Pad A";
    Bridge().ShowPreset(preset, false, false);
    // One preset fills three screens, and as no period is running yet, all three are written at
    // once. Their first bytes tell them apart; the last starts with 3, as the button label payload
    // does.
    ASSERT_EQ(mOwner.Displays().size(), 3u);
    EXPECT_EQ(mOwner.Displays()[0][0], 31); // not the loaded preset's file
    EXPECT_EQ(mOwner.Displays()[1], EncodeHeaderText(0, ""));
    EXPECT_EQ(mOwner.Displays()[2][0], 3);

    // The loaded preset's own file.
    preset.id.pack = "P";
    // Making the shown preset the current one changes the first screen's leading byte from 31 to
    // 28.
    mOwner.mPresets.SetCurrentPreset(preset);
    Bridge().ShowPreset(preset, false, false);
    EXPECT_EQ(mOwner.Displays().size(), 3u); // the screens wait for the period
    Fire(OutputHWManager::kScreensTimer);
    // The waiting set goes out whole, so entries 3 to 5 are the second preset's screens.
    ASSERT_EQ(mOwner.Displays().size(), 6u);
    EXPECT_EQ(mOwner.Displays()[3][0], 28);

    // Three sets within one period: the first at once, the last when it ends.
    mOwner.mWrites.clear();
    Bridge().SetTSE3Screens("A", "B", "C");
    // This set is never seen: the next one replaces it while the period is still running.
    Bridge().SetTSE3Screens("D", "E", "F");
    // The empty middle text means that screen is not written, so the timer sends two payloads, "G"
    // and "I", and not an empty one between them.
    Bridge().SetTSE3Screens("G", "", "I");
    EXPECT_EQ(mOwner.Displays(), (std::vector<std::string>{"A", "B", "C"}));
    Fire(OutputHWManager::kScreensTimer);
    EXPECT_EQ(mOwner.Displays(), (std::vector<std::string>{"A", "B", "C", "G", "I"}));
    // Nothing was waiting after that flush, so the timer is not left running and the next set can
    // go out at once.
    EXPECT_FALSE(Bridge().IsTimerActive(OutputHWManager::kScreensTimer));
}

TEST_F(OutputHWManagerTest, ThePresetScreenMarksTheLoadedPreset)
{
    // The loaded and the browsed preset differ on purpose, so the first call shows one that is not
    // loaded.
    PresetDataId loaded;
    loaded.name = "Pad B";
    mOwner.mPresets.SetCurrentPreset(PresetData(loaded));
    PresetData browsed;
    browsed.id.name = "Pad A";
    browsed.id.metadata[PresetDataId::kTypeKey] = "Pad";

    Bridge().ShowPreset(browsed, false, false);
    EXPECT_TRUE(Bridge().IsBrowsing());
    EXPECT_EQ(mOwner.Displays().back(),
              Bytes({1}) + "Preset" + Bytes({0, 2}) + " Pad A" + Bytes({0, 3}) + "Pad" + Bytes({0, 4, 0}));

    Bridge().ShowPreset(browsed, false, true);
    EXPECT_FALSE(Bridge().IsBrowsing());
    // The first field takes 8 characters (index, "Preset", zero), so the second starts at offset 8
    // and is 8 long: index, "*Pad A", zero. The star comes with the last argument being true,
    // which also ends browsing.
    EXPECT_EQ(mOwner.Displays().back().substr(8, 8), Bytes({2}) + "*Pad A" + Bytes({0}));

    browsed.id.liked = true;
    Bridge().ShowPreset(browsed, false, true);
    EXPECT_EQ(mOwner.Displays().back().substr(mOwner.Displays().back().size() - 4), Bytes({4}) + "F " + Bytes({0}));
}

TEST_F(OutputHWManagerTest, FilterCategoriesMapOntoTheBrowserController)
{
    struct Case
    {
        std::int32_t category;
        std::vector<std::string> calls;
    };
    // The category numbers are not the browser's own: 0 selects 1, 3 selects 0, and 1 selects 4
    // after opening and labelling the genres. The genre state is set first in each case, so
    // leaving category 1 closes the genres before anything else is selected.
    const Case cases[] = {
        {0, {"genres off", "select 1"}},
        {1, {"genres on", "label Genres", "select 4"}},
        {2, {"genres off", "bank"}},
        {3, {"genres off", "select 0"}},
        {4, {"genres off"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.category);
        mOwner.mBrowserCalls.clear();
        Bridge().SetFilterCategory(c.category);
        EXPECT_EQ(mOwner.mBrowserCalls, c.calls);
        // Holds for category 4 as well: it is remembered although it selects nothing and is only
        // logged.
        EXPECT_EQ(Bridge().GetFilterCategory(), c.category);
    }
    EXPECT_TRUE(mLog.Contains("OutputHWManager - Filter category not implemented : 4"));
}

TEST_F(OutputHWManagerTest, FilterItemsShowTheirThreeLinesPerKeyboard)
{
    JuceCorvaneLib::BrowseDisplayRecord item;
    item.mValue = "Pad";
    item.mTitle = "Types";
    item.mNumber = 1;
    mOwner.mController = "Generic MIDI Controller";
    Bridge().ShowBrowseRecord(item);
    const std::string arrowed = ArrowedLine("Types");
    // This keyboard gets full 16-character lines, with the arrowed title both above and below the
    // centred value.
    EXPECT_EQ(mOwner.Displays().back(), Bytes({1}) + arrowed + Bytes({0, 2}) + CenterText("*Pad", 16) +
                                            Bytes({0, 3}) + arrowed + Bytes({0}));

    mOwner.mController = "Pocketa 3";
    Bridge().SetFilterCategory(2);
    item.mDetail = "Detail";
    Bridge().ShowBrowseRecord(item);
    EXPECT_EQ(mOwner.Displays().back(), Bytes({1}) + "Types" + Bytes({0, 2}) + ArrowedLine("*Pad") + Bytes({0, 3}) +
                                            "Detail" + Bytes({0, 4}) + "i" + Bytes({2, 0}));
}

//--- Parameter values ----------------------------------------------------------

class ParameterDisplayTest : public OutputHWManagerTest
{
protected:
    // Ids from 1'000'000 up belong to slot 1, which is why the tooltip test registers its
    // parameters under slot 1 for kA. The hidden parameter test uses 12 for one in slot 0.
    static constexpr std::uint32_t kA = 1'000'001;
    static constexpr std::uint32_t kB = 1'000'002;
    static constexpr std::uint32_t kSource = 1'000'010;
    static constexpr std::uint32_t kList = 1'000'011;

    ParameterDisplayTest()
    {
        mOwner.AddReserved("Hardware Display");
        ParamDescriptor& a = mOwner.AddParam(kA, "Cutoff");
        a.mUnit = "Hz";
        // Maps 0..1 onto 0..100 with one decimal, so 0.5 reads "50.0 Hz". Level prints no
        // decimals, so 0.25 reads "0".
        a.mMapping.SetRange(0.0f, 100.0f);
        a.mMapping.SetPrecisions(1, 1);
        mOwner.AddParam(kB, "Level").mMapping.SetPrecisions(0, 0);
    }
    // Builds the expected display bytes: name, value, an empty third line, and a fourth holding
    // 'c', the controller number, the position as 0 to 127 and ';'. The position is cut, not
    // rounded: 0.5 * 127 = 63.5 gives 63, and 0.25 * 127 = 31.75 gives 31.
    std::string Payload(const std::string& name, const std::string& value, int cc, int x127)
    {
        return EncodeIndexedTexts({{1, name}, {2, value}, {3, ""}, {4, Bytes({'c', cc, x127, ';'})}});
    }
};

TEST_F(ParameterDisplayTest, AHoldKeepsOtherParametersOffTheDisplay)
{
    Bridge().ShowParameterValue(kA, 0.5f, 7, false, true);
    // The first value is written at once, since no refresh window is open yet.
    ASSERT_EQ(mOwner.Displays().size(), 1u);
    EXPECT_EQ(mOwner.Displays()[0], Payload("Cutoff", "50.0 Hz", 7, 63));

    // B inside the hold is ignored, even once the hold ended, until shown anew.
    Bridge().ShowParameterValue(kB, 0.2f, 8, false, true);
    EXPECT_EQ(Bridge().GetParameterName(), "Cutoff");
    // Ending the hold does not bring B back by itself; its earlier value was dropped, not queued.
    Fire(OutputHWManager::kHoldTimer);
    Bridge().ShowParameterValue(kB, 0.25f, 8, false, true);
    EXPECT_EQ(Bridge().GetParameterName(), "Level");
    // The 33 ms window is still open: the refresh timer sends it.
    EXPECT_EQ(mOwner.Displays().size(), 1u);
    Fire(OutputHWManager::kRefreshTimer);
    EXPECT_EQ(mOwner.Displays().back(), Payload("Level", "0", 8, 31));
    EXPECT_EQ(mOwner.mMessageText, "Level 0");
    Fire(OutputHWManager::kRepeatTimer);

    // 2000 ms after the last move the remembered display comes back.
    mOwner.mWrites.clear();
    Fire(OutputHWManager::kRestoreTimer);
    // No preset or message was shown before, so the remembered text is empty, and an empty payload
    // is written to clear the value.
    EXPECT_EQ(mOwner.Displays(), std::vector<std::string>{""});
    EXPECT_EQ(mOwner.mMessageText, "");
}

TEST_F(ParameterDisplayTest, WithAScreenTreeTheValueGoesToItsScreensNotToTheDisplay)
{
    RegisterTestTags();
    Corvane::Test::TempFolder resources;
    Resources::GetInstance().SetResourcesFolder(resources.Path() + "/");
    resources.WriteFile("controllers/browser/Keys-generated.xml",
                        "<rootnode><syxcomponents><test_browser title=\"B\"/></syxcomponents></rootnode>");
    ASSERT_TRUE(Bridge().BuildSysexBrowser("Keys", false));
    auto* browser = static_cast<TestBrowser*>(Bridge().GetSysexBrowser());
    ASSERT_NE(browser, nullptr);
    // Keeps only the event entries, since the browser logs other things too; rfind with position 0
    // tests for a prefix.
    const auto events = [browser] {
        std::vector<std::string> found;
        for (const std::string& entry : browser->mLog)
            if (entry.rfind("event ", 0) == 0)
                found.push_back(entry);
        return found;
    };

    Bridge().ShowParameterValue(kA, 0.5f, 7, false, true);
    EXPECT_EQ(events(), std::vector<std::string>{"event 5"});
    EXPECT_TRUE(mOwner.Displays().empty());
    // The 33 ms refresh posts the value again.
    Fire(OutputHWManager::kRefreshTimer);
    EXPECT_EQ(events(), (std::vector<std::string>{"event 5", "event 5"}));
    EXPECT_TRUE(mOwner.Displays().empty());
}

TEST_F(ParameterDisplayTest, ValueTextsFollowTheDescriptor)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        std::uint32_t id;
        float x;
        bool caught;
        const char* name;
        const char* value;
    };
    // The rows run in order on one owner, and what an arrange step changes stays changed. The row
    // with one destination relies on this: it reuses the kSource descriptor from the row before,
    // and shows "ms" because kA still has the "ms-s" unit. Reordering the rows changes the
    // expected texts.
    const Case cases[] = {
        {"not caught", [] {}, kA, 0.5f, false, "Cutoff", "50.0 Hz*"},
        {"unit s-ms", [this] { mOwner.mDescriptors[kA].mUnit = "s-ms range"; }, kA, 0.5f, true, "Cutoff", "50.0 s"},
        {"unit ms-s", [this] { mOwner.mDescriptors[kA].mUnit = "ms-s"; }, kA, 0.5f, true, "Cutoff", "50.0 ms"},
        {"source without one destination",
         [this] {
             mOwner.AddParam(kSource, "Macro");
             mOwner.mSources[kSource] = std::nullopt;
         },
         kSource, 0.5f, true, "Unassigned", "63"},
        {"source with one destination", [this] { mOwner.mSources[kSource] = kA; }, kSource, 0.5f, true,
         "Macro 1000010", "50.0 ms"},
        {"list of five at the top",
         [this] {
             mOwner.AddParam(kList, "Mode");
             mOwner.SetItems(kList, {"a", "b", "c", "d", "e"});
         },
         kList, 1.0f, true, "Mode", "e"},
    };
    mOwner.mDescriptors[kA].mUnit = "Hz";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.arrange();
        // A new bridge per row, otherwise the hold from the previous row would keep a different
        // parameter off the display and the old name would be read.
        mBridge.reset();
        Bridge().ShowParameterValue(c.id, c.x, 7, false, c.caught);
        EXPECT_EQ(Bridge().GetParameterName(), c.name);
        EXPECT_EQ(Bridge().GetValueText(), c.value);
    }
}

TEST_F(ParameterDisplayTest, PedalsWaitForTheRefreshAndHiddenSlotZeroParametersShowNothing)
{
    // Controller 64 is treated as a pedal: the text is prepared and can be read as pending, but
    // neither the first call nor the refresh writes it.
    Bridge().ShowParameterValue(kA, 0.5f, 64, false, true);
    EXPECT_TRUE(mOwner.Displays().empty());
    Fire(OutputHWManager::kRefreshTimer);
    EXPECT_TRUE(mOwner.Displays().empty()); // the pedals never flush
    EXPECT_EQ(Bridge().GetPendingParameterPayload(), Payload("Cutoff", "50.0 Hz", 64, 63));

    // Drops the pedal's hold, so that the empty name below is due to the hidden parameter and not
    // to a display that is still held.
    mBridge.reset();
    constexpr std::uint32_t kMain = 12;
    mOwner.AddParam(kMain, "Main");
    mOwner.mHidden.insert(kMain);
    Bridge().ShowParameterValue(kMain, 0.5f, 7, false, true);
    EXPECT_TRUE(mOwner.Displays().empty());
    EXPECT_EQ(Bridge().GetParameterName(), "");
    // A hidden parameter must not arm the restore either, as there is nothing on the display to
    // undo.
    EXPECT_FALSE(Bridge().IsTimerActive(OutputHWManager::kRestoreTimer));
}

TEST_F(ParameterDisplayTest, TheEngineTextIsReadFromTheTooltipParameters)
{
    constexpr std::uint32_t kUpdate = 1'000'100;
    constexpr std::uint32_t kText = 1'000'101;
    mOwner.mSlotParams[{1, "TOOLTIP_UPDATE"}] = kUpdate;
    mOwner.mSlotParams[{1, "TOOLTIP_TEXT"}] = kText;
    mOwner.mTextIndices[kA] = 3;
    // The text ends at the first zero; the 'x' behind it stands for left-over bytes and must not
    // appear in the value.
    mOwner.mData[kText] = {'4', '2', ' ', 'H', 'z', 0, 'x'};

    Bridge().ShowParameterValue(kA, 0.5f, 7, false, true);
    // Writing the text index is the request to the engine. The answer arrives later in the text
    // parameter, so the bridge reads it on the tooltip timer and holds back the display until
    // then.
    EXPECT_EQ(mOwner.FloatWritesOf(kUpdate), std::vector<float>{3.0f});
    EXPECT_TRUE(mOwner.Displays().empty()); // no value text yet
    Fire(OutputHWManager::kTooltipTimer);
    EXPECT_EQ(Bridge().GetValueText(), "42 Hz");
    // With an engine text the position byte is 0, although the knob stands at 0.5.
    EXPECT_EQ(mOwner.Displays().back(), Payload("Cutoff", "42 Hz", 7, 0));
}

TEST_F(ParameterDisplayTest, TheEssentialKeyboardCutsLongNames)
{
    mOwner.mController = "Tastera Essential mk3";
    // Fourteen letters, one more than are kept: the name is cut to 13 and "..." brings it to 16.
    mOwner.mDescriptors[kA].mName = "ABCDEFGHIJKLMN";
    Bridge().ShowParameterValue(kA, 0.5f, 7, true, true);
    EXPECT_EQ(mOwner.Displays().back(),
              Bytes({20, 1}) + "ABCDEFGHIJKLM..." + Bytes({0, 2}) + "50.0 Hz" + Bytes({0, 3, 63, 0, 1}));
}

TEST_F(ParameterDisplayTest, AnnouncementsNameFirstThenValuesPaced)
{
    Bridge().ShowParameterValue(kA, 0.5f, 7, false, true);
    Fire(OutputHWManager::kRefreshTimer);
    AdvanceMs(100);
    Fire(OutputHWManager::kRepeatTimer);
    AdvanceMs(400);
    Bridge().ShowParameterValue(kA, 0.6f, 7, false, true);
    // Called directly and not through Fire, because the test does not depend on whether this timer
    // is running at this point.
    Bridge().timerCallback(OutputHWManager::kRefreshTimer);
    // The name is spoken once and the first value, 50.0 Hz, not at all. Only the value set 500 ms
    // later on the injected clock follows.
    EXPECT_EQ(mOwner.mAnnounced, (std::vector<std::string>{"Cutoff", "60.0 Hz"}));
}

TEST_F(ParameterDisplayTest, NoTimerThrowsIntoTheMessageLoop)
{
    Bridge().ShowParameterValue(kA, 0.5f, 7, false, true);
    // The owner has no browser controller, so loading fails inside the callback. The error has to
    // be caught there and logged with the timer's number, because an exception leaving a JUCE
    // timer would reach the message loop.
    EXPECT_NO_THROW(Bridge().timerCallback(OutputHWManager::kLoadTimer));
    EXPECT_TRUE(mLog.Contains("OutputHWManager timer 8: The preset Browser Controller hasn't been created yet"));
}

//--- Lights and soft connect ---------------------------------------------------

TEST_F(OutputHWManagerTest, LightsWriteTheirLevelsAsNormalisedValues)
{
    // Three items on purpose: a screen button light needs four, so this parameter must be refused
    // with a log entry and no write.
    const std::uint32_t wrong = mOwner.AddReserved("HardwareDisplayLEDControl1", 3);
    const std::uint32_t screen = mOwner.AddReserved("HardwareDisplayLEDControl2", 4);
    const std::uint32_t undo = mOwner.AddReserved("HardwareUndoLEDControl", 3);
    const std::uint32_t redo = mOwner.AddReserved("HardwareRedoLEDControl", 3);
    const std::uint32_t save = mOwner.AddReserved("HardwareSaveLEDControl", 3);

    Bridge().SetHardwareScreenButtonLEDState(0, 2);
    EXPECT_TRUE(mOwner.FloatWritesOf(wrong).empty());
    EXPECT_TRUE(mLog.Contains("OutputHWManager hardware screen button LED States don't match with parameter values "
                              "items nb for HardwareDisplayLEDControl1"));
    Bridge().SetHardwareScreenButtonLEDState(1, 3);
    // Button 1 addresses the parameter ending in 2, as the names count from one. Level 3 of 4
    // items is written as 3 / 4 = 0.75.
    EXPECT_EQ(mOwner.FloatWritesOf(screen), std::vector<float>{0.75f});

    // Nothing to undo or redo: level 0 once, then nothing until it changes.
    Bridge().OnUndoSystemChanged();
    Bridge().OnUndoSystemChanged();
    EXPECT_EQ(mOwner.FloatWritesOf(undo), std::vector<float>{0.0f});
    EXPECT_EQ(mOwner.FloatWritesOf(redo), std::vector<float>{0.0f});
    mOwner.mCanUndo = true;
    Bridge().UpdateUndoLight(true, true);
    Bridge().OnUndoSystemChanged();
    // The lights remember their last level: the second call above added no 0.0, and each later
    // entry is a real change. Redo keeps its single write because mCanRedo stays false.
    EXPECT_EQ(mOwner.FloatWritesOf(undo), (std::vector<float>{0.0f, 1.0f, 0.5f}));

    // The save light lives on the third-generation keyboard only.
    mOwner.mPresets.SetModified(true);
    Bridge().SetDisplayUpdateFlag(true);
    Bridge().UpdateSaveLight(true);
    EXPECT_TRUE(mOwner.FloatWritesOf(save).empty());
    mOwner.mController = "Tastera mk3";
    Bridge().UpdateSaveLight(true);
    PresetDataId factory;
    factory.name = "F";
    factory.factory = true;
    mOwner.mPresets.SetCurrentPreset(PresetData(factory));
    mOwner.mPresets.SetModified(true);
    Bridge().UpdateSaveLight(false);
    // The two earlier calls on the other keyboard left no write. A modified user preset lights the
    // button with 1.0, and a modified factory preset turns it off with 0.0.
    EXPECT_EQ(mOwner.FloatWritesOf(save), (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(OutputHWManagerTest, SoftConnectWritesItsParameterAndDisconnectsSilentPortsOutsideTheStandaloneHost)
{
    const std::uint32_t soft = mOwner.AddReserved("HardwareSendSoftConnect");
    struct Case
    {
        const char* what;
        bool standalone;
        bool open;
        bool canSpeak;
        int disconnects;
    };
    // The first row is the only one that disconnects; each of the others changes what is needed to
    // prevent it: a standalone host, a closed port, or a port that can speak.
    const Case cases[] = {
        {"silent port", false, true, false, 1},
        {"standalone host", true, true, false, 0},
        {"no port", false, false, false, 0},
        {"speaking port", false, true, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mOwner.mStandalone = c.standalone;
        mOwner.mPortOpen = c.open;
        mOwner.mCanSpeak = c.canSpeak;
        mOwner.mSoftDisconnects = 0;
        Bridge().SendSoftConnect(false);
        EXPECT_EQ(mOwner.mSoftDisconnects, c.disconnects);
        // The parameter is written in each row, whether or not the port gets a disconnect of its
        // own.
        EXPECT_EQ(mOwner.FloatWritesOf(soft).back(), 0.0f);
    }
    mOwner.mSoftDisconnects = 0;
    Bridge().OnSoftConnect();
    EXPECT_EQ(mOwner.FloatWritesOf(soft).back(), 1.0f);
    EXPECT_EQ(mOwner.mSoftDisconnects, 0);
    EXPECT_TRUE(mLog.Contains("Received soft connect event"));
}

//--- To the keyboard -----------------------------------------------------------

/** The bridge's writes handed to the output manager as the shell does: origin 2. */
class ForwardingOwner : public BridgeOwner
{
public:
    // Records the write through the base first, then passes it on, so Displays() still works.
    // mOutput is used without a null check and must be set before the bridge writes anything.
    void WriteDataParam(std::uint32_t id, const std::vector<std::uint8_t>& bytes) override
    {
        BridgeOwner::WriteDataParam(id, bytes);
        ParamValue value;
        value.SetData(bytes.data(), bytes.size());
        mOutput->ParamChangedNotification(id, value, 2);
    }
    void WriteFloatParam(std::uint32_t id, float value) override
    {
        BridgeOwner::WriteFloatParam(id, value);
        mOutput->ParamChangedNotification(id, ParamValue(value), 2);
    }
    JuceCorvaneLib::IPresetBrowserController* GetBrowserController() const override { return mBrowserController; }
    // Borrowed, not owned: the test's rig or local objects must outlive the owner's use of them.
    OutputMidiManager* mOutput = nullptr;
    JuceCorvaneLib::IPresetBrowserController* mBrowserController = nullptr;
};

TEST(OutputHWManagerToTheKeyboard, AKnobMoveLeavesOnTheCurrentControllersPortAsOneDisplayFrame)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ManagerRig rig;
    ControllerDefinition pocketa;
    pocketa.mName = "Pocketa 3";
    pocketa.mOutputNames = {"Keys A"};
    pocketa.mFlags = kDisplayValues;
    OutputAction lcd;
    lcd.mType = OutputActionType::kLcd;
    lcd.mVersion = 3;
    lcd.mParamId = static_cast<std::int32_t>(FakeHWOwner::kDisplayParamId);
    // Actions are found by parameter id. This entry turns a write to the display parameter into a
    // display message for the keyboard.
    pocketa.mParamActions.emplace(lcd.mParamId, lcd);
    rig->SetDefinitions({pocketa});
    ASSERT_EQ(rig->SetCurrentController(rig->FindController("Pocketa 3"), rig.mDevices, "", ""), 1);
    // Drops whatever selecting the controller sent, so the single message counted below comes from
    // the knob move.
    rig.mLog->Clear();

    ForwardingOwner owner;
    owner.mOutput = rig.mManager.get();
    owner.mController = rig->GetCurrentControllerName();
    owner.mFlags = rig->FindController("Pocketa 3").mFlags;
    constexpr std::uint32_t kCutoff = 1'000'001;
    ParamDescriptor& cutoff = owner.AddParam(kCutoff, "Filter Cutoff");
    cutoff.mMapping.SetRange(0.0f, 100.0f);
    cutoff.mMapping.SetPrecisions(0, 0);
    OutputHWEnvironment environment;
    environment.mManualTimers = true;
    OutputHWManager bridge(owner, environment);

    bridge.OnControllerValueApplied(kCutoff, 0.5f, 21, false, true);
    // The message may already be out or may wait for the send timer; both are accepted, and one
    // tick is enough for one message.
    if (rig->IsSendTimerRunning())
        rig->timerCallback();
    const auto sent = rig.mLog->Messages();
    ASSERT_EQ(sent.size(), 1u);
    // "\x01" is kept apart from "Filter Cutoff" because F is a hex digit and would be read as part
    // of the escape. The zeros are added as single chars, since a literal would end at them. In
    // the fourth field 0x15 is controller 21 and 0x3f is position 63.
    const std::string payload = std::string("\x01") + "Filter Cutoff" + '\0' + '\x02' + "50" + '\0' + '\x03' + '\0' +
                                '\x04' + "c\x15\x3f;" + '\0' + '\xF7';
    const std::string frame(sent[0].begin(), sent[0].end());
    // Must stop the test here: with a shorter frame the subtraction below would wrap around and
    // substr would throw.
    ASSERT_GE(frame.size(), payload.size());
    EXPECT_EQ(frame[0], '\xF0');
    // Only the opening byte and the tail are compared, so the test does not fix the header between
    // them.
    EXPECT_EQ(frame.substr(frame.size() - payload.size()), payload);
}

TEST(OutputHWManagerToTheKeyboard, TheEssentialKeyboardsFirstScreenButtonLightsTheFilterButtonsOnItsPort)
{
    juce::ScopedJuceInitialiser_GUI juce;
    constexpr std::int32_t kDevice = 0x15;
    ManagerRig rig;
    ControllerDefinition essential;
    essential.mName = "Tastera Essential mk3";
    essential.mOutputNames = {"Keys A"};
    essential.mPatchIdGlobal = kDevice;
    ForwardingOwner owner;
    // Each light: one item per level (off, available, selected, brightest).
    for (std::int32_t i = 0; i < 4; ++i)
    {
        const std::uint32_t id = owner.AddReserved("HardwareDisplayLEDControl" + std::to_string(i + 1), 4);
        OutputAction led;
        led.mType = OutputActionType::kSetLed;
        led.mVersion = 2;
        led.mParamId = static_cast<std::int32_t>(id);
        // The item at each index is what that level sends. Light i uses 0x20 + 4 * i + level, so
        // light 0 has 0x21 to 0x23 and light 1 has 0x25 to 0x27; level 0 has no item of its own.
        led.mItems = {0, 0x20 + 4 * i + 1, 0x20 + 4 * i + 2, 0x20 + 4 * i + 3};
        essential.mParamActions.emplace(led.mParamId, led);
    }
    rig->SetDefinitions({essential});
    ASSERT_EQ(rig->SetCurrentController(rig->FindController("Tastera Essential mk3"), rig.mDevices, "", ""), 1);
    rig.mLog->Clear();
    owner.mOutput = rig.mManager.get();
    owner.mController = rig->GetCurrentControllerName();
    ListBrowser browser;
    owner.mBrowserController = &browser;
    OutputHWEnvironment environment;
    environment.mManualTimers = true;
    OutputHWManager bridge(owner, environment);

    // What the shell's "HardwareDisplayControl1" press reaches.
    bridge.OnDisplayButton(0, true);
    // The output manager paces what it sends; its timer is fired by hand.
    for (int tick = 0; tick < 100 && rig->IsSendTimerRunning(); ++tick)
        rig->timerCallback();
    EXPECT_EQ(bridge.GetEssentialStateId(), TSE3Browser::kBrowsingFilters);

    // The item each light ends on: the filter set lights all four, the
    // pressed one shows its press.
    std::map<int, int> lit;
    for (const auto& message : rig.mLog->Messages())
    {

        // The bytes below are read by fixed offset, so a message of any other length has to end
        // the test before that.
        ASSERT_EQ(message.size(), 12u);
        EXPECT_EQ(std::vector<std::uint8_t>(message.begin() + 4, message.begin() + 9),
                  (std::vector<std::uint8_t>{0x7F, 0x42, 0x02, kDevice, 0x10}));
        const int item = message[9];
        // Undoes the numbering above: for item 0x26 the distance is 5, so it is light 5 / 4 = 1 at
        // level 5 % 4 + 1 = 2.
        if (message[10] != 0)
            lit[(item - 0x21) / 4] = (item - 0x21) % 4 + 1;
        else if (lit.count((item - 0x21) / 4) != 0 && lit[(item - 0x21) / 4] == (item - 0x21) % 4 + 1)
            lit.erase((item - 0x21) / 4);
    }
    // The pressed light ends at level 2, selected, and the other three at level 1, available.
    EXPECT_EQ(lit, (std::map<int, int>{{0, 2}, {1, 1}, {2, 1}, {3, 1}}));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
