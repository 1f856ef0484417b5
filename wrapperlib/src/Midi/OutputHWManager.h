#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/Midi/Controllers/ControllerEvent.h"
#include "wrapperlib/src/Midi/HardwareDisplayPayloads.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"
#include "wrapperlib/src/Midi/TSE3Browser.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace Corvane::WrapperLib
{

class IOutputHWOwner;
class SysexComponent;
struct SysexShared;
struct ParamDescriptor;

/** What the bridge takes from its surroundings; tests replace each part. */
struct OutputHWEnvironment
{
    /** Steady-clock nanoseconds (the announcements' pacing). */
    std::function<std::int64_t()> mSteadyNanos;
    /** Tests fire the timers by hand (timerCallback) instead of JUCE. */
    bool mManualTimers = false;
};

/** The bridge between preset browsing and the keyboard controllers of one
    plug-in object: what their displays show, their lights and the soft
    connect. It sends no MIDI: every display and light is a reserved
    parameter write (origin 2) that the output manager sends through the
    current controller's actions, or a message to the controller's screen
    tree when its UI file declares a browser. Message thread only. */
class OutputHWManager : public IOutputHWManager, public juce::MultiTimer
{
public:
    enum TimerId
    {
        kRestoreTimer = 0,
        kRefreshTimer = 1,
        kRepeatTimer = 2,
        kTooltipTimer = 3,
        kLikedTimer = 5,
        kScreensTimer = 6,
        kLoadTimer = 8,
        kHoldTimer = 9
    };
    static constexpr int kShortPeriod = 33;
    static constexpr int kHoldPeriod = 200;
    static constexpr int kRestorePeriod = 2000;
    static constexpr int kTooltipPeriod = 300;
    static constexpr std::size_t kEssentialNameWidth = 14;
    static constexpr int kLedsTimer = 7;
    static constexpr int kLedsPeriod = 100;

    explicit OutputHWManager(IOutputHWOwner& owner, OutputHWEnvironment environment = {});
    /** Owns the owner's adapter (the shell's). */
    explicit OutputHWManager(std::unique_ptr<IOutputHWOwner> owner, OutputHWEnvironment environment = {});
    ~OutputHWManager() override;

    IOutputHWOwner& GetOwner() const { return mOwner; }

    //--- Display writing
    void SetHardwareDisplay(const std::string& payload, bool remember);
    void SetTSE3Screens(const std::string& screen, const std::string& title, const std::string& buttons);
    void ResendTSE3Screens();
    /** Only the buttons payload again, within the screens' pacing. */
    void ResendTSE3Buttons();
    const std::string& GetPersistentText() const { return mPersistentText; }

    //--- Presets
    void ShowPreset(const JuceCorvaneLib::PresetData& preset, bool notifyBrowser, bool markLoaded);
    void ShowCurrentPreset(bool notifyBrowser);
    void ShowPresetScreen(const JuceCorvaneLib::PresetData& preset);
    void ShowTSE3PresetScreen(const JuceCorvaneLib::PresetData& preset);
    void ShowTSE3Message(const std::string& title, const std::string& text);
    void ShowFilterItem(const JuceCorvaneLib::BrowseDisplayRecord& item);
    void BuildFilterItemScreen(const JuceCorvaneLib::BrowseDisplayRecord& item, bool arrows, bool bankArrows,
                               std::uint8_t mode);
    bool ShowLikedState(bool liked, const std::string& name);
    bool IsBrowsing() const { return mBrowsing; }
    static std::string GetLikedPrefix() { return "F "; }
    /** The list icon (list) or the title icon of a preset type; 0 when unknown. */
    static std::uint16_t GetTypeIcon(const std::string& type, bool list);
    static std::string GetPresetDisplayName(const JuceCorvaneLib::PresetData& preset);
    static std::string GetInstrumentName(const JuceCorvaneLib::PresetData& preset);

    //--- Parameter values
    void ShowParameterValue(std::uint32_t id, float x, std::int32_t controller, bool knob, bool caught);
    void FlushParameterDisplay();
    const std::string& GetPendingParameterPayload() const { return mPendingPayload; }
    const std::string& GetParameterName() const { return mParamName; }
    const std::string& GetValueText() const { return mValueText; }

    //--- Lights and soft connect
    void SetHardwareScreenButtonLEDState(std::int32_t index, std::int32_t state);
    void UpdateSaveLED(bool pressed);
    void UpdateUndoRedoLED(bool undo, bool pressed);
    void OnUndoHistoryChanged();

    //--- Filter categories and the screen tree
    /** 0 types, 1 genres, 2 banks, 3 instruments. */
    void SetFilterCategory(std::int32_t category) override;
    std::int32_t GetFilterCategory() const { return mFilterCategory; }
    /** Builds the controller's screen tree from its UI file; true when the
        controller is served (with a browser, or without a UI file). */
    bool BuildSysexBrowser(const std::string& controllerName, bool rebuild) override;
    void OnFilterSelectionChanged(bool flag) override;
    SysexComponent* GetSysexComponent() const { return mSysexComponent.get(); }

    //--- The keyboard
    bool IsTSE3Controller() const override;
    bool IsTS3Controller() const override;
    bool IsPocketa3Controller() const;
    bool CanSelectFilteringMode() const;

    void timerCallback(int timerId) override;
    /** The timer runs (JUCE's, or the manual one). */
    bool IsTimerActive(int timerId) const;

    //--- IOutputHWManager
    void OnUndoSystemChanged() override { OnUndoHistoryChanged(); }
    bool IsConnectedTo(const std::string& controllerName) const override;
    void SendHardwareMessage(const std::string& text, bool flag) override { SetHardwareDisplay(text, flag); }
    void Refresh(bool full) override { ShowCurrentPreset(full); }
    void SendSoftConnect(bool active) override;
    bool GetDisplayUpdateFlag() const override { return mPresetModified; }
    void SetDisplayUpdateFlag(bool value) override { mPresetModified = value; }
    void NotifySysExBrowser() override;
    void UpdateControllerModeOutput(bool /*value*/) override {}
    void OnControllerValueApplied(std::uint32_t id, float value, std::int32_t controller, bool takeoverMode4,
                                  bool applied) override;
    void ShowText(const std::string& text, bool remember) override { SetHardwareDisplay(text, remember); }
    void ShowTwoLines(const std::string& first, const std::string& second) override
    {
        ShowTSE3Message(first, second);
    }
    void ShowBrowseRecord(const JuceCorvaneLib::BrowseDisplayRecord& record) override { ShowFilterItem(record); }
    bool ShowLikedState(bool liked, const JuceCorvaneLib::PresetDataId& preset) override
    {
        NoteShownPresetLiked(preset, liked);
        return ShowLikedState(liked, preset.name);
    }
    void OnPresetChanged(const JuceCorvaneLib::PresetDataId& preset) override;
    void RefreshBrowserDisplay(bool /*full*/) override { ResyncBrowsingDisplay(); }
    void RefreshLearnDisplay() override {}
    void ShowPartTransposition(std::uint32_t part, const std::string& valueName, bool transpose,
                               std::int32_t delta) override
    {
        ShowPartTranspose(static_cast<std::int32_t>(part), valueName, transpose, delta);
    }
    void ShowPartMidiChannel(std::uint32_t part, const std::string& /*text*/) override
    {
        ShowPartMidiChannel(static_cast<std::int32_t>(part));
    }
    std::int32_t GetSelectedRangeLimit() const override { return mRangeMarker; }
    void RefreshRangeDisplay() override { RefreshPartSplitScreen(); }
    bool IsPartControlOn() const override { return mKeyboardPartSelection != 0; }
    std::int32_t GetControlledPart() const override { return mKeyboardPart != 0 ? 1 : 0; }
    void EnterPartEditing() override;
    void SelectTab(std::int32_t tab) override;
    void RefreshPartDisplay() override;
    bool IsBoundToOwner() const override { return true; }
    bool OfferBrowserScreenEvent(const HardwareBrowserEvent& event) override;
    bool BrowseOnEssentialKeyboard(const JuceCorvaneLib::BrowseMovement& movement) override;
    bool ValidateOnEssentialKeyboard(bool pressed) override;
    bool IsEssentialBrowserAddingOrReplacingPart() const override;
    void SetEssentialBrowserTab(std::int32_t tab) override;
    void OnPresetBrowsingActive(bool /*pressed*/) override {}
    void OnDisplayButton(std::int32_t index, bool pressed) override { OnScreenButton(index, pressed); }
    void OnBackButton(bool pressed) override;
    void UpdateSaveLight(bool pressed) override { UpdateSaveLED(pressed); }
    void UpdateUndoLight(bool undo, bool pressed) override { UpdateUndoRedoLED(undo, pressed); }
    void OnSoftConnect() override;
    void SendPreset(const JuceCorvaneLib::PresetData& preset) override { ShowPreset(preset, false, false); }
    void SendNavigationEntry(const std::string& text, const std::string& category, const std::string& extra,
                             bool isCurrentPreset) override;
    std::string GetLikedMarker() const override { return GetLikedPrefix(); }
    void RegisterSysexBrowser(MidiControllerBrowser* browser) override { mSysexBrowser = browser; }
    void UnregisterSysexBrowser(MidiControllerBrowser* browser) override
    {
        if (mSysexBrowser == browser)
            mSysexBrowser = nullptr;
    }
    MidiControllerBrowser* GetSysexBrowser() const override { return mSysexBrowser; }
    bool IsShownPresetTwoPart() const override { return mShownPreset.id.IsTwoPart(); }
    /** The browsing flag, checked against the loaded preset: a load may
        have made the shown preset the loaded one since it was set. */
    bool IsHighlightedNotLoaded() const override { return mBrowsing && ComputeBrowsing(mShownPreset); }
    /** The loaded preset again, and the browser's position back on it. */
    void ShowLoadedPreset() override;
    bool GetShownPresetLiked() const override { return mShownPreset.id.liked; }
    void RefreshBrowserPreset(bool full) override { ShowCurrentPreset(full); }
    void NotifyFilterListsChanged() override { RefreshFilters(); }
    void SetBrowseCategory(std::uint32_t category) override;
    /** The essential keyboard's part and screen-button lights. */
    void UpdateBrowserLeds() override { RefreshTSE3LEDs(); }
    void UpdatePlaylistState() override { ResyncBrowsingDisplay(); }
    /** Slot 0 releases the keyboard's slot selection. */
    void SetHotswappedSlot(std::int32_t slot) override;
    /** Drives "MapControllerTab" when the instrument declares it. */
    void SetControlledSlot(std::int32_t slot) override;
    /** Loads the highlighted preset now, as the load timer does. */
    void ValidateHighlightedPreset(std::int32_t mode) override;
    const JuceCorvaneLib::PresetData& GetShownPreset() const { return mShownPreset; }

    //--- Browsing (OutputHWManagerBrowsing.cpp)
    void ShowListPreset() override;
    void BrowseRelativePreset(std::int32_t step, bool load) override;
    bool IsBrowseLoadWaiting() const override { return IsTimerActive(kLoadTimer); }
    void DropBrowseLoadOvertakenByRestore() override;
    bool BrowseBack() override;
    void SetBrowsingActive(bool active) override;
    bool IsBrowsingActive() const override { return mFilterBrowsing; }
    void ResyncBrowsingDisplay() override;
    void SetActivePlaylist(const std::string& playlist) override;
    bool IsHardwareBrowsingEnabled() override;
    void ValidatePreset(bool pressed) override;
    void BrowseFilter(std::int32_t steps, float fraction, bool flag) override;
    void SetFilterBrowsingActive(bool active) override;
    void SetLikedMode(bool on) override;
    void RefreshFilters() override;
    bool GetFilterRestoreFlag() const override { return mFilterRestore; }
    void SetFilterRestoreFlag(bool on) override { mFilterRestore = on; }
    JuceCorvaneLib::BrowseDisplayRecord GetRememberedFilterItem(std::int32_t category) const override;
    void SetRememberedFilterItem(std::int32_t category, const JuceCorvaneLib::BrowseDisplayRecord& item) override;
    void SetFilterMode(bool on) override { SetBrowsingActive(on); }
    void MoveHighlightedPreset(std::int32_t offset, bool restart) override { BrowseRelativePreset(offset, restart); }
    /** The essential keyboard's browsing state. */
    std::int32_t GetEssentialStateId() const { return mTSE3Browser->GetStateId(); }
    TSE3Browser& GetTSE3Browser() { return *mTSE3Browser; }
    /** The like flag of the preset shown follows a toggle; the essential
        keyboard's buttons light it at once. */
    void NoteShownPresetLiked(const JuceCorvaneLib::PresetDataId& preset, bool liked);
    /** The essential keyboard's like button toggled the loaded preset: its
        light and icon follow. */
    void OnEssentialPresetLiked();
    /** The essential keyboard's filter state ends: browsing is off. */
    void EndEssentialFilterBrowsing() { mFilterBrowsing = false; }

    //--- Part editing
    void OnMappingPageChanged() override { OnControlledPartChanged(); }
    void RemoveSlotOnCurrentPreset(std::int32_t part) override;
    /** The controlled part changed (0 both, 1 or 2). */
    void OnControlledPartChanged();
    void UpdatePartLEDState();
    std::int32_t GetPartLEDState() const { return mPartLEDState; }
    /** Part 0 shows the loaded preset again; else the part being browsed
        gets its "Adding"/"Replacing" title. */
    bool ShowAddOrReplacePart(std::int32_t part);
    const std::string& GetPartTitle() const { return mPartTitle; }
    void ShowRemovePart2Prompt();
    /** Bit 7 of the note means no note. */
    void ShowSplitPoint(std::uint8_t note, bool enabled);
    void ShowTSE3SplitPoint(std::uint8_t note, bool enabled);
    void ShowSplitPointPrompt();
    /** Marker 0..3: part 1 low, part 1 high, part 2 low, part 2 high. */
    void ShowTSE3PartRangeScreen(std::int32_t marker, bool editing);
    void RefreshPartSplitScreen();
    bool IsRangeMarkerEditing() const { return mRangeMarkerEditing; }
    void ShowPartOctave(std::int32_t part);
    void ShowPartMidiChannel(std::int32_t part);
    void ShowTSE3PartValue(std::int32_t part, const std::string& text);
    void ShowPartTranspose(std::int32_t part, const std::string& valueText, bool transpose, std::int32_t value);
    void UpdateTransposeLEDColors();
    void SetTransposeLEDColor(const std::string& valueParam, const std::string& ledParam);
    bool IsTransposeBeyondZero(const std::string& valueParam, bool up) const;
    void OnScreenButton(std::int32_t index, bool pressed);
    void RefreshTSE3LEDs();
    void SelectHardwareSlot(std::int32_t slot);
    void ReleaseHardwareSlotSelection();
    /** The part the keyboard's controls drive: 0 part 1, else part 2. */
    void SetKeyboardPart(std::int32_t part) { mKeyboardPart = part; }
    std::int32_t GetKeyboardPart() const { return mKeyboardPart; }
    /** Whether the keyboard's part choice applies. */
    void SetKeyboardPartSelection(std::int32_t selection) { mKeyboardPartSelection = selection; }
    std::int32_t GetKeyboardPartSelection() const { return mKeyboardPartSelection; }

    //--- Playlists on the displays
    /** (song, preset text) of the highlighted entry while browsing, else of
        the current one; current picks the entry's own label. */
    std::pair<std::string, std::string> GetPlaylistTexts(bool browsing, bool current) const;
    /** A filter item on the essential keyboard: its list and title icons. */
    void ShowTSE3FilterItem(const JuceCorvaneLib::BrowseDisplayRecord& item);

private:
    void StartTimerFor(int timerId, int milliseconds);
    void StopTimerFor(int timerId);
    void RunTimer(int timerId);
    void RefreshParameter(int timerId);
    void RebuildParameterDisplay(float x);
    void BuildParameterScreen(float x);
    void BuildTSE3ParameterScreen(float x);
    void StoreBrowserParameterMessage(float x);
    std::string FormatValue(const ParamDescriptor& descriptor, std::uint32_t id, float x);
    void Announce();
    void WriteLed(const std::string& name, float value);
    bool ComputeBrowsing(const JuceCorvaneLib::PresetData& preset) const;
    bool IsPlaylistDisplay(const JuceCorvaneLib::PresetData& preset) const;
    bool DispatchToBrowser(const ControllerEvent& event);
    std::int64_t Now() const;
    static bool IsPedalController(std::int32_t controller);

    std::unique_ptr<IOutputHWOwner> mOwnedOwner;
    IOutputHWOwner& mOwner;
    OutputHWEnvironment mEnvironment;
    std::set<int> mManualRunning;
    /** The place in the state's order of the browse step whose load the
        load timer keeps; a restore asked since drops it. */
    std::atomic<std::uint64_t> mBrowseLoadPlace{0};

    std::string mPersistentText;
    std::string mPendingPayload;
    std::string mTseScreen;
    std::string mTseTitle;
    std::string mTseButtons;

    std::string mParamName;
    std::string mValueText;
    std::int32_t mController = 0;
    bool mKnob = false;
    std::int64_t mTooltipTextId = -1;
    std::uint32_t mTooltipUpdateId = 0;
    std::int32_t mTooltipIndex = 0;
    std::uint32_t mDisplayedId = 0;
    float mDisplayedValue = 0.0f;
    bool mNameChanged = true;
    std::int64_t mLastAnnouncement = 0;
    bool mBrowserMessageStored = false;
    bool mBrowserNotKnob = false;
    std::uint8_t mBrowserValue = 0;

    JuceCorvaneLib::PresetData mShownPreset;
    bool mBrowsing = false;
    bool mScreensPending = false;
    std::int32_t mFilterCategory = 0;
    bool mPresetModified = false;
    // Unknown until first written, so the first update sets the lights.
    std::int32_t mUndoLevel = -1;
    std::int32_t mRedoLevel = -1;

    std::unique_ptr<SysexComponent> mSysexComponent;
    std::unique_ptr<SysexShared> mSysexShared;
    MidiControllerBrowser* mSysexBrowser = nullptr;

    // Browsing
    JuceCorvaneLib::IPresetBrowserController& Browser() const;
    void EnterEssentialState(std::int32_t state);
    bool mFilterBrowsing = false;
    bool mFilterRestore = false;
    std::array<JuceCorvaneLib::BrowseDisplayRecord, 5> mRememberedFilterItems;
    std::unique_ptr<TSE3Browser> mTSE3Browser;

    //--- Part editing
    // Hooks into the essential keyboard's state machine.
    bool MoveEssentialBrowserTo(std::int32_t state);
    bool IsEssentialBrowserPartEditing() const;
    bool IsEssentialBrowserControllingPart() const;
    bool IsEssentialBrowserEditingParts() const;
    void HandEssentialBrowserScreenButton(std::int32_t index, bool pressed);
    bool IsEssentialBrowserBrowsingFilters() const;
    /** The light state of a screen-button record (0 off, 1 on, 2 selected). */
    std::int32_t GetEssentialButtonLed(std::int32_t index) const;

    std::int32_t ControlledPart() const;
    std::optional<std::int32_t> ReadNote(const char* name) const;
    std::string EssentialButtonsPayload() const;

    std::string mPartTitle;
    std::int32_t mPartLEDState = 0;
    std::int32_t mRangeMarker = 0;
    bool mRangeMarkerEditing = false;
    std::int32_t mKeyboardPart = 0;
    std::int32_t mKeyboardPartSelection = 0;
    bool mLedsPending = false;

    // The screen tree's controller, kept for a rebuild after a failed build
    std::string mSysexControllerName;
    // A redraw for a setting changed elsewhere skips screens already shown.
    bool mSkipUnchangedScreens = false;
};

} // namespace Corvane::WrapperLib
