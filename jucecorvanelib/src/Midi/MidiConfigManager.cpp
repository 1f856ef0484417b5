// The configuration lists, the selection of both banks, learn and the edits
// of the current configurations.
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include "basictools/log/CLog.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

// The position in this table is the row that GetMidiControllerIndex returns and that
// mDefaultConfigNames is addressed with, so reordering would attach the defaults to other
// controllers. All 16 places must be filled: a missing one would be a null pointer, which the
// string comparison cannot take.
const std::array<const char*, MidiConfigManager::kNbKnownControllers> MidiConfigManager::kKnownControllerNames = {
    "Generic MIDI Controller", "Generic 9 Knobs", "Generic 9 Knobs + 9 Faders", "Vexillo",
    "Grandmor VST",            "Tastera mk3",     "Tastera mkII",               "Tastera",
    "Tastera Essential mk3",   "Tastera Essential", "Pocketa 3",                "Pocketa mkII",
    "Pocketa",                 "Quillet",         "Factory",                    "Orbanel"};

// Searched in this order as parts of a controller name, then used as the name of the factory
// configuration to select.
const std::array<const char*, 3> MidiConfigManager::kLayoutNames = {"Generic", "Pocketa 3", "Tastera"};

MidiConfigManager::MidiConfigManager() = default;

// Writes nothing back: edits not yet synced to the lists and saved go with the instance.
MidiConfigManager::~MidiConfigManager() = default;

// Name and factory flag identify a configuration together, so a factory "Tastera" and a user
// "Tastera" can stand in one list. The index goes stale once an entry is erased.
int MidiConfigManager::FindMIDIConfigIndex(const MidiConfigKey& key, const ConfigList& list) const
{
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (list[i].GetName() == key.name && list[i].IsFactory() == key.factory)
            return static_cast<int>(i);
    }
    return -1;
}

void MidiConfigManager::DeleteMIDIConfig(const MidiConfigKey& key)
{
    const int index = FindMIDIConfigIndex(key, mUserList);
    if (index >= 0)
    {
        mUserList.erase(mUserList.begin() + index);
        // The name stays known after the deletion. Otherwise the copy still in the user file would
        // pass for another instance's configuration at the next save and be kept.
        if (!key.factory)
            mKnownUserNames.insert(key.name);
        if (mCurrentName == key.name)
            SetCurrentMidiConfigName(MidiConfigKey{"Empty", true});
    }
    if (!key.factory)
    {
        const auto it = std::find(mDefaultConfigNames.begin(), mDefaultConfigNames.end(), key.name);
        // With its row empty, SelectDefaultConfigForController falls back to the factory
        // configuration of the controller's layout.
        if (it != mDefaultConfigNames.end())
            it->clear();
    }
}

// Replaces the entry of that key or appends a new one. The flag is cleared on the caller's own
// object before the copy, so that object and the stored entry both count as unmodified.
void MidiConfigManager::StoreMIDIConfigInList(const MidiConfigKey& key, MidiAssignmentConfig& config,
                                              ConfigList& list)
{
    config.SetModified(false);
    const int index = FindMIDIConfigIndex(key, list);
    if (index >= 0)
        list[static_cast<std::size_t>(index)] = config;
    else
        list.push_back(config);
    // The list arrives by reference, so its address tells whether it is the user bank; names of
    // the fallback bank are not recorded.
    if (&list == &mUserList && !key.factory)
        mKnownUserNames.insert(key.name);
}

void MidiConfigManager::StoreMIDIConfig(const MidiConfigKey& key, MidiAssignmentConfig& config, bool fallback)
{
    StoreMIDIConfigInList(key, config, List(fallback));
}

// Updates an existing entry only. An unknown key returns before the caller's modified flag is
// touched, so its edits stay marked.
void MidiConfigManager::UpdateEditableAssignmentsInList(const MidiConfigKey& key, MidiAssignmentConfig& config,
                                                        ConfigList& list)
{
    const int index = FindMIDIConfigIndex(key, list);
    if (index < 0)
        return;
    config.SetModified(false);
    list[static_cast<std::size_t>(index)].CopyEditableAssignmentsFrom(config);
}

void MidiConfigManager::UpdateEditableAssignments(const MidiConfigKey& key, MidiAssignmentConfig& config,
                                                  bool fallback)
{
    UpdateEditableAssignmentsInList(key, config, List(fallback));
}

bool MidiConfigManager::IsMIDIConfigInList(const MidiConfigKey& key, const ConfigList& list) const
{
    return FindMIDIConfigIndex(key, list) >= 0;
}

bool MidiConfigManager::IsMIDIConfigExisting(const MidiConfigKey& key) const
{
    return IsMIDIConfigInList(key, mUserList);
}

// An unknown key gives the shared empty configuration. The result refers into the list, so it must
// not be kept across a call that adds or deletes configurations.
const MidiAssignmentConfig& MidiConfigManager::GetMIDIConfigInList(const MidiConfigKey& key,
                                                                   const ConfigList& list) const
{
    const int index = FindMIDIConfigIndex(key, list);
    return index >= 0 ? list[static_cast<std::size_t>(index)] : mEmptyConfig;
}

const MidiAssignmentConfig& MidiConfigManager::GetMIDIConfig(const MidiConfigKey& key) const
{
    return GetMIDIConfigInList(key, mUserList);
}

std::vector<std::string> MidiConfigManager::GetMIDIConfigNames(bool factory) const
{
    std::vector<std::string> names;
    for (const auto& config : mUserList)
    {
        if (config.IsFactory() == factory)
            names.emplace_back(config.GetName());
    }
    return names;
}

// Counts factory and user configurations together, without the fallback bank.
std::size_t MidiConfigManager::GetNbMIDIConfigs() const
{
    return mUserList.size();
}

// Both are working copies apart from the lists. SyncCurrentMIDIConfigToList carries edits back;
// the fallback bank also does so when another name is selected.
MidiAssignmentConfig& MidiConfigManager::GetCurrentMIDIConfig(bool fallback)
{
    return fallback ? mCurrentFallbackConfig : mCurrentConfig;
}

const std::string& MidiConfigManager::GetCurrentMidiConfigName() const
{
    return mCurrentName;
}

// Replaces the working copy without writing it back, so edits worth keeping must be synced first.
// Listeners are not told here; SelectDefaultConfigForController, for one, calls
// NotifyMidiConfigChanged afterwards.
void MidiConfigManager::SetCurrentMidiConfigName(const MidiConfigKey& key)
{
    // Takeover progress belongs to the assignments of the old configuration. Selecting the same
    // name again keeps it.
    if (key.name != mCurrentName)
        ResetAllTakeoverStates();
    mCurrentName = key.name;
    CLOG("midi", CLog::kNotice, "SetCurrentMidiConfigName ", key.name);
    const int index = FindMIDIConfigIndex(key, mUserList);
    if (index >= 0)
        mCurrentConfig = mUserList[static_cast<std::size_t>(index)];
    else if (!mUserList.empty())
        mCurrentConfig = mUserList.front();
    PublishLookup();
}

const std::string& MidiConfigManager::GetCurrentFallbackMidiConfigName() const
{
    return mCurrentFallbackName;
}

// Keys of this bank carry the factory flag set, whatever the name. An unknown name leaves the bank
// with an empty name and the empty configuration.
void MidiConfigManager::SetCurrentFallbackMidiConfigName(const std::string& name)
{
    const bool changed = name != mCurrentFallbackName;
    if (changed)
    {
        ResetAllTakeoverStates();
        // The outgoing working copy goes back to its entry before it is replaced, so edits survive
        // a switch to another controller and back. Without a change of name this is skipped and
        // the entry is simply loaded again.
        const int index = FindMIDIConfigIndex(MidiConfigKey{mCurrentFallbackName, true}, mFallbackList);
        if (index >= 0)
            mFallbackList[static_cast<std::size_t>(index)] = mCurrentFallbackConfig;
    }
    CLOG("midi", CLog::kNotice, "SetCurrentFallbackMidiConfigName ", name);
    const int index = FindMIDIConfigIndex(MidiConfigKey{name, true}, mFallbackList);
    if (index >= 0)
    {
        mCurrentFallbackName = name;
        mCurrentFallbackConfig = mFallbackList[static_cast<std::size_t>(index)];
    }
    else
    {
        mCurrentFallbackName.clear();
        mCurrentFallbackConfig = mEmptyConfig;
    }
    PublishLookup();
    // Told last, so that a listener finds the new name and configuration already in place.
    if (changed)
        ForEachListener([](IListener& listener) { listener.OnFallbackMidiConfigChanged(); });
}

bool MidiConfigManager::IsFallbackMIDIConfigExisting(const std::string& name) const
{
    return IsMIDIConfigInList(MidiConfigKey{name, true}, mFallbackList);
}

void MidiConfigManager::SetCurrentConfigModified(bool fallback)
{
    MarkCurrentConfigModified(fallback);
    PublishLookup();
}

// Callers publish afterwards, so that one publication covers both the edit and the mark.
void MidiConfigManager::MarkCurrentConfigModified(bool fallback)
{
    if (fallback)
    {
        mCurrentFallbackConfig.SetModified(true);
        return;
    }
    // The first edit of a factory configuration turns the working copy into a user configuration.
    // The factory entry in the list stays as it was, and later edits skip this because the factory
    // flag is gone.
    if (!mCurrentConfig.IsModified() && mCurrentConfig.IsFactory())
    {
        // Never overwrite a user configuration: the first free "_n" is taken,
        // the base name shortened so that the whole fits a name.
        std::string name = mCurrentName.substr(0, MidiAssignmentConfig::kMaxNameLength);
        if (IsMIDIConfigExisting(MidiConfigKey{name, false}))
        {
            // With user configurations "Vexillo" and "Vexillo_1" present, n = 1 is taken and n = 2
            // gives "Vexillo_2". The base is cut by the suffix's own length, 2 characters for "_1"
            // and 3 for "_10".
            for (unsigned n = 1;; ++n)
            {
                const std::string suffix = "_" + std::to_string(n);
                const std::string candidate =
                    mCurrentName.substr(0, MidiAssignmentConfig::kMaxNameLength - suffix.size()) + suffix;
                if (!IsMIDIConfigExisting(MidiConfigKey{candidate, false}))
                {
                    name = candidate;
                    break;
                }
            }
        }
        mCurrentName = name;
        mCurrentConfig.SetNameAndFactory(name, false);
    }
    mCurrentConfig.SetModified(true);
}

// Does nothing for an unmodified configuration, so it can be called at any time without touching
// the list.
void MidiConfigManager::SyncCurrentMIDIConfigToList(bool fallback)
{
    MidiAssignmentConfig& current = GetCurrentMIDIConfig(fallback);
    if (!current.IsModified())
        return;
    // Cleared before the copy below, so that the list entry is stored as unmodified too.
    current.SetModified(false);
    PublishLookup();
    // The user bank is looked up with the factory flag off, since MarkCurrentConfigModified has
    // made a modified factory configuration a user one. That new name has no entry yet, so its
    // first sync appends one.
    const MidiConfigKey key{fallback ? mCurrentFallbackName : mCurrentName, fallback};
    ConfigList& list = List(fallback);
    const int index = FindMIDIConfigIndex(key, list);
    if (index >= 0)
    {
        list[static_cast<std::size_t>(index)] = current;
    }
    else
    {
        list.push_back(current);
        CLOG("midi", CLog::kWarning, "Cannot find current midi config in list. A new one will be created.");
    }
    if (!fallback)
        mKnownUserNames.insert(key.name);
}

// Needs the exact name. An unknown one is logged and shares row 0 with the generic controller; an
// empty one gives 0 silently.
int MidiConfigManager::GetMidiControllerIndex(const std::string& controllerName)
{
    for (int row = 0; row < kNbKnownControllers; ++row)
    {
        if (controllerName == kKnownControllerNames[static_cast<std::size_t>(row)])
            return row;
    }
    if (!controllerName.empty())
        CLOG("midi", CLog::kError, "Unknown midi controller name required ", controllerName);
    return 0;
}

// A part of the name is enough: "Tastera Essential mk3" contains "Tastera" and gives 2, while
// "Pocketa mkII" contains none of the three and gives 0.
int MidiConfigManager::GetControllerLayoutIndex(const std::string& controllerName)
{
    for (std::size_t row = 0; row < kLayoutNames.size(); ++row)
    {
        if (controllerName.find(kLayoutNames[row]) != std::string::npos)
            return static_cast<int>(row);
    }
    return 0;
}

// A default set for the controller's row wins over its layout. "Tastera mk3" is row 5 with layout
// 2, so an empty row 5 selects the factory configuration "Tastera".
void MidiConfigManager::SelectDefaultConfigForController(const std::string& controllerName)
{
    const int row = GetMidiControllerIndex(controllerName);
    const int layout = GetControllerLayoutIndex(controllerName);
    const std::string& defaultName = mDefaultConfigNames[static_cast<std::size_t>(row)];
    if (!defaultName.empty())
        SetCurrentMidiConfigName(MidiConfigKey{defaultName, false});
    else
        SetCurrentMidiConfigName(MidiConfigKey{kLayoutNames[static_cast<std::size_t>(layout)], true});
    NotifyMidiConfigChanged();
}

// A row outside the table is ignored. An empty name removes the default.
void MidiConfigManager::SetDefaultConfigName(int row, const std::string& name)
{
    if (row >= 0 && row < kNbKnownControllers)
        mDefaultConfigNames[static_cast<std::size_t>(row)] = name;
}

// Edit, mark, publish, notify: the order keeps listeners from being called before the change has
// been handed to the lookup.
void MidiConfigManager::SetMIDICCRelative(bool relative, std::int32_t controller, std::int32_t channel,
                                          bool fallback)
{
    GetCurrentMIDIConfig(fallback).SetControllerRelative(controller, channel, relative);
    MarkCurrentConfigModified(fallback);
    PublishLookup();
    ForEachListener([&](IListener& listener) { listener.OnMidiRelativeChanged(controller, fallback); });
}

void MidiConfigManager::SetMIDICCMinMax(float min, float max, std::int32_t controller, std::int32_t channel,
                                        bool fallback)
{
    GetCurrentMIDIConfig(fallback).SetControllerMinMax(controller, channel, min, max);
    MarkCurrentConfigModified(fallback);
    PublishLookup();
    ForEachListener(
        [&](IListener& listener) { listener.OnMidiMinMaxChanged(controller, channel, min, max, fallback); });
}

// Publishes without calling MarkCurrentConfigModified, so this call does not turn a factory
// configuration into a user copy. No listener is told.
bool MidiConfigManager::SetMIDICCEditable(bool editable, std::int32_t controller, std::int32_t channel,
                                          bool fallback)
{
    const bool exists = GetCurrentMIDIConfig(fallback).SetControllerEditable(controller, channel, editable);
    PublishLookup();
    return exists;
}

void MidiConfigManager::SetRPNEditable(bool editable, std::int32_t number, std::int32_t channel, bool isNrpn,
                                       bool fallback)
{
    GetCurrentMIDIConfig(fallback).SetRPNEditable(number, channel, editable, isNrpn);
    PublishLookup();
}

void MidiConfigManager::SetMIDICCNonExclusive(bool flag, std::int32_t controller, std::int32_t channel,
                                              bool fallback)
{
    GetCurrentMIDIConfig(fallback).SetControllerNonExclusive(controller, channel, flag);
    PublishLookup();
}

void MidiConfigManager::SetRPNNonExclusive(bool flag, std::int32_t number, std::int32_t channel, bool isNrpn,
                                           bool fallback)
{
    GetCurrentMIDIConfig(fallback).SetRPNNonExclusive(number, channel, flag, isNrpn);
    PublishLookup();
}

// Controller −1 releases the parameter's exclusive pairs; otherwise the one pair given is
// assigned. False means an unassigned parameter in the first case and a pair out of range in the
// second.
bool MidiConfigManager::SetMIDICCAssigned(std::int32_t paramId, std::int32_t controller, std::int32_t channel,
                                          bool fallback, bool /*tellHost*/)
{
    CLOG("midi", CLog::kInfo, "MidiConfigManager::SetMIDICCAssigned [CC ", controller, ",Ch", channel, "]");
    MidiAssignmentConfig* config = &GetCurrentMIDIConfig(fallback);
    if (controller == -1)
    {
        // The pairs are gathered in a list of their own before the loop, so unassigning does not
        // disturb the iteration.
        const ControllerList all = GetControllersAssignedToParam(paramId, fallback, false);
        if (all.empty())
            return false;
        const ControllerList shared = GetControllersAssignedToParam(paramId, fallback, true);
        for (const auto& [c, ch] : all)
        {
            // Non-exclusive pairs are kept. If a parameter has (20, 0) and (21, 0) and only the
            // second is non-exclusive, (20, 0) alone is released. The result is true even when
            // every pair was kept.
            if (!shared.empty() && std::find(shared.begin(), shared.end(), std::make_pair(c, ch)) != shared.end())
                continue;
            // Read before the pair is unassigned, because listeners are told the range it had.
            const float min = config->GetControllerMin(c, ch);
            const float max = config->GetControllerMax(c, ch);
            config->UnassignController(c, ch);
            MarkCurrentConfigModified(fallback);
            ResetTakeoverState(c, ch);
            PublishLookup();
            NotifyMidiAssignmentChanged(-1, c, ch, min, max, fallback);
        }
        return true;
    }
    if (controller < 0 || controller >= MidiAssignmentConfig::kNbControllersPerChannel || channel < 0
        || channel >= MidiAssignmentConfig::kNbChannels)
    {
        try
        {
            CLog::GetInstance().AssertFailed("false", __FILE__, __LINE__, "internal");
        }
        catch (...)
        {
            // Refused either way; the editor's call must not unwind.
        }
        return false;
    }
    config->AssignController(controller, channel, paramId, false, false);
    // A new assignment starts over the full range, so a caller that carries a range over must set
    // it after this call, the order MidiAssignmentRowCommon::Move keeps.
    config->SetControllerMinMax(controller, channel, 0.0f, 1.0f);
    MarkCurrentConfigModified(fallback);
    ResetTakeoverState(controller, channel);
    PublishLookup();
    NotifyMidiAssignmentChanged(paramId, controller, channel, 0.0f, 1.0f, fallback);
    return true;
}

// Unlike a release through SetMIDICCAssigned, this takes exactly one pair and does not look at the
// non-exclusive flag.
bool MidiConfigManager::ReleaseController(std::int32_t controller, std::int32_t channel, bool fallback,
                                          bool /*tellHost*/)
{
    MidiAssignmentConfig& config = GetCurrentMIDIConfig(fallback);
    // The range checks come first, so the table is not asked about a pair outside it.
    if (controller < 0 || controller >= MidiAssignmentConfig::kNbControllersPerChannel || channel < 0
        || channel >= MidiAssignmentConfig::kNbChannels || config.GetParamForController(controller, channel) == -1)
        return false;
    const float min = config.GetControllerMin(controller, channel);
    const float max = config.GetControllerMax(controller, channel);
    config.UnassignController(controller, channel);
    MarkCurrentConfigModified(fallback);
    ResetTakeoverState(controller, channel);
    PublishLookup();
    NotifyMidiAssignmentChanged(-1, controller, channel, min, max, fallback);
    return true;
}

void MidiConfigManager::NotifyMidiConfigChanged()
{
    ForEachListener([](IListener& listener) { listener.OnMidiConfigChanged(); });
}

// A paramId of −1 reports a release; min and max are then the range the pair had.
void MidiConfigManager::NotifyMidiAssignmentChanged(std::int32_t paramId, std::int32_t controller,
                                                    std::int32_t channel, float min, float max, bool fallback)
{
    ForEachListener([&](IListener& listener) {
        listener.OnMidiAssignmentChanged(paramId, controller, channel, min, max, fallback);
    });
}

// Null and repeated pointers are ignored, so a listener is called once per change and one
// RemoveListener is enough. The pointer is not owned: remove it before the listener is destroyed.
void MidiConfigManager::AddListener(IListener* listener)
{
    if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

// ForEachListener walks a copy of the list, so a listener removed during a notification may still
// be called in that round and must outlive it.
void MidiConfigManager::RemoveListener(IListener* listener)
{
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

// Stored before the publication, so that anything the publication reads is already the new mode.
void MidiConfigManager::SetGlobalTakeoverMode(std::int32_t mode)
{
    mGlobalTakeoverMode.store(mode, std::memory_order_relaxed);
    PublishLookup();
}

// The flag is a plain bool for the message thread; other threads depend on the publication that
// follows.
void MidiConfigManager::SetUserFirst(bool userFirst)
{
    mUserFirst = userFirst;
    PublishLookup();
}

} // namespace Corvane::JuceCorvaneLib
