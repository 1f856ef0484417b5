/*
 * Lets tests drive the bridge's browsing without a real browser, plug-in object or running timers.
 * The fixture links the parts: the bridge asks the owner, the owner hands out the list browser,
 * and that hands out the playlist controller. Requests leave their trace in counters and in text
 * lists such as mCalls, which keep call order, while plain public fields set what the fakes
 * answer. A test sets up the owner first, then reaches the bridge through Bridge(), fires its
 * timers with Fire() and checks the records or the display writes.
 */
#pragma once

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserPlaylistController.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/Midi/ControllerDefinition.h"
#include "wrapperlib/src/Midi/Controllers/tests/ControllersTestSupport.h"
#include "wrapperlib/src/Midi/OutputHWManager.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** A playlist controller that counts its highlight requests. */
class CountingPlaylist : public JuceCorvaneLib::IBrowserPlaylistController
{
public:
    void LoadPlaylists() override {}
    std::size_t GetPlaylistCount() const override { return 0; }
    std::string GetPlaylistName(std::size_t) const override { return {}; }
    void OpenPlaylist(const std::string&, std::int32_t) override {}
    std::size_t GetEntryCount() const override { return 0; }
    std::size_t GetSongCount() const override { return 0; }
    void SetCurrentSong(std::int32_t) override {}
    bool SelectEntryInCurrentSong(std::int32_t) override { return false; }
    void SetHighlightIndex(std::int32_t) override {}
    // Independent of the browser's own mPlaylist, which starts out false; a test of playlist mode
    // may need to set that one.
    bool IsPlaylistMode() const override { return true; }
    void EnsureHighlightOnPreset() override { ++mHighlights; }
    // Only the name is kept; no playlist is opened and the count stays 0.
    void OpenPlaylistByName(const std::string& name) override { mOpened.push_back(name); }

    int mHighlights = 0;
    std::vector<std::string> mOpened;
};

/** A browser controller over a list of three presets A, B, C (current: A). */
class ListBrowser : public JuceCorvaneLib::IPresetBrowserController
{
public:
    ListBrowser()
    {
        for (const char* name : {"A", "B", "C"})
        {
            JuceCorvaneLib::PresetDataId preset;
            preset.name = name;
            preset.instrumentType = 2;
            mList.push_back(preset);
        }
    }
    void Start(bool, bool) override {}
    void SetDatabaseFileExists(bool) override {}
    void EmitControllerActivity() override {}
    void SelectPlaylist(std::int32_t) override {}
    void SelectSong(std::int32_t) override {}
    void SelectPreset(std::int32_t) override {}

    // The position is kept between calls, so steps add up, and only the whole steps of the
    // movement count, not its fraction.
    JuceCorvaneLib::PresetDataId GetRelativePreset(const JuceCorvaneLib::BrowseMovement& movement) override
    {
        const auto count = static_cast<std::int32_t>(mList.size());
        // C++ remainders keep the sign of the dividend, hence the added count: from A (0), a step
        // of -1 gives -1, then 2, which is C. The list must not be empty, as count is the divisor.
        mIndex = ((mIndex + movement.mSteps) % count + count) % count;
        return mList[static_cast<std::size_t>(mIndex)];
    }
    void LoadBrowsed() override { ++mLoads; }
    bool IsPlaylistMode() const override { return mPlaylist; }
    bool IsFilterBrowsing() const override { return mInCategory; }
    void BackOneLevel() override { ++mBacks; }
    // The attempt is counted whatever the answer; the test chooses the answer through mLevelAbove.
    bool StepUpFilterLevel() override
    {
        ++mStepsUp;
        return mLevelAbove;
    }
    // Notes the marker and path as one text, such as "3:/a/b", and reports success without
    // touching the list or the position.
    bool LoadPresetFromPath(bool, std::int32_t marker, const std::string& path, std::int32_t, bool) override
    {
        mPathLoads.push_back(std::to_string(marker) + ":" + path);
        return true;
    }
    JuceCorvaneLib::IBrowserPlaylistController* GetPlaylistController() const override { return mPlaylistController; }

    std::vector<JuceCorvaneLib::PresetDataId> mList;
    std::int32_t mIndex = 0;
    int mLoads = 0;
    int mBacks = 0;
    int mStepsUp = 0;
    bool mLevelAbove = false;
    std::vector<std::string> mPathLoads;
    bool mPlaylist = false;
    bool mInCategory = false;
    JuceCorvaneLib::IBrowserPlaylistController* mPlaylistController = nullptr;
};

/** The plug-in object as the bridge's browsing sees it: the shell's steps
    and the browser view's requests recorded, LED parameters with value lists. */
class BrowsingOwner : public FakeHWOwner
{
public:
    static constexpr std::uint32_t kFirstReserved = 700;

    // Adds a list parameter whose items are named "0", "1" and so on, and returns its id. Ids
    // count up from 700 by the number of names held, so the first is 700 and the second 701. Each
    // name should be added once, because a repeated name doesn't raise that number.
    std::uint32_t AddReserved(const std::string& name, std::size_t items)
    {
        const auto id = static_cast<std::uint32_t>(kFirstReserved + mReserved.size());
        mReserved[name] = id;
        ParamDescriptor& descriptor = mDescriptors[id];
        descriptor.mName = name;
        // The descriptor keeps a plain pointer to the list, so each list has its own allocation:
        // its address holds when the vector grows.
        mLists.push_back(std::make_unique<ItemList>());
        for (std::size_t i = 0; i < items; ++i)
            mLists.back()->mItems.push_back(std::to_string(i));
        descriptor.mItemList = mLists.back().get();
        descriptor.mIsList = true;
        return id;
    }
    /** The state's order as the plug-in object keeps it: a restore takes a
        place after every step asked before it. */
    std::uint64_t AskStatePlace() override { return ++mLastPlace; }
    // If a step takes place 1 and a restore then takes 2, the step is overtaken; a step asked
    // afterwards gets 3 and is not. Place 0 is never handed out, since the counter is raised
    // first, and it never counts as overtaken.
    bool IsOvertakenByRestore(std::uint64_t place) const override { return place != 0 && mLastRestore > place; }
    void AskRestore() { mLastRestore = ++mLastPlace; }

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
    // A parameter that was never written reads as 0.
    float GetNormalizedValue(std::uint32_t id) const override
    {
        const auto found = mValues.find(id);
        return found == mValues.end() ? 0.0f : found->second;
    }
    // Keeps the full history for FloatWritesOf and the latest value for GetNormalizedValue.
    // Writing the same value again adds another entry.
    void WriteFloatParam(std::uint32_t id, float value) override
    {
        mFloatWrites.emplace_back(id, value);
        mValues[id] = value;
    }
    JuceCorvaneLib::IPresetBrowserController* GetBrowserController() const override { return mBrowserController; }
    std::int32_t GetBrowsedPart() const override { return mBrowsedPart; }
    std::string GetCurrentControllerName() const override { return mController; }
    std::uint32_t GetCurrentControllerFlags() const override { return mFlags; }

    // Flags are recorded as digits, so a press reads "ValidatePreset(1)" and a release
    // "ValidatePreset(0)".
    void ValidatePreset(bool pressed) override { Record("ValidatePreset(" + std::to_string(pressed) + ")"); }
    // A movement of -1 steps with fraction 0 and a false flag is recorded as "BrowseFilter(-1 0
    // 0)".
    void BrowseFilter(const JuceCorvaneLib::BrowseMovement& movement, bool flag) override
    {
        std::ostringstream text;
        text << "BrowseFilter(" << movement.mSteps << " " << movement.mFraction << " " << flag << ")";
        Record(text.str());
    }
    void SetFilterBrowsingActive(bool active) override
    {
        Record("SetFilterBrowsingActive(" + std::to_string(active) + ")");
    }
    // Even this query is recorded, so tests can see when the bridge asks for the item, which is
    // always "Pad" under "Types".
    JuceCorvaneLib::BrowseDisplayRecord GetCurrentFilterItem() const override
    {
        Record("FilterItem");
        return {"Types", "Pad", "", 0};
    }
    void LeaveFilterBrowsing() override { Record("Leave"); }
    void EnsureListPresetCurrent() override { Record("EnsureListCurrent"); }
    bool HasControllerDeviceName() const override { return mDeviceName; }
    bool HasPresetBrowserView() const override { return true; }
    bool IsAllSoundsSelected() const override { return mAllSounds; }
    bool IsBrowserViewThirdToggleOn() const override { return mThirdToggle; }
    void ShowPresetBrowserView() override { Record("ShowView"); }
    void SignalBrowserHomePage() override { Record("Home"); }
    void StepPartOctave(std::int32_t part, std::int32_t steps) override
    {
        Record("StepPartOctave(" + std::to_string(part) + " " + std::to_string(steps) + ")");
    }
    void StepPartMidiChannel(std::int32_t part, std::int32_t steps) override
    {
        Record("StepPartMidiChannel(" + std::to_string(part) + " " + std::to_string(steps) + ")");
    }
    void StepPartKeyRange(std::int32_t steps) override { Record("StepPartKeyRange(" + std::to_string(steps) + ")"); }
    void SetSplitShortcut(bool on) override { Record("SetSplitShortcut(" + std::to_string(on) + ")"); }
    /** As the browser controller does: the loaded preset's like toggles. */
    void LikeHighlightedPreset() override
    {
        FakeHWOwner::LikeHighlightedPreset();
        // The flag is flipped, not set, so two likes in a row leave the preset as it was.
        mPresets.SetCurrentPresetLiked(!mPresets.GetCurrentPresetId().liked);
    }

    // Const because const queries record too, which is why mCalls is mutable.
    void Record(const std::string& call) const { mCalls.push_back(call); }
    /** The float writes of one reserved parameter. */
    std::vector<float> FloatWritesOf(const std::string& name) const
    {
        std::vector<float> out;
        const auto id = FindReservedParam(name);
        for (const auto& [written, value] : mFloatWrites)
            if (id && written == *id)
                out.push_back(value);
        return out;
    }

    std::map<std::string, std::uint32_t> mReserved;
    std::map<std::uint32_t, ParamDescriptor> mDescriptors;
    std::vector<std::unique_ptr<ItemList>> mLists;
    std::map<std::uint32_t, float> mValues;
    std::vector<std::pair<std::uint32_t, float>> mFloatWrites;
    JuceCorvaneLib::IPresetBrowserController* mBrowserController = nullptr;
    std::int32_t mBrowsedPart = 0;
    std::string mController = "Pocketa 3";
    std::uint32_t mFlags = 0;
    std::uint64_t mLastPlace = 0;
    std::uint64_t mLastRestore = 0;
    bool mDeviceName = false;
    bool mAllSounds = false;
    bool mThirdToggle = false;
    mutable std::vector<std::string> mCalls;
};

/** A bridge over the owner and the list browser, timers fired by hand. */
class BrowsingFixture : public ::testing::Test
{
protected:
    static constexpr std::int32_t kBrowsingPresets = TSE3Browser::kBrowsingPresets;
    static constexpr std::int32_t kBrowsingFilters = TSE3Browser::kBrowsingFilters;
    static constexpr std::int32_t kControllingPart = TSE3Browser::kControllingPart;
    static constexpr std::int32_t kAddingOrReplacingPart = TSE3Browser::kAddingOrReplacingPart;
    static constexpr std::int32_t kEditingParts = TSE3Browser::kEditingParts;

    // The debug level lets the detailed messages of both categories through to the log sink. The
    // browser is linked to the owner here, before any bridge exists.
    BrowsingFixture()
    {
        for (const char* category : {"controllers", "midi"})
            CLog::GetInstance().SetCategoryLevel(category, CLog::kDebug);
        mOwner.mBrowserController = &mBrowser;
        mBrowser.mPlaylistController = &mPlaylist;
    }
    // The bridge is made on the first call and kept, so reserved parameters, flags or the
    // controller name that it should find at construction must be set before anything calls this,
    // Fire and EssentialState included.
    OutputHWManager& Bridge()
    {
        if (mBridge == nullptr)
        {
            OutputHWEnvironment environment;
            environment.mManualTimers = true;
            // This clock stands still at 0, so no time passes between two readings; timers run
            // only when a test fires them.
            environment.mSteadyNanos = [] { return std::int64_t{0}; };
            mBridge = std::make_unique<OutputHWManager>(mOwner, environment);
        }
        return *mBridge;
    }
    // An inactive timer fails the test and its callback is skipped. The assertion leaves only this
    // function, so the test's next lines still run.
    void Fire(int timer)
    {
        ASSERT_TRUE(Bridge().IsTimerActive(timer)) << timer;
        Bridge().timerCallback(timer);
    }
    std::int32_t EssentialState() { return Bridge().GetEssentialStateId(); }
    /** Some "Hardware Display" write holds the text. */
    bool Displayed(const std::string& text) const
    {
        for (const auto& bytes : mOwner.mWrites)
            if (std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos)
                return true;
        return false;
    }
    /** Builds a screen tree with the test browser for the controller. */
    void UseScreenTree(Corvane::Test::TempFolder& resources, const std::string& controller)
    {
        RegisterTestTags();
        Resources::GetInstance().SetResourcesFolder(resources.Path() + "/");
        resources.WriteFile("controllers/browser/" + controller + "-generated.xml",
                            "<rootnode><syxcomponents><test_browser title=\"B\"/></syxcomponents></rootnode>");
        // The owner must report the same controller that the tree is built for.
        mOwner.mController = controller;
        ASSERT_TRUE(Bridge().BuildSysexBrowser(controller, false));
        ASSERT_NE(Bridge().GetSysexBrowser(), nullptr);
    }

    // Declared first so that JUCE is up before the other members are made and goes down after
    // them.
    juce::ScopedJuceInitialiser_GUI mJuce;
    ListBrowser mBrowser;
    CountingPlaylist mPlaylist;
    BrowsingOwner mOwner;
    // Declared after the owner, browser and playlist, so the bridge is destroyed while they still
    // exist.
    std::unique_ptr<OutputHWManager> mBridge;
    Corvane::Test::CapturingLogSink mLog;
};

} // namespace Corvane::WrapperLib::Test
