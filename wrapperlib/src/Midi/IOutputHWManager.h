#pragma once

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class PresetData;
struct FileToExport;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::WrapperLib
{

class MidiControllerBrowser;

/** An event for the hardware's browser screen: 1 display button (index,
    pressed), 2 browse (steps, fraction), 3 validate (pressed), 4 back (pressed). */
struct HardwareBrowserEvent
{
    std::int32_t mKind = 0;
    std::int32_t mIndex = 0;
    bool mPressed = false;
    JuceCorvaneLib::BrowseMovement mMovement;
};

/** The hardware controllers' displays and lights. Listens to the undo
    history for its undo and redo lights. */
class IOutputHWManager : public JuceCorvaneLib::IUndoSystem::Listener
{
public:
    ~IOutputHWManager() override = default;

    /** The undo history changed (nothing until the keyboards' output exists). */
    void OnUndoSystemChanged() override {}

    virtual bool IsConnectedTo(const std::string& controllerName) const = 0;
    virtual void SendHardwareMessage(const std::string& text, bool flag) = 0;
    virtual void Refresh(bool full) = 0;
    virtual void SendSoftConnect(bool active) = 0;
    virtual bool GetDisplayUpdateFlag() const = 0;
    virtual void SetDisplayUpdateFlag(bool value) = 0;
    virtual void NotifySysExBrowser() = 0;
    virtual void UpdateControllerModeOutput(bool value) = 0;
    /** The mapping page changed: re-reads "MapControllerTab" and updates the part lights. */
    virtual void OnMappingPageChanged() {}
    /** A controller value was applied (or only shown) to a parameter. */
    virtual void OnControllerValueApplied(std::uint32_t id, float value, std::int32_t controller, bool takeoverMode4,
                                          bool applied) = 0;

    //--- Display
    /** Writes the text to the display; remember keeps it as the last one shown. */
    virtual void ShowText(const std::string& text, bool remember) = 0;
    virtual void ShowTwoLines(const std::string& first, const std::string& second) = 0;
    virtual void ShowBrowseRecord(const JuceCorvaneLib::BrowseDisplayRecord& record) = 0;
    /** "Liked" or "Unliked" and the preset's name; false when not shown. */
    virtual bool ShowLikedState(bool liked, const JuceCorvaneLib::PresetDataId& preset) = 0;
    virtual void OnPresetChanged(const JuceCorvaneLib::PresetDataId& preset) = 0;
    virtual void RefreshBrowserDisplay(bool full) = 0;
    virtual void RefreshLearnDisplay() = 0;
    //--- Parts
    virtual void ShowPartTransposition(std::uint32_t part, const std::string& valueName, bool transpose,
                                       std::int32_t delta) = 0;
    virtual void ShowPartMidiChannel(std::uint32_t part, const std::string& text) = 0;
    /** 0 part 1 low, 1 part 1 high, 2 part 2 low, 3 part 2 high. */
    virtual std::int32_t GetSelectedRangeLimit() const = 0;
    virtual void RefreshRangeDisplay() = 0;
    /** The part control of the third-generation keyboard: on, and which
        part (0 or 1) it drives. */
    virtual bool IsPartControlOn() const = 0;
    virtual std::int32_t GetControlledPart() const = 0;
    virtual void EnterPartEditing() = 0;
    /** Tab 0 leaves part editing. */
    virtual void SelectTab(std::int32_t tab) = 0;
    virtual void RefreshPartDisplay() = 0;
    //--- The keyboards
    /** Made for this plug-in object (the controller is bound to it). */
    virtual bool IsBoundToOwner() const = 0;
    virtual bool IsTS3Controller() const = 0;
    virtual bool IsTSE3Controller() const = 0;
    /** Offered to the browser screen, when one is built; true when handled. */
    virtual bool OfferBrowserScreenEvent(const HardwareBrowserEvent& event) = 0;
    /** The essential keyboard's browser; true when handled. */
    virtual bool BrowseOnEssentialKeyboard(const JuceCorvaneLib::BrowseMovement& movement) = 0;
    virtual bool ValidateOnEssentialKeyboard(bool pressed) = 0;
    virtual bool IsEssentialBrowserAddingOrReplacingPart() const = 0;
    /** Tab 0 browses presets, tabs 1 and 2 control a part. */
    virtual void SetEssentialBrowserTab(std::int32_t tab) = 0;
    /** Told before the controller acts on a validate press or release. */
    virtual void OnPresetBrowsingActive(bool pressed) = 0;
    //--- Buttons and lights
    virtual void OnDisplayButton(std::int32_t index, bool pressed) = 0;
    virtual void OnBackButton(bool pressed) = 0;
    virtual void UpdateSaveLight(bool pressed) = 0;
    virtual void UpdateUndoLight(bool undo, bool pressed) = 0;
    virtual void OnSoftConnect() = 0;
    //--- Presets sent to a device
    /** Sends the preset with the sample files it needs (source, place on
        the device). Nothing until the devices' output exists. */
    virtual void SendPresetWithSamples(const JuceCorvaneLib::PresetData& /*preset*/,
                                       const std::vector<JuceCorvaneLib::FileToExport>& /*samples*/,
                                       const std::string& /*text*/, bool /*flag*/)
    {
    }
    /** The browser's filter lists changed: the browsing screens refresh theirs. */
    virtual void NotifyFilterListsChanged() {}
    //--- The preset browser's keyboard output (neutral until the bridge exists)
    virtual void RefreshBrowserPreset(bool /*full*/) {}
    virtual void SetBrowseCategory(std::uint32_t /*category*/) {}
    virtual void UpdateBrowserLeds() {}
    virtual void UpdatePlaylistState() {}
    virtual void SendPreset(const JuceCorvaneLib::PresetData& /*preset*/) {}
    virtual void SendNavigationEntry(const std::string& /*text*/, const std::string& /*category*/,
                                     const std::string& /*extra*/, bool /*isCurrentPreset*/)
    {
    }
    /** The marker shown beside a liked preset. */
    virtual std::string GetLikedMarker() const { return {}; }
    virtual void SetFilterMode(bool /*on*/) {}
    //--- The keyboard screen's component tree
    /** The tree's browser registers itself when it is made; a later one
        replaces it. Unregistering forgets it only when it is the one known. */
    virtual void RegisterSysexBrowser(MidiControllerBrowser* /*browser*/) {}
    virtual void UnregisterSysexBrowser(MidiControllerBrowser* /*browser*/) {}
    virtual MidiControllerBrowser* GetSysexBrowser() const { return nullptr; }
    /** Moves the highlighted preset by offset; restart re-arms the highlight timer. */
    virtual void MoveHighlightedPreset(std::int32_t /*offset*/, bool /*restart*/) {}
    /** 0 types, 1 genres, 2 banks, 3 instruments. */
    virtual void SetFilterCategory(std::int32_t /*category*/) {}
    virtual void SetHotswappedSlot(std::int32_t /*slot*/) {}
    virtual void SetControlledSlot(std::int32_t /*slot*/) {}
    virtual void RemoveSlotOnCurrentPreset(std::int32_t /*slot*/) {}
    /** Loads the highlighted preset. */
    virtual void ValidateHighlightedPreset(std::int32_t /*mode*/) {}
    /** The highlighted preset goes back to the loaded one. */
    virtual void ShowLoadedPreset() {}
    virtual bool IsHighlightedNotLoaded() const { return false; }
    /** The like of the preset the browser shows. */
    virtual bool GetShownPresetLiked() const { return false; }
    /** Builds the controller's screen tree from its UI file ("" with rebuild:
        the current one again); true when the controller is served. */
    virtual bool BuildSysexBrowser(const std::string& /*controllerName*/, bool /*rebuild*/) { return true; }
    /** The filter selection changed: the display follows. */
    virtual void OnFilterSelectionChanged(bool /*flag*/) {}
    //--- Browsing from the keyboards' screens (neutral without a bridge)
    /** Shows the browser's current list or playlist preset. */
    virtual void ShowListPreset() {}
    /** Shows the preset step places away; with load, loads the one the
        encoder rests on. */
    virtual void BrowseRelativePreset(std::int32_t /*step*/, bool /*load*/) {}
    /** A browse step's load still to come (its timer runs). */
    virtual bool IsBrowseLoadWaiting() const { return false; }
    /** A restore takes its place after the browse step whose load is still
        to come: the load goes. Where a restore's application runs. */
    virtual void DropBrowseLoadOvertakenByRestore() {}
    /** One filter level back; true when the browser went back. */
    virtual bool BrowseBack() { return false; }
    /** Enters or leaves filter browsing on the keyboard. */
    virtual void SetBrowsingActive(bool /*active*/) {}
    virtual bool IsBrowsingActive() const { return false; }
    /** Re-highlights the list and shows its preset again. */
    virtual void ResyncBrowsingDisplay() {}
    virtual void SetActivePlaylist(const std::string& /*playlist*/) {}
    virtual bool IsHardwareBrowsingEnabled() { return false; }
    virtual void ValidatePreset(bool /*pressed*/) {}
    virtual void BrowseFilter(std::int32_t /*steps*/, float /*fraction*/, bool /*flag*/) {}
    virtual void SetFilterBrowsingActive(bool /*active*/) {}
    virtual void SetLikedMode(bool /*on*/) {}
    virtual void RefreshFilters() {}
    /** Set while a change of filtering mode waits for the remembered item
        to be selected again. */
    virtual bool GetFilterRestoreFlag() const { return false; }
    virtual void SetFilterRestoreFlag(bool /*on*/) {}
    /** The item last selected in a filter category (0 to 4); empty for
        another category. */
    virtual JuceCorvaneLib::BrowseDisplayRecord GetRememberedFilterItem(std::int32_t /*category*/) const
    {
        return {};
    }
    virtual void SetRememberedFilterItem(std::int32_t /*category*/, const JuceCorvaneLib::BrowseDisplayRecord& /*item*/)
    {
    }
    //--- What the keyboard's screens read of the bridge
    /** The preset the hardware shows plays two parts. */
    virtual bool IsShownPresetTwoPart() const { return false; }
};

} // namespace Corvane::WrapperLib
