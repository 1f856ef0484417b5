#pragma once

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserModel;
class PresetDataId;

/** The preset browser as the controller, the preset manager and the loader
    drive it. The browser implements it; may be absent. */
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
    /** The text of the browser's current entry (for the undo history). */
    virtual std::string GetCurrentEntryText() const { return {}; }
    /** Selects the preset of a reference text (an undone or redone load). */
    virtual void SelectPresetByReference(const std::string& /*reference*/, std::int32_t /*mode*/, bool /*notify*/) {}
    /** The preset list changed on disk (a save, an import). */
    virtual void RefreshPresetList() {}
    /** The browser's filter mode (0, 1 or 2: the MIDI controller locks the browser). */
    virtual void SetFilterMode(std::int32_t) {}
    /** The name of the connected MIDI controller. */
    virtual void SetMidiControllerName(const std::string&) {}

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
    /** Deletes a preset's rows, then its file; false when the file could
        not be removed. */
    virtual bool DeletePreset(const std::string& /*key*/, const std::string& /*path*/) { return false; }
    /** The browser's database model; null when there is none. */
    virtual PresetBrowserModel* GetModel() { return nullptr; }
    /** Whether the database population runs (its thread holds the writes'
        transaction). */
    virtual bool IsPopulating() const { return false; }
};

} // namespace Corvane::JuceCorvaneLib
