#pragma once

#include "wrapperlib/src/VST3/HostStateServices.h"

#include <functional>
#include <mutex>
#include <string>

namespace Corvane::WrapperLib
{

// Stand-ins for what the host state reaches until the preset manager, the
// preset browser, the playlists and the MIDI configuration files are built.

/** Keeps the current preset; its parameter values are the live ones of the
    main instrument, read and applied through the two callbacks. */
class HostStatePresetsStandIn : public IHostStatePresets
{
public:
    using Collect = std::function<void(JuceCorvaneLib::PresetData&)>;
    using Apply = std::function<void(const JuceCorvaneLib::PresetData&)>;

    void SetParameterAccess(Collect collect, Apply apply);
    bool HasParameterAccess() const;

    JuceCorvaneLib::PresetData GetPresetDataWithLiveValues(int part) override;
    JuceCorvaneLib::PresetData GetCurrentPreset() const override;
    void SetCurrentChildLists(const std::vector<JuceCorvaneLib::PresetDataId>& children,
                              const std::vector<std::vector<JuceCorvaneLib::PresetDataId>>& childLists) override;
    bool IsModified() const override;
    void MarkModifiedFromHostState() override;
    void ResetPendingLoads() override {}
    bool LoadPresetData(const JuceCorvaneLib::PresetData& record) override;

private:
    mutable std::mutex mMutex;
    JuceCorvaneLib::PresetData mCurrent;
    bool mModified = false;
    Collect mCollect;
    Apply mApply;
};

/** Keeps the browser mode; the stage view is never active. */
class HostStateBrowserStandIn : public IHostStateBrowser
{
public:
    std::int32_t GetBrowserMode() const override { return mMode; }
    void SetBrowserMode(std::int32_t mode, bool) override { mMode = mode; }
    bool IsStageView() const override { return false; }
    void SetStageView(bool) override {}
    void SetRestoredFromState(bool restored) override { mRestoredFromState = restored; }

    std::int32_t mMode = 0;
    bool mRestoredFromState = false;
};

/** Knows no playlist. */
class PlaylistControllerStandIn : public IPlaylistController
{
public:
    bool HasPlaylist(const std::string&) const override { return false; }
    void OpenPlaylist(const std::string&) override {}
    std::string GetOpenPlaylistName() const override { return {}; }
    std::string GetCurrentEntryId() const override { return {}; }
    bool SelectEntry(const std::string&) override { return false; }
    void SelectSongEntry(std::int32_t, std::int32_t, bool) override {}
};

/** Keeps the configuration text it is given. */
class HostStateMidiConfigStandIn : public IHostStateMidiConfig
{
public:
    std::string GetCurrentMIDIConfigAsXML() const override;
    void SetCurrentMIDIConfigFromXML(const std::string& xml) override;
    bool CurrentConfigHasUnsavedChanges() const override { return false; }
    std::string GetRememberedConfigName() const override { return {}; }
    void SelectConfigByName(const std::string&) override {}
    std::int32_t GetAssignedParam(const std::string&, std::int32_t, std::int32_t) const override { return -1; }

private:
    mutable std::mutex mMutex;
    std::string mXml = "<midiconfig/>";
};

struct HostStateStandIns
{
    HostStatePresetsStandIn mPresets;
    HostStateBrowserStandIn mBrowser;
    PlaylistControllerStandIn mPlaylists;
    HostStateMidiConfigStandIn mMidiConfig;
};

} // namespace Corvane::WrapperLib
