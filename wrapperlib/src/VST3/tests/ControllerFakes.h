/*
 * Lets tests drive a real controller against scripted and recording collaborators. Each fake
 * answers queries from public fields that a test fills beforehand and appends the calls it gets to
 * public vectors or counters, which the test reads afterwards. TestController ties them together:
 * its overridden factory methods build the fakes, hand ownership to the base controller and keep
 * raw pointers or casting accessors for the test. Fields that a factory copies into a fake have to
 * be set before that factory runs. Nothing here takes a lock around the records, so a test that
 * calls from several threads must order its own reads.
 */
#pragma once

#include "jucecorvanelib/src/Preset/FileToExport.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Remote/RemoteController.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/PresetManager.h"
#include "wrapperlib/src/VST3/SlotParameterBuilder.h"
#include "wrapperlib/src/VST3/tests/EngineHostStandIn.h"
#include "wrapperlib/src/VST3/tests/MidiConfigManagerStandIn.h"
#include "wrapperlib/src/VST3/tests/NeutralMappingManager.h"
#include "wrapperlib/src/VST3/tests/RecordingBrowserController.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** A MIDI configuration with the assignments a test gives it. */
class FakeMidiConfig : public MidiConfigManagerStandIn
{
public:
    const std::string& GetCurrentConfigurationName() const override { return mName; }
    // The path is recorded and nothing is read from it, so loading changes neither the name nor
    // the assignment tables.
    void LoadConfigurations(const std::string& path, bool userFile) override { mLoaded.emplace_back(path, userFile); }
    void SelectDefaultConfigForController(const std::string& name) override { mDefaultSelections.push_back(name); }
    void ResetAllTakeoverStates() override { ++mTakeoverResets; }
    // Reads mAssignments, which is separate from mAssignedToParam and mEntries. Filling one table
    // does not fill the others, so a test that needs both directions of a lookup has to set both.
    MidiAssignment GetParamAssignment(std::int32_t controller, std::int32_t channel) override
    {
        const auto found = mAssignments.find({controller, channel});
        return found != mAssignments.end() ? found->second : MidiAssignment{};
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> GetControllersAssignedToParam(std::uint32_t id, bool) override
    {
        const auto found = mAssignedToParam.find(id);
        return found != mAssignedToParam.end() ? found->second : std::vector<std::pair<std::int32_t, std::int32_t>>{};
    }
    // Searches mAssignedToParam backwards, from pair to id. The map is walked in ascending id
    // order and the first match wins: with the pair (7, 1) listed under ids 12 and 30, the answer
    // is 12. An unlisted pair gives -1.
    std::int32_t GetParamForController(std::int32_t controller, std::int32_t channel) const override
    {
        for (const auto& [id, pairs] : mAssignedToParam)
            for (const auto& pair : pairs)
                if (pair == std::make_pair(controller, channel))
                    return static_cast<std::int32_t>(id);
        return -1;
    }
    void AssignParam(std::uint32_t id, std::int32_t controller, std::int32_t channel) override
    {
        // Records the request without touching mAssignedToParam, so GetParamForController still
        // gives its earlier answer after this call.
        mAssignCalls.emplace_back(id, controller, channel);
    }
    std::optional<std::uint32_t> GetParamForRpn(std::uint32_t number, bool nrpn, std::int32_t) const override
    {
        // The flag is part of the key, so RPN 5 and NRPN 5 can have different targets. The channel
        // is ignored: a target holds for all channels.
        const auto found = mRpnTargets.find({number, nrpn});
        return found != mRpnTargets.end() ? std::optional<std::uint32_t>(found->second) : std::nullopt;
    }

    //--- Edits of a configuration by selector, read back from what they stored
    struct Entry
    {
        // -1 means that no parameter is assigned. An entry can exist in this state, because
        // setting a range, mode or option creates it before any assignment.
        std::int32_t mParam = -1;
        float mStart = 0.0f;
        float mEnd = 1.0f;
        std::uint8_t mMode = 0;
        std::uint8_t mOption = 0;
    };
    using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t>; // selector, controller, channel

    // Marks are kept apart from mModified: IsCurrentConfigModified goes on answering with the flag
    // the test set, however many marks arrive.
    void SetCurrentConfigModified(std::int32_t selector) override { mModifiedMarks.push_back(selector); }
    bool SetMIDICCAssigned(std::uint32_t param, std::int32_t controller, std::int32_t channel,
                           std::int32_t selector) override
    {
        // Recorded before the success check, so a test sees refused attempts as well. With
        // mAssignSucceeds off, the call is listed but mEntries stays as it was.
        mCcAssignCalls.emplace_back(param, controller, channel, selector);
        if (!mAssignSucceeds)
            return false;
        // Controller -1 means "unassign the parameter": its entries under this selector go,
        // whatever their controller and channel, and the channel argument is ignored. With
        // parameter 5 stored at (0, 7, 1), (0, 8, 1) and (1, 7, 1), a call for selector 0 removes
        // the first two and keeps the third. It also succeeds when nothing matched.
        if (controller == -1)
        {
            // The loop header has no increment because the body picks the next iterator: erase
            // returns the one after the removed entry, and advancing an erased map iterator would
            // be undefined.
            for (auto it = mEntries.begin(); it != mEntries.end();)
                it = std::get<0>(it->first) == selector && it->second.mParam == static_cast<std::int32_t>(param)
                         ? mEntries.erase(it)
                         : std::next(it);
            return true;
        }
        // Only the parameter is overwritten. An entry that already exists keeps its range, mode
        // and option, and a new one starts with the defaults of Entry.
        mEntries[{selector, controller, channel}].mParam = static_cast<std::int32_t>(param);
        return true;
    }
    // Records the name and leaves mEntries alone, so stored assignments can still be read after a
    // deletion.
    void DeleteConfiguration(const std::string& name) override { mDeleted.push_back(name); }
    // The arguments arrive as controller, channel, selector, but Key starts with the selector. All
    // three have the same type, so a swapped order would compile and quietly address another
    // entry. The same holds for the other setters and getters of entries below.
    void SetAssignmentModeFlag(std::int32_t controller, std::int32_t channel, std::int32_t selector,
                               std::uint8_t flag) override
    {
        mEntries[{selector, controller, channel}].mMode = flag;
    }
    void SetAssignmentRange(std::int32_t controller, std::int32_t channel, std::int32_t selector, float start,
                            float end) override
    {
        // Indexing creates a missing entry, so a range can be stored before the parameter is
        // assigned. Start and end are kept as given, neither ordered nor limited, which lets a
        // test see an inverted range such as 1 to 0 unchanged.
        Entry& entry = mEntries[{selector, controller, channel}];
        entry.mStart = start;
        entry.mEnd = end;
    }
    void SetAssignmentOption(std::int32_t controller, std::int32_t channel, std::int32_t selector,
                             std::uint8_t option) override
    {
        mEntries[{selector, controller, channel}].mOption = option;
    }
    std::int32_t GetAssignedParam(std::int32_t controller, std::int32_t channel, std::int32_t selector) const override
    {
        // Uses find because a const method cannot index a map, and so a query adds no entry. The
        // result -1 covers both a missing entry and one that holds just a range, mode or option.
        const auto found = mEntries.find({selector, controller, channel});
        return found != mEntries.end() ? found->second.mParam : -1;
    }
    std::pair<float, float> GetAssignmentRange(std::int32_t controller, std::int32_t channel,
                                               std::int32_t selector) const override
    {
        // A missing entry reads as the full range 0 to 1, the same as a fresh Entry, so this
        // getter cannot tell the two apart. A test that cares looks into mEntries.
        const auto found = mEntries.find({selector, controller, channel});
        return found != mEntries.end() ? std::make_pair(found->second.mStart, found->second.mEnd)
                                       : std::make_pair(0.0f, 1.0f);
    }
    std::uint8_t GetAssignmentModeFlag(std::int32_t controller, std::int32_t channel,
                                       std::int32_t selector) const override
    {
        const auto found = mEntries.find({selector, controller, channel});
        return found != mEntries.end() ? found->second.mMode : 0;
    }
    void SetControllerName(const std::string& name) override { mControllerNames.push_back(name); }
    void SetGlobalTakeoverMode(std::int32_t mode) override { mTakeoverModes.push_back(mode); }
    bool IsCurrentConfigFactory() const override { return mFactory; }
    bool IsCurrentConfigModified() const override { return mModified; }

    std::string mName;
    std::map<Key, Entry> mEntries;
    // Decides the outcome of SetMIDICCAssigned alone; AssignParam has no result and ignores it.
    bool mAssignSucceeds = true;
    std::vector<std::int32_t> mModifiedMarks;
    std::vector<std::tuple<std::uint32_t, std::int32_t, std::int32_t, std::int32_t>> mCcAssignCalls;
    std::vector<std::string> mDeleted;
    std::vector<std::string> mControllerNames;
    std::vector<std::int32_t> mTakeoverModes;
    bool mFactory = false;
    bool mModified = false;
    std::map<std::pair<std::int32_t, std::int32_t>, MidiAssignment> mAssignments;
    std::map<std::uint32_t, std::vector<std::pair<std::int32_t, std::int32_t>>> mAssignedToParam;
    std::vector<std::pair<std::string, bool>> mLoaded;
    std::vector<std::string> mDefaultSelections;
    int mTakeoverResets = 0;
    // Holds calls of AssignParam. Those of SetMIDICCAssigned, which carry a selector as a fourth
    // value, go to mCcAssignCalls.
    std::vector<std::tuple<std::uint32_t, std::int32_t, std::int32_t>> mAssignCalls;
    /** (number, NRPN) → parameter. */
    std::map<std::pair<std::uint32_t, bool>, std::uint32_t> mRpnTargets;
};

/** An output MIDI manager with a named current controller. */
class FakeOutputMidi : public IOutputMidiManager
{
public:
    // The text to parse is ignored: the answer is mNames, the same list GetControllerNames gives.
    std::vector<std::string> ParseControllerNames(const std::string&) override { return mNames; }
    void LoadControllers(const std::string&) override { ++mLoads; }
    // Stays false even when mCurrent has a name, just as GetParamListener stays null and the id
    // set stays empty. Code that asks for a controller's own parameters therefore takes its "no
    // controller" path with this fake.
    bool HasController() const override { return false; }
    std::vector<std::string> GetControllerNames() const override { return mNames; }
    std::vector<std::string> GetConnectedControllers() const override { return mConnected; }
    std::string GetCurrentControllerName() const override { return mCurrent; }
    std::set<std::uint32_t> CollectControllerParamIds() override { return {}; }
    IParamListener* GetParamListener() override { return nullptr; }
    void ReleaseControllers() override {}
    // An unknown name has no flags set and gives 0, so a test lists just the controllers whose
    // flags matter.
    std::uint32_t GetControllerFlags(const std::string& name) const override
    {
        const auto found = mFlags.find(name);
        return found != mFlags.end() ? found->second : 0;
    }
    std::int32_t GetHighResValueMode() const override { return 1; }
    StandalonePortSetup GetStandalonePortSetup() const override { return mSetup; }
    std::string GetCurrentPrimaryPortName() const override { return mPrimary; }
    std::string GetCurrentSecondaryPortName() const override { return mSecondary; }
    // The primary and secondary ports of one controller are separate entries, told apart by the
    // flag in the key. A pair that was not entered gives an empty list.
    std::vector<std::string> GetDefinitionPortNames(const std::string& controller, bool primary) const override
    {
        const auto found = mDefinitionPorts.find({controller, primary});
        return found != mDefinitionPorts.end() ? found->second : std::vector<std::string>{};
    }
    // A known port makes its owner current. With mPortOwners mapping "Port A" to "Keys", accepting
    // "Port A" sets mCurrent to "Keys" and returns true, while an unlisted port returns false and
    // leaves mCurrent unchanged.
    bool AcceptPortName(const std::string& port) override
    {
        const auto found = mPortOwners.find(port);
        if (found == mPortOwners.end())
            return false;
        mCurrent = found->second;
        return true;
    }
    // Succeeds for names in mDefinitions, and just those are recorded; a refused name leaves no
    // trace. mCurrent is not changed, since applying a definition and making a controller current
    // are separate calls here.
    bool ApplyControllerDefinition(const std::string& name) override
    {
        if (mDefinitions.count(name) == 0)
            return false;
        mAppliedDefinitions.push_back(name);
        return true;
    }
    bool MakeControllerCurrent(const std::string& name) override
    {
        // Recorded ahead of the success check, unlike ApplyControllerDefinition, so mMadeCurrent
        // lists attempts. When mMakeCurrentSucceeds is off, the attempt is listed but mCurrent
        // keeps its old name.
        mMadeCurrent.push_back(name);
        if (!mMakeCurrentSucceeds)
            return false;
        mCurrent = name;
        return true;
    }
    bool HasOpenOutputPort() const override { return mHasPort; }
    bool OutputPortCanSpeak() override { return mCanSpeak; }
    void SendOutputPortSoftDisconnect() override { ++mSoftDisconnects; }
    bool LockOutputPort() override
    {
        // Counts attempts, including refused ones. With mLockSucceeds off, code that pairs its
        // calls properly therefore leaves mLocks ahead of mUnlocks. mLockState is not derived from
        // either counter; the test sets it.
        ++mLocks;
        return mLockSucceeds;
    }
    void UnlockOutputPort() override { ++mUnlocks; }
    std::int32_t GetOutputPortLockState() const override { return mLockState; }
    void SendCurrentValues() override { ++mValueSends; }
    bool OpenPort(const std::string& name) override
    {
        // Opening is recorded even when it fails, and it does fail until a test sets
        // mOpenSucceeds. Success does not switch mHasPort on, so a test that needs an open port
        // afterwards sets that flag as well.
        mOpenedPorts.push_back(name);
        return mOpenSucceeds;
    }
    std::string GetPortInUseMessage(const std::string& name) const override { return "In use: " + name; }

    std::vector<std::string> mNames;
    std::vector<std::string> mConnected;
    std::string mCurrent;
    int mLoads = 0;
    std::map<std::string, std::uint32_t> mFlags;
    StandalonePortSetup mSetup;
    std::string mPrimary;
    std::string mSecondary;
    /** (controller, primary) → port names of its definition. */
    std::map<std::pair<std::string, bool>, std::vector<std::string>> mDefinitionPorts;
    /** Port name → the controller it belongs to. */
    std::map<std::string, std::string> mPortOwners;
    std::set<std::string> mDefinitions;
    std::vector<std::string> mAppliedDefinitions;
    std::vector<std::string> mMadeCurrent;
    bool mMakeCurrentSucceeds = true;
    bool mHasPort = false;
    bool mLockSucceeds = true;
    std::int32_t mLockState = 0;
    int mLocks = 0;
    int mUnlocks = 0;
    int mValueSends = 0;
    std::vector<std::string> mOpenedPorts;
    bool mOpenSucceeds = false;
    bool mCanSpeak = true;
    int mSoftDisconnects = 0;
};

/** A hardware output that records its display calls. */
class FakeOutputHW : public IOutputHWManager
{
public:
    // Counts through the shared pointer. A test that copied mUndoChanges beforehand can read the
    // count after this object is gone.
    void OnUndoSystemChanged() override { ++*mUndoChanges; }
    // Compares with the one name set at creation. The match is exact, and while mConnectedTo is
    // empty an empty name counts as connected.
    bool IsConnectedTo(const std::string& name) const override { return name == mConnectedTo; }
    void SendHardwareMessage(const std::string& text, bool) override { mMessages.push_back(text); }
    void SendPresetWithSamples(const JuceCorvaneLib::PresetData& preset,
                               const std::vector<JuceCorvaneLib::FileToExport>& samples, const std::string&,
                               bool) override
    {
        // Keeps the preset's name and the number of samples, not the samples themselves. The two
        // remaining arguments are not recorded.
        mSentPresets.emplace_back(preset.id.name, samples.size());
    }
    void Refresh(bool) override { ++mRefreshes; }
    void SendSoftConnect(bool) override { ++mSoftConnects; }
    bool GetDisplayUpdateFlag() const override { return mDisplayUpdate; }
    void SetDisplayUpdateFlag(bool value) override { mDisplayUpdate = value; }
    void NotifySysExBrowser() override { ++mBrowserNotes; }
    void UpdateControllerModeOutput(bool) override { ++mModeUpdates; }
    void OnControllerValueApplied(std::uint32_t id, float value, std::int32_t, bool, bool applied) override
    {
        mApplied.emplace_back(id, value, applied);
    }
    // Every text is listed, but mLastText follows just those to be remembered. After "A" with
    // remember on and "B" with it off, mTexts holds both and mLastText is still "A".
    void ShowText(const std::string& text, bool remember) override
    {
        mTexts.push_back(text);
        if (remember)
            mLastText = text;
    }
    void ShowTwoLines(const std::string& first, const std::string& second) override
    {
        mTwoLines.emplace_back(first, second);
    }
    void ShowBrowseRecord(const JuceCorvaneLib::BrowseDisplayRecord& record) override
    {
        mBrowseRecords.push_back(record.mValue);
    }
    // The return value is the test's mShowsLiked and is unrelated to the liked argument, so a test
    // can play a display that does not show the state. The call is recorded in both cases.
    bool ShowLikedState(bool liked, const JuceCorvaneLib::PresetDataId& preset) override
    {
        mLikedShown.emplace_back(liked, preset.name);
        return mShowsLiked;
    }
    void OnPresetChanged(const JuceCorvaneLib::PresetDataId& preset) override { mPresetChanges.push_back(preset.name); }
    void RefreshBrowserDisplay(bool) override { ++mBrowserDisplayRefreshes; }
    void RefreshLearnDisplay() override { ++mLearnRefreshes; }
    void ShowPartTransposition(std::uint32_t part, const std::string& valueName, bool transpose,
                               std::int32_t delta) override
    {
        mTranspositions.emplace_back(part, valueName, transpose, delta);
    }
    void ShowPartMidiChannel(std::uint32_t part, const std::string& text) override
    {
        mPartChannels.emplace_back(part, text);
    }
    std::int32_t GetSelectedRangeLimit() const override { return mRangeLimit; }
    void RefreshRangeDisplay() override { ++mRangeRefreshes; }
    bool IsPartControlOn() const override { return mPartControl; }
    std::int32_t GetControlledPart() const override { return mControlledPart; }
    void EnterPartEditing() override { ++mPartEditingEntered; }
    void SelectTab(std::int32_t tab) override { mTabs.push_back(tab); }
    void RefreshPartDisplay() override { ++mPartDisplayRefreshes; }
    bool IsBoundToOwner() const override { return mBound; }
    bool IsTS3Controller() const override { return mTS3; }
    bool IsTSE3Controller() const override { return mTSE3; }
    // The event is recorded whether or not it is handled. mScreenHandles is off by default, so the
    // caller is told that the screen did not take the event and can go on to its other handling.
    bool OfferBrowserScreenEvent(const HardwareBrowserEvent& event) override
    {
        mScreenEvents.push_back(event.mKind);
        return mScreenHandles;
    }
    // Shares the answer mEssentialHandles with ValidateOnEssentialKeyboard, so a test cannot have
    // one handled and the other refused without changing the flag between the calls.
    bool BrowseOnEssentialKeyboard(const JuceCorvaneLib::BrowseMovement& movement) override
    {
        mEssentialBrowses.push_back(movement.mSteps);
        return mEssentialHandles;
    }
    bool ValidateOnEssentialKeyboard(bool pressed) override
    {
        mEssentialValidates.push_back(pressed);
        return mEssentialHandles;
    }
    bool IsEssentialBrowserAddingOrReplacingPart() const override { return mAddingPart; }
    void SetEssentialBrowserTab(std::int32_t tab) override { mEssentialTabs.push_back(tab); }
    void OnPresetBrowsingActive(bool pressed) override { mBrowsingActive.push_back(pressed); }
    void OnDisplayButton(std::int32_t index, bool pressed) override { mDisplayButtons.emplace_back(index, pressed); }
    void OnBackButton(bool pressed) override { mBackButtons.push_back(pressed); }
    void UpdateSaveLight(bool pressed) override { mSaveLights.push_back(pressed); }
    void UpdateUndoLight(bool undo, bool pressed) override { mUndoLights.emplace_back(undo, pressed); }
    void OnSoftConnect() override { ++mSoftConnectEvents; }

    std::string mConnectedTo;
    std::vector<std::string> mMessages;
    /** Presets sent with samples: name and sample count. */
    std::vector<std::pair<std::string, std::size_t>> mSentPresets;
    int mRefreshes = 0;
    int mSoftConnects = 0;
    bool mDisplayUpdate = false;
    /** Shared, so a test can still read it once the manager was replaced. */
    std::shared_ptr<int> mUndoChanges = std::make_shared<int>(0);
    int mBrowserNotes = 0;
    int mModeUpdates = 0;
    std::vector<std::tuple<std::uint32_t, float, bool>> mApplied;
    std::vector<std::string> mTexts;
    std::string mLastText;
    std::vector<std::pair<std::string, std::string>> mTwoLines;
    std::vector<std::string> mBrowseRecords;
    bool mShowsLiked = true;
    std::vector<std::pair<bool, std::string>> mLikedShown;
    std::vector<std::string> mPresetChanges;
    int mBrowserDisplayRefreshes = 0;
    int mLearnRefreshes = 0;
    std::vector<std::tuple<std::uint32_t, std::string, bool, std::int32_t>> mTranspositions;
    std::vector<std::pair<std::uint32_t, std::string>> mPartChannels;
    std::int32_t mRangeLimit = 0;
    int mRangeRefreshes = 0;
    bool mPartControl = false;
    std::int32_t mControlledPart = 0;
    int mPartEditingEntered = 0;
    std::vector<std::int32_t> mTabs;
    int mPartDisplayRefreshes = 0;
    // On by default, in contrast to most flags here, so the fake counts as bound to its owner
    // unless a test says otherwise.
    bool mBound = true;
    bool mTS3 = false;
    bool mTSE3 = false;
    bool mScreenHandles = false;
    std::vector<std::int32_t> mScreenEvents;
    bool mEssentialHandles = false;
    std::vector<std::int32_t> mEssentialBrowses;
    std::vector<bool> mEssentialValidates;
    bool mAddingPart = false;
    std::vector<std::int32_t> mEssentialTabs;
    std::vector<bool> mBrowsingActive;
    std::vector<std::pair<std::int32_t, bool>> mDisplayButtons;
    std::vector<bool> mBackButtons;
    std::vector<bool> mSaveLights;
    std::vector<std::pair<bool, bool>> mUndoLights;
    int mSoftConnectEvents = 0;
};

/** The mapping manager's hold state and slot selection, set by tests. */
class FakeMapping : public NeutralMappingManager
{
public:
    // Transfer selection is the same as holding the button in this fake; there is no separate
    // state for it.
    bool IsSlotTransferSelected(std::uint32_t part) const override { return IsSlotButtonHeld(part); }
    // The size check comes first, so a slot of 3 or more is reported as not held instead of
    // reading past the array.
    bool IsSlotButtonHeld(std::uint32_t slot) const override { return slot < mHeld.size() && mHeld[slot]; }
    bool WasToggledDuringHold(std::uint32_t part, std::uint32_t id) const override
    {
        return mToggled.count({part, id}) != 0;
    }
    // Stored as a set of (slot, id) pairs, so toggling the same id twice during one hold leaves a
    // single entry, and the same id can be noted under two slots independently.
    void AddToggledDuringHold(std::uint32_t part, std::uint32_t id) override { mToggled.insert({part, id}); }
    bool MacroHasMappings(std::size_t macro) override { return mMappedMacros.count(macro) != 0; }
    void SetUsedDuringHold() override { mUsedDuringHold = true; }
    bool IsAssignModeOn() const override { return mAssignMode; }
    // Recorded without looking at mAssignMode; whether assigning is allowed at that moment is left
    // to the caller.
    void AssignToCurrentTarget(std::uint32_t id) override { mAssigned.push_back(id); }
    std::int32_t GetCurrentMappingSlot() const override { return mCurrentSlot; }
    void ProcessHwSelectSlotEvent(std::int32_t current, std::int32_t next) override
    {
        mSlotEvents.emplace_back(current, next);
    }
    void SetSplitPointMode(bool on) override { mSplitPointModes.push_back(on); }

    /** A button goes up: its toggled ids are forgotten. */
    void Release(std::uint32_t slot)
    {
        // Unlike IsSlotButtonHeld, this does not check the slot: it has to be 0, 1 or 2.
        mHeld[slot] = false;
        // Removes the pairs of this slot and keeps those of buttons still held. With (0, 10), (0,
        // 11) and (1, 10) stored, releasing slot 0 leaves (1, 10). mUsedDuringHold is not reset
        // here.
        for (auto it = mToggled.begin(); it != mToggled.end();)
            it = it->first == slot ? mToggled.erase(it) : std::next(it);
    }

    std::array<bool, 3> mHeld{};
    std::set<std::pair<std::uint32_t, std::uint32_t>> mToggled;
    std::set<std::size_t> mMappedMacros;
    bool mUsedDuringHold = false;
    bool mAssignMode = false;
    std::vector<std::uint32_t> mAssigned;
    std::int32_t mCurrentSlot = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> mSlotEvents;
    std::vector<bool> mSplitPointModes;
};

/** The browser stand-in with the hardware browsing recorded, over a list of
    presets it browses. */
class FakeBrowser : public RecordingBrowserController
{
public:
    using RecordingBrowserController::RecordingBrowserController;
    using PresetDataId = JuceCorvaneLib::PresetDataId;
    using BrowseMovement = JuceCorvaneLib::BrowseMovement;
    using Record = JuceCorvaneLib::BrowseDisplayRecord;

    void SetMidiControllerName(const std::string& name) override { mControllerNames.push_back(name); }
    void ShowMissingContentNotice() override { ++mMissingContentNotices; }
    void CheckDatabasePopulated() override { ++mDatabaseChecks; }
    // Returns the prepared mFilterRecord whatever the movement, and ValidateFilter returns the
    // same one. A test that expects different results for browsing and validating changes the
    // record in between.
    Record BrowseFilter(const BrowseMovement& movement, bool) override
    {
        mFilterBrowses.push_back(movement.mSteps);
        return mFilterRecord;
    }
    Record ValidateFilter() override
    {
        ++mFilterValidations;
        return mFilterRecord;
    }
    void AnnounceFilter(const Record&) override { ++mFilterAnnouncements; }
    PresetDataId GetRelativePreset(const BrowseMovement& movement) override
    {
        // An empty list gives a default preset and leaves mPosition alone. The early return is
        // also needed by the clamp below, whose upper bound would otherwise be -1, less than its
        // lower bound 0.
        if (mList.empty())
            return {};
        const auto last = static_cast<std::int32_t>(mList.size()) - 1;
        // The position stops at the ends and does not wrap. In a list of three, 5 steps from
        // position 1 end at 2, and -4 steps from there end at 0. The new position is stored, so
        // successive calls add up.
        mPosition = std::clamp(mPosition + movement.mSteps, 0, last);
        return mList[static_cast<std::size_t>(mPosition)];
    }
    // Records the name without moving mPosition. LoadRelativePreset, NextPreset and PreviousPreset
    // do not move it either, so the next relative browse starts where GetRelativePreset last
    // stopped.
    void SelectBrowsedPreset(const PresetDataId& preset) override { mSelected.push_back(preset.name); }
    void LoadBrowsed() override { ++mLoads; }
    void LoadRelativePreset(std::int32_t step) override { mRelativeLoads.push_back(step); }
    bool IsPlaylistMode() const override { return mPlaylist; }
    void SetHardwareBrowsing(bool browsing) override { mHardwareBrowsing = browsing; }
    std::string GetLastAnnouncementPrefix() const override { return mPrefix; }
    void SetLastAnnouncementPrefix(const std::string& prefix) override { mPrefix = prefix; }
    bool IsToolbarPopupShowing() const override { return mPopup; }
    // Passes a default movement through GetRelativePreset, so an empty list is handled there, and
    // a position left beyond the end of a shortened list is pulled back to its last preset.
    PresetDataId ShowCurrent(bool) override
    {
        ++mShowCurrent;
        return GetRelativePreset({});
    }
    void SelectTypeFilterByNumber(std::int32_t display, std::int32_t number) override
    {
        mTypeFilters.emplace_back(display, number);
    }
    // A button counts as held when it has an entry and that entry is true. Releasing stores false
    // and does not erase, so both checks are needed.
    bool IsHardwareButtonHeld(JuceCorvaneLib::HardwareButton button) const override
    {
        const auto found = mHeld.find(button);
        return found != mHeld.end() && found->second;
    }
    void SetHardwareButtonHeld(JuceCorvaneLib::HardwareButton button, bool held) override { mHeld[button] = held; }
    // Both directions go into one list, marked 'P' and 'N', so a test can check their order
    // relative to each other.
    void PreviousPreset(bool flag) override { mSteps.emplace_back('P', flag); }
    void NextPreset(bool flag) override { mSteps.emplace_back('N', flag); }
    bool HasResultsView() const override { return mHasView; }
    void RefreshViewAfterShift() override { ++mShiftRefreshes; }
    void RefreshViewPosition() override { ++mViewRefreshes; }
    void ClearFilters(bool) override { ++mFilterClears; }
    void EnterCategoryBrowsing() override { ++mCategoryBrowsing; }
    void BackOneLevel() override { ++mBackSteps; }
    void RequestSavePopup() override { ++mSavePopups; }
    void RefreshMidiActivity() override { ++mMidiActivity; }
    void SetControllerBrowsingFlags(const JuceCorvaneLib::ControllerBrowsingFlags& flags) override
    {
        mBrowsingFlags = flags;
    }
    void SetTypeSubtypeSetting(bool includeAll, bool onlyOnController) override
    {
        mTypeSubtype = {includeAll, onlyOnController};
    }
    void SetControllerLinkState(std::int32_t state) override { mLinkStates.push_back(state); }
    // The tab asked about is neither used nor recorded: the answer is the test's mTabChangeAnswer.
    // The actual changes show up in mSwitchedTabs.
    std::int32_t CheckTabChange(std::int32_t) override { return mTabChangeAnswer; }
    void SwitchTab(std::int32_t tab) override { mSwitchedTabs.push_back(tab); }
    // Returns the state after the change. From the initial false, the first call gives true and
    // the second false, with mLikeToggles at 2.
    bool ToggleLiked() override
    {
        mLiked = !mLiked;
        ++mLikeToggles;
        return mLiked;
    }
    void UpdatePresetEntry(const PresetDataId& preset) override { mUpdatedEntries.push_back(preset); }
    bool IsFilterBrowsing() const override { return mFilterBrowsing; }
    std::optional<std::int32_t> GetCurrentFilterNodeKind() const override { return mNodeKind; }
    PresetDataId GetCurrentPresetInfo() const override { return mInfo; }
    void DisplayPresetInfo(const PresetDataId& info) override { mDisplayedInfos.push_back(info.name); }

    /** A preset of the list (instrument type 2 unless given). */
    static PresetDataId Preset(const std::string& name, std::uint32_t type = 2)
    {
        PresetDataId preset;
        preset.name = name;
        preset.instrumentType = type;
        return preset;
    }

    std::vector<PresetDataId> mList;
    std::int32_t mPosition = 0;
    Record mFilterRecord;
    std::vector<std::string> mControllerNames;
    int mDatabaseChecks = 0;
    int mMissingContentNotices = 0;
    std::vector<std::int32_t> mFilterBrowses;
    int mFilterValidations = 0;
    int mFilterAnnouncements = 0;
    std::vector<std::string> mSelected;
    int mLoads = 0;
    std::vector<std::int32_t> mRelativeLoads;
    bool mPlaylist = false;
    bool mHardwareBrowsing = false;
    std::string mPrefix;
    bool mPopup = false;
    int mShowCurrent = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> mTypeFilters;
    std::map<JuceCorvaneLib::HardwareButton, bool> mHeld;
    std::vector<std::pair<char, bool>> mSteps;
    bool mHasView = false;
    int mShiftRefreshes = 0;
    int mViewRefreshes = 0;
    int mFilterClears = 0;
    int mCategoryBrowsing = 0;
    int mBackSteps = 0;
    int mSavePopups = 0;
    int mMidiActivity = 0;
    JuceCorvaneLib::ControllerBrowsingFlags mBrowsingFlags;
    std::pair<bool, bool> mTypeSubtype{};
    std::vector<std::int32_t> mLinkStates;
    std::int32_t mTabChangeAnswer = 0;
    std::vector<std::int32_t> mSwitchedTabs;
    bool mLiked = false;
    int mLikeToggles = 0;
    std::vector<PresetDataId> mUpdatedEntries;
    bool mFilterBrowsing = false;
    std::optional<std::int32_t> mNodeKind;
    PresetDataId mInfo;
    std::vector<std::string> mDisplayedInfos;
};

/** Records the host's edit calls. */
class RecordingComponentHandler : public Steinberg::Vst::IComponentHandler
{
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override
    {
        // All three edit calls go into one list, so their nesting can be checked. Setting id 5 to
        // 0.25 as one gesture reads ('B', 5, 0), ('P', 5, 0.25), ('E', 5, 0); the zeros are
        // fillers, as begin and end carry no value.
        mCalls.emplace_back('B', id, 0.0);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        mCalls.emplace_back('P', id, value);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override
    {
        mCalls.emplace_back('E', id, 0.0);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        // The flags are recorded before the callback, so mOnRestart already finds this restart in
        // the list. It runs inside the call, so whatever it reads from the controller is read
        // while the controller is still waiting for restartComponent to return.
        mRestarts.push_back(flags);
        if (mOnRestart)
            mOnRestart();
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        // No other interface is offered, and the result pointer is cleared first, as COM-style
        // callers expect on failure.
        return Steinberg::kNoInterface;
    }
    // Owned by the test, which outlives the controller's use.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<std::tuple<char, Steinberg::Vst::ParamID, double>> mCalls;
    std::vector<Steinberg::int32> mRestarts;
    /** What the host reads in its restart, as hosts that re-read at once do. */
    std::function<void()> mOnRestart;
};

/** The standalone application's side: records every (code, payload). */
class RecordingHostListener : public JuceCorvaneLib::IStandaloneHostListener
{
public:
    struct Received
    {
        std::int32_t code;
        // Tells an event sent without data from one sent with data of size 0; the payload is empty
        // in both.
        bool hasPayload;
        std::vector<std::uint8_t> payload;
    };

    void OnStandaloneHostEvent(std::int32_t code, const void* data, std::size_t size) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        // The bytes are copied, so a record stays readable after the sender's buffer is gone. A
        // null pointer is not read, whatever size comes with it.
        events.push_back({code, data != nullptr,
                          data != nullptr ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>()});
    }

    std::vector<std::int32_t> Codes() const
    {
        std::vector<std::int32_t> codes;
        for (const auto& event : events)
            codes.push_back(event.code);
        return codes;
    }
    /** The payload as a value of its type. */
    template <typename T>
    static T As(const Received& event)
    {
        // A payload whose size differs from the type's gives a zero-initialised value and not a
        // partial copy. A test that expects zero should therefore check the payload size too. T
        // has to be trivially copyable, since its bytes are filled by memcpy.
        T value{};
        if (event.payload.size() == sizeof(T))
            std::memcpy(&value, event.payload.data(), sizeof(T));
        return value;
    }
    /** The payload as a zero-terminated text. */
    static std::string Text(const Received& event)
    {
        // Ends at the first zero byte, so "Hi\0x" reads as "Hi". Without a zero the whole payload
        // is taken, and an empty payload gives an empty text.
        return std::string(event.payload.begin(), std::find(event.payload.begin(), event.payload.end(), '\0'));
    }

    std::vector<Received> events;
};

/** Records what it is told: (id, value, origin, thread). Data values are
    recorded as −2. */
class RecordingListener : public IParamListener
{
public:
    struct Call
    {
        std::uint32_t mId;
        float mValue;
        std::uint32_t mOrigin;
        std::thread::id mThread;
    };

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override
    {
        // Recorded before the reaction runs. If the reaction changes a parameter and this listener
        // is told again, the outer call comes first in mCalls and the inner one follows. The
        // thread is that of the notification, which shows where a change was delivered.
        mCalls.push_back({id, value.IsFloat() ? value.GetFloat() : -2.0f, origin, std::this_thread::get_id()});
        if (mReaction)
            mReaction(id, value, origin);
    }

    std::vector<Call> mCalls;
    std::function<void(std::uint32_t, const ParamValue&, std::uint32_t)> mReaction;
};

/** The controller with its collaborators open to tests: fakes for the MIDI
    configuration and the MIDI output, a recorded host type, and the
    stand-ins' records. */
/** The preset manager with what the controller tells it recorded. */
class RecordingPresetManager : public PresetManager
{
public:
    using PresetManager::PresetManager;

    // The overrides of this class that note a call do so first and then pass it to PresetManager
    // with unchanged arguments. The real behaviour still happens, and the record exists by the
    // time the base code runs.
    void Start(double time) override
    {
        mStartTimes.push_back(time);
        PresetManager::Start(time);
    }
    void SetSessionData(const nlohmann::json& sessionData) override
    {
        mSessionData = sessionData;
        PresetManager::SetSessionData(sessionData);
    }
    void OnParameterEdited(std::uint32_t id, std::uint32_t slot, std::int32_t presetNumber) override
    {
        mEdits.emplace_back(id, slot, presetNumber);
        PresetManager::OnParameterEdited(id, slot, presetNumber);
    }
    // Keeps category and event; content and revision are passed on but not recorded. The default
    // arguments are chosen by the static type of the call, so changing them here would not affect
    // calls made through a base pointer.
    void RecordUsageEvent(const std::string& category, const std::string& event,
                          const std::optional<nlohmann::json>& content = std::nullopt,
                          std::optional<std::int64_t> revision = std::nullopt) override
    {
        mStatistics.emplace_back(category, event);
        PresetManager::RecordUsageEvent(category, event, content, revision);
    }
    // Answers with the test's flag and does not ask PresetManager, in contrast to the recording
    // overrides.
    bool GetDisplayUpdateState() const override { return mDisplayUpdateState; }

    std::vector<double> mStartTimes;
    nlohmann::json mSessionData;
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::int32_t>> mEdits;
    std::vector<std::pair<std::string, std::string>> mStatistics;
    bool mDisplayUpdateState = false;
};

// A BaseController whose factories and hooks are replaced, so that the real controller logic runs
// against the fakes. A test sets the fields that the factories read, then calls MakeCollaborators,
// and AttachMessageListener if timers matter, and after that uses the accessors. The base owns the
// fakes; mFakeOutput and mFakeHardware merely point at them and dangle once the base drops or
// replaces the object.
class TestController : public BaseController
{
public:
    TestController()
    {
        // Installed at construction, so Mapping() works before MakeCollaborators has been called.
        mMappingManager = std::make_unique<FakeMapping>();
        PrepareAudioMappingManager();
    }

    std::unique_ptr<JuceCorvaneLib::IPresetManager> CreatePresetManager() override
    {
        return std::make_unique<RecordingPresetManager>(this, &GetPresetTarget());
    }
    IMidiConfigManager& GetMidiConfigManager() override { return mFakeMidi; }

    /** Builds a slot of the live set as initialisation does. */
    void BuildLiveSlot(std::uint32_t slot, std::int32_t instrumentId)
    {
        // Held to the end of the method, so the parameters are built and the host values reserved
        // under one write lock. A caller must not already hold a lock on the live set.
        const auto lock = mLiveSet.WriteLock();
        const SlotBuildContext context{mLiveSet.GetSlot(slot), mLiveSet.GetVstParameters(), GetParameterNotifier(),
                                       slot, false};
        BuildSlotParameters(context, mLiveSet.GetReservedIds(), instrumentId);
        // As initialisation does: host values of the parameters the host knows.
        if (slot == 0)
            mHost.Values().Reserve(mValueEntry.DeclaredHostParamIds(), mValueEntry.PresetNavigationParamIds());
    }
    /** The collaborators initialisation makes, without the rest of it. */
    void MakeCollaborators()
    {
        // The order matters: the next line dereferences the preset manager. The browser is set
        // directly here, not through CreatePresetBrowserController, so it is neither told about a
        // database file nor started.
        mPresetManager = CreatePresetManager();
        mPresetManager->SetPresetBrowserController(std::make_unique<FakeBrowser>("db.db3", std::vector<std::string>{}));
        InitProcessing();
        // Creating the manager also sets mFakeOutput, which is null until then.
        mOutputMidiManager = CreateOutputMidiManager();
        InstallOutputHWManager();
    }

    /** The message listener initialisation makes. */
    void AttachMessageListener() { mMessageListener = std::make_unique<BaseControllerMessageListener>(this); }

    // The cast is unchecked and relies on CreatePresetManager being the source of the object. A
    // preset manager has to exist already, or a null pointer is dereferenced.
    RecordingPresetManager& Presets() { return static_cast<RecordingPresetManager&>(*mPresetManager); }
    void CreatePresetBrowserController(const std::string& databasePath,
                                       const std::vector<std::string>& instrumentNames,
                                       bool databaseFileExists) override
    {
        // Without a preset manager there is nothing to hold the browser, so the request is dropped
        // without a sign to the caller.
        if (mPresetManager == nullptr)
            return;
        mPresetManager->SetPresetBrowserController(std::make_unique<FakeBrowser>(databasePath, instrumentNames));
        // The flag is set before Start, so that starting already runs with the right answer about
        // the database file.
        mPresetManager->GetPresetBrowserController().SetDatabaseFileExists(databaseFileExists);
        mPresetManager->GetPresetBrowserController().Start(true, true);
    }
    FakeBrowser& Browser() { return static_cast<FakeBrowser&>(mPresetManager->GetPresetBrowserController()); }
    // This cast is checked: if a test installs another kind of mapping manager, it throws
    // std::bad_cast instead of returning a wrong reference.
    FakeMapping& Mapping() { return dynamic_cast<FakeMapping&>(*mMappingManager); }
    /** Runs a timer of the message listener as its firing would. */
    void FireTimer(int timer) { mMessageListener->timerCallback(timer); }
    bool IsTimerRunning(int timer) { return IsControllerTimerRunning(timer); }
    ProcessDataManagerStandIn& ProcessData() { return static_cast<ProcessDataManagerStandIn&>(*mProcessDataManager); }
    float Value(std::uint32_t id) { return GetParamFloatValue(id); }
    /** Edits of the parameter also move these (a macro's destinations). */
    std::map<std::uint32_t, std::vector<std::pair<std::uint32_t, float>>> mDependents;
    // Looks up the prepared targets and ignores the edited value, so a destination gets its fixed
    // value. With mDependents[4] = {{9, 0.5}}, any edit of 4 also yields 9 at 0.5. Chains are not
    // followed here: an entry for 9 does not add to the result for 4.
    std::vector<std::pair<std::uint32_t, ParamValue>> CollectDependentChanges(std::uint32_t id, float) override
    {
        std::vector<std::pair<std::uint32_t, ParamValue>> changes;
        if (const auto found = mDependents.find(id); found != mDependents.end())
            for (const auto& [other, value] : found->second)
                changes.emplace_back(other, ParamValue(value));
        return changes;
    }

    using BaseController::JoinReservedParams;
    using BaseController::mDefaultPreset;
    using BaseController::InstallOutputHWManager;
    using BaseController::mInitialised;
    using BaseController::mHostName;
    using BaseController::mMpe;
    using BaseController::mOutputHWManager;
    using BaseController::mEditSuppressed;
    using BaseController::mHostCategory;
    using BaseController::mHostStateReceived;
    using BaseController::mHardwareSteps;
    using BaseController::mHostType;
    using BaseController::mOutputMidiManager;
    using BaseController::mPlugView;
    using BaseController::mPlugViewReferenced;
    void SetLoadingMark(bool loading) { mState.SetLoading(loading); }
    /** A host's restore takes its place in the state's order, as setState does first. */
    void AskRestore() { mState.AskRestore(); }
    using BaseController::mPresetManager;
    using BaseController::mProcessEntry;

    /** The bounded waits run on a clock of the test's own: each pause moves
        it 1 ms on at once, and runs mOnWaitPause (the audio thread's next
        block, say) when set. */
    std::chrono::steady_clock::time_point WaitClockNow() const override { return mWaitClock; }
    void WaitPause() override
    {
        // The clock moves before the callback, so mOnWaitPause sees the new time. Without this
        // step a bounded wait whose condition is not met would not reach its limit. Twenty pauses
        // pass 20 ms on this clock and take no real waiting.
        mWaitClock += std::chrono::milliseconds(1);
        ++mWaitPauses;
        if (mOnWaitPause)
            mOnWaitPause();
    }
    // Starts at the clock's epoch, so its absolute value means nothing; just differences do.
    std::chrono::steady_clock::time_point mWaitClock{};
    int mWaitPauses = 0;
    std::function<void()> mOnWaitPause;

    FakeMidiConfig mFakeMidi;
    FakeOutputMidi* mFakeOutput = nullptr;
    FakeOutputHW* mFakeHardware = nullptr;
    std::string mConnectedHardware;
    std::uint8_t mDetectedHostType = 0;
    //--- What the hooks of later parts of the shell were asked
    std::vector<std::string> mAnnouncements;
    std::vector<std::pair<std::uint8_t, bool>> mNksKeys;
    std::vector<std::string> mGuiSizes;
    std::vector<bool> mAntiAliasing;
    std::vector<std::int32_t> mFrameLimits;
    std::vector<bool> mAccessibilityStates;
    std::vector<bool> mPreviewPlays;
    bool mHasPreviewPlayer = false;
    int mRemoteConsoles = 0;
    /** Whether host event 2 makes a real console (with its socket). */
    bool mMakeConsoles = false;
    int mFirstStartFocus = 0;
    std::vector<std::string> mSingleInstanceLinks;
    std::vector<int> mDelays;
    /** Takes the key colours sent to the host's keyboard, when set. */
    std::function<void(std::uint8_t, std::uint8_t)> mKeyColourSink;

protected:
    void SendKeyColour(std::uint8_t key, std::uint8_t code) override
    {
        // Colours are dropped while no sink is set, because calling an empty std::function would
        // throw.
        if (mKeyColourSink)
            mKeyColourSink(key, code);
    }
    void Announce(const std::string& text) override { mAnnouncements.push_back(text); }
    void SendNksKey(std::uint8_t note, bool on) override { mNksKeys.emplace_back(note, on); }
    void ApplyGuiSize(const std::string& resolution) override { mGuiSizes.push_back(resolution); }
    void ApplyAntiAliasing(bool on) override { mAntiAliasing.push_back(on); }
    void ApplyFrameLimit(std::int32_t limit) override { mFrameLimits.push_back(limit); }
    void SaveAccessibilityState(bool on) override { mAccessibilityStates.push_back(on); }
    bool SupportsPresetPreview() const override { return mHasPreviewPlayer; }
    void PlayPreview(bool play) override { mPreviewPlays.push_back(play); }
    std::unique_ptr<RemoteController> CreateRemoteController() override
    {
        // Counts requests, including those answered with null. With mMakeConsoles off, the caller
        // has to cope with getting no console, and no socket is opened.
        ++mRemoteConsoles;
        return mMakeConsoles ? BaseController::CreateRemoteController() : nullptr;
    }
    void FocusFirstStartPopup() override { ++mFirstStartFocus; }
    void RunSingleInstanceLink(const std::string& controller) override { mSingleInstanceLinks.push_back(controller); }
    /** Delayed work runs at once; the delay is recorded. */
    void RunAfterDelay(int milliseconds, std::function<void()> work) override
    {
        // The delay is noted first, then the work runs before this method returns. Anything the
        // caller does after asking for delayed work therefore happens after that work, and work
        // that asks for another delay nests inside this call.
        mDelays.push_back(milliseconds);
        work();
    }

    // The test trees have no engine module: the instrument runs without
    // sound, and values are recorded instead of queued.
    bool InitProcessing() override
    {
        BaseController::InitProcessing();
        mEngineHost = std::make_unique<EngineHostStandIn>();
        return true;
    }
    std::unique_ptr<IProcessDataManager> CreateProcessDataManager() override
    {
        // ProcessData() casts to this type unchecked, so both have to change together.
        return std::make_unique<ProcessDataManagerStandIn>();
    }
    std::unique_ptr<IOutputMidiManager> CreateOutputMidiManager() override
    {
        auto output = std::make_unique<FakeOutputMidi>();
        // The lists are copied at creation. Later changes to mControllerNamesToParse or
        // mConnectedControllers do not reach this fake; a test then edits mFakeOutput's own
        // fields.
        output->mNames = mControllerNamesToParse;
        output->mConnected = mConnectedControllers;
        // Taken before ownership moves to the caller with the return. A further call points
        // mFakeOutput at the new manager, and the records of the old one are lost with it.
        mFakeOutput = output.get();
        return output;
    }
    std::uint8_t DetectHostTypeCode() const override { return mDetectedHostType; }
    std::unique_ptr<IOutputHWManager> CreateOutputHWManager() override
    {
        // Read at each creation, so a test sets it before the hardware manager is installed.
        // Setting it later has no effect until the next installation.
        if (mRealHardwareBridge)
        {
            // Cleared so that a pointer to an earlier fake is not left behind when the real bridge
            // takes its place. Tests that use the real bridge must not go through mFakeHardware.
            mFakeHardware = nullptr;
            return BaseController::CreateOutputHWManager();
        }
        auto output = std::make_unique<FakeOutputHW>();
        // Copied once, like the MIDI lists above: to change the connected name afterwards, a test
        // sets mFakeHardware->mConnectedTo.
        output->mConnectedTo = mConnectedHardware;
        mFakeHardware = output.get();
        return output;
    }

public:
    /** The shell's own hardware bridge instead of the recording fake. */
    bool mRealHardwareBridge = false;
    std::vector<std::string> mControllerNamesToParse;
    std::vector<std::string> mConnectedControllers;
};

} // namespace Corvane::WrapperLib::Test
