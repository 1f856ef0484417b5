#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IMidiConfigManager.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"
#include "jucecorvanelib/src/Midi/MidiLookupSnapshots.h"
#include "jucecorvanelib/src/Midi/MidiTakeoverState.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rapidxml
{
template <class Ch>
class xml_node;
}

namespace Corvane
{
class XmlDocument;
}

namespace Corvane::JuceCorvaneLib
{

/** A configuration's identity in a list: its name and its factory flag. */
struct MidiConfigKey
{
    std::string name;
    bool factory = false;
};

/** The MIDI configurations of one plug-in instance: the user bank (factory
    and user configurations the user picks and edits) and the fallback bank
    (the connected controller's configuration), learn, the configuration
    files, the host-state text and the takeover of incoming values.
    Threading: everything runs on the message thread except
    GetParamAssignment and ApplyTakeover, which any thread may call without
    lock or allocation: they read an immutable snapshot of both banks that
    the message thread publishes after every change; and
    GetPublishedCurrentConfig, which copies the user bank's configuration
    from that snapshot. Takeover state set 0
    belongs to the host's parameter caller, set 1 to the audio thread. */
class MidiConfigManager : public IMidiConfigManager
{
public:
    using ConfigList = std::vector<MidiAssignmentConfig>;
    /** A parameter name to its id, −1 when unknown. */
    using ParamNameResolver = std::function<std::int32_t(const std::string&)>;
    /** Whether an id names a parameter of the instrument. */
    using ParamIdCheck = std::function<bool(std::int32_t)>;
    using ControllerList = IMidiConfigManager::ControllerList;

    static constexpr int kNbKnownControllers = 16;
    static const std::array<const char*, kNbKnownControllers> kKnownControllerNames;
    static const std::array<const char*, 3> kLayoutNames;
    static constexpr const char* kHostStateKey = "__STATE__RESERVED__MIDICONFIG";

    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnMidiConfigChanged() {}
        virtual void OnMidiSelectedParamChanged(std::int32_t /*paramId*/, bool /*fallback*/) {}
        virtual void OnMidiAssignmentChanged(std::int32_t /*paramId*/, std::int32_t /*controller*/,
                                             std::int32_t /*channel*/, float /*min*/, float /*max*/,
                                             bool /*fallback*/)
        {
        }
        virtual void OnMidiMinMaxChanged(std::int32_t /*controller*/, std::int32_t /*channel*/, float /*min*/,
                                         float /*max*/, bool /*fallback*/)
        {
        }
        virtual void OnMidiRelativeChanged(std::int32_t /*controller*/, bool /*fallback*/) {}
        virtual void OnUnusedNotice() {}
        virtual void OnFallbackMidiConfigChanged() {}
    };

    /** Where the files lie; empty members are taken from Resources. */
    struct Folders
    {
        std::string resources;      // holds the factory file
        std::string userData;       // "tmp/" below it holds the user files
        std::string shared;         // "controllers/" below it holds instrument controller files
        std::string instrumentName; // names the instrument controller file
    };

    MidiConfigManager();
    ~MidiConfigManager() override;
    MidiConfigManager(const MidiConfigManager&) = delete;
    MidiConfigManager& operator=(const MidiConfigManager&) = delete;

    //--- Lists and selection
    virtual void DeleteMIDIConfig(const MidiConfigKey& key);
    virtual void StoreMIDIConfigInList(const MidiConfigKey& key, MidiAssignmentConfig& config, ConfigList& list);
    virtual void StoreMIDIConfig(const MidiConfigKey& key, MidiAssignmentConfig& config, bool fallback);
    virtual void UpdateEditableAssignmentsInList(const MidiConfigKey& key, MidiAssignmentConfig& config,
                                                 ConfigList& list);
    virtual void UpdateEditableAssignments(const MidiConfigKey& key, MidiAssignmentConfig& config, bool fallback);
    virtual bool IsMIDIConfigInList(const MidiConfigKey& key, const ConfigList& list) const;
    virtual bool IsMIDIConfigExisting(const MidiConfigKey& key) const;
    virtual const MidiAssignmentConfig& GetMIDIConfigInList(const MidiConfigKey& key, const ConfigList& list) const;
    virtual const MidiAssignmentConfig& GetMIDIConfig(const MidiConfigKey& key) const;
    virtual std::vector<std::string> GetMIDIConfigNames(bool factory) const;
    virtual std::size_t GetNbMIDIConfigs() const;
    /** Editable in place; call PublishLookup after editing it directly. */
    virtual MidiAssignmentConfig& GetCurrentMIDIConfig(bool fallback);
    virtual const std::string& GetCurrentMidiConfigName() const;
    virtual void SetCurrentMidiConfigName(const MidiConfigKey& key);

    //--- Files and host state
    virtual bool SaveMIDIConfigs(const std::string& path, bool fallback);
    virtual bool SaveMIDIConfigFiles();
    virtual bool AddMIDIConfigAndSave(MidiAssignmentConfig& config, bool fallback);
    virtual bool AddMIDIConfigAndSave(MidiAssignmentConfig& config, const std::string& path, bool fallback);
    virtual bool ReloadMIDIConfigs(bool withFactory);
    virtual bool LoadMIDIConfigs(const std::string& path, bool fallback, const ParamNameResolver& resolver,
                                 bool user);
    virtual bool LoadMIDIConfigs(const std::string& path, bool factory);
    virtual std::string GetCurrentMIDIConfigAsXML();
    /** The host-state text of a configuration; "" (logged) when it cannot be written. */
    static std::string GetMIDIConfigAsXML(const MidiAssignmentConfig& config);
    virtual bool SetCurrentMIDIConfigFromXML(const std::string& text);
    virtual bool ExportCurrentMIDIConfigOnFile(const std::string& path, const std::string& name);
    virtual bool ImportMIDIConfigFromFile(const std::string& path, std::string& name);

    //--- Fallback bank
    virtual void SetCurrentFallbackMidiConfigName(const std::string& name);
    virtual const std::string& GetCurrentFallbackMidiConfigName() const;
    virtual bool LoadFallbackMIDIConfigs(const std::string& path, const ParamNameResolver& resolver, bool user);
    virtual bool IsFallbackMIDIConfigExisting(const std::string& name) const;

    //--- Edits of the current configurations
    virtual void SetMIDICCRelative(bool relative, std::int32_t controller, std::int32_t channel, bool fallback);
    virtual void SetMIDICCMinMax(float min, float max, std::int32_t controller, std::int32_t channel, bool fallback);
    virtual bool SetMIDICCEditable(bool editable, std::int32_t controller, std::int32_t channel, bool fallback);
    virtual void SetRPNEditable(bool editable, std::int32_t number, std::int32_t channel, bool isNrpn, bool fallback);
    virtual void SetMIDICCNonExclusive(bool flag, std::int32_t controller, std::int32_t channel, bool fallback);
    virtual void SetRPNNonExclusive(bool flag, std::int32_t number, std::int32_t channel, bool isNrpn,
                                    bool fallback);
    /** Learn (controller 0..129, channel 0..15) or, with controller −1,
        release of the parameter. */
    virtual bool SetMIDICCAssigned(std::int32_t paramId, std::int32_t controller, std::int32_t channel, bool fallback,
                                   bool tellHost);
    /** Releases the one entry of (controller, channel), whatever other
        controllers its parameter keeps; false when there is none. */
    virtual bool ReleaseController(std::int32_t controller, std::int32_t channel, bool fallback, bool tellHost);
    virtual void NotifyMidiConfigChanged();
    virtual void NotifyMidiAssignmentChanged(std::int32_t paramId, std::int32_t controller, std::int32_t channel,
                                             float min, float max, bool fallback);
    virtual int FindMIDIConfigIndex(const MidiConfigKey& key, const ConfigList& list) const;

    //--- Not virtual
    /** Marks the bank's current configuration modified (a factory one
        becomes a user copy first) and publishes it. */
    void SetCurrentConfigModified(bool fallback);
    void SyncCurrentMIDIConfigToList(bool fallback);
    void SelectDefaultConfigForController(const std::string& controllerName);
    static int GetMidiControllerIndex(const std::string& controllerName);
    static int GetControllerLayoutIndex(const std::string& controllerName);

    /** Any thread: a copy of the user bank's current configuration as last
        published (a host saving its state from a worker). */
    MidiAssignmentConfig GetPublishedCurrentConfig() const;
    /** Controller lookup across both banks; any thread, no lock. */
    MidiAssignmentInfo GetParamAssignment(std::int32_t controller, std::int32_t channel, bool useFallback) const;
    /** (controller, channel) pairs of the bank's current configuration that
        drive the parameter. Message thread. */
    ControllerList GetControllersAssignedToParam(std::int32_t paramId, bool fallback,
                                                 bool onlyNonExclusive) const override;
    /** The tables are built for 16 channels of 130 controllers. */
    bool CheckConfig(int channels, int controllersPerChannel) const override
    {
        return channels == MidiAssignmentConfig::kNbChannels
               && controllersPerChannel == MidiAssignmentConfig::kNbControllersPerChannel;
    }
    /** Set 0: the host's parameter caller; set 1: the audio thread. */
    bool ApplyTakeover(int set, std::int32_t controller, std::int32_t channel, std::int32_t mode, float incoming,
                       float& value);
    /** Any thread: the entry starts over at its owner's next use. */
    void ResetTakeoverState(std::int32_t controller, std::int32_t channel);
    void ResetAllTakeoverStates();
    /** The takeover entry as its owner would see it now (tests, diagnostics). */
    MidiTakeoverState::Entry ReadTakeoverEntry(int set, std::int32_t controller, std::int32_t channel) const;
    /** Playback started or offline processing began: both sets start over. */
    void SetTransportFlag(bool on) { mTransportFlag.store(on, std::memory_order_relaxed); }
    bool GetTransportFlag() const { return mTransportFlag.load(std::memory_order_relaxed); }

    //--- Settings
    void SetGlobalTakeoverMode(std::int32_t mode);
    std::int32_t GetGlobalTakeoverMode() const { return mGlobalTakeoverMode.load(std::memory_order_relaxed); }
    void SetUserFirst(bool userFirst);
    bool IsUserFirst() const { return mUserFirst; }
    void SetFolders(Folders folders) { mFolders = std::move(folders); }
    /** Checks the parameter ids of user files, imported files and host-state
        texts; ids that fail are skipped. None: every id passes. */
    void SetParamIdCheck(ParamIdCheck check) { mParamIdCheck = std::move(check); }
    const std::array<std::string, kNbKnownControllers>& GetDefaultConfigNames() const { return mDefaultConfigNames; }
    void SetDefaultConfigName(int row, const std::string& name);
    const MidiConfigKey& GetUserDefaultKey() const { return mUserDefaultKey; }
    const ConfigList& GetUserList() const { return mUserList; }
    const ConfigList& GetFallbackList() const { return mFallbackList; }

    std::string GetFactoryMIDIConfigFilePath() const;
    std::string GetUserMIDIConfigFilePath() const;
    std::string GetUserControllersMIDIConfigFilePath() const;

    void AddListener(IListener* listener);
    void RemoveListener(IListener* listener);

    /** Publishes the current configurations to the lookup readers; while
        the hold says so, they keep the ones last published and the
        publication waits for PublishWithheldLookup. */
    void PublishLookup();
    /** Publishes what a hold kept back; nothing when none waits or the hold
        is still on. */
    void PublishWithheldLookup();
    /** Asked at every publication; none: never held. */
    void SetLookupHold(std::function<bool()> held) { mLookupHold = std::move(held); }

    //--- XML form
    /** Appends the "midiconfig" children of the element to the list. When
        checkIds is set, parameter ids go through the id check. */
    void GetMidiConfigsFromXmlDocument(ConfigList& list, const rapidxml::xml_node<char>* element,
                                       const ParamNameResolver& resolver, bool checkIds = false) const;
    static void WriteMIDIConfigToXml(XmlDocument& document, rapidxml::xml_node<char>* parent,
                                     const MidiAssignmentConfig& config, bool writeAll);

protected:
    template <typename F>
    void ForEachListener(F&& call)
    {
        const std::vector<IListener*> listeners = mListeners;
        for (IListener* listener : listeners)
            call(*listener);
    }

private:
    ConfigList& List(bool fallback) { return fallback ? mFallbackList : mUserList; }
    /** SetCurrentConfigModified without the publication, for edits that publish after. */
    void MarkCurrentConfigModified(bool fallback);
    bool ReadConfigFile(const std::string& path, bool fallback, const ParamNameResolver& resolver, bool user);
    bool WriteConfigFile(const std::string& path, bool fallback);
    void KeepUnreadableFile(const std::string& path);
    void MergeOtherInstancesConfigs(const std::string& path);

    MidiAssignmentConfig mEmptyConfig;
    std::string mCurrentName;
    ConfigList mUserList;
    MidiAssignmentConfig mCurrentConfig;
    MidiAssignmentConfig mCurrentFallbackConfig;
    std::string mCurrentFallbackName;
    ConfigList mFallbackList;
    bool mUserFirst = false;
    std::array<std::string, kNbKnownControllers> mDefaultConfigNames;
    MidiConfigKey mUserDefaultKey;
    std::atomic<std::int32_t> mGlobalTakeoverMode{kTakeoverNone};
    std::atomic<bool> mTransportFlag{false};
    std::vector<IListener*> mListeners;

    Folders mFolders;
    ParamIdCheck mParamIdCheck;
    /** User files that existed but could not be read: renamed before the
        first save over them. */
    std::set<std::string> mUnreadableFiles;
    /** Names of user configurations this instance read, saved or deleted;
        others found in the user file at save time came from another
        instance and are kept. */
    std::set<std::string> mKnownUserNames;

    MidiLookupSnapshots mSnapshots;
    std::function<bool()> mLookupHold;
    /** A publication the hold kept back (message thread). */
    bool mLookupWithheld = false;
    MidiTakeoverState mTakeover;
};

} // namespace Corvane::JuceCorvaneLib
