// BaseController: instruments in part slots. The content loaders, the
// instruments' parameter files (read once per process), a part's instrument
// change with its parameters, preferences, actions and staged engine, the
// hand-over of a loading slot's objects and the "SlotActive" parameters.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/loader/FileLoadRegistry.h"
#include "basictools/loader/MultiThreadLoader.h"
#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"
#include "basictools/resources/Resources.h"
#include "basictools/singleton/CSingleton.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/HostDetection.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/ScopedTimer.h"
#include "wrapperlib/src/VST3/SlotParameterBuilder.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::int32_t kMainContentKind = 1;
constexpr std::int32_t kParameterFileKind = 0;
constexpr std::int32_t kNoProcessor = -1;

ProcessorDescriptors& Processors()
{
    return CSingleton<ProcessorDescriptors>::GetInstance();
}

std::string FullNameOf(std::int32_t instrumentId)
{
    return instrumentId > 0 ? JuceCorvaneLib::GetInstrumentFullName(static_cast<std::uint32_t>(instrumentId), true)
                            : std::string();
}

/** The processor whose library path names the instrument; the default
    entry's (none) when no path does. */
std::int32_t FindPartProcessor(const std::string& fullName)
{
    for (const ProcessorDescriptor& entry : Processors().GetEntries())
        if (entry.mType.find(fullName) != std::string::npos)
            return entry.mProcessorId;
    CLOG("description", CLog::kError, "The processor fullname has not been found in any libpath xml tags for ",
         fullName);
    return Processors().GetDefaultEntry().mProcessorId;
}

/** The main processor; the default entry (none) when no entry is main. */
std::int32_t FindMainProcessor()
{
    for (const ProcessorDescriptor& entry : Processors().GetEntries())
        if (entry.mIsMain)
            return entry.mProcessorId;
    CLOG("description", CLog::kError, "ProcessorDescriptors: main processor not found.");
    return Processors().GetDefaultEntry().mProcessorId;
}

/** Whether the engine entry holds an instance of the processor (an empty
    entry holds none, −1). */
bool Holds(const ProcessorSlot& entry, std::int32_t processor)
{
    return entry.HoldsEngine() ? entry.mProcessorId == processor : processor == kNoProcessor;
}

/** Appends a search folder once. */
void AddSearchFolder(Resources& resources, const std::string& folder)
{
    const std::vector<std::string> folders = resources.GetSearchFolders();
    const std::string withSlash = !folder.empty() && folder.back() != '/' ? folder + '/' : folder;
    if (std::find(folders.begin(), folders.end(), withSlash) == folders.end())
        resources.AddNewResourcesPath(withSlash);
}

/** Holds an engine slot's lock 2 for its life, unless the calling loader
    already holds it. */
class SlotLockScope
{
public:
    SlotLockScope(PlugInsManager& manager, std::uint32_t slot)
        : mManager(manager), mSlot(slot), mTaken(manager.mSlotLocks[slot].load() != 2)
    {
        if (mTaken)
            mManager.LockSlot(true, mSlot);
    }
    ~SlotLockScope()
    {
        if (mTaken)
            mManager.LockSlot(false, mSlot);
    }
    SlotLockScope(const SlotLockScope&) = delete;
    SlotLockScope& operator=(const SlotLockScope&) = delete;

private:
    PlugInsManager& mManager;
    std::uint32_t mSlot;
    bool mTaken;
};
} // namespace

//--- Content loaders and parameter files ----------------------------------------

std::unique_ptr<ContentLoader> BaseController::CreateContentLoader(std::int32_t instrumentId, std::int32_t kind,
                                                                   const std::vector<std::string>& controllerNames)
{
    return std::make_unique<ContentLoader>(instrumentId, kind == kMainContentKind, controllerNames,
                                           [] { return static_cast<int>(DetectHostType()); });
}

std::pair<bool, std::string> BaseController::LoadInstrumentParameterFile(std::int32_t instrumentId)
{
    const std::string name = FullNameOf(instrumentId);
    if (name.empty())
        return {false, {}};
    const std::string file = name + ".xml";
    Resources& resources = Resources::GetInstance();
    std::string folder;
    if (!resources.FindFile(file, folder))
        return {false, {}};
    const std::string path = folder + file;
    if (FileLoadRegistry::GetInstance().IsLoaded(path))
        return {true, path};

    const std::string remembered = resources.GetResourcesFolder();
    // The instrument's other files (its actions) may lie beside it.
    AddSearchFolder(resources, folder);
    // Every instance asks for the file; the first one reads it, the others
    // wait for it and share what it read (a failure too).
    const std::unique_ptr<ContentLoader> loader = CreateContentLoader(instrumentId, kParameterFileKind, {});
    if (MultiThreadLoader::Load(*loader, path, mHostName) == FileLoadRegistry::kFailed)
    {
        CLOG("param", CLog::kError, "The parameter file '", path, "' has not been parsed correctly");
        return {false, path};
    }
    resources.SetResourcesFolder(remembered);
    return {true, path};
}

//--- A part's instrument -----------------------------------------------------------

bool BaseController::IsEngineCacheOn() const
{
    // The cache exists only with room for engines.
    return mPlugInsManager != nullptr && mPlugInsManager->GetCacheCapacity() > 0;
}

void BaseController::SetSlotInstrument(std::uint32_t slot, std::int32_t instrumentId)
{
    if (slot >= kSlotCount)
        return;
    const bool loading = GetActiveBank() == 1;
    ParameterSet& set = loading ? mLoadingSet : mLiveSet;
    InstrumentSlot& working = set.GetSlot(slot);
    const std::int32_t old = mLiveSet.GetSlot(slot).mInstrumentId;
    const bool cache = IsEngineCacheOn();
    working.mEngineChangePending = cache || old != instrumentId;
    if (slot == 0)
    {
        // The main instrument never changes here; the cache gives its
        // engine again.
        if (cache)
            SetMainSlotInstrument(set, loading, instrumentId);
        return;
    }
    working.mInstrumentChanged = old != instrumentId;

    const std::string name = FullNameOf(instrumentId);
    const std::int32_t processor = name.empty() ? kNoProcessor : FindPartProcessor(name);
    const std::int32_t current = working.mInstrumentId;
    ProcessorSlot* staged = mPlugInsManager != nullptr && slot < mPlugInsManager->mStagedSlots.size()
                                ? &mPlugInsManager->mStagedSlots[slot]
                                : nullptr;
    const bool preload = staged != nullptr && working.mEngineChangePending && !Holds(*staged, processor);
    const bool reload = !name.empty() && (current != instrumentId || loading);

    if (name.empty())
        working.ClearReloadedActions();
    if (preload)
        mPlugInsManager->PutProcessorInstanceInSlot(*staged, kNoProcessor, 0);
    Resources& resources = Resources::GetInstance();
    const std::string remembered = resources.GetResourcesFolder();

    std::int32_t effective = instrumentId;
    const bool rebuild = current != instrumentId || reload;
    if (rebuild)
    {
        const ScopedTimer timer("Reload params " + name, mPerformanceManager.get(), CLog::kInfo);
        if (!loading)
            mMappingManager->ClearSlot(slot, instrumentId == 0);
        const auto [parsed, path] = LoadInstrumentParameterFile(instrumentId);
        effective = parsed ? instrumentId : 0;
        if (!loading && mLiveSet.GetSlot(slot).mInstrumentId != effective)
        {
            const bool twoParts = mPresetManager != nullptr && mPresetManager->GetCurrentPresetId().IsTwoPart();
            const bool available = effective != 0 && !twoParts;
            AdoptLoadingSlotObjects(slot);
            if (mPresetManager != nullptr)
                mPresetManager->SetPartAvailable(available);
        }
        {
            const auto lock = set.WriteLock();
            const SlotBuildContext context{working, set.GetVstParameters(), *mParameterNotifier, slot, loading};
            BuildSlotParameters(context, set.GetReservedIds(), effective);
            // A part takes the main instrument's MIDI helpers.
            ResolveReservedIds(set, slot);
        }
        // A file that does not read leaves the part empty: no preferences.
        if (effective != 0)
            ChoosePartPreferencesFile(working, name);
        else
            working.mPreferences.SetFilePath("");
        if (mMixerDataManager != nullptr)
            mMixerDataManager->ResetSlot(slot, false);
    }
    if (old != instrumentId)
    {
        mMappingManager->InitializeSlot(slot, working.mInstrumentId);
        // The index built for the new instrument goes into service with its
        // parameters: at the exchange of the sets for a background load.
        if (loading)
            working.mMappingExchangePending = true;
        else
            mMappingManager->SwapSlot(slot);
    }
    if (reload)
    {
        if (effective == 0)
        {
            working.ClearReloadedActions();
        }
        else
        {
            // The reader logged what failed; the part plays without the rest
            // of its actions.
            try
            {
                ReadActionsFile(slot, name);
            }
            catch (...)
            {
            }
        }
    }
    resources.SetResourcesFolder(remembered);

    if (preload)
    {
        const ScopedTimer timer("Preload engine " + name, mPerformanceManager.get(), CLog::kInfo);
        mPlugInsManager->PutProcessorInstanceInSlot(*staged, processor, effective);
    }
    if (rebuild)
    {
        working.mPreferences.Load();
        ApplySlotPresetValues(slot);
    }
}

void BaseController::SetMainSlotInstrument(ParameterSet& set, bool loading, std::int32_t instrumentId)
{
    InstrumentSlot& working = set.GetSlot(0);
    {
        const auto lock = set.WriteLock();
        const SlotBuildContext context{working, set.GetVstParameters(), *mParameterNotifier, 0, loading};
        BuildSlotParameters(context, set.GetReservedIds(), working.mInstrumentId);
    }
    if (loading)
    {
        working.mPreferences.Load();
        ApplySlotPresetValues(0);
    }
    const std::int32_t processor = FindMainProcessor();
    PlugInsManager& manager = *mPlugInsManager;
    if (manager.mActiveSlots.empty())
        return;
    if (loading)
    {
        // Bound with the loaded parameters once the slot is exchanged.
        manager.PutProcessorInstanceInSlot(manager.mStagedSlots[0], processor, instrumentId);
        return;
    }
    const SlotLockScope lock(manager, 0);
    manager.PutProcessorInstanceInSlot(manager.mActiveSlots[0], processor, instrumentId);
    BindSlotEngine(0);
    working.mEngineChangePending = false;
}

void BaseController::ChoosePartPreferencesFile(InstrumentSlot& slot, const std::string& fullName)
{
    // Never beside the parameter file: the product's folders are read-only.
    const std::string root = Resources::GetUserDataRoot();
    if (root.empty())
    {
        slot.mPreferences.SetFilePath("");
        return;
    }
    const std::string folder = root + fullName + "/";
    std::error_code error;
    std::filesystem::create_directories(folder + "tmp", error);
    if (!std::filesystem::is_directory(folder + "tmp", error))
    {
        CLOG("init", CLog::kInfo, "No writable folder for the preferences of ", fullName, ": they are not saved");
        slot.mPreferences.SetFilePath("");
        return;
    }
    slot.mPreferences.SetFilePath(folder);
}

void BaseController::AdoptLoadingSlotObjects(std::uint32_t slot)
{
    if (slot >= kSlotCount)
        return;
    InstrumentSlot& live = mLiveSet.GetSlot(slot);
    if (live.mInstrumentId != 0 && !live.mPreferences.GetFilePath().empty())
        live.mPreferences.Save();
    // Only a preset player's record has parts to remove.
    if (mPresetManager != nullptr &&
        JuceCorvaneLib::IsPresetPlayerType(mPresetManager->GetCurrentPresetId().instrumentType))
        mPresetManager->RemoveCurrentPart(static_cast<std::int32_t>(slot));
    UnloadSlotGUI(slot, false);
    // The replaced actions leave the notifier as they go.
    std::vector<std::unique_ptr<IParamAction>> retired = live.AdoptActionsOf(mLoadingSet.GetSlot(slot));
    retired.clear();
}

//--- Engine hand-over ----------------------------------------------------------------

void BaseController::HandOverStagedEngine(std::uint32_t slot)
{
    if (mPlugInsManager == nullptr || slot >= mPlugInsManager->mStagedSlots.size())
        return;
    PlugInsManager& manager = *mPlugInsManager;
    ProcessorSlot leaving;
    {
        const SlotLockScope lock(manager, slot);
        // The engine is handed over and bound in one turn of the engine lock.
        const auto engines = manager.LockEngines();
        leaving = manager.HandOverStagedEngine(slot);
        if (mMixerDataManager != nullptr)
            mMixerDataManager->ResetSlot(slot, false);
        BindSlotEngine(slot);
    }
    // Once the slot plays again: the cache may wait for the disposal thread.
    if (leaving.HoldsEngine())
        manager.AddToCacheOrDestroy(std::move(leaving));
}

//--- Slot activity -------------------------------------------------------------------

void BaseController::SetSlotActive(std::uint32_t slot, std::int32_t instrumentId)
{
    static const std::size_t kSlotActive = FindNameIndex(kWellKnownParamNames, "SlotActive1");
    const std::optional<std::uint32_t> first = GetWellKnownParamId(kSlotActive, 0);
    if (!first || slot == 0)
        return;
    const std::uint32_t id = *first + slot - 1;
    // Only the run the instrument declares: the id after it is another
    // parameter.
    if (GetParameterDescriptor(id).mName != "SlotActive" + std::to_string(slot))
        return;
    CLOG("audio_engine", CLog::kNotice, "[Controller] set param SlotActive to ", instrumentId, " on slot ", slot);
    SetParamValue(ParamOrigin::kSystem, id, ParamValue(instrumentId != 0 ? 1.0f : 0.0f));
}

void BaseController::RefreshSlotActivity(std::uint32_t slot)
{
    if (slot < kSlotCount)
        SetSlotActive(slot + 1, mLiveSet.GetSlot(slot).mInstrumentId);
}

} // namespace Corvane::WrapperLib
