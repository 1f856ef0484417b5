/*
 * Carries presets between the library's files, the controller and the live values. The worker
 * brings a load to ApplyPreparedPreset, which applies it under mApplyMutex and leaves the
 * announcement to FinishApplication on the message thread; single records go through LoadRecord,
 * normally under the same mutex. The message thread never blocks on that mutex: it tries, serves
 * what the worker hands off and tries again, which keeps the two from waiting for each other. A
 * save is cleaned, checked, written, listed and announced in that order. The remaining methods
 * mostly forward to the controller and give a default answer without one.
 */
#include "wrapperlib/src/VST3/PresetManager.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/version/Version.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/Preset/PresetPlacement.h"
#include "wrapperlib/src/CorvaneProcessor/Preview/PresetPreviewPlayer.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/IBaseController.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/PresetParamWrapper.h"
#include "wrapperlib/src/VST3/ShellManagers.h"
#include "wrapperlib/src/actions/SamplesManager.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <thread>

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::PresetData;
using JuceCorvaneLib::PresetDataId;
using JuceCorvaneLib::IPresetBrowserController;
using JuceCorvaneLib::PresetLoadRequest;

namespace
{
constexpr const char* kPresetManagerCategory = "preset";
constexpr auto kPollInterval = std::chrono::milliseconds(5);
/** Origin of the manager's own writes of reserved parameters. */
constexpr std::uint32_t kManagerOrigin = 2;

// Adds the slash only where it is missing: "/a" becomes "/a/" and "/a/" stays. An empty folder
// stays empty, so it never turns into the file system's root.
std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

/** Tells a queued record's application what became of it: the work's
    answer when it runs, refused when the loader drops it unserved. */
class RecordSettler
{
public:
    RecordSettler(std::shared_ptr<JuceCorvaneLib::RecordApplication> application, std::string reference)
        : mApplication(std::move(application)), mReference(std::move(reference))
    {
    }
    ~RecordSettler()
    {
        // Sent on destruction also after Settle has run, so the order matters: the work's own
        // answer has reached the application before this refusal.
        if (mApplication != nullptr)
            mApplication->Settle(false, {});
    }
    // A copy would send a refusal of its own when it died; the queued callback shares one settler
    // through a shared_ptr.
    RecordSettler(const RecordSettler&) = delete;
    RecordSettler& operator=(const RecordSettler&) = delete;

    void Settle(bool applied) const
    {
        if (mApplication != nullptr)
            mApplication->Settle(applied, mReference);
    }

private:
    // Null when nobody asked for the outcome, as from LoadPresetData; nothing is sent then.
    std::shared_ptr<JuceCorvaneLib::RecordApplication> mApplication;
    std::string mReference;
};

std::int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
} // namespace

// mAlive serves as a token of life: work posted by RunOnMessageThread holds a weak reference to it
// and runs only while it exists. mWaitPause starts as a sleep of 5 ms.
PresetManager::PresetManager(IBaseController* controller, IPresetParamTarget* target, std::string presetsRoot)
    : IPresetManager(nullptr), mController(controller), mUsage({{"Events", nlohmann::json::array()}}),
      mAlive(std::make_shared<PresetManager*>(this)),
      mWaitPause([] { std::this_thread::sleep_for(kPollInterval); })
{
    mPresetFolder = std::move(presetsRoot);
    mLoader = std::make_unique<AsyncPresetLoader>(*this, *this, controller);
    if (target != nullptr)
        mParamWrapper = std::make_unique<PresetParamWrapper>(*target, [this] { return GetCurrentPreset(); });
    const JuceCorvaneLib::SoundDesignModeFlags flags = ReadSoundDesignModeFlags();
    mSoundDesignFound = flags.markerFound;
    mSoundDesignOn.store(flags.modeOn);
    mValidatorMode = flags.validatorMode;
}

PresetManager::~PresetManager()
{
    // Raised before the loader is stopped, so that a worker polling in ApplyPreparedPreset or
    // LoadRecord, or waiting in a hand-off, gives up instead of waiting for a message thread that
    // is busy here.
    mStopRequested.store(true);
    // The worker ends while the loader and the members it reaches still exist.
    mLoader->Stop();
    mLoader.reset();
    mAlive.reset();
}

// The cast is unchecked and relies on the constructor putting an AsyncPresetLoader into mLoader.
// The destructor resets mLoader, so no call may come after that.
AsyncPresetLoader& PresetManager::GetAsyncLoader()
{
    return static_cast<AsyncPresetLoader&>(*mLoader);
}

const AsyncPresetLoader& PresetManager::GetAsyncLoader() const
{
    return static_cast<const AsyncPresetLoader&>(*mLoader);
}

//--- Message thread -----------------------------------------------------------

bool PresetManager::IsOnMessageThread() const
{
    return PluginMessageThread::IsOnMessageThread();
}

// Returns at once; the work runs later, or not at all if the manager has gone by then. Work that
// cannot wait for the message loop needs a second way in, as FinishApplication has through
// ServiceWorker.
void PresetManager::RunOnMessageThread(std::function<void()> work)
{
    std::weak_ptr<PresetManager*> alive = mAlive;
    // The callback carries the weak token beside the work, so its test touches no member of a
    // manager that may have gone.
    const bool posted = juce::MessageManager::callAsync([alive, work = std::move(work)] {
        if (alive.lock() != nullptr)
            work();
    });
    if (!posted)
        CLOG(kPresetManagerCategory, CLog::kError, "Could not post preset manager work to the message thread");
}

//--- Loading ------------------------------------------------------------------

bool PresetManager::ApplyPreparedPreset(PresetData& preset, const PresetLoadRequest& request)
{
    // Only one application may await its announcement at a time. The announcement runs on the
    // message thread, which would wait for itself here, so it returns true without applying; the
    // worker polls until mFinishing falls, or returns false on a stop.
    if (IsOnMessageThread())
    {
        if (mFinishing.load())
            return true;
    }
    else
    {
        while (mFinishing.load())
        {
            if (mStopRequested.load())
                return false;
            WaitPause();
        }
    }

    // Held to the end of the method, so on the message thread it covers FinishApplication as well.
    const std::unique_lock<std::mutex> lock = LockApplications();
    // The application makes the preset current, and unmodified, with its
    // values: a state read before then names the preset in force, as it is.
    const std::int32_t step = mLoader->LoadStep(preset, request);
    // Steps 1 and 2 end the call with nothing to announce: 1 returns false and 2 returns true. Any
    // other step goes on to the finishing.
    if (step == 1 || step == 2)
        return step == 2;

    mFinishingSlot.store(request.slot);
    // The loader's number counts only when the worker applies; an application on the message
    // thread gets 0, the value FinishApplication puts back at the end.
    mFinishingNumber.store(IsOnMessageThread() ? 0 : GetAsyncLoader().GetServingNumber());
    // "Current preset changed" goes out while the load still counts as running.
    SetPresetLoading(true);
    // Raised last: from here the message thread may enter FinishApplication through ServiceWorker,
    // before the posted call arrives, and reads the slot and number stored above.
    mFinishing.store(true);
    if (IsOnMessageThread())
        FinishApplication();
    else
        RunOnMessageThread([this] { FinishApplication(); });
    return true;
}

// Gives a lock that owns mApplyMutex, or an empty one when ApplyHoldingApplications further up
// this thread owns it already. The worker simply blocks; the message thread has to poll.
std::unique_lock<std::mutex> PresetManager::LockApplications()
{
    if (!IsOnMessageThread())
        return std::unique_lock<std::mutex>(mApplyMutex);
    // Held already, further up this thread.
    if (mHoldingApplications)
        return std::unique_lock<std::mutex>();
    // The worker may hold the mutex while it waits for this thread.
    std::unique_lock<std::mutex> lock(mApplyMutex, std::try_to_lock);
    // Serving the hand-off lets a worker that holds the mutex finish its step and release it; a
    // plain lock() would leave both threads waiting for each other. The pause comes only when
    // nothing was handed over.
    while (!lock.owns_lock())
    {
        if (!mHandOff.RunWaiting())
            WaitPause();
        lock.try_lock();
    }
    return lock;
}

// Blocks the caller until the work has run or a stop is requested. The message thread can take the
// work up inside its own waits, in LockApplications and ServiceWorker.
bool PresetManager::RunOnMessageThreadAndWait(const std::function<void()>& work)
{
    return mHandOff.Run(work, [this] { return mStopRequested.load(); });
}

bool PresetManager::RunHandedOffWork()
{
    return mHandOff.RunWaiting();
}

// Does the two things a worker can need of the message thread: handed-off work and the pending
// announcement. A loop that keeps this thread until the worker is done must call it on each turn.
void PresetManager::ServiceWorker()
{
    mHandOff.RunWaiting();
    FinishApplication();
}

// Several paths lead here for one application: the posted callback, ServiceWorker and
// FinishRunningLoad. The exchange lets the first one through and turns the others away, so each
// application is announced once.
void PresetManager::FinishApplication()
{
    if (!mFinishing.exchange(false))
        return;
    // An exception from a listener is logged and goes no further; otherwise the lines below would
    // be skipped and the loading flag would stay raised.
    try
    {
        DeliverMessage(kMessageCurrentPresetChanged);
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, "Announcing the applied preset failed: ", e.what());
    }
    // Cleared after the message, so listeners can still ask IsNewerLoadRequested about this load.
    // The parts are shown only once the load no longer counts as running.
    mFinishingNumber.store(0);
    SetPresetLoading(false);
    if (mController == nullptr)
        return;
    try
    {
        mController->ApplyPresetSlots(mFinishingSlot.load());
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, "Showing the parts of the applied preset failed: ", e.what());
    }
}

// True may mean only that the record was queued for the worker; with no application passed, the
// later outcome is not reported.
bool PresetManager::LoadPresetData(const PresetData& record, const PresetLoadRequest& request)
{
    return LoadRecord(record, request, nullptr, false);
}

// Never queues: on the message thread the record is tried within this call, after a wait for the
// mutex if need be.
bool PresetManager::LoadPresetDataNow(const PresetData& record, const PresetLoadRequest& request)
{
    return LoadRecord(record, request, nullptr, true);
}

// On the message thread, unless now is set or the loader already serves this slot, a record is
// queued while audio runs or a load is under way. A caller off the message thread waits for the
// running load instead. The queued work calls this method again with now set, so it cannot queue
// itself a second time.
bool PresetManager::LoadRecord(const PresetData& record, const PresetLoadRequest& request,
                               const std::shared_ptr<JuceCorvaneLib::RecordApplication>& application, bool now)
{
    AsyncPresetLoader& loader = GetAsyncLoader();
    const bool prepared = loader.IsApplyingPrepared(request.slot);
    if (IsOnMessageThread() && !prepared && !now)
    {
        // The message thread waits neither for a load under way nor for the
        // audio thread's fade: the worker serves this in turn, after them.
        const bool audio = mController != nullptr && mController->IsProcessingActive();
        if (audio || mFinishing.load() || loader.HasPassUnderWay())
        {
            // Copies of the queued callback share the settler, which dies with the last of them;
            // if the loader drops the callback unrun, the caller still gets a refusal.
            const auto settler = std::make_shared<RecordSettler>(application, record.id.ToString());
            loader.QueueApplication(
                request.slot, record,
                [this, record, request, settler] { settler->Settle(LoadRecord(record, request, nullptr, true)); },
                false);
            return true;
        }
    }
    // Both returns below go through this, so a waiting application gets its answer whether the
    // record went in, failed or met a stop.
    const auto settle = [&application, &record](bool applied) {
        if (application != nullptr)
            application->Settle(applied, record.id.ToString());
        return applied;
    };
    while (!IsOnMessageThread() && mLoader->IsLoading())
    {
        if (mStopRequested.load())
            return settle(false);
        WaitPause();
    }
    // Opened before the values change and closed further down whether the record was applied or
    // refused, so that the two calls stay paired.
    if (mController != nullptr)
        mController->BeginPresetLoadRecord(request.slot);
    PresetData preset = record;
    bool applied = false;
    // Beside a running load its worker may hold the lock while it fades or
    // waits for this thread; its values go in only on this thread, after.
    const bool beside = IsApplyingBesideRunningLoad();
    {
        // The lock can be empty or not own the mutex here: beside a running load, or when this
        // thread holds it further up. The braces release it before the undo record is closed and
        // the listeners are told.
        const std::unique_lock<std::mutex> lock =
            beside ? std::unique_lock<std::mutex>(mApplyMutex, std::try_to_lock) : LockApplications();
        // The host state: only the parameters saved in it.
        applied = GetAsyncLoader().ApplyStep(preset, request, JuceCorvaneLib::ParamSelection::kHostState) == 0;
        // Done under the same lock as the values, so that no other application comes between them
        // and the preset they belong to.
        if (applied)
            MakeCurrent(preset, request.slot, request.path);
    }
    if (mController != nullptr)
        mController->EndPresetLoadRecord();
    if (applied)
        PostMessageToListeners(kMessageCurrentPresetChanged);
    // Applied outside the worker's passes: this load's end is the loads' end.
    if (mController != nullptr && !prepared && !beside && !loader.IsLoaderThread())
        mController->OnPresetLoadsEnded();
    return settle(applied);
}

// Sees the running load through by serving the worker in a loop, without going back to the message
// loop. False means a load still runs, or a stop was requested.
bool PresetManager::FinishRunningLoad()
{
    // Only the message thread can wait: the worker needs nothing else of it.
    // Holding the applications' lock it runs no work of the worker's either.
    if (!IsOnMessageThread() || mHoldingApplications)
        return !mLoader->IsLoading();
    // The application the worker serves now is the load running; the one
    // before it ends its announcement first, never after it.
    if (GetAsyncLoader().IsApplyingPrepared())
    {
        FinishApplication();
        return true;
    }
    for (;;)
    {
        // Looked at before the finishing: the worker leaves its application
        // to this thread before it stops being busy.
        const bool idle = !mLoader->IsLoading();
        ServiceWorker();
        // An idle worker still gets one round of service before the return, which picks up an
        // application it left behind. If it stops only after the look at IsLoading, the next turn
        // notices.
        if (idle)
            return true;
        if (mStopRequested.load())
            return false;
        WaitPause();
    }
}

// The flag is a plain bool, so only the message thread may set it. The setter puts the former
// value back on leaving, also when apply throws.
bool PresetManager::ApplyBesideRunningLoad(const std::function<bool()>& apply)
{
    if (!IsOnMessageThread())
        return false;
    const juce::ScopedValueSetter<bool> beside(mBesideRunningLoad, true);
    return apply();
}

// Refuses at once instead of waiting when the mutex is taken, so false means either that apply did
// not run or that apply itself returned false.
bool PresetManager::ApplyHoldingApplications(const std::function<bool()>& apply)
{
    if (!IsOnMessageThread() || mHoldingApplications)
        return false;
    std::unique_lock<std::mutex> lock(mApplyMutex, std::try_to_lock);
    if (!lock.owns_lock())
    {
        CLOG(kPresetManagerCategory, CLog::kInfo, "An application is under way: the restore waits for its turn");
        return false;
    }
    // Makes LockApplications hand out an empty lock during apply; trying a std::mutex this thread
    // already owns is not allowed. Declared after the lock, so the flag falls before the mutex is
    // released.
    const juce::ScopedValueSetter<bool> holding(mHoldingApplications, true);
    return apply();
}

bool PresetManager::IsNewerLoadRequested() const
{
    return GetAsyncLoader().IsNewerRequested(mFinishingNumber.load());
}

// Gives 0 without a controller; IsOvertakenByRestore then answers false for any place.
std::uint64_t PresetManager::AskStatePlace()
{
    return mController != nullptr ? mController->AskStatePlace() : 0;
}

bool PresetManager::IsOvertakenByRestore(std::uint64_t place) const
{
    return mController != nullptr && mController->IsOvertakenByRestore(place);
}

void PresetManager::CancelQueuedLoads()
{
    // An application the worker serves was queued after those it dropped.
    if (!GetAsyncLoader().IsApplyingPrepared())
        GetAsyncLoader().CancelQueued();
}

// One sign is not enough: mFinishing falls before the listeners are told, and the controller's
// loading flag, lowered only after that, covers the moment between.
bool PresetManager::IsLoadUnderWay() const
{
    return mFinishing.load() || GetAsyncLoader().HasPassUnderWay() || IsPresetLoading();
}

// Applied at once, the returned object is settled already. For a queued record it is settled
// later, by the worker's pass or by the refusal of a dropped callback.
std::shared_ptr<const JuceCorvaneLib::RecordApplication> PresetManager::ApplyPresetRecord(const PresetData& record)
{
    auto application = std::make_shared<JuceCorvaneLib::RecordApplication>();
    LoadRecord(record, PresetLoadRequest(), application, false);
    return application;
}

void PresetManager::PrepareRecordedLoad()
{
    // Edits the load makes are not the user's: the next edit starts afresh.
    SetEditedMessage(GetCurrentPresetId(), 0, -1);
}

void PresetManager::RecordUndoBeforeLoad(std::int32_t slot)
{
    if (mController != nullptr)
        mController->BeginPresetLoadRecord(static_cast<std::uint32_t>(slot));
}

bool PresetManager::IsPresetLoading() const
{
    return mController != nullptr && mController->IsPresetLoading();
}

// Counts sample loading too, so it can stay true after IsPresetLoading has turned false.
bool PresetManager::IsBusyLoading() const
{
    return mController != nullptr && (mController->IsPresetLoading() || mController->IsSampleLoading());
}

void PresetManager::SetPresetLoading(bool loading)
{
    CLOG(kPresetManagerCategory, CLog::kDebug, "[Controller] set param PresetLoading to ", loading ? 1 : 0);
    if (mController != nullptr)
        mController->SetPresetLoading(loading);
}

//--- Saving -------------------------------------------------------------------

std::string PresetManager::GetPresetsRoot() const
{
    return GetLibraryRoot();
}

// An empty root stays empty, so a missing library never yields a folder at the top of the file
// system. The root must end in a slash: "/lib/" and the name "X" give "/lib/X/".
std::string PresetManager::GetProductFolder() const
{
    const std::string root = GetPresetsRoot();
    return root.empty() ? std::string()
                        : root + JuceCorvaneLib::GetInstrumentFullName(JuceCorvaneLib::kProductInstrumentType, true) +
                              "/";
}

std::string PresetManager::RefuseWithoutLibrary(const std::string& what) const
{
    const std::string reason = what + ": " + DescribeMissingLibrary();
    CLOG(kPresetManagerCategory, CLog::kError, reason);
    return reason;
}

// The record is taken by value: version and time are stamped on this copy and the caller's record
// keeps its own.
bool PresetManager::WriteSaved(PresetData record, const std::string& path, std::string& error)
{
    record.SetVersion(Version::kShortText);
    record.id.timestamp = static_cast<std::uint64_t>(NowSeconds());
    // Cleared first because successful calls need not reset errno: an old value would be reported
    // as the reason for this failure. error stays as it was when the failure left no code.
    errno = 0;
    const bool written = PresetData::WritePresetFile(path, record);
    if (!written && errno != 0)
        error = std::strerror(errno);
    return written;
}

namespace
{
/** What a saved preset never carries: the runtime identity fields and the
    host-state values. */
void ClearTransientFields(PresetData& record)
{
    record.id.restoredFromHostState = false;
    record.id.runtimeVersion.clear();
    record.id.convertedToMulti = false;
    record.id.multiPartsConfirmed = false;
    record.RemoveReservedStateParameters();
}
} // namespace

JuceCorvaneLib::PresetSaveResult PresetManager::SavePresetFileAndUpdatePresetList(const PresetData& preset,
                                                                                 std::int32_t part, bool, bool)
{
    JuceCorvaneLib::PresetSaveResult result;
    // Refusals go through here, so that mLastSaveProblem, emptied at the start of a save, matches
    // the returned result.
    const auto fail = [this, &result](std::string problem) {
        result.problem = std::move(problem);
        mLastSaveProblem = result.problem;
        return result;
    };
    mLastSaveProblem.clear();
    if (GetPresetsRoot().empty())
        return fail(RefuseWithoutLibrary("Cannot save the preset"));
    // Part 0 saves the whole record. Another part of a preset player record is first turned into a
    // single preset, on this copy, and the checks below then see the converted identity.
    PresetData record = preset;
    if (part != 0 && JuceCorvaneLib::IsPresetPlayerType(record.id.instrumentType) &&
        !record.ConvertOmnirackSlotToPluginSingle(part, record.id.mode))
        return fail("Cannot save the preset: the part holds no preset of its own");
    ClearTransientFields(record);
    const JuceCorvaneLib::PresetSaveValidation validation = ValidateSave(record.id);
    if (!validation.ok)
    {
        CLOG(kPresetManagerCategory, CLog::kError, "Preset not saved: ", validation.message);
        return fail(validation.title + ": " + validation.message);
    }
    const std::string path = record.id.GetPresetFilePath(GetProductFolder(), record.id.factory);
    std::string error;
    // The test for an empty path comes first, so nothing is written to one. The system's reason is
    // added when known, as in "could not be written (No space left on device)".
    if (path.empty() || !WriteSaved(record, path, error))
        return fail("Cannot save the preset: the file " + path + " could not be written" +
                    (error.empty() ? std::string() : " (" + error + ")"));
    // Set before the listing: the file exists from here on, so a library that cannot list it adds
    // a problem text but does not make the save fail.
    result.success = true;
    result.path = path;
    if (!RegisterPresetInDatabase(record.id, path))
    {
        result.problem = "The preset was saved to " + path + ", but the preset library could not list it.";
        mLastSaveProblem = result.problem;
    }
    // The filter lists too: a new bank or type shows at once.
    if (IPresetBrowserController* browser = FindPresetBrowserController())
        browser->UpdateSmartFilledControllers(true);
    PostMessageToListeners(kMessagePresetListChanged);
    return result;
}

bool PresetManager::SavePreset(PresetData& record, std::int32_t part, bool flag)
{
    ClearTransientFields(record);
    return SavePresetFileAndUpdatePresetList(record, part, flag, flag).success;
}

bool PresetManager::SavePresetWithIdentity(const PresetData& record, std::int32_t part, bool makeCurrent)
{
    if (!SavePresetFileAndUpdatePresetList(record, part, true, true).success)
        return false;
    // Reached only after a successful save, so a failed one leaves the current preset and its
    // modified mark as they were.
    if (makeCurrent)
    {
        PresetData current = record;
        ClearTransientFields(current);
        SetModified(false);
        SetCurrentPreset(current);
    }
    return true;
}

bool PresetManager::SavePresetAs(const PresetData& record)
{
    PresetData copy = record;
    copy.id.factory = IsSoundDesignModeOn();
    return SavePresetWithIdentity(copy, 0, true);
}

JuceCorvaneLib::PresetSaveValidation PresetManager::ValidateSave(const PresetDataId& identity) const
{
    const auto refuse = [](std::string message) {
        return JuceCorvaneLib::PresetSaveValidation{false, "Cannot save the preset", std::move(message)};
    };
    if (identity.name.empty())
        return refuse("Please enter a preset name.");
    if (identity.pack.empty())
        return refuse("Please enter a bank name.");
    // Names become file and folder names and lines of lists: no control
    // character (a line break from the console) in any of them.
    const auto holdsControl = [](const std::string& text) {
        return std::any_of(text.begin(), text.end(), [](char c) {
            // The cast matters where char is signed: the byte 0xC3, which begins a UTF-8 "é",
            // would be -61 there and pass for a control character below 0x20.
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F;
        });
    };
    for (const auto& [kind, text] : {std::pair<const char*, const std::string*>{"preset", &identity.name},
                                     {"bank", &identity.pack},
                                     {"author", &identity.soundDesigner},
                                     {"artist", &identity.artist}})
    {
        if (holdsControl(*text))
            return refuse(std::string("The ") + kind + " name cannot hold a control character (such as a line break).");
    }
    // The library never lists a file whose name starts with a dot: saved, it
    // would be gone from the browser at the next rebuild.
    constexpr int kDotAtAnEnd = 3; // ValidateItemName's code
    if (JuceCorvaneLib::ValidateItemName(identity.name) == kDotAtAnEnd)
        return refuse(JuceCorvaneLib::GetItemNameErrorMessage("The preset", kDotAtAnEnd) +
                      " Such a file is not listed by the library.");
    if (GetPresetsRoot().empty())
        return JuceCorvaneLib::PresetSaveValidation{false, "Cannot save the preset", DescribeMissingLibrary()};
    // The path is built only as a test, with the folder and names the save will use: an empty
    // answer means they give no valid file. The library must be known by now, hence the check
    // above.
    if (PresetDataId::GetPresetFilePath(GetProductFolder(), identity.factory, identity.pack, identity.name).empty())
        return refuse("The preset name and the bank name cannot hold \"/\", \"\\\" or be \".\" or \"..\".");
    if (identity.pack ==
        JuceCorvaneLib::GetInstrumentTypeName(JuceCorvaneLib::kPresetPlayerInstrumentType) + " Factory")
        return refuse("The bank \"" + identity.pack + "\" is reserved.");
    return {};
}

bool PresetManager::PresetFileExists(const PresetDataId& identity) const
{
    std::string root;
    // The browser's database folder is preferred. An empty or relative one gives way to the
    // library root, as a relative path would be looked up in the host's working folder.
    if (const IPresetBrowserController* browser = FindPresetBrowserController())
        root = WithSlash(browser->GetDatabaseFolder());
    if (root.empty() || root.front() != '/')
        root = GetPresetsRoot();
    if (root.empty())
        return false;
    const std::uint32_t type =
        identity.instrumentType != 0 ? identity.instrumentType : JuceCorvaneLib::kProductInstrumentType;
    const std::string path =
        identity.GetPresetFilePath(root + JuceCorvaneLib::GetInstrumentFullName(type, true) + "/", identity.factory);
    // With the error_code overload a path that cannot be examined gives false instead of an
    // exception.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::u8path(path), error);
}

bool PresetManager::WriteCurrentPresetToTempFile(std::string& path)
{
    PresetData record;
    GetCurrentPresetData(record);
    const std::string& name = record.id.name.empty() ? std::string("Tmp") : record.id.name;
    // The name becomes one component of the path, so a separator, "." or ".." would lead out of
    // the temporary folder. The length 3 keeps the null character in the search set, which would
    // otherwise end before it.
    if (name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    {
        CLOG(kPresetManagerCategory, CLog::kError, "unsafe preset path component: ", name);
        return false;
    }
    ClearTransientFields(record);
    const std::string root = GetPresetsRoot();
    if (root.empty())
    {
        RefuseWithoutLibrary("Cannot write the preset's temporary file");
        return false;
    }
    // Set before the write, so the caller gets the path even when the write fails. "Bass" goes to
    // "tmp/Bass" under the root.
    path = root + "tmp/" + name;
    std::string error;
    return WriteSaved(record, path, error);
}

bool PresetManager::RemoveTemporaryFolder()
{
    // Only the library's own temporary folder is ever removed: never a
    // "tmp" of the host's working folder.
    const std::string root = GetPresetsRoot();
    if (root.empty())
    {
        RefuseWithoutLibrary("The temporary preset folder is not removed");
        return false;
    }
    std::error_code error;
    const std::uintmax_t removed = std::filesystem::remove_all(std::filesystem::u8path(root + "tmp"), error);
    if (error)
    {
        CLOG(kPresetManagerCategory, CLog::kError, "Cannot remove the temporary preset folder: ", error.message());
        return false;
    }
    // remove_all counts the folder itself: an empty "tmp" gives 1 and returns true, a missing one
    // gives 0 without an error and returns false.
    return removed != static_cast<std::uintmax_t>(-1) && removed > 0;
}

JuceCorvaneLib::ExportResult PresetManager::ExportPresets(const std::string& destination,
                                                          const std::vector<PresetData>& records)
{
    JuceCorvaneLib::ExportOptions options;
    options.presetsRoot = GetPresetsRoot();
    if (options.presetsRoot.empty())
        return {false, RefuseWithoutLibrary("Cannot export the presets")};
    if (mController != nullptr)
        options.collectFiles = [controller = mController](PresetData& copy,
                                                          std::vector<JuceCorvaneLib::FileToExport>& files) {
            controller->RunSampleTransfer(copy, files, &SamplesManager::CollectSamplesForExport);
        };
    return JuceCorvaneLib::ExportPresets(destination, records, options);
}

void PresetManager::ImportPresetFiles(PresetData& record, std::vector<JuceCorvaneLib::FileToImport>& files,
                                      std::int32_t)
{
    if (mController != nullptr)
        mController->RunSampleImport(record, files, &SamplesManager::PlaceImportedSamples);
}

bool PresetManager::RegisterPresetInDatabase(const PresetDataId& identity, const std::string& path)
{
    IPresetBrowserController* browser = FindPresetBrowserController();
    if (browser == nullptr)
    {
        CLOG(kPresetManagerCategory, CLog::kNotice, "No preset browser: not added to the preset database: ", path);
        return false;
    }
    // The file's own modification time is stored, as a population pass
    // would store it; the next pass then sees the file unchanged.
    // Under another program's lock the browser lists it once it lets go.
    if (browser->ListSavedPreset(identity, path))
        return true;
    CLOG(kPresetManagerCategory, CLog::kError, "Preset not added to the preset database: ", path);
    return false;
}

bool PresetManager::AddPresetsToDataBase(std::vector<PresetData>& records, bool move)
{
    JuceCorvaneLib::PlacementOptions options;
    options.presetsRoot = GetPresetsRoot();
    if (options.presetsRoot.empty())
    {
        RefuseWithoutLibrary("Cannot add the presets to the library");
        return false;
    }
    options.soundDesignMode = IsSoundDesignModeOn();
    // The callback gives the placement no answer, so a file that could not be listed is logged but
    // does not change the result returned below.
    options.registerPreset = [this](const PresetData& record, const std::string& path) {
        RegisterPresetInDatabase(record.id, path);
    };
    const bool placed = JuceCorvaneLib::AddPresetsToDataBase(records, move, options);
    // The filter lists too: a new bank or type shows at once.
    if (IPresetBrowserController* browser = FindPresetBrowserController())
        browser->UpdateSmartFilledControllers(true);
    PostMessageToListeners(kMessagePresetListChanged);
    return placed;
}

//--- Sound-design mode and usage events ----------------------------------------

void PresetManager::SetSoundDesignModeOn(bool on)
{
    // Takes effect at once and stays in effect if the file below cannot be written.
    mSoundDesignOn.store(on);
    // The maker's shared folder is not writable: the user's copy holds the choice.
    const std::string folder = Resources::GetInstance().GetUserDataFolder();
    if (folder.empty())
        return;
    const std::string path = folder + "sounddesignmode.txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << (on ? "1" : "0");
    // A buffered write may fail only when flushed, so the stream is tested after this.
    out.flush();
    if (!out)
        CLOG(kPresetManagerCategory, CLog::kError, "Cannot write the sound design mode file ", path);
}

void PresetManager::RecordUsageEvent(const std::string& category, const std::string& event,
                                     const std::optional<nlohmann::json>& content,
                                     std::optional<std::int64_t> revision)
{
    // Building or dumping JSON can throw, for instance on text that is not valid UTF-8. The event
    // is then dropped and the caller goes on.
    try
    {
        nlohmann::json object = {{"Category", category}, {"Event", event}, {"ts", NowSeconds()}};
        if (content)
            object["content"] = *content;
        if (revision)
            object["rev"] = *revision;
        CLOG("stats", CLog::kInfo, object.dump());
        // Taken only once the object is built and logged, so the lock is held just for the append.
        std::lock_guard<std::mutex> lock(mUsageMutex);
        mUsage["Events"].push_back(std::move(object));
    }
    catch (const std::exception& e)
    {
        CLOG("stats", CLog::kError, "Usage event not recorded: ", e.what());
    }
}

// Returns a copy made under the lock, which the caller can read while other threads add events.
nlohmann::json PresetManager::GetUsageData() const
{
    std::lock_guard<std::mutex> lock(mUsageMutex);
    return mUsage;
}

//--- Forwards -----------------------------------------------------------------

bool PresetManager::GetPreferenceValue(const std::string& name, float& value, std::uint32_t slot) const
{
    return mController != nullptr && mController->GetPreferenceValue(name, value, slot);
}

void PresetManager::SetPreferenceValue(const std::string& name, float value, bool saveNow, std::uint32_t slot)
{
    if (mController != nullptr)
        mController->SetPreferenceValue(name, value, saveNow, slot);
}

// True without a controller, unlike GetPreferenceValue, which answers false and leaves value
// untouched.
bool PresetManager::KeepsPreferences() const
{
    return mController == nullptr || mController->KeepsPreferences();
}

bool PresetManager::GetSlotStringValue(const std::string& key, std::string& value, std::uint32_t slot) const
{
    return mController != nullptr && mController->GetSlotStringValue(key, value, slot);
}

void PresetManager::SetSlotStringValue(const std::string& key, std::string value, bool notify, std::uint32_t slot)
{
    if (mController != nullptr)
        mController->SetSlotStringValue(key, std::move(value), notify, slot);
}

JuceCorvaneLib::IUndoSystem* PresetManager::GetUndoSystem() const
{
    return mController != nullptr ? mController->GetUndoSystem() : nullptr;
}

IOutputHWManager* PresetManager::GetOutputHWManager() const
{
    return mController != nullptr ? mController->GetOutputHWManagerPtr() : nullptr;
}

// Parts 0 to 2 are looked up in the controller; another part, or an instrument id of 0 or less,
// gives the product's own name. The sign is tested before the cast to unsigned.
std::string PresetManager::GetInstrumentFullName(std::int32_t part) const
{
    if (mController == nullptr || part < 0 || part > 2)
        return JuceCorvaneLib::GetInstrumentFullName(JuceCorvaneLib::kProductInstrumentType, true);
    const std::int32_t instrument = mController->GetSlotInstrumentId(static_cast<std::uint32_t>(part));
    return JuceCorvaneLib::GetInstrumentFullName(instrument > 0 ? static_cast<std::uint32_t>(instrument)
                                                                : JuceCorvaneLib::kProductInstrumentType,
                                                 true);
}

// Other parts than 0 to 2 are ignored, as is every call in restricted mode. Part 0 is stored
// without telling the controller.
void PresetManager::SelectPart(std::int32_t part)
{
    if (part < 0 || part > 2 || IsRestrictedMode())
        return;
    mCurrentPart.store(part);
    if (part != 0 && mController != nullptr)
        mController->OnPartSelected(static_cast<std::uint32_t>(part));
}

float PresetManager::GetControlledPartValue() const
{
    if (mController == nullptr)
        return 0.0f;
    return mController->GetReservedInternalValue("MapControllerTab", 0).value_or(0.0f);
}

bool PresetManager::IsRestrictedMode() const
{
    return mController != nullptr && mController->IsRestrictedMode();
}

void PresetManager::SetProcessValue(std::uint32_t id, float value)
{
    if (mController != nullptr)
        mController->SetProcessValue(id, value);
}

void PresetManager::SetHardwareFilterModeParam(float value)
{
    if (mController != nullptr)
        mController->SetReservedInternalValue("Hardware TasteraMk2 Filter Mode", value, kManagerOrigin, 0);
}

void PresetManager::SetHardwareFilterDisplayParam(std::int32_t index, std::int32_t count)
{
    if (mController == nullptr)
        return;
    // Spreads the index over 0 to 1: with a count of 5, index 2 gives 2 / 4 = 0.5 and index 4
    // gives 1. A count of 1 or less gives 0, which avoids a division by zero.
    const float value = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    mController->SetReservedInternalValue("Hardware TasteraMk2 Filter Display", value, kManagerOrigin, 0);
}

void PresetManager::SetBrowserStateParameter(float value)
{
    // The name is taken by its position in the table, so a change to the entries before it needs a
    // new index here.
    if (mController != nullptr)
        mController->SetReservedInternalValue(std::string(kReservedInternalAndStateNames[11]), value, kManagerOrigin,
                                              0);
}

void PresetManager::SetPlaylistPosition(float row)
{
    static const std::string kName = "PlaylistPosition";
    if (mController == nullptr)
        return;
    // The item count sets the scale: with 11 items, row 2.5 gives 2.5 / 10 = 0.25. A single item
    // or an empty list gives 0.
    const std::size_t items = mController->GetReservedInternalItemCount(kName, 0);
    const float value = items > 1 ? row / static_cast<float>(items - 1) : 0.0f;
    mController->SetReservedInternalValue(kName, value, kManagerOrigin, 0);
}

void PresetManager::SetPreviewUrl(const std::string& url)
{
    PresetPreviewPlayer* player = mController != nullptr ? mController->GetPresetPreviewPlayer() : nullptr;
    // The order of the tests matters: the address is set even when nothing plays, and opened only
    // if SetUrl returned true and the player is playing.
    if (player != nullptr && player->SetUrl(url) && player->IsPlaying())
        player->OpenUrl(true);
}

bool PresetManager::AreRecommendationsAvailable() const
{
    return mController != nullptr && mController->AreRecommendationsAvailable();
}

void PresetManager::OpenNks2Viewer()
{
    if (mController != nullptr)
        mController->OpenNks2Viewer();
}

bool PresetManager::GenerateDefaultMacros(std::int32_t part, std::optional<std::int32_t> macro)
{
    return mController != nullptr && mController->GenerateDefaultMacros(part, macro);
}

bool PresetManager::ReloadMacroSlot(std::int32_t part, std::optional<std::int32_t> macro)
{
    return mController != nullptr && mController->ReloadMacroSlot(part, macro);
}

bool PresetManager::FixCurrentMacros()
{
    return mController != nullptr && mController->FixCurrentMacros();
}

void PresetManager::OnDatabaseReady()
{
    // Lists read while the factory presets were going in show none of them.
    if (IPresetBrowserController* browser = FindPresetBrowserController())
        browser->UpdateSmartFilledControllers(true);
    PostMessageToListeners(kMessagePresetListChanged);
}

// This and the hardware calls below fetch the output manager anew each time and do nothing when
// there is none.
void PresetManager::NotifyHardwareFilterListsChanged()
{
    if (IOutputHWManager* hardware = GetOutputHWManager())
        hardware->NotifyFilterListsChanged();
}

void PresetManager::RefreshHardwarePreset(bool full)
{
    if (IOutputHWManager* hardware = GetOutputHWManager())
        hardware->RefreshBrowserPreset(full);
}

void PresetManager::SetHardwareBrowseCategory(std::uint32_t category)
{
    if (IOutputHWManager* hardware = GetOutputHWManager())
        hardware->SetBrowseCategory(category);
}

void PresetManager::UpdateHardwareLeds()
{
    if (IOutputHWManager* hardware = GetOutputHWManager())
        hardware->UpdateBrowserLeds();
}

void PresetManager::UpdateHardwarePlaylistState()
{
    if (IOutputHWManager* hardware = GetOutputHWManager())
        hardware->UpdatePlaylistState();
}

void PresetManager::SendPresetToHardware(const JuceCorvaneLib::PresetData& preset)
{
    if (IOutputHWManager* hardware = GetOutputHWManager())
        hardware->SendPreset(preset);
}

void PresetManager::SendNavigationEntryToHardware(const std::string& text, const std::string& category,
                                                  const std::string& extra, bool isCurrentPreset)
{
    if (IOutputHWManager* hardware = GetOutputHWManager())
        hardware->SendNavigationEntry(text, category, extra, isCurrentPreset);
}

std::optional<std::string> PresetManager::GetHardwareLikedMarker() const
{
    if (IOutputHWManager* hardware = GetOutputHWManager())
        return hardware->GetLikedMarker();
    return std::nullopt;
}

// No value means that there is no output manager, which a caller can tell from the false of
// another keyboard.
std::optional<bool> PresetManager::IsThirdGenerationKeyboard() const
{
    if (IOutputHWManager* hardware = GetOutputHWManager())
        return hardware->IsTS3Controller();
    return std::nullopt;
}

void PresetManager::SetHardwareFilterMode(bool on)
{
    if (IOutputHWManager* hardware = GetOutputHWManager())
        hardware->SetFilterMode(on);
}

void PresetManager::SendHardwareCommand(std::int32_t command)
{
    if (mController != nullptr)
        mController->HandleHardwareCommand(command);
}

bool PresetManager::IsCurrentRowMarkingEnabled() const
{
    return mController != nullptr && mController->IsCurrentRowMarkingEnabled();
}

void PresetManager::OnBrowserSelectionChanged()
{
    if (mController != nullptr)
        mController->OnPresetSelectionChanged();
}

void PresetManager::SelectMidiController(const std::string& name)
{
    if (mController != nullptr)
        mController->SelectMidiControllerByName(name);
}

//--- Life cycle ---------------------------------------------------------------

void PresetManager::Start(double time)
{
    // A time of zero or less means now; RecordUsageTime counts from here.
    mStartTime = time > 0.0 ? time : static_cast<double>(NowSeconds());
    // Undoes the flag a former StopWorker left raised, with which the waits in this class would
    // give up at once.
    mStopRequested.store(false);
}

void PresetManager::SetSessionData(const nlohmann::json& sessionData)
{
    std::lock_guard<std::mutex> lock(mUsageMutex);
    mUsage["Session"] = sessionData;
}

void PresetManager::StopWorker()
{
    // On the message thread the worker's last pass goes to its end: what it
    // hands over is served here meanwhile.
    AsyncPresetLoader& loader = GetAsyncLoader();
    if (IsOnMessageThread() && loader.IsRunning() && loader.HasPassUnderWay() && !mStopRequested.load())
    {
        // Only the loader is asked to stop here. Raising mStopRequested already would make the
        // worker's waits give up and cut its last pass short.
        loader.RequestStop();
        while (!loader.HasEnded())
        {
            // The worker may be waiting for handed-off work or for mFinishing to fall; unserved,
            // it would never end and neither would this loop.
            ServiceWorker();
            WaitPause();
        }
    }
    // Needed on the path that skipped the loop: it frees a worker still in one of its waits before
    // the loader is stopped.
    mStopRequested.store(true);
    mLoader->Stop();
}

void PresetManager::RecordUsageTime()
{
    std::lock_guard<std::mutex> lock(mUsageMutex);
    // Replaces the former figure: started at 1000 and called at 1090, it stores 90.
    mUsage["UsageTime"] = static_cast<double>(NowSeconds()) - mStartTime;
}

void PresetManager::Stop()
{
    StopWorker();
}

} // namespace Corvane::WrapperLib
