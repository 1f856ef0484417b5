#pragma once

#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "jucecorvanelib/src/Preset/PresetLoadRequest.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IBrowserPlaylistController;
class IPresetBrowserView;
class PresetBrowserModel;

/** A move through a list: whole steps and a fraction that the browser adds
    to its running remainder. (0, 0.0) is no move. */
struct BrowseMovement
{
    std::int32_t mSteps = 0;
    float mFraction = 0.0f;

    bool IsNone() const { return mSteps == 0 && mFraction == 0.0f; }
};

/** What a filter browse or validation leaves for a hardware display. */
struct BrowseDisplayRecord
{
    std::string mTitle;
    /** The filter value the browser reports. */
    std::string mValue;
    std::string mDetail;
    std::int32_t mNumber = 0;
};

/** The hardware buttons whose held state the browser keeps. */
enum class HardwareButton : std::uint8_t
{
    kPrevious,
    kNext,
    kLiveTab,
    kPart1Tab,
    kPart2Tab,
    kShift
};

/** The browsing behaviours a hardware controller's definition asks for. */
struct ControllerBrowsingFlags
{
    bool mCanSelectFilteringMode = false;
    bool mLockInCategory = false;
    bool mAddBackButtonInCategory = false;
    bool mSelectFirstPresetOnCategoryChange = false;
    bool mDontDisplayLikeAnimation = false;
    bool mIncludeAllTypeSubtypeOnlyOnController = false;
    bool mSingleInstanceLink = false;
};

/** The preset browser as the controller, the preset manager and the loader
    drive it. The browser implements it; may be absent. Operations with a
    body are neutral until the browser overrides them. Message thread. */
class IPresetBrowserController
{
public:
    virtual ~IPresetBrowserController() = default;
    virtual void Start(bool first, bool second) = 0;
    virtual void SetDatabaseFileExists(bool exists) = 0;
    /** A MIDI controller event arrived (controller-activity signal). */
    virtual void EmitControllerActivity() = 0;
    /** Bank select MSB: playlist number n. */
    virtual void SelectPlaylist(std::int32_t number) = 0;
    /** Bank select LSB: song number n of the current playlist. */
    virtual void SelectSong(std::int32_t number) = 0;
    /** Program change: preset number n of the current list. */
    virtual void SelectPreset(std::int32_t number) = 0;

    /** A preset file is being loaded: its last-open time becomes now. */
    virtual void UpdateLastOpenTime(const std::string&) {}
    /** A synchronous load finished (intoPart: a part was loaded). */
    virtual void OnPresetLoaded(bool) {}
    /** The folder of the preset database file; "" for the presets folder. */
    virtual std::string GetDatabaseFolder() const { return {}; }
    /** What the user must be told about the preset library (its database
        set aside and rebuilt, a library opened read-only), each once; ""
        when nothing is new. */
    virtual std::string TakeLibraryNoticeText() { return {}; }
    virtual bool HasLibraryNotice() const { return false; }
    /** The library can be read but not written (saving is off). */
    virtual bool IsLibraryReadOnly() const { return false; }
    /** The library has a database to list from; without one (no presets
        folder) it lists nothing, and its places say why. */
    virtual bool HasDatabase() const { return true; }
    /** The text of the browser's current entry (for the undo history). */
    virtual std::string GetCurrentEntryText() const { return {}; }
    /** Selects the preset of a reference text (an undone or redone load). */
    virtual void SelectPresetByReference(const std::string& /*reference*/, std::int32_t /*mode*/, bool /*notify*/) {}
    /** The preset list changed on disk (a save, an import). */
    virtual void RefreshPresetList() {}

    //--- Mapping pages of the parts
    /** Asked to select part `index` of the current mapping page; true when handled. */
    virtual bool SelectSlot(std::int32_t /*currentPage*/, std::int32_t /*index*/) { return false; }
    /** The mapping page changed. */
    virtual bool SlotChanged(std::int32_t /*page*/) { return true; }
    /** The mapping page after a reload. */
    virtual bool SetCurrentSlot(std::int32_t /*page*/) { return false; }
    /** The browser's filter mode (0, 1 or 2: the MIDI controller locks the browser). */
    virtual void SetFilterMode(std::int32_t) {}
    /** The name of the connected MIDI controller. */
    virtual void SetMidiControllerName(const std::string&) {}
    /** Tells the user that content files are missing and offers to reinstall. */
    virtual void ShowMissingContentNotice() {}
    /** The root of the user's sample folders ("" for none): a samples
        manager registers "<root>/<instrument full name>" as its user folder,
        where imported samples are written. The user data folder's "sample/"
        unless a browser keeps another. */
    virtual std::string GetUserSamplesRoot() const;

    //--- Hardware browsing
    /** Runs the completion of a finished database fill; else keeps polling. */
    virtual void CheckDatabasePopulated() {}
    /** Moves through the filter values (the flag is the browse's own). */
    virtual BrowseDisplayRecord BrowseFilter(const BrowseMovement& /*movement*/, bool /*flag*/) { return {}; }
    virtual BrowseDisplayRecord ValidateFilter() { return {}; }
    /** Announces a filter record ("Browsing " and the value) when announcements are on. */
    virtual void AnnounceFilter(const BrowseDisplayRecord&) {}
    /** The preset a move leads to; no move gives the current one. */
    virtual PresetDataId GetRelativePreset(const BrowseMovement& /*movement*/) { return {}; }
    /** Shows the preset as the current choice. */
    virtual void SelectBrowsedPreset(const PresetDataId&) {}
    /** Loads what is browsed: the playlist's current entry in playlist mode,
        else the browsed preset. */
    virtual void LoadBrowsed() {}
    /** Moves to the previous (−1), same or next (+1) preset and loads it. */
    virtual void LoadRelativePreset(std::int32_t /*step*/) {}
    virtual bool IsPlaylistMode() const { return false; }
    virtual void SetHardwareBrowsing(bool) {}
    virtual std::string GetLastAnnouncementPrefix() const { return {}; }
    virtual void SetLastAnnouncementPrefix(const std::string&) {}
    /** A pop-up of the browser toolbar is showing. */
    virtual bool IsToolbarPopupShowing() const { return false; }
    /** Whether the browser takes the multi-filter button; none does. */
    virtual bool AcceptMultiFilter(bool /*pressed*/) { return false; }
    /** Shows the current preset in the list (and refreshes the view) and gives it. */
    virtual PresetDataId ShowCurrent(bool /*refresh*/) { return {}; }
    /** Selects the type filter bound to a number; a number equal to the
        display index clears the type filter instead. */
    virtual void SelectTypeFilterByNumber(std::int32_t /*displayIndex*/, std::int32_t /*number*/) {}
    virtual bool IsHardwareButtonHeld(HardwareButton) const { return false; }
    virtual void SetHardwareButtonHeld(HardwareButton, bool) {}
    /** Steps one preset back or forward (through the playlist in playlist
        mode); with the flag clear the browsing context may choose its own step. */
    virtual void PreviousPreset(bool /*flag*/) {}
    virtual void NextPreset(bool /*flag*/) {}
    virtual bool HasResultsView() const { return false; }
    /** Repaints the filter panels and refreshes the view after shift. */
    virtual void RefreshViewAfterShift() {}
    /** Moves a hidden result list to the current position. */
    virtual void RefreshViewPosition() {}
    virtual void ClearFilters(bool /*refresh*/) {}
    /** Leaves playlist mode and shows the filter categories. */
    virtual void EnterCategoryBrowsing() {}
    /** From a filter category back to the category list. */
    virtual void BackOneLevel() {}
    /** One level up from the filter list the keyboard browses (a type's
        sub-types to the types), the chosen filters kept; false at a
        category's own list, which nothing is above. */
    virtual bool StepUpFilterLevel() { return false; }
    /** The toolbar opens its save pop-up when saving is allowed. */
    virtual void RequestSavePopup() {}
    virtual void RefreshMidiActivity() {}
    virtual void SetControllerBrowsingFlags(const ControllerBrowsingFlags&) {}
    virtual void SetTypeSubtypeSetting(bool /*includeAll*/, bool /*onlyOnController*/) {}
    /** 0, 1 or 2 (locked), shown by the browser view. */
    virtual void SetControllerLinkState(std::int32_t) {}
    /** A pending request that keeps the controller tab: non-zero; none here. */
    virtual std::int32_t CheckTabChange(std::int32_t /*tab*/) { return 0; }
    virtual void SwitchTab(std::int32_t /*tab*/) {}
    /** Toggles the liked mark of the current preset; the new state. */
    virtual bool ToggleLiked() { return false; }
    virtual void UpdatePresetEntry(const PresetDataId&) {}
    /** Browsing the filter tree, and the kind of its current node (5: a preset). */
    virtual bool IsFilterBrowsing() const { return false; }
    virtual std::optional<std::int32_t> GetCurrentFilterNodeKind() const { return std::nullopt; }
    /** The current preset's information, and its display in the browser. */
    virtual PresetDataId GetCurrentPresetInfo() const { return {}; }
    virtual void DisplayPresetInfo(const PresetDataId&) {}

    //--- Preset database
    /** Adds or updates the database rows of a preset file (also spelled
        AddPresetToDatabase and UpdatePresetInDatabase); a time of 0 is read
        from the file. With ownTransaction, and unless a population runs,
        the rows are written in a transaction of their own. Answers the
        preset's key, 0 when nothing was written (no database). */
    virtual std::int64_t AddOrUpdatePreset(const PresetDataId& /*identity*/, const std::string& /*path*/,
                                           std::uint64_t /*time*/, bool /*ownTransaction*/)
    {
        return 0;
    }
    /** Lists a preset file just saved: now, or once another program lets
        go of the library (the user is told). False when it cannot be listed. */
    virtual bool ListSavedPreset(const PresetDataId& identity, const std::string& path)
    {
        return AddOrUpdatePreset(identity, path, 0, true) > 0;
    }
    /** Runs a user's edit of the library's files and rows now, or keeps it
        until another program lets go of the library (the user is told once
        with what: "the playlist Live"). True when it ran now. */
    virtual bool RunLibraryEdit(const std::string& /*what*/, std::function<void()> edit)
    {
        edit();
        return true;
    }
    /** Deletes a preset's rows, then its file; false when the file could
        not be removed. */
    virtual bool DeletePreset(const std::string& /*key*/, const std::string& /*path*/) { return false; }
    /** The browser's database model; null when there is none. */
    virtual PresetBrowserModel* GetModel() { return nullptr; }
    /** The bound browser view; null when none is bound. */
    virtual IPresetBrowserView* GetBrowserView() const { return nullptr; }
    /** The names of the packs holding visible presets: bank kind 0 factory,
        1 user, 2 both; mode 2 any; instrument 105 any. */
    virtual std::vector<std::string> GetPackNames(std::int32_t /*bankKind*/, std::int32_t /*mode*/,
                                                  std::int32_t /*instrument*/)
    {
        return {};
    }
    /** The file the database records for the identity's name, instrument and
        pack among the visible presets (with matchFactory, also its factory
        flag); "" when none or for a playlist preset. */
    virtual std::string GetPresetPath(const PresetDataId& /*identity*/, bool /*matchFactory*/) { return {}; }
    /** Drops the lookup rows no preset references any more. */
    virtual void RemoveUnusedDatabaseEntries(bool /*ownTransaction*/) {}
    /** Refills every filter list (refilter: and the result list). */
    virtual void UpdateSmartFilledControllers(bool /*refilter*/) {}
    /** Refreshes the result list (refilter: runs the query again). */
    virtual void RefreshPresetList(bool /*refilter*/, bool /*reselectLoaded*/) {}

    /** (stored time_last_save text, key_id text) by file path. */
    using KnownPresetFiles = std::unordered_map<std::string, std::pair<std::string, std::string>>;
    /** The stored stamps and keys of one instrument type's presets (105:
        every instrument); nothing without a database. */
    virtual void GetKnownPresetFiles(KnownPresetFiles& /*known*/, std::uint32_t /*instrumentType*/) {}
    /** Indexes the preset files below the folder that are new or changed
        against known; true when a row was written. */
    virtual bool ProcessPresetsFiles(const std::string& /*folder*/, bool /*flag*/, const KnownPresetFiles& /*known*/,
                                     const std::string& /*bankFilter*/, bool /*forceHidden*/)
    {
        return false;
    }
    /** Whether the database population runs (its thread holds the writes'
        transaction). */
    virtual bool IsPopulating() const { return false; }

    //--- Loading and saving (the remote console)
    /** Makes a row of the model's result list current and loads its preset;
        false for an empty list, an index outside it or a row without file. */
    virtual bool LoadResultAtIndex(std::int32_t /*index*/) { return false; }
    /** Loads a preset file into a slot (marker); for a part an empty path
        empties it. False when nothing was loaded. */
    virtual bool LoadPresetFromPath(bool /*asynchronous*/, std::int32_t /*marker*/, const std::string& /*path*/,
                                    std::int32_t /*readFlags*/, bool /*unused*/)
    {
        return false;
    }
    /** LoadPresetFromPath, then done hears how the load ended (never when
        this answers false): before this returns when the load is served at
        once, else once its values are in force or it was given up. The
        base tells applied as soon as LoadPresetFromPath answered true. */
    virtual bool LoadPresetFromPathThen(bool asynchronous, std::int32_t marker, const std::string& path,
                                        std::int32_t readFlags, bool unused, const PresetLoadDone& done)
    {
        const bool loaded = LoadPresetFromPath(asynchronous, marker, path, readFlags, unused);
        if (loaded && done)
            done(PresetLoadOutcome::kApplied);
        return loaded;
    }
    /** Likes or unlikes the loaded preset. */
    virtual void SetCurrentPresetFavorite(bool /*liked*/) {}
    /** The toolbar saves the current preset without a dialog; false when
        nothing was saved (no toolbar, saving not allowed, a failed write). */
    virtual bool SaveCurrentPreset(bool /*saveAs*/) { return false; }

    //--- Database lookups (the remote console)
    /** Presets matching every criterion given (empty texts and lists: none);
        bankKind 0 factory, 1 user, 2 both; mode 2 any. */
    virtual std::vector<PresetDataId> GetFilteredPresets(std::int32_t /*mode*/, const std::string& /*bank*/,
                                                         std::int32_t /*bankKind*/, const std::string& /*typeName*/,
                                                         std::int32_t /*instrument*/, const std::string& /*subtype*/,
                                                         const std::vector<std::string>& /*characteristics*/,
                                                         bool /*useInstrumentList*/)
    {
        return {};
    }
    /** (file path, instrument type) of the presets of exactly that name, in
        the bank when given, of the instrument when not 0 (else of the
        browser's instruments). */
    virtual std::vector<std::pair<std::string, std::int32_t>> FindPresetFiles(const std::string& /*name*/,
                                                                              const std::string& /*bank*/,
                                                                              std::int32_t /*instrument*/)
    {
        return {};
    }
    virtual std::vector<std::string> FindPresetNames(const std::string& /*prefix*/, const std::string& /*bank*/,
                                                     std::int32_t /*instrument*/)
    {
        return {};
    }
    virtual std::vector<std::string> FindBankNames(const std::string& /*prefix*/, const std::string& /*presetName*/,
                                                   std::int32_t /*instrument*/)
    {
        return {};
    }
    virtual std::vector<std::string> FindInstrumentNames(const std::string& /*prefix*/,
                                                         const std::string& /*presetName*/,
                                                         const std::string& /*bank*/)
    {
        return {};
    }
    virtual bool PresetNameExists(const std::string& /*name*/) { return false; }
    virtual bool PackExists(const std::string& /*bank*/) { return false; }
    /** Deletes a user bank ("Factory" never); false when nothing was deleted. */
    virtual bool DeleteBank(const std::string& /*bank*/) { return false; }

    //--- Playlists (the remote console)
    /** The playlist archive extension (".zplst") when a playlist controller
        exists, else "". */
    virtual std::string GetPlaylistArchiveExtension() const { return {}; }
    /** Imports a playlist archive; false on failure. */
    virtual bool ImportPlaylist(const std::string& /*path*/) { return false; }
    /** The playlist controller the browser owns; null when none. */
    virtual IBrowserPlaylistController* GetPlaylistController() const { return nullptr; }
    /** Refills the "My Playlists" category from the playlist controller's list. */
    virtual void RefillPlaylistCategory() {}
    /** Asks the hardware controller, when there is one, to refresh its browsing state. */
    virtual void RefreshHardwareBrowser() {}
    /** The playlist controller entered or left playlist mode. */
    virtual void OnPlaylistModeChanged() {}
};

} // namespace Corvane::JuceCorvaneLib
