// The hardware bridge and the two parts of a multi preset: part lights, key
// ranges, octave, channel and transpose displays, the screen buttons' lights
// and the slot selection, and playlist entries on the displays, over a fake
// owner with hand-fired timers.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/OutputHWManager.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserPlaylistController.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/Midi/Controllers/tests/ControllersTestSupport.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <tuple>

namespace Corvane::WrapperLib::Test
{
namespace
{

using JuceCorvaneLib::PresetData;
using JuceCorvaneLib::PresetDataId;

// Builds the expected messages byte by byte. The result is a std::string because the messages
// contain zero bytes: Bytes({0, 2}) has length 2, where a C string would end at once. Adding
// literals to it keeps those zeros.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

/** An open playlist: row 0 is a song row, the others presets. */
class FakePlaylists : public JuceCorvaneLib::IBrowserPlaylistController
{
public:
    void LoadPlaylists() override {}
    std::size_t GetPlaylistCount() const override { return 1; }
    std::string GetPlaylistName(std::size_t) const override { return "Gig"; }
    void OpenPlaylist(const std::string&, std::int32_t) override {}
    std::size_t GetEntryCount() const override { return 3; }
    std::size_t GetSongCount() const override { return 1; }
    void SetCurrentSong(std::int32_t) override {}
    bool SelectEntryInCurrentSong(std::int32_t) override { return false; }
    void SetHighlightIndex(std::int32_t) override {}
    bool IsPlaylistMode() const override { return true; }
    // The tests set mCurrent to choose the current row: 1 is a preset, and 0 is the song row,
    // which has no preset to show.
    std::int32_t GetCurrentEntryIndex() const override { return mCurrent; }
    bool IsSongRow(std::int32_t index) const override { return index == 0; }
    // The label with a number and the one without differ, as do the highlighted song "Song B" and
    // the current "Song A", so an expected text shows which of these methods the bridge asked.
    std::string GetHighlightedPresetLabel(bool withNumber) const override { return withNumber ? "2 Pad" : "Pad"; }
    std::string GetHighlightedSongName() const override { return "Song B"; }
    // The name is made from the row, "Entry 1" for row 1, and differs from the "Lead" returned by
    // GetCurrentSongAndPresetName. A test can therefore tell the two sources apart.
    PresetDataId GetEntryIdentity(std::int32_t index) const override
    {
        PresetDataId identity;
        identity.name = "Entry " + std::to_string(index);
        return identity;
    }
    std::pair<std::string, std::string> GetCurrentSongAndPresetName() const override { return {"Song A", "Lead"}; }

    std::int32_t mCurrent = 1;
};

/** Records the loads the bridge asks for; in playlist mode with playlists. */
class LoadRecordingBrowser : public JuceCorvaneLib::IPresetBrowserController
{
public:
    // Playlist mode follows from the pointer, so setting mPlaylists to null switches off the mode
    // and the controller together. The pointer is not owned; the test keeps the playlists alive.
    bool IsPlaylistMode() const override { return mPlaylists != nullptr; }
    JuceCorvaneLib::IBrowserPlaylistController* GetPlaylistController() const override { return mPlaylists; }
    FakePlaylists* mPlaylists = nullptr;

    void Start(bool, bool) override {}
    void SetDatabaseFileExists(bool) override {}
    void EmitControllerActivity() override {}
    void SelectPlaylist(std::int32_t) override {}
    void SelectSong(std::int32_t) override {}
    void SelectPreset(std::int32_t) override {}
    // Reports success without loading anything. The arguments are kept in the order of the
    // parameters, which a test must follow when it compares with a tuple.
    bool LoadPresetFromPath(bool asynchronous, std::int32_t marker, const std::string& path, std::int32_t flags,
                            bool last) override
    {
        mLoads.emplace_back(asynchronous, marker, path, flags, last);
        return true;
    }

    std::vector<std::tuple<bool, std::int32_t, std::string, std::int32_t, bool>> mLoads;
};

/** Named reserved parameters with item lists and values, recorded writes. */
class PartsOwner : public FakeHWOwner
{
public:
    // Registers a parameter and returns its id. Adding a name a second time does not change the
    // first entry: the name then points to the new id, while the old descriptor and value stay
    // under the old id. The refused part light test relies on this.
    std::uint32_t Add(const std::string& name, std::vector<std::string> items, float value = 0.0f)
    {
        // The id is taken before the descriptor is inserted, so the first parameter gets 700 and
        // the next 701. Ids stay unique as long as nothing is erased from mDescriptors.
        const auto id = static_cast<std::uint32_t>(700 + mDescriptors.size());
        mIds[name] = id;
        mLists[id] = std::make_unique<ItemList>();
        mLists[id]->mItems = std::move(items);
        ParamDescriptor& descriptor = mDescriptors[id];
        descriptor.mName = name;
        // A raw pointer into the list owned by mLists. The list is held by a unique_ptr and is not
        // replaced later, so the pointer stays valid for the owner's lifetime.
        descriptor.mItemList = mLists[id].get();
        descriptor.mIsList = !mLists[id]->mItems.empty();
        mValues[id] = value;
        return id;
    }
    // The number of items sets the scale of the written light values: with 4 items, the values
    // 0.25, 0.5 and 0.75 in the tests are the items 1, 2 and 3.
    std::uint32_t AddLights(const std::string& name, std::size_t count)
    {
        std::vector<std::string> items;
        for (std::size_t i = 0; i < count; ++i)
            items.push_back("L" + std::to_string(i));
        return Add(name, items);
    }
    // Creates the parameter on first use and afterwards just changes its value, so a table loop
    // can call it in each row.
    void SetNote(const std::string& name, int note)
    {
        const std::uint32_t id = mIds.count(name) != 0 ? mIds.at(name) : Add(name, {});
        // Aims at the middle of the note's step, so that rounding in float cannot slip to a
        // neighbour. Note 60 becomes 60.5 / 128, about 0.473, and times 128 that is 60.5 again,
        // which truncates to 60. Note 127 stays below 1.
        mValues[id] = (static_cast<float>(note) + 0.5f) / 128.0f;
    }

    std::optional<std::uint32_t> FindReservedParam(const std::string& name) const override
    {
        const auto found = mIds.find(name);
        return found == mIds.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
    }
    const ParamDescriptor* FindDescriptor(std::uint32_t id) const override
    {
        const auto found = mDescriptors.find(id);
        return found == mDescriptors.end() ? nullptr : &found->second;
    }
    // An id without a value reads as 0, so a parameter that a test did not add looks like one at
    // its lowest value.
    float GetNormalizedValue(std::uint32_t id) const override { return mValues.count(id) ? mValues.at(id) : 0.0f; }
    // Stores the value as well as recording the write, so the bridge reads back what it wrote, as
    // it would from real parameters.
    void WriteFloatParam(std::uint32_t id, float value) override
    {
        mFloatWrites.emplace_back(id, value);
        mValues[id] = value;
    }
    std::string GetCurrentControllerName() const override { return mController; }
    std::int32_t GetBrowsedPart() const override { return mBrowsedPart; }
    JuceCorvaneLib::IPresetBrowserController* GetBrowserController() const override { return mBrowser; }
    bool IsReadyForHardwareEdits() const override { return mReady; }
    void SendHardwareSlotSelection(std::int32_t current, std::int32_t next) override
    {
        mSlotEvents.emplace_back(current, next);
    }

    // Returns the sent messages as strings in the order of sending, with their zero bytes kept, so
    // they compare directly with Bytes and the encoders' results.
    std::vector<std::string> Displays() const
    {
        std::vector<std::string> out;
        for (const auto& bytes : mWrites)
            out.emplace_back(bytes.begin(), bytes.end());
        return out;
    }
    // Matches the id that the name has now. Writes made before the name was added again belong to
    // the earlier id and are left out. A name that was not added makes at() throw as soon as there
    // is a write to compare.
    std::vector<float> WritesOf(const std::string& name) const
    {
        std::vector<float> out;
        for (const auto& [id, value] : mFloatWrites)
            if (id == mIds.at(name))
                out.push_back(value);
        return out;
    }

    std::map<std::string, std::uint32_t> mIds;
    std::map<std::uint32_t, ParamDescriptor> mDescriptors;
    std::map<std::uint32_t, std::unique_ptr<ItemList>> mLists;
    std::map<std::uint32_t, float> mValues;
    std::vector<std::pair<std::uint32_t, float>> mFloatWrites;
    std::vector<std::pair<std::int32_t, std::int32_t>> mSlotEvents;
    std::string mController = "Tastera Essential mk3";
    std::int32_t mBrowsedPart = 0;
    LoadRecordingBrowser* mBrowser = nullptr;
    bool mReady = false;
};

// A multi preset with both parts filled: the identity and the children carry the same instruments,
// 3 for part 1 and 4 for part 2. A test empties a part by setting its child's instrumentType to 0.
PresetData FullMulti()
{
    PresetData preset;
    preset.id.name = "Split";
    preset.id.mode = PresetDataId::kModeMulti;
    preset.id.instrumentType = 60;
    preset.id.SetPartInstrument(1, 3);
    preset.id.SetPartInstrument(2, 4);
    preset.children.resize(2);
    preset.children[0].instrumentType = 3;
    preset.children[1].instrumentType = 4;
    return preset;
}

class OutputHWManagerPartsTest : public ::testing::Test
{
protected:
    // Lowers the log threshold of both categories before a bridge exists, so that the messages
    // which tests look for in mLog are let through.
    OutputHWManagerPartsTest()
    {
        for (const char* category : {"controllers", "midi"})
            CLog::GetInstance().SetCategoryLevel(category, CLog::kDebug);
    }
    // Builds the bridge on first use, so a test can prepare the owner first. After mBridge.reset()
    // the next call gives a new bridge over the same owner, with its parameters kept.
    OutputHWManager& Bridge()
    {
        if (mBridge == nullptr)
        {
            OutputHWEnvironment environment;
            // No timer runs by itself; a test decides with Fire when one elapses. The clock below
            // stands still at 0, so no minimum period between refreshes runs out during a test.
            environment.mManualTimers = true;
            environment.mSteadyNanos = [] { return std::int64_t{0}; };
            mBridge = std::make_unique<OutputHWManager>(mOwner, environment);
        }
        return *mBridge;
    }
    void Fire(int timer)
    {
        // The assertion returns from this helper alone: for an inactive timer the callback is
        // skipped, a failure is recorded, and the calling test goes on.
        ASSERT_TRUE(Bridge().IsTimerActive(timer)) << timer;
        Bridge().timerCallback(timer);
    }
    /** The part light and the four screen-button lights of the keyboard. */
    void AddLights(std::size_t partItems = 7)
    {
        // Seven items is the count that the bridge accepts for the part light.
        mOwner.AddLights("HardwarePartLEDControl", partItems);
        for (int i = 1; i <= 4; ++i)
            mOwner.AddLights("HardwareDisplayLEDControl" + std::to_string(i), 4);
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    // Declared before mBridge because members are destroyed in reverse order: the bridge works on
    // this owner and must go first. For the same reason mJuce stands above both.
    PartsOwner mOwner;
    std::unique_ptr<OutputHWManager> mBridge;
    Corvane::Test::CapturingLogSink mLog;
};

//--- Key ranges ------------------------------------------------------------------

TEST_F(OutputHWManagerPartsTest, ThePartRangeScreenNamesTheSplitPointOrTheEditedLimit)
{
    struct Case
    {
        int mLow1, mHigh1, mLow2, mHigh2, mMarker;
        bool mEditing;
        std::string mTitle;
    };
    // With touching ranges the title names part 1's limit at the split: its high note 59, B2, in
    // the first row, and its low note 48, C2, in the second. Ranges that overlap, 0 to 72 and 48
    // to 127, have no split point and give "Multi Part". While editing, the marker picks the
    // limit, 3 being part 2's stop at 127, G8.
    const Case cases[] = {
        {0, 59, 60, 127, 0, false, "Split Point: B2"},
        {48, 127, 0, 47, 1, false, "Split Point: C2"},
        {0, 72, 48, 127, 2, false, "Multi Part"},
        {0, 59, 60, 127, 3, true, "Part 2 Stop: G8"},
        {0, 59, 60, 127, 0, true, "Part 1 Start: C-2"},
    };
    for (const Case& c : cases)
    {
        mBridge.reset();
        mOwner.mWrites.clear();
        mOwner.SetNote("Slot1_LowNote", c.mLow1);
        mOwner.SetNote("Slot1_HighNote", c.mHigh1);
        mOwner.SetNote("Slot2_LowNote", c.mLow2);
        mOwner.SetNote("Slot2_HighNote", c.mHigh2);
        Bridge().ShowTSE3PartRangeScreen(c.mMarker, c.mEditing);
        const auto displays = mOwner.Displays();
        ASSERT_EQ(displays.size(), 3u) << c.mTitle;
        // After the leading 29, each value stands between its field number and a zero byte. The
        // first row gives 29, then 1 0 0, 2 59 0, 3 60 0, 4 127 0, 5 0 0 and 6 0 0. Note 0 is
        // itself a zero byte, so the message cannot be read as a C string.
        EXPECT_EQ(displays[0], Bytes({29, 1, c.mLow1, 0, 2, c.mHigh1, 0, 3, c.mLow2, 0, 4, c.mHigh2, 0, 5, c.mMarker, 0,
                                      6, c.mEditing ? 1 : 0, 0}))
            << c.mTitle;
        EXPECT_EQ(displays[1], EncodeHeaderText(0, c.mTitle));
        EXPECT_EQ(displays[2][0], 3);
        EXPECT_EQ(Bridge().GetSelectedRangeLimit(), c.mMarker);
    }

    // The refresh keeps the stored marker; the shell's step reads it back.
    mBridge->RefreshRangeDisplay();
    Fire(OutputHWManager::kScreensTimer);
    EXPECT_EQ(mOwner.Displays()[4], EncodeHeaderText(0, "Part 1 Start: C-2"));
    // A part setting changed elsewhere redraws the range screen being edited.
    mOwner.SetNote("Slot1_LowNote", 12);
    mBridge->RefreshPartDisplay();
    ASSERT_EQ(mOwner.Displays().size(), 9u);
    EXPECT_EQ(mOwner.Displays()[7], EncodeHeaderText(0, "Part 1 Start: C-1"));
}

TEST_F(OutputHWManagerPartsTest, SplitPointsOnEachDisplayFamily)
{
    mOwner.mController = "Pocketa 3";
    Bridge().ShowSplitPoint(60, true);
    Bridge().ShowSplitPoint(60, false);
    // 0x80 is 128, one past the highest note 127. It has no note name, so the line after the title
    // stays empty.
    Bridge().ShowSplitPoint(0x80, true);
    // The bridge is not rebuilt, so it has to look up the controller's name at each call; the same
    // note 60 now comes out in the essential keyboard's format.
    mOwner.mController = "Tastera Essential mk3";
    Bridge().ShowSplitPoint(60, true);
    Bridge().ShowSplitPointPrompt();
    const auto displays = mOwner.Displays();
    ASSERT_EQ(displays.size(), 5u);
    EXPECT_EQ(displays[0], "Split Point:\nC3");
    EXPECT_EQ(displays[1], "Split Point:\nOff");
    EXPECT_EQ(displays[2], "Split Point:\n");
    EXPECT_EQ(displays[3], Bytes({23, 1}) + "Split Point : C3" + Bytes({0, 2, 0, 3, 0, 0}));
    EXPECT_EQ(displays[4], Bytes({18, 1}) + "Split point setting" + Bytes({0, 2}) +
                               "Press a key to set split\nOr release button to edit" + Bytes({0}));
    // The prompt is sent and also kept as the persistent text, byte for byte.
    EXPECT_EQ(Bridge().GetPersistentText(), displays[4]);
}

TEST_F(OutputHWManagerPartsTest, TheScreenTreeTakesSplitPointsAndTransposeStepsAsMessages)
{
    // The tags must be registered before the browser is built, since the XML below names
    // test_browser and the later cast to TestBrowser holds only if that tag created the object.
    RegisterTestTags();
    Corvane::Test::TempFolder resources;
    Resources::GetInstance().SetResourcesFolder(resources.Path() + "/");
    resources.WriteFile("controllers/browser/Keys-generated.xml",
                        "<rootnode><syxcomponents><test_browser title=\"B\"/></syxcomponents></rootnode>");
    ASSERT_TRUE(Bridge().BuildSysexBrowser("Keys", false));
    auto* browser = static_cast<TestBrowser*>(Bridge().GetSysexBrowser());
    ASSERT_NE(browser, nullptr);

    Bridge().ShowSplitPoint(60, true);
    Bridge().ShowPartTransposition(2, "+1", true, 1);
    std::vector<std::string> events;
    // The browser's log holds other entries too, so just the events are picked out. Their order
    // shows that the split point sent event 6 and the transposition event 7.
    for (const std::string& entry : browser->mLog)
        if (entry.rfind("event ", 0) == 0)
            events.push_back(entry);
    EXPECT_EQ(events, (std::vector<std::string>{"event 6", "event 7"}));
    // With a screen tree present, neither call may also send a display message of its own.
    EXPECT_TRUE(mOwner.Displays().empty());

    std::vector<int> slots;
    std::vector<std::string> titles;
    browser->mHotswappedSlotChanged.connect([&](int slot) { slots.push_back(slot); });
    browser->mSetTextForAddOrReplaceSlot.connect([&](const std::string& title) { titles.push_back(title); });
    mOwner.mBrowsedPart = 2;
    // No preset with a filled second part is loaded, so the title says "Adding" where the preset
    // with both parts filled gives "Replacing".
    EXPECT_TRUE(Bridge().ShowAddOrReplacePart(2));
    EXPECT_EQ(slots, std::vector<int>{2});
    EXPECT_EQ(titles, std::vector<std::string>{"Adding Part 2"});
}

//--- Octave, channel, transpose ----------------------------------------------------

TEST_F(OutputHWManagerPartsTest, TheOctaveEditorShowsTheSignedOctave)
{
    // The three pairs fit value * 8 - 4: 0.5 gives 0, 0 gives -4 and 1 gives 4. The positive
    // octave is written without a plus sign.
    const std::pair<float, std::string> cases[] = {{0.5f, "0"}, {0.0f, "-4"}, {1.0f, "4"}};
    const std::uint32_t octave = mOwner.Add("Slot2_TransposeOctave", {});
    for (const auto& [value, text] : cases)
    {
        mBridge.reset();
        mOwner.mWrites.clear();
        mOwner.mValues[octave] = value;
        Bridge().ShowPartOctave(2);
        const auto displays = mOwner.Displays();
        ASSERT_EQ(displays.size(), 3u);
        EXPECT_EQ(displays[0], Bytes({30, 1}) + "Octave" + Bytes({0, 2}) + text + Bytes({0}));
        EXPECT_EQ(displays[1], EncodeHeaderText(0, "Editing part 2"));
    }
}

TEST_F(OutputHWManagerPartsTest, TheChannelEditorShowsTheChannelsItemOrItsNumber)
{
    // The value counts in sixteenths: 2/16 is index 2, whose item is "2". The later 5/16 is index
    // 5, past the three items, so the number 5 itself is shown.
    const std::uint32_t channel = mOwner.Add("Slot1_MidiChannel", {"All", "1", "2"}, 2.0f / 16.0f);
    Bridge().ShowPartMidiChannel(1, "ignored");
    mOwner.mValues[channel] = 5.0f / 16.0f; // beyond the list
    // The screens timer is let run out before the next editor is shown. Each editor adds three
    // messages, so the second one starts at index 3.
    Fire(OutputHWManager::kScreensTimer);
    Bridge().ShowPartMidiChannel(1);
    Fire(OutputHWManager::kScreensTimer);
    const auto displays = mOwner.Displays();
    ASSERT_EQ(displays.size(), 6u);
    EXPECT_EQ(displays[0], Bytes({30, 1}) + "Midi Ch." + Bytes({0, 2}) + "2" + Bytes({0}));
    EXPECT_EQ(displays[3], Bytes({30, 1}) + "Midi Ch." + Bytes({0, 2}) + "5" + Bytes({0}));
}

TEST_F(OutputHWManagerPartsTest, TransposeStepsShowAsTextOutsideTheScreenTree)
{
    mOwner.mController = "Pocketa 3";
    Bridge().ShowPartTransposition(1, "+2", true, 1);
    // The third argument chooses the title, "Transp" when true and "Oct" when false. The text is
    // shown as passed in, and the last argument does not appear in it.
    Bridge().ShowPartTransposition(2, "-1", false, -1);
    EXPECT_EQ(mOwner.Displays(), (std::vector<std::string>{"Part 1 Transp:\n+2", "Part 2 Oct:\n-1"}));
}

TEST_F(OutputHWManagerPartsTest, TransposeLightsShowThePartColourAndTheOffsetBeyondZero)
{
    mOwner.mController = "Tastera mk3";
    mOwner.Add("ControlPartShortcuts", {}, 1.0f);
    for (const char* light :
         {"HWOctaveMinusLEDColor", "HWOctavePlusLEDColor", "HWTransposeMinusLEDColor", "HWTransposePlusLEDColor"})
        mOwner.AddLights(light, 4);
    // Part 2 transposed up (index 5 of -3..3); its octave list has no "0".
    mOwner.Add("Slot2_Transpose", {"-3", "-2", "-1", "0", "1", "2", "3"}, 5.5f / 7.0f);
    // Without an item "0" there is no point to measure the offset from, so neither octave light
    // may show one. Both get 0.25, the same as the unlit transpose side, although 0.9 lies near
    // the end of the list.
    mOwner.Add("Slot2_TransposeOctave", {"Low", "Mid", "High"}, 0.9f);
    // The part counts from zero here: 1 makes the bridge read the Slot2 parameters.
    Bridge().SetKeyboardPart(1);
    Bridge().RefreshPartDisplay();
    // The value 5.5/7 picks index 5, "2", which lies above "0" at index 3. So the plus light gets
    // item 3 of 4, 0.75, and the minus light stays at item 1, 0.25.
    EXPECT_EQ(mOwner.WritesOf("HWTransposePlusLEDColor"), std::vector<float>{0.75f});
    EXPECT_EQ(mOwner.WritesOf("HWTransposeMinusLEDColor"), std::vector<float>{0.25f});
    EXPECT_EQ(mOwner.WritesOf("HWOctavePlusLEDColor"), std::vector<float>{0.25f});
    EXPECT_EQ(mOwner.WritesOf("HWOctaveMinusLEDColor"), std::vector<float>{0.25f});

    // Shortcuts off: the lights keep their colours.
    mOwner.mValues[mOwner.mIds["ControlPartShortcuts"]] = 0.0f;
    Bridge().RefreshPartDisplay();
    // The four writes are those of the first refresh, one for each light; the second refresh must
    // add none.
    EXPECT_EQ(mOwner.mFloatWrites.size(), 4u);
}

//--- Part lights and the controlled part ----------------------------------------------

TEST_F(OutputHWManagerPartsTest, ControllingPartTwoOfAFullMultiShowsItOnTheEssentialKeyboard)
{
    AddLights();
    mOwner.mPresets.SetCurrentPreset(FullMulti());
    mOwner.mPresets.mPartValue = 0.9f; // part 2
    Bridge().OnControlledPartChanged();

    EXPECT_EQ(Bridge().GetPartLEDState(), 3);
    // The light's value is its state times the width of one of the seven items, here 3/7. The
    // expectation is computed as a product because 3.0f / 7.0f might differ in the last bit, and
    // the comparison is exact.
    EXPECT_EQ(mOwner.WritesOf("HardwarePartLEDControl").back(), 3.0f * (1.0f / 7.0f));
    const auto displays = mOwner.Displays();
    ASSERT_EQ(displays.size(), 4u);
    EXPECT_NE(displays[0].find(Bytes({2}) + "Controlling Part 2" + Bytes({0, 3, '\t', 0})), std::string::npos)
        << displays[0];
    EXPECT_EQ(displays[3], Bytes({23, 1}) + "Controlling P2" + Bytes({0, 2}) + "Long press to edit" + Bytes({0}));

    // Both parts controlled: the preset screen only.
    mOwner.mPresets.mPartValue = 0.0f;
    // The part value is changed first, then the screens timer is run out, and the messages are
    // counted after that. Whatever the timer sends is thus left out of the difference below.
    Fire(OutputHWManager::kScreensTimer);
    const std::size_t before = mOwner.Displays().size();
    Bridge().OnMappingPageChanged();
    EXPECT_EQ(Bridge().GetPartLEDState(), 1);
    Fire(OutputHWManager::kScreensTimer);
    // Three messages instead of the four above: the "Controlling" message is absent, and the last
    // one starts with 3 and not with 23.
    EXPECT_EQ(mOwner.Displays().size(), before + 3);
    EXPECT_EQ(mOwner.Displays().back()[0], 3);
}

TEST_F(OutputHWManagerPartsTest, APartLightWithoutSevenItemsIsRefused)
{
    AddLights();
    mOwner.mPresets.SetCurrentPreset(FullMulti());
    Bridge().UpdatePartLEDState();
    // State 1 is the baseline. If it were not set here, the check at the end could not show that
    // the refused update left the state alone.
    ASSERT_EQ(Bridge().GetPartLEDState(), 1);

    mOwner.mPresets.mPartValue = 0.5f; // part 1 now, but the light has 8 items
    // The name now points to a new parameter with eight items. WritesOf follows the new id, so a
    // write to the earlier seven-item light is not counted below.
    mOwner.AddLights("HardwarePartLEDControl", 8);
    Bridge().UpdatePartLEDState();
    EXPECT_TRUE(mLog.Contains("OutputHWManager Part button LED States don't match with parameter values items nb "
                              "for HardwarePartLEDControl"));
    EXPECT_TRUE(mOwner.WritesOf("HardwarePartLEDControl").empty());
    EXPECT_EQ(Bridge().GetPartLEDState(), 1);
}

TEST_F(OutputHWManagerPartsTest, AddingOrReplacingAPartTitlesTheEssentialPresetScreen)
{
    AddLights();
    PresetData loaded = FullMulti();
    mOwner.mPresets.SetCurrentPreset(loaded);
    mOwner.mBrowsedPart = 2;
    EXPECT_TRUE(Bridge().ShowAddOrReplacePart(2));
    // The child of part 2 holds instrument 4, so the part is filled and the title says
    // "Replacing"; with instrumentType 0 below it says "Adding".
    EXPECT_EQ(Bridge().GetPartTitle(), "Replacing Part 2");
    // A part-editing state lights the browsed part.
    Bridge().UpdatePartLEDState();
    EXPECT_EQ(Bridge().GetPartLEDState(), 6);
    Bridge().ShowPreset(PresetData(), false, false);
    EXPECT_EQ(mOwner.Displays()[1], EncodeHeaderText(42, "Replacing Part 2"));

    loaded.children[1].instrumentType = 0;
    // The changed preset is handed over again, and the title changes only when
    // ShowAddOrReplacePart runs after it.
    mOwner.mPresets.SetCurrentPreset(loaded);
    Bridge().ShowAddOrReplacePart(2);
    EXPECT_EQ(Bridge().GetPartTitle(), "Adding Part 2");
}

//--- Screen buttons ------------------------------------------------------------------

TEST_F(OutputHWManagerPartsTest, ScreenButtonLightsFollowThePressAndThePresetRefreshesThemAtMostEvery100Ms)
{
    AddLights();
    // Buttons count from 0 and lights from 1, so button 1 drives HardwareDisplayLEDControl2.
    // Pressed gives item 2 of 4, 0.5, and released gives item 1, 0.25. Button 5 is out of range
    // and writes nothing.
    Bridge().OnDisplayButton(1, true);
    Bridge().OnDisplayButton(1, false);
    Bridge().OnDisplayButton(5, true); // no light
    EXPECT_EQ(mOwner.WritesOf("HardwareDisplayLEDControl2"), (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(mOwner.mFloatWrites.size(), 2u);

    // The loaded preset shown: part light and four button lights at once, then once more after the period;
    // each preset screen also refreshes its buttons, which always relights the last two.
    mOwner.mFloatWrites.clear();
    Bridge().ShowCurrentPreset(false);
    // One part light, four button lights and the two relit by the preset screen make 7. The next
    // two calls fall within the period and add 2 each, giving 11. Firing the timer then adds the
    // five postponed lights once, for 16, however many calls were held back.
    EXPECT_EQ(mOwner.mFloatWrites.size(), 7u);
    Bridge().ShowCurrentPreset(false);
    Bridge().ShowCurrentPreset(false);
    EXPECT_EQ(mOwner.mFloatWrites.size(), 11u);
    Fire(OutputHWManager::kLedsTimer);
    EXPECT_EQ(mOwner.mFloatWrites.size(), 16u);
    EXPECT_FALSE(Bridge().IsTimerActive(OutputHWManager::kLedsTimer));
}

//--- Removing a part and the slot selection ---------------------------------------------

TEST_F(OutputHWManagerPartsTest, RemovingPart2LoadsAnEmptyPathAndOtherPartsAreRefused)
{
    LoadRecordingBrowser browser;
    mOwner.mBrowser = &browser;
    Bridge().RemoveSlotOnCurrentPreset(3);
    EXPECT_TRUE(mLog.Contains("OutputHWManager - Trying to remove a slot that does not exists : 3"));
    EXPECT_TRUE(browser.mLoads.empty());
    // Removing a part is a load for that part with an empty path. The recorded tuple shows a
    // synchronous load, marker 2 for the part, no path, flags 3 and last set to false.
    Bridge().RemoveSlotOnCurrentPreset(2);
    ASSERT_EQ(browser.mLoads.size(), 1u);
    EXPECT_EQ(browser.mLoads[0], std::make_tuple(false, 2, std::string(), 3, false));

    mOwner.mBrowser = nullptr;
    // Without a browser controller this operation logs the message and returns, where the browsing
    // operations throw it as an error. A caller gets no exception to react to.
    Bridge().RemoveSlotOnCurrentPreset(1);
    EXPECT_TRUE(mLog.Contains("The preset Browser Controller hasn't been created yet"));
}

TEST_F(OutputHWManagerPartsTest, SlotSelectionReachesTheMappingOnlyOnceReady)
{
    // The selection made before the owner is ready is dropped and not queued: after mReady is set,
    // the events hold a single pair for slot 2. Selecting sends the slot as both numbers, and
    // releasing sends 0 for both.
    Bridge().SelectHardwareSlot(2);
    EXPECT_TRUE(mOwner.mSlotEvents.empty());
    mOwner.mReady = true;
    Bridge().SelectHardwareSlot(2);
    Bridge().ReleaseHardwareSlotSelection();
    EXPECT_EQ(mOwner.mSlotEvents, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 2}, {0, 0}}));
}

TEST_F(OutputHWManagerPartsTest, TheRemovePromptAsksOnTheEssentialKeyboardOnly)
{
    mOwner.mController = "Pocketa 3";
    Bridge().ShowRemovePart2Prompt();
    // The Pocketa gets no message at all, so the count of two below belongs entirely to the
    // essential keyboard.
    EXPECT_TRUE(mOwner.Displays().empty());
    mOwner.mController = "Tastera Essential mk3";
    Bridge().ShowRemovePart2Prompt();
    const auto displays = mOwner.Displays();
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[0], Bytes({26, 1}) + "Remove Part 2 ?" + Bytes({0, 3, 10, 0}));
    EXPECT_EQ(displays[1][0], 3);
}

TEST_F(OutputHWManagerPartsTest, AFilterItemOnTheEssentialKeyboardCarriesItsListAndTitleIcons)
{
    JuceCorvaneLib::BrowseDisplayRecord item;
    item.mValue = "Pad";
    item.mTitle = "Bass";
    // The record's mValue becomes the text of the list message, and its mTitle goes into the
    // header message that follows.
    Bridge().ShowTSE3FilterItem(item);
    const auto displays = mOwner.Displays();
    ASSERT_EQ(displays.size(), 3u);
    EXPECT_EQ(displays[0], Bytes({27, 1}) + "Pad" + Bytes({0, 3, 33, 0}));
    EXPECT_EQ(displays[1], EncodeHeaderText(4, "Bass"));

    // An item without texts shows nothing.
    Fire(OutputHWManager::kScreensTimer);
    Bridge().ShowTSE3FilterItem(JuceCorvaneLib::BrowseDisplayRecord());
    EXPECT_EQ(mOwner.Displays().size(), 3u);
}

//--- Playlists ------------------------------------------------------------------------

TEST_F(OutputHWManagerPartsTest, APlaylistShowsItsSongAndTheCurrentOrHighlightedEntry)
{
    // The owner and the browser hold plain pointers to these locals, so both objects must stay
    // alive for as long as the bridge is used here.
    FakePlaylists playlists;
    LoadRecordingBrowser browser;
    browser.mPlaylists = &playlists;
    mOwner.mBrowser = &browser;
    mOwner.mController = "Pocketa 3";
    PresetData other;
    other.id.name = "Other";

    struct Case
    {
        std::int32_t mCurrent;
        bool mBrowsing;
        std::string mSong, mText;
    };
    // Showing the loaded preset takes the current song and entry. Row 0 is a song, so its entry
    // text stays empty while the song is still named. Showing another preset takes the highlighted
    // song and the numbered label, "Song B" and "2 Pad".
    const Case cases[] = {
        {1, false, "Song A", "Entry 1"},
        {0, false, "Song A", ""}, // the current row is a song
        {1, true, "Song B", "2 Pad"},
    };
    for (const Case& c : cases)
    {
        playlists.mCurrent = c.mCurrent;
        // The preset's own name "Other" does not appear in the expected message, because in
        // playlist mode the texts come from the playlist controller.
        if (c.mBrowsing)
            Bridge().ShowPreset(other, false, false);
        else
            Bridge().ShowCurrentPreset(false);
        EXPECT_EQ(mOwner.Displays().back(), EncodeIndexedTexts({{1, c.mSong}, {2, c.mText}, {3, c.mSong}}))
            << c.mText;
    }
    // With both arguments false the pair is the current song and preset name, so the second text
    // is "Lead" and not the "Entry 1" that the display took from the row's identity.
    EXPECT_EQ(Bridge().GetPlaylistTexts(false, false), std::make_pair(std::string("Song A"), std::string("Lead")));

    // The essential keyboard puts the song under the preset's name.
    mOwner.mWrites.clear();
    mOwner.mController = "Tastera Essential mk3";
    Bridge().ShowCurrentPreset(false);
    ASSERT_FALSE(mOwner.Displays().empty());
    EXPECT_NE(mOwner.Displays()[0].find(Bytes({0, 2}) + "Song A" + Bytes({0, 3, 0})), std::string::npos);

    // Without a playlist controller the texts are empty.
    browser.mPlaylists = nullptr;
    // Asking with both flags set must still give two empty strings and not reach through the null
    // controller.
    EXPECT_EQ(Bridge().GetPlaylistTexts(true, true), std::make_pair(std::string(), std::string()));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
