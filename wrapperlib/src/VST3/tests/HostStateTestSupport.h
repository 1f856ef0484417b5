/*
 * Replaces the services that a host state is saved from and restored into with in-memory fakes,
 * and supplies a controller that hands them out. StateController returns pointers to its own
 * members, so a test sets a fake's public fields before a call and reads what the fake recorded
 * after it. Two switches leave the browser or all services out, for the failure paths. The
 * functions at the end turn preset records into archive bytes and streams, and streams back into
 * bytes.
 */
#pragma once

#include "basictools/exception/CException.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include <public.sdk/source/common/memorystream.h>

#include <array>
#include <map>

namespace Corvane::WrapperLib::Test
{

// Fakes of what the host state reaches, and a controller that uses them.

class FakeStatePresets : public IHostStatePresets
{
public:
    // Adds "Live" to a copy of the current record, so a saved state shows whether it was built
    // from live values, and mCurrent stays without that entry. With mHasWrapper false it throws,
    // which sends getState down its failure path.
    JuceCorvaneLib::PresetData GetPresetDataWithLiveValues(int) override
    {
        if (!mHasWrapper)
            throw CException("You need to define a mPresetParamWrapper to use this function ", __FILE__, __LINE__);
        JuceCorvaneLib::PresetData record = mCurrent;
        record.floatValues["Live"] = mLiveValue;
        return record;
    }
    JuceCorvaneLib::PresetData GetCurrentPresetShape() const override { return mCurrent; }
    void SetCurrentChildLists(const std::vector<JuceCorvaneLib::PresetDataId>& children,
                              const std::vector<std::vector<JuceCorvaneLib::PresetDataId>>& lists) override
    {
        mCurrent.children = children;
        mCurrent.childLists = lists;
    }
    bool IsModified() const override { return mModified; }
    void MarkModifiedFromHostState() override { mModified = true; }
    void ClearModifiedFromHostState() override { mModified = false; }
    void ResetPendingLoads() override { ++mResets; }
    // Keeps each record it is given, so the size of mLoaded counts the applications. It also
    // clears the modified mark: a mark that is set after a restore must have been put back after
    // this call.
    bool LoadPresetData(const JuceCorvaneLib::PresetData& record) override
    {
        mLoaded.push_back(record);
        mCurrent = record;
        mModified = false;
        return true;
    }

    JuceCorvaneLib::PresetData mCurrent;
    std::vector<JuceCorvaneLib::PresetData> mLoaded;
    bool mModified = false;
    bool mHasWrapper = true;
    float mLiveValue = 0.25f;
    int mResets = 0;
};

class FakeStateBrowser : public IHostStateBrowser
{
public:
    std::int32_t GetBrowserMode() const override { return mMode; }
    void SetBrowserMode(std::int32_t mode, bool) override { mMode = mode; }
    bool IsStageView() const override { return false; }
    void SetStageView(bool on) override { mStageView = on; }
    void SetRestoredFromState(bool restored) override { mRestored = restored; }

    std::int32_t mMode = 0;
    // Empty until SetStageView is called, so a missing call can be told from a call with false.
    // IsStageView does not read it and stays false.
    std::optional<bool> mStageView;
    bool mRestored = false;
};

class FakePlaylists : public IPlaylistController
{
public:
    bool HasPlaylist(const std::string& name) const override { return mKnown.count(name) != 0; }
    void OpenPlaylist(const std::string& name) override { mOpen = name; }
    JuceCorvaneLib::PlaylistSelection GetSelection() const override { return {mOpen, mEntry}; }
    // Finds entries of the open playlist only, and keeps the earlier selection on failure. The
    // count of mOpen has to be tested first, because at() throws for a name that is not in the
    // map.
    bool SelectEntry(const std::string& identifier) override
    {
        if (mKnown.count(mOpen) == 0 || mKnown.at(mOpen).count(identifier) == 0)
            return false;
        mEntry = identifier;
        return true;
    }
    void SelectSongEntry(std::int32_t song, std::int32_t preset, bool load) override
    {
        mSongEntry = {song, preset};
        mSongEntryLoaded = load;
    }

    /** Playlist name → entry identifiers. */
    std::map<std::string, std::set<std::string>> mKnown;
    std::string mOpen;
    std::string mEntry;
    std::optional<std::pair<std::int32_t, std::int32_t>> mSongEntry;
    bool mSongEntryLoaded = false;
};

class FakeStateMidiConfig : public IHostStateMidiConfig
{
public:
    MidiConfigForState GetCurrentConfigForState() const override { return {mXml, mUnsaved}; }
    void SetCurrentMIDIConfigFromXML(const std::string& xml) override { mApplied.push_back(xml); }
    std::string GetRememberedConfigName() const override { return mRemembered; }
    void SelectConfigByName(const std::string& name) override { mSelected.push_back(name); }
    void PublishWithheldAssignments() override {}
    // Knows one configuration name, on channel 0; -1 stands for a controller with no parameter
    // assigned.
    std::int32_t GetAssignedParam(const std::string& configuration, std::int32_t controller,
                                  std::int32_t channel) const override
    {
        if (configuration != "Pocketa 3" || channel != 0)
            return -1;
        const auto found = mKnobs.find(controller);
        return found != mKnobs.end() ? static_cast<std::int32_t>(found->second) : -1;
    }

    std::string mXml = "<config name=\"Mine\"/>";
    bool mUnsaved = false;
    std::string mRemembered;
    std::vector<std::string> mApplied;
    std::vector<std::string> mSelected;
    std::map<std::int32_t, std::uint32_t> mKnobs;
};

/** The controller with the fakes above, recorded key colours and a host
    name of the test's choice. */
class StateController : public TestController
{
public:
    // Built anew at each call, so a switch or mRealPlaylists changed between two calls takes
    // effect at the next one. The pointers lead to members and end with the controller.
    HostStateServices GetHostStateServices() override
    {
        HostStateServices services;
        if (!mWithPresetManager)
            return services;
        services.mPresets = &mPresets;
        services.mBrowser = mWithBrowser ? &mBrowser : nullptr;
        services.mPlaylists = mRealPlaylists != nullptr ? mRealPlaylists : &mPlaylists;
        services.mMidiConfig = &mMidi;
        return services;
    }
    void SendKeyColour(std::uint8_t key, std::uint8_t code) override
    {
        // The key must be below 128, the size of the array. mSends also counts a colour sent twice
        // for one key, which the array alone would not show.
        mKeyColours[key] = code;
        ++mSends;
    }
    std::string GetStateDumpFolder() const override { return mDumpFolder; }

    using BaseController::mHostName;
    using BaseController::mState;
    using BaseController::mInitialised;

    FakeStatePresets mPresets;
    FakeStateBrowser mBrowser;
    FakePlaylists mPlaylists;
    /** Replaces the fake when set. */
    IPlaylistController* mRealPlaylists = nullptr;
    FakeStateMidiConfig mMidi;
    bool mWithPresetManager = true;
    bool mWithBrowser = true;
    std::array<int, 128> mKeyColours{};
    int mSends = 0;
    std::string mDumpFolder;
};

inline std::string ArchiveOf(const JuceCorvaneLib::PresetData& record)
{
    return JuceCorvaneLib::PresetArchive::Write(record);
}

inline JuceCorvaneLib::PresetData NamedPreset(const std::string& name, const std::string& pack)
{
    JuceCorvaneLib::PresetData record;
    record.id.name = name;
    record.id.pack = pack;
    record.floatValues["P0"] = 0.5f;
    return record;
}

/** A memory stream holding the bytes, positioned at its start. */
inline Steinberg::IPtr<Steinberg::MemoryStream> StreamOf(const std::string& bytes)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    Steinberg::int32 written = 0;
    stream->write(const_cast<char*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), &written);
    // Writing leaves the position behind the last byte, where a reader would find the stream at
    // its end.
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return stream;
}

// Takes the whole buffer whatever the stream's position is, so no seek is needed after a getState.
inline std::string BytesOf(Steinberg::MemoryStream& stream)
{
    return std::string(stream.getData(), static_cast<std::size_t>(stream.getSize()));
}

// A name that is not in the list gives the list's size, so a caller that uses the result as an
// index must pass a listed name.
inline std::size_t WellKnownIndexOf(std::string_view name)
{
    return static_cast<std::size_t>(std::find(kWellKnownParamNames.begin(), kWellKnownParamNames.end(), name) -
                                    kWellKnownParamNames.begin());
}

} // namespace Corvane::WrapperLib::Test
