#pragma once

#include "jucecorvanelib/src/Json/PlaylistRecords.h"
#include "jucecorvanelib/src/Preset/IHostStateBrowser.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include <cstdint>
#include <string>

namespace Corvane::WrapperLib
{

// The collaborators a host state is saved from and restored into, as the
// controller drives them. Message thread, except the reads of getState,
// which hosts call from any thread: those answer from a copy the message
// thread keeps up to date when called elsewhere.

/** The preset manager. */
class IHostStatePresets
{
public:
    virtual ~IHostStatePresets() = default;
    /** A copy of the current preset with the live values of the part.
        Throws CException without a parameter wrapper. */
    virtual JuceCorvaneLib::PresetData GetPresetDataWithLiveValues(int part) = 0;
    /** The current preset's identity, parts and part lists, no values. */
    virtual JuceCorvaneLib::PresetData GetCurrentPresetShape() const = 0;
    /** Adds the live value of every parameter the host state keeps that the
        record lacks (no identity, no text of the current preset's own). Any thread. */
    virtual void AddMissingLiveStateValues(JuceCorvaneLib::PresetData& /*record*/) {}
    virtual void SetCurrentChildLists(const std::vector<JuceCorvaneLib::PresetDataId>& children,
                                      const std::vector<std::vector<JuceCorvaneLib::PresetDataId>>& childLists) = 0;
    virtual bool IsModified() const = 0;
    /** Sets the modified mark and tells the listeners, as a user edit does. */
    virtual void MarkModifiedFromHostState() = 0;
    /** Clears the modified mark: the state was saved unedited. */
    virtual void ClearModifiedFromHostState() = 0;
    /** Waits for a preset load running on the loader's worker to end, so
        that the host state applied next is not answered unloaded. */
    virtual void FinishRunningLoad() {}
    /** Drops the loads still waiting for the worker: a host state is newer. */
    virtual void CancelQueuedLoads() {}
    /** Clears the pending-load flags and the loader's busy flag and request. */
    virtual void ResetPendingLoads() = 0;
    /** The record applied now settles a restore beside a load under way:
        that load and the loader are left to go on (see PresetManager). */
    virtual bool IsApplyingBesideRunningLoad() const { return false; }
    /** Loads the record as the current preset (no file). */
    virtual bool LoadPresetData(const JuceCorvaneLib::PresetData& record) = 0;
};

/** The preset browser controller (implemented by it). */
using JuceCorvaneLib::IHostStateBrowser;

/** The playlist controller. Playlists are found by name in the database,
    never by a path built from the name. */
class IPlaylistController
{
public:
    virtual ~IPlaylistController() = default;
    virtual bool HasPlaylist(const std::string& name) const = 0;
    virtual void OpenPlaylist(const std::string& name) = 0;
    /** The open playlist and the identifier of its current entry ("" when
        none is current), read together. Any thread. */
    virtual JuceCorvaneLib::PlaylistSelection GetSelection() const = 0;
    /** Selects the entry without loading it; false when none has the identifier. */
    virtual bool SelectEntry(const std::string& identifier) = 0;
    /** Selects (load false) or loads the preset at that position of the song. */
    virtual void SelectSongEntry(std::int32_t song, std::int32_t preset, bool load) = 0;
};

/** The current MIDI configuration as a host state saves it. */
struct MidiConfigForState
{
    std::string mXml;
    bool mUnsaved = false;
};

/** The MIDI configuration manager's configurations as text and by name. */
class IHostStateMidiConfig
{
public:
    virtual ~IHostStateMidiConfig() = default;
    /** The current configuration's text and whether it has unsaved
        changes, read together. Any thread. */
    virtual MidiConfigForState GetCurrentConfigForState() const = 0;
    /** Selects or adds the configuration the (well-formed) text describes. */
    virtual void SetCurrentMIDIConfigFromXML(const std::string& xml) = 0;
    virtual std::string GetRememberedConfigName() const = 0;
    virtual void SelectConfigByName(const std::string& name) = 0;
    /** Hands the audio thread the assignments a restore's settle kept back. */
    virtual void PublishWithheldAssignments() = 0;
    /** The parameter a controller drives on a channel in the configuration
        of that name (the default one when none has it); −1 when none. */
    virtual std::int32_t GetAssignedParam(const std::string& configuration, std::int32_t controller,
                                          std::int32_t channel) const = 0;
};

/** The hardware controller bridge. */
class IHostStateHardware
{
public:
    virtual ~IHostStateHardware() = default;
    virtual void OnPresetChanged(const JuceCorvaneLib::PresetData& record) = 0;
    /** Refreshes the hardware browser when there is one. */
    virtual void RefreshHardwareBrowser() = 0;
};

/** The parameter-mapping manager's reload control. */
class IHostStateMappings
{
public:
    virtual ~IHostStateMappings() = default;
    virtual void SetReloadSuspended(bool suspended) = 0;
    virtual void ReloadMappings(std::int32_t part) = 0;
};

/** Null where the collaborator does not exist. */
struct HostStateServices
{
    IHostStatePresets* mPresets = nullptr;
    IHostStateBrowser* mBrowser = nullptr;
    IPlaylistController* mPlaylists = nullptr;
    IHostStateMidiConfig* mMidiConfig = nullptr;
    IHostStateHardware* mHardware = nullptr;
    IHostStateMappings* mMappings = nullptr;
};

} // namespace Corvane::WrapperLib
