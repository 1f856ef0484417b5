/*
 * Keeps the current preset with its path and part identities, applies and converts preset records,
 * and tells listeners what changed. A load goes through LoadPresetData to ApplyPreparedPreset,
 * which hands the values to the parameter wrapper, makes the record current and then posts a
 * message. Posted messages reach DeliverMessage, directly on the message thread and through
 * RunOnMessageThread from another. mMutex guards the current preset and the edit details,
 * mListenerMutex the listener list and the deliveries under way. DeliverMessage holds neither
 * during a callback, so a listener may call back into the manager.
 */
#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
}

IPresetManager::IPresetManager(std::unique_ptr<PresetLoader> loader) : mLoader(std::move(loader))
{
    // The other methods use mLoader without a null check, so a missing loader is replaced by a
    // default one here.
    if (mLoader == nullptr)
        mLoader = std::make_unique<PresetLoader>(this);
}

IPresetManager::~IPresetManager() = default;

//--- Listeners ----------------------------------------------------------------

ImportOptions IPresetManager::MakePackImportOptions()
{
    ImportOptions options;
    // The hook captures this, so the options must not be used after the manager is gone.
    options.presetHook = [this](PresetData& record, std::vector<FileToImport>& files) {
        ImportPresetFiles(record, files, 0);
    };
    if (const IPresetBrowserController* browser = FindPresetBrowserController())
    {
        const std::string root = browser->GetUserSamplesRoot();
        // An empty root means the browser has no samples folder, and nothing is added for it.
        if (!root.empty())
            options.allowedRoots.push_back(root);
    }
    return options;
}

// Ignores null and a listener already in the list, so nobody is called twice for one message.
void IPresetManager::AddListener(IListener* listener)
{
    std::lock_guard<std::mutex> lock(mListenerMutex);
    if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
    {
        mListeners.push_back(listener);
        // Makes the last delivered edit count as outdated: the newcomer has not seen it, so
        // NotifyParameterModified must send the next one even if it is the same.
        ++mDeliverySerial;
    }
}

void IPresetManager::RemoveListener(IListener* listener)
{
    std::unique_lock<std::mutex> lock(mListenerMutex);
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
    // A listener leaving from another thread (a part's actions replaced on
    // the loader's thread) may be destroyed right after: wait for a delivery
    // to it that is under way. One removed from its own callback does not wait.
    const auto delivering = [&] {
        return std::any_of(mDeliveries.begin(), mDeliveries.end(), [&](const Delivery& d) {
            return d.listener == listener && d.thread != std::this_thread::get_id();
        });
    };
    // The wait releases mListenerMutex, which the delivering thread needs to remove its entry
    // before it signals.
    mDeliveryEnded.wait(lock, [&] { return !delivering(); });
}

bool IPresetManager::HasListeners() const
{
    std::lock_guard<std::mutex> lock(mListenerMutex);
    return !mListeners.empty();
}

// Decides whether a listener gets a message while the GUI is held. Only the two "changed" messages
// are kept back, as one flag each; other messages, such as an edit or a load result, carry values
// a flag could not replay and go through.
bool IPresetManager::IsDeliveredNow(const IListener& listener, std::int32_t message)
{
    if (!mGuiHeld.load() || !listener.BelongsToGui())
        return true;
    if (message == kMessageCurrentPresetChanged)
        mGuiMissedCurrent.store(true);
    else if (message == kMessagePresetListChanged)
        mGuiMissedList.store(true);
    else
        return true;
    return false;
}

void IPresetManager::HoldGuiListeners(bool hold)
{
    // Must be cleared before the replay below, or changes arriving meanwhile would still be put
    // aside.
    mGuiHeld.store(hold);
    if (hold)
        return;
    // The exchange turns many missed messages into one: three list changes during the hold give a
    // single OnPresetListChanged. The replay goes to GUI listeners only, since the others got each
    // message when it happened.
    if (mGuiMissedList.exchange(false))
        DeliverMessage(kMessagePresetListChanged, 0, true);
    if (mGuiMissedCurrent.exchange(false))
        DeliverMessage(kMessageCurrentPresetChanged, 0, true);
}

// Ends the hold without a replay: what the GUI listeners missed is forgotten, unlike with
// HoldGuiListeners(false).
void IPresetManager::DropGuiHold()
{
    mGuiHeld.store(false);
    mGuiMissedList.store(false);
    mGuiMissedCurrent.store(false);
}

void IPresetManager::DeliverMessage(std::int32_t message, std::int32_t value, bool guiOnly)
{
    // Numbers this delivery, so that the end of the method can tell whether another one, or a new
    // listener, came in between.
    const std::uint64_t serial = ++mDeliverySerial;
    std::vector<IListener*> listeners;
    {
        std::lock_guard<std::mutex> lock(mListenerMutex);
        // Works on a copy because callbacks may add or remove listeners. One added during this
        // pass is first called for the next message.
        listeners = mListeners;
    }
    PresetDataId identity;
    std::int32_t part = message == kMessageLoadResult ? value : 0;
    std::int32_t subIndex = -1;
    // The edit details are read once at delivery, not at posting, so every listener of this pass
    // gets the same values, and a delayed message reports the latest edit.
    if (message == kMessagePresetEdited)
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        identity = mEditedIdentity;
        part = mEditedPart;
        subIndex = mEditedSubIndex;
    }
    for (IListener* listener : listeners)
    {
        // A listener removed by an earlier one is not called; one being
        // removed elsewhere waits until this call returns.
        {
            std::lock_guard<std::mutex> lock(mListenerMutex);
            if (std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
                continue;
            if (guiOnly ? !listener->BelongsToGui() : !IsDeliveredNow(*listener, message))
                continue;
            // Entered under the same lock as the membership check, so RemoveListener either takes
            // the listener out before this point or sees the entry and waits.
            mDeliveries.push_back({listener, std::this_thread::get_id()});
        }
        const auto ended = [&] {
            {
                std::lock_guard<std::mutex> lock(mListenerMutex);
                const auto entry = std::find_if(mDeliveries.begin(), mDeliveries.end(), [&](const Delivery& d) {
                    return d.listener == listener && d.thread == std::this_thread::get_id();
                });
                // Removes one entry only. A callback that sends a further message to the same
                // listener on this thread has a second entry, and the outer one must stay until
                // the outer call returns.
                if (entry != mDeliveries.end())
                    mDeliveries.erase(entry);
            }
            mDeliveryEnded.notify_all();
        };
        try
        {
            Deliver(*listener, message, identity, part, subIndex);
        }
        catch (...)
        {
            // The entry must go even when the callback throws, or a later RemoveListener from
            // another thread would wait forever.
            ended();
            throw;
        }
        ended();
    }
    // Nothing else reached the listeners meanwhile: they all show this edit.
    if (message == kMessagePresetEdited && !guiOnly && mDeliverySerial.load() == serial)
    {
        // Remembers the edit that listeners now show, for the shortcut in NotifyParameterModified.
        // A replay to the GUI alone does not count, as the other listeners were not called.
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        mDeliveredEditedIdentity = identity;
        mDeliveredEditedPart = part;
        mDeliveredEditedSubIndex = subIndex;
        mDeliveredEditedSerial = serial;
    }
}

void IPresetManager::Deliver(IListener& listener, std::int32_t message, const PresetDataId& identity,
                             std::int32_t part, std::int32_t subIndex)
{
    switch (message)
    {
    case kMessagePresetEdited:
        listener.OnCurrentPresetEdited(identity, part, subIndex);
        break;
    case kMessageCurrentPresetChanged:
        listener.OnCurrentPresetChanged();
        break;
    case kMessagePresetListChanged:
        listener.OnPresetListChanged();
        break;
    case kMessageLoadResult:
        listener.OnPresetLoadResult(part);
        break;
    default:
        // Any message without a case of its own ends here, so a new message number needs its own
        // case above.
        listener.OnPresetLoadEnded();
        break;
    }
}

void IPresetManager::PostMessageToListeners(std::int32_t message)
{
    // Only the messages in this range may be posted by number. A load result needs its value and
    // goes through PostLoadResult instead.
    if (message < kMessagePresetEdited || message > kMessagePresetListChanged)
    {
        CLOG(kPresetLog, CLog::kError, "Unknown preset manager message ", message);
        return;
    }
    if (IsOnMessageThread())
        DeliverMessage(message);
    else
        RunOnMessageThread([this, message] { DeliverMessage(message); });
}

void IPresetManager::PostLoadResult(std::int32_t result)
{
    if (IsOnMessageThread())
        DeliverMessage(kMessageLoadResult, result);
    else
        RunOnMessageThread([this, result] { DeliverMessage(kMessageLoadResult, result); });
}

void IPresetManager::NotifyCurrentPresetChanged()
{
    // Delivers on the calling thread with no thread check, unlike PostMessageToListeners.
    DeliverMessage(kMessageCurrentPresetChanged);
}

void IPresetManager::RefreshListeners()
{
    DeliverMessage(-1);
}

//--- Current preset -----------------------------------------------------------

PresetData IPresetManager::GetCurrentPreset() const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mCurrentPreset;
}

PresetDataId IPresetManager::GetCurrentPresetId() const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mCurrentPreset.id;
}

std::vector<PresetDataId> IPresetManager::GetCurrentPartIdentities() const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mCurrentPreset.children;
}

// Copies the identity, children and child lists only; the other fields of the returned record keep
// their defaults, so it is not fit for loading or saving.
PresetData IPresetManager::GetCurrentPresetShape() const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    PresetData shape;
    shape.id = mCurrentPreset.id;
    shape.children = mCurrentPreset.children;
    shape.childLists = mCurrentPreset.childLists;
    return shape;
}

std::string IPresetManager::GetCurrentPresetPath() const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mCurrentPresetPath;
}

PresetDataId IPresetManager::GetPartIdentity(std::int32_t part) const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // 0 is the whole preset, 1 and 2 its parts; another number gives an empty identity.
    if (part < 0 || part > 2)
        return {};
    return mPartIdentities[static_cast<std::size_t>(part)];
}

// Replaces the record only. The path and the part identities stay as they are; MakeCurrent is what
// sets them after a load.
void IPresetManager::SetCurrentPreset(const PresetData& preset)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        mCurrentPreset = preset;
    }
    // Posted after the lock is released, because on the message thread the listeners run inside
    // this call and must not do so under mMutex.
    PostMessageToListeners(kMessageCurrentPresetChanged);
}

// Records a finished load without telling anyone; the caller posts the message. Slot 0 replaces
// the path and all part identities, a part slot only its own identity.
void IPresetManager::MakeCurrent(const PresetData& preset, std::uint32_t slot, const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mCurrentPreset = preset;
    if (slot == 0)
    {
        mCurrentPresetPath = path;
        mPartIdentities[0] = preset.id;
        // Children count from 0 and parts from 1. With one child, part 1 takes children[0] and
        // part 2 is emptied, so no identity of the preceding preset remains.
        for (std::size_t part = 1; part < mPartIdentities.size(); ++part)
            mPartIdentities[part] = part <= preset.children.size() ? preset.children[part - 1] : PresetDataId();
    }
    else if (slot < mPartIdentities.size() && slot <= preset.children.size())
    {
        mPartIdentities[slot] = preset.children[slot - 1];
    }
}

// Gives the current preset a new identity. When a single instrument turns into a multi-part type
// its content moves to part 1; otherwise only the identity changes and instrumentType is not
// stored.
void IPresetManager::SetCurrentPresetDataWithType(const PresetDataId& identity, std::uint32_t instrumentType)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        if (IsPresetPlayerType(instrumentType) && !IsPresetPlayerType(mCurrentPreset.id.instrumentType))
        {
            // The previous instrument becomes part 1 of the new multi-part preset.
            PresetData previous = mCurrentPreset;
            previous.ConvertPresetToOmnirackSlot(1, identity.mode);
            const PresetDataId converted = previous.id;
            // Overwrites the part instruments and versions the conversion has just written, which
            // is why the loop below copies them back from the saved identity.
            previous.id = identity;
            previous.id.instrumentType = instrumentType;
            for (int part = 1; part <= 2; ++part)
            {
                previous.id.SetPartInstrument(part, converted.GetPartInstrument(part));
                previous.id.SetPartVersion(part, converted.GetPartVersion(part));
            }
            mCurrentPreset = std::move(previous);
        }
        else
        {
            mCurrentPreset.id = identity;
        }
    }
    PostMessageToListeners(kMessageCurrentPresetChanged);
}

void IPresetManager::SetCurrentPresetLiked(bool liked)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mCurrentPreset.id.liked = liked;
}

bool IPresetManager::RemoveCurrentPart(std::int32_t part)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // A preset without a name or pack is not touched.
    if (mCurrentPreset.id.name.empty() || mCurrentPreset.id.pack.empty())
        return false;
    const bool removed = mCurrentPreset.RemoveSlot(part);
    if (removed && part > 0 && part < 3)
        mPartIdentities[static_cast<std::size_t>(part)] = PresetDataId();
    return removed;
}

// Gives the record with the live parameter values when there is a wrapper, else the record as last
// stored.
void IPresetManager::GetCurrentPresetData(PresetData& record)
{
    if (mParamWrapper != nullptr)
        record = mParamWrapper->GetPresetDataWithLiveValues(GetCurrentPreset(), 0, ParamSelection::kPreset);
    else
        record = GetCurrentPreset();
}

//--- Modified mark ------------------------------------------------------------

bool IPresetManager::IsCurrentPresetModifiedCheck() const
{
    const PresetDataId identity = GetCurrentPresetId();
    // An edit of an unnamed preset, or of one without an instrument, does not count as modified
    // here.
    return !identity.name.empty() && identity.instrumentType != 0 && IsModified();
}

bool IPresetManager::IsCurrentPresetTwoPart() const
{
    return GetCurrentPresetId().IsTwoPart();
}

void IPresetManager::SetEditedMessage(const PresetDataId& identity, std::int32_t part, std::int32_t subIndex)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mEditedIdentity = identity;
    mEditedPart = part;
    mEditedSubIndex = subIndex;
}

void IPresetManager::NotifyParameterModified(std::uint32_t id, std::uint32_t slot, std::int32_t block)
{
    // Read before the mark is set, otherwise the first edit of an unmodified preset could be taken
    // for a repeat and its message skipped.
    const bool wasModified = IsModified();
    SetModified(true);
    // This combination names no particular parameter: the preset is marked and no message is sent.
    if (id == 0xffffffffu && slot == 0 && block == -1)
        return;
    {
        // A flood of edits (host automation) would have every listener show
        // the same name and mark again for each value.
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        // Skips the message when the last delivery was this same edit and nothing was delivered
        // since. The parameter id is not compared: after an edit in slot 1, block 2, further ones
        // there return here whichever parameter moves, while one in slot 0 is sent.
        if (wasModified && mDeliveredEditedSerial == mDeliverySerial.load() &&
            mDeliveredEditedPart == static_cast<std::int32_t>(slot) && mDeliveredEditedSubIndex == block &&
            mDeliveredEditedIdentity == mCurrentPreset.id)
            return;
        // Called with mMutex already held, which works because the mutex is recursive.
        SetEditedMessage(mCurrentPreset.id, static_cast<std::int32_t>(slot), block);
    }
    PostMessageToListeners(kMessagePresetEdited);
}

void IPresetManager::MarkModifiedFromHostState()
{
    SetModified(true);
    if (!HasListeners())
        return;
    SetEditedMessage(GetCurrentPresetId(), 0, -1);
    PostMessageToListeners(kMessagePresetEdited);
}

// Listeners learn of the new identity through the edited message, for the whole preset (part 0, no
// sub-index), not as a change of preset.
void IPresetManager::OnHiddenCurrentPresetSaved(const PresetDataId& identity)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        mCurrentPreset.id = identity;
    }
    SetEditedMessage(identity, 0, -1);
    PostMessageToListeners(kMessagePresetEdited);
}

bool IPresetManager::MaySaveCurrentPreset() const
{
    // Factory presets can be saved only in sound-design mode.
    return !GetCurrentPresetId().factory || IsSoundDesignModeOn();
}

//--- Browser controller and wrapper -------------------------------------------

IPresetBrowserController& IPresetManager::GetPresetBrowserController() const
{
    // Throws when there is no browser; code that can do without one uses
    // FindPresetBrowserController and checks for null.
    if (mBrowserController == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *mBrowserController;
}

void IPresetManager::SetPresetBrowserController(std::unique_ptr<IPresetBrowserController> browser)
{
    // Destroys the previous browser, so references obtained from GetPresetBrowserController before
    // this call are no longer valid.
    mBrowserController = std::move(browser);
}

IPresetParamWrapper& IPresetManager::RequireParamWrapper() const
{
    if (mParamWrapper == nullptr)
        CORVANE_THROW("You need to define a mPresetParamWrapper to use this function ");
    return *mParamWrapper;
}

//--- Loading ------------------------------------------------------------------

bool IPresetManager::ApplyPreparedPreset(PresetData& preset, const PresetLoadRequest& request)
{
    // The values are applied first. Without a wrapper, or when the load fails, the current preset
    // stays as it was and no message is posted.
    if (mParamWrapper == nullptr ||
        !PresetLoader::LoadPreset(preset, static_cast<std::int32_t>(request.slot), *mParamWrapper,
                                  ParamSelection::kPreset, request.async))
        return false;
    MakeCurrent(preset, request.slot, request.path);
    PostMessageToListeners(kMessageCurrentPresetChanged);
    return true;
}

bool IPresetManager::LoadPresetData(const PresetData& record, const PresetLoadRequest& request)
{
    // The load takes a modifiable record, so it works on a copy and the caller's stays unchanged.
    PresetData preset = record;
    return ApplyPreparedPreset(preset, request);
}

std::shared_ptr<const RecordApplication> IPresetManager::ApplyPresetRecord(const PresetData& record)
{
    PresetLoadRequest request;
    // The record does not come from a file here, so its name stands in the place of the path.
    request.path = record.id.name;
    auto application = std::make_shared<RecordApplication>();
    // Settled before it is returned, so the caller finds the outcome already there.
    application->Settle(LoadPresetData(record, request), record.id.ToString());
    return application;
}

// Gives the absolute presets folder with a closing slash, or "" when there is none. A folder set
// on the manager goes before the general one: "/data/presets" gives "/data/presets/", while
// "presets" gives "" and does not fall back.
std::string IPresetManager::GetLibraryRoot() const
{
    std::string root = mPresetFolder.empty() ? GetPresetsFolder() : mPresetFolder;
    if (root.empty() || root.front() != '/')
        return {};
    if (root.back() != '/')
        root += '/';
    return root;
}

std::string IPresetManager::DescribeMissingLibrary() const
{
    if (!GetLibraryRoot().empty())
        return {};
    // The root is empty although a folder is set, which can only mean that it does not start with
    // a slash.
    if (!mPresetFolder.empty())
        return "The presets folder " + mPresetFolder + " is not an absolute path";
    return DescribeMissingPresetsFolder();
}

bool IPresetManager::ReadSelectedPreset(const PresetDataId& identity, PresetData& record)
{
    const std::string root = GetLibraryRoot();
    if (root.empty())
        return false;
    // An identity without an instrument is looked up under the product's own type.
    const std::uint32_t type = identity.instrumentType != 0 ? identity.instrumentType : kProductInstrumentType;
    const std::string path =
        identity.GetPresetFilePath(root + JuceCorvaneLib::GetInstrumentFullName(type, true) + "/", identity.factory);
    return !path.empty() && PresetData::ReadPresetFile(path, record, PresetData::kReadCheckFileSystem);
}

void IPresetManager::ResetLoadingState()
{
    for (auto& pending : mPendingLoads)
        pending.store(0);
    mLoader->ResetRequest();
}

bool IPresetManager::CopyPartOntoPart(std::int32_t from, std::int32_t to)
{
    // Works on a copy, so a refused conversion leaves the current preset alone; it changes only
    // once the load has succeeded.
    PresetData preset = GetCurrentPreset();
    if (!preset.ConvertPresetChildXToChildY(from, to))
        return false;
    // Raised around the load and lowered on success and failure alike.
    SetLocalPresetLoading(true);
    const bool loaded = LoadPresetData(preset, PresetLoadRequest());
    SetLocalPresetLoading(false);
    return loaded;
}

//--- Conversions --------------------------------------------------------------

bool IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti(bool keepCopy)
{
    // Refused during a load, whose result would otherwise compete with the converted record for
    // the current preset.
    if (mLoader->IsLoadPending())
    {
        CLOG(kPresetLog, CLog::kWarning, "Cannot convert to multi during a preset load");
        return false;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        // Both must hold to refuse: a multi preset of another instrument type is still converted.
        if (mCurrentPreset.id.IsMulti() && IsPresetPlayerType(mCurrentPreset.id.instrumentType))
            return false;
        PresetData multi = mCurrentPreset;
        if (!multi.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeMulti))
            return false;
        // The conversion puts the sound into part 1; without keepCopy that part is emptied and the
        // multi starts blank there.
        if (!keepCopy)
            multi.RemoveSlot(1);
        multi.id.convertedToMulti = true;
        // Assigned only after each step on the copy is done, so a failed conversion leaves the
        // current preset whole.
        mCurrentPreset = std::move(multi);
    }
    mLoader->ClearLoadPending();
    PostMessageToListeners(kMessageCurrentPresetChanged);
    return true;
}

bool IPresetManager::ConvertCurrentEditedPresetFromMultiToSingle()
{
    if (mLoader->IsLoadPending())
    {
        CLOG(kPresetLog, CLog::kWarning, "Cannot come back to single during a preset load");
        return false;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        PresetData single = mCurrentPreset;
        // Part 1 becomes the single preset; when it cannot, the multi stays current and listeners
        // hear nothing.
        if (!single.ConvertOmnirackSlotToPluginSingle(1, PresetDataId::kModeMulti))
            return false;
        mCurrentPreset = std::move(single);
    }
    mLoader->ClearLoadPending();
    PostMessageToListeners(kMessageCurrentPresetChanged);
    return true;
}

//--- Sound-design markers -----------------------------------------------------

SoundDesignModeFlags IPresetManager::ReadSoundDesignModeFlags()
{
    SoundDesignModeFlags flags;
    bool validatorFound = false;
    const Resources& resources = Resources::GetInstance();
    // File names are appended directly, so both folders must end with a slash.
    for (const std::string& folder : {resources.GetMakerFolder(), resources.GetUserDataFolder()})
    {
        if (folder.empty())
            continue;
        // The user's copy, written by SetSoundDesignModeOn, comes last and wins.
        std::ifstream marker(folder + "sounddesignmode.txt", std::ios::binary);
        if (marker)
        {
            flags.markerFound = true;
            char first = 0;
            // Only a leading "0" turns the mode off; an empty file turns it on. With "1" in the
            // maker folder and "0" in the user's, the mode ends up off.
            flags.modeOn = !(marker.get(first) && first == '0');
        }
        if (std::ifstream(folder + "validatormode.txt", std::ios::binary))
            validatorFound = true;
    }
    // Validator mode counts only when neither folder has a sound-design marker, even one that says
    // "0".
    flags.validatorMode = validatorFound && !flags.markerFound;
    return flags;
}

//--- Plug-in queries ----------------------------------------------------------

std::string IPresetManager::GetInstrumentFullName(std::int32_t part) const
{
    // Part 0 is the product itself, and a part without an instrument also gets the product's name
    // below.
    const std::uint32_t type = part == 0 ? kProductInstrumentType : GetCurrentPreset().GetPartInstrument(part);
    return JuceCorvaneLib::GetInstrumentFullName(type == 0 ? kProductInstrumentType : type, true);
}

std::string IPresetManager::GetParamNameFromId(std::uint32_t id) const
{
    // The parameter queries answer empty without a wrapper, where RequireParamWrapper throws.
    return mParamWrapper != nullptr ? mParamWrapper->GetParamName(id) : std::string();
}

std::string IPresetManager::GetParamIdName(std::uint32_t id) const
{
    return mParamWrapper != nullptr ? mParamWrapper->GetParamIdName(id) : std::string();
}

std::vector<std::uint32_t> IPresetManager::GetParamIds(std::int32_t part) const
{
    return mParamWrapper != nullptr ? mParamWrapper->GetParamIds(part) : std::vector<std::uint32_t>();
}

} // namespace Corvane::JuceCorvaneLib
