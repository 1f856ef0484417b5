// Construction, the task runner, the status message, the preset sources and
// the save step every tool uses.
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedThreadConnection.h"
#include "jucecorvanelib/src/Samples/SamplesFolder.h"
#include "jucecorvanelib/src/debug/SpellCheck/HunspellSpellChecker.h"
#include "jucecorvanelib/src/sounddesigner/ParameterDescriptions.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerRunners.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/KnownFolders.h"
#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignLog.h"

#include <stdexcept>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
// A browser query has its own number for any instrument, so QueryInstrument turns the controller's
// key 60 into 105 and passes other keys through unchanged.
constexpr int kAnyInstrument = 105;
constexpr int kEveryInstrumentKey = 60;
} // namespace

//--- Runners -----------------------------------------------------------------

SoundDesignerModeController::TaskThread::TaskThread(std::function<void()> body, std::atomic<int>& state)
    : juce::Thread("SoundDesignerTask"), taskBody(std::move(body)), taskState(state)
{
}

SoundDesignerModeController::TaskThread::~TaskThread()
{
    // A negative timeout waits without limit, so the thread is never killed in the middle of a
    // task. run() uses taskBody and the controller's taskState until it returns, so both must
    // outlive it.
    stopThread(-1);
}

void SoundDesignerModeController::TaskThread::run()
{
    // An exception that left run() would end the process. It is logged here instead, and the
    // status message stays as the task last set it.
    try
    {
        taskBody();
    }
    catch (const std::exception& e)
    {
        CLOG(kSoundDesignLog, CLog::kError, "Task failed: ", e.what());
    }
    catch (...)
    {
        CLOG(kSoundDesignLog, CLog::kError, "Task failed with an unknown exception");
    }
    // Stored last, after a failure or a cancel as well, so every way out of the task reaches the
    // state that AcknowledgeFinishedTask waits for.
    taskState.store(kFinished);
}

SoundDesignerModeController::FixRun::FixRun(SoundDesignerModeController& owner, std::vector<PresetIssue> list)
    : issues(std::move(list)), controller(owner)
{
}

//--- Construction ------------------------------------------------------------

SoundDesignerModeController::SoundDesignerModeController(IPresetManager* manager, int key, Options options)
    : presetManager(manager), instrumentKey(key)
{
    // The root must be known first, because both issue lists receive it next.
    presetsRoot = options.presetsRoot ? *options.presetsRoot : GetPresetsFolder();
    errors.SetRoot(presetsRoot);
    warnings.SetRoot(presetsRoot);
    references = options.references ? std::move(*options.references) : PresetCheckReferences::LoadProductReferences();
    // The result may be null, which GetSpellChecker then passes on to its callers.
    spellChecker = options.makeSpellChecker ? options.makeSpellChecker()
                                            : MakeProductSpellChecker(Resources::GetInstance());
    defaultExportFolder = options.defaultExportFolder ? std::move(options.defaultExportFolder)
                                                      : [] { return GetKnownFolderPath(KnownFolder::Desktop); };
    descriptions = options.descriptions ? std::move(options.descriptions) : std::make_shared<ParameterDescriptions>();
    // The factory folder gets a closing slash just when it lacks one, and an unknown folder stays
    // empty. The user data folder is joined as it is: "/data/" and the name "X 2" give
    // "/data/sample/X 2/".
    sampleFolders = options.sampleFolders ? std::move(options.sampleFolders) : [](const std::string& fullName) {
        SampleFolders folders;
        folders.factory = FindSamplesFolder(fullName);
        if (!folders.factory.empty() && folders.factory.back() != '/')
            folders.factory += '/';
        const std::string userData = Resources::GetInstance().GetUserDataFolder();
        if (!userData.empty())
            folders.user = userData + "sample/" + fullName + "/";
        return folders;
    };
}

SoundDesignerModeController::~SoundDesignerModeController()
{
    // Fix runs hold a reference to this controller, so they go before anything they could call is
    // torn down.
    fixRun.reset();
    finishedRun.reset();
    // Set without looking at the old state, unlike in RequestCancel, since nobody acknowledges an
    // end from here on. A task body that polls the state sees it and can leave early.
    taskState.store(kCancelRequested);
    if (worker)
    {
        // The exit signal also releases a message-manager lock the task waits for.
        worker->signalThreadShouldExit();
        worker->waitForThreadToExit(-1);
        worker.reset();
    }
}

//--- Tasks -------------------------------------------------------------------

void SoundDesignerModeController::Refuse()
{
    SetMessage(kBusyMessage, kWarning);
    ShowMessage();
}

// An inline task runs to its end inside this call and notifies the observers itself. A worker task
// only starts here, and its end is reported later by AcknowledgeFinishedTask. In both cases true
// means that the task was started, not that it succeeded.
bool SoundDesignerModeController::RunTask(const std::function<void()>& task, bool onWorker)
{
    const int state = taskState.load();
    if (!onWorker)
    {
        // kFinished is let through here, so an inline task may follow one whose end the bar has
        // not acknowledged yet.
        if (state == kRunning || state == kCancelRequested)
        {
            Refuse();
            return false;
        }
        progress.store(0.0);
        taskState.store(kRunning);
        ShowMessage();
        try
        {
            task();
        }
        catch (const std::exception& e)
        {
            CLOG(kSoundDesignLog, CLog::kError, "Task failed: ", e.what());
        }
        catch (...)
        {
            CLOG(kSoundDesignLog, CLog::kError, "Task failed with an unknown exception");
        }
        // The observers are told while the state still counts as busy, so a task started from
        // OnTaskDone is refused. endNotified then keeps AcknowledgeFinishedTask from telling them
        // a second time.
        NotifyTaskDone();
        endNotified = true;
        taskState.store(kFinished);
        return true;
    }

    if (state == kRunning)
    {
        Refuse();
        return false;
    }
    if (state != kIdle) // a cancelled task still ends, or its end is not acknowledged yet
        return false;

    // The previous thread has stored kFinished but may still be on its way out of run(), so it is
    // joined before its object is replaced.
    if (worker)
    {
        worker->waitForThreadToExit(-1);
        worker.reset();
    }
    // The model is looked up before the thread starts, and the body keeps only the pointer.
    // Without a manager, browser or model the task runs without a connection of its own.
    PresetBrowserModel* model = nullptr;
    if (IPresetBrowserController* browser = presetManager ? presetManager->FindPresetBrowserController() : nullptr)
        model = browser->GetModel();
    // The task is captured by copy, because the caller's function object may be gone by the time
    // the worker calls it.
    auto body = [task, model] {
        // The worker's statements never share the message thread's connection.
        std::optional<ScopedThreadConnection> connection;
        if (model != nullptr)
            connection.emplace(model->GetDatabase());
        task();
    };

    // All of this must be set before the thread starts. A very short task can store kFinished
    // before startThread returns, and a later kRunning would overwrite that and leave the runner
    // busy for good.
    progress.store(0.0);
    endNotified = false;
    taskState.store(kRunning);
    ShowMessage();
    worker = std::make_unique<TaskThread>(std::move(body), taskState);
    if (!worker->startThread())
    {
        // Nothing ran, so the state goes straight back to idle and there is no end to acknowledge.
        worker.reset();
        taskState.store(kIdle);
        SetMessage("Unable to start the task", kError);
        ShowMessage();
        return false;
    }
    return true;
}

void SoundDesignerModeController::RequestCancel()
{
    // The exchange succeeds only from kRunning. A plain store could replace the kFinished of a
    // task that has just ended, and the runner would then never become idle. Stopping is
    // cooperative: the task has to poll the state.
    int running = kRunning;
    taskState.compare_exchange_strong(running, kCancelRequested);
}

void SoundDesignerModeController::StopTask()
{
    RequestCancel();
    if (worker)
    {
        // The exit signal also releases a message-manager lock the task waits for.
        worker->signalThreadShouldExit();
        // The ended thread object is kept. The next worker task or the destructor releases it.
        worker->waitForThreadToExit(-1);
    }
}

void SoundDesignerModeController::AcknowledgeFinishedTask()
{
    if (taskState.load() != kFinished)
        return;
    // The state is still kFinished during this call, so a worker task requested from OnTaskDone
    // does not start. That becomes possible once kIdle is stored below.
    if (!endNotified)
        NotifyTaskDone();
    endNotified = false;
    taskState.store(kIdle);
}

void SoundDesignerModeController::AddProgress(double step)
{
    // A failed exchange reloads current with the newest value, so steps added by several threads
    // at once are not lost. The sum is not limited to 1.0.
    double current = progress.load();
    while (!progress.compare_exchange_weak(current, current + step))
    {
    }
}

//--- Message and observers ----------------------------------------------------

void SoundDesignerModeController::SetMessage(const std::string& text, int kind)
{
    // Text and kind change under one lock so that GetMessageAndKind returns a matching pair.
    // Storing a message does not display it; ShowMessage does that.
    const std::lock_guard<std::mutex> lock(stateMutex);
    message = text;
    messageKind = kind;
}

std::string SoundDesignerModeController::GetMessage() const
{
    const std::lock_guard<std::mutex> lock(stateMutex);
    return message;
}

int SoundDesignerModeController::GetMessageKind() const
{
    const std::lock_guard<std::mutex> lock(stateMutex);
    return messageKind;
}

// Calling GetMessage and GetMessageKind one after the other could pair an old text with a new kind
// if another thread sets a message in between.
std::pair<std::string, int> SoundDesignerModeController::GetMessageAndKind() const
{
    const std::lock_guard<std::mutex> lock(stateMutex);
    return {message, messageKind};
}

void SoundDesignerModeController::ShowMessage()
{
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        // Without a message manager there is no thread to post to, and the message is merely kept.
        if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        {
            // The controller may be destroyed before the posted call runs. Destruction and the
            // call both happen on the message thread, so the token cannot expire between the check
            // and the use. The call shows whatever message is current by then.
            std::weak_ptr<bool> alive = lifetimeToken;
            juce::MessageManager::callAsync([this, alive] {
                if (alive.lock())
                    ShowMessage();
            });
        }
        return;
    }
    if (infoBar != nullptr)
        infoBar->ShowControllerMessage();
}

void SoundDesignerModeController::NotifyPackLoaded()
{
    // Observers are held as plain pointers and must stay alive while registered. A callback must
    // not add an observer, as that may reallocate the vector being walked.
    for (ObserverSoundDesigner* observer : observers)
        observer->OnPackLoaded();
}

void SoundDesignerModeController::NotifyTaskDone()
{
    for (ObserverSoundDesigner* observer : observers)
        observer->OnTaskDone(currentTab);
}

//--- Sources -----------------------------------------------------------------

IPresetBrowserController& SoundDesignerModeController::RequireBrowser() const
{
    // A missing manager is treated like a missing browser. When this throws inside a task, the
    // runner catches and logs it.
    IPresetBrowserController* browser = presetManager ? presetManager->FindPresetBrowserController() : nullptr;
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *browser;
}

int SoundDesignerModeController::QueryInstrument() const
{
    return instrumentKey == kEveryInstrumentKey ? kAnyInstrument : instrumentKey;
}

bool SoundDesignerModeController::WithMessageThreadState(const std::function<void()>& work)
{
    // With no message manager there is no message thread to guard against, so the work runs
    // directly, as it does on the message thread itself.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr ||
        juce::MessageManager::existsAndIsCurrentThread())
    {
        work();
        return true;
    }
    const juce::MessageManagerLock lock(juce::Thread::getCurrentThread());
    if (!lock.lockWasGained())
    {
        // The lock is given up when the thread is told to exit, so the rest of the task is asked
        // to stop too. The work has not run at all in this case.
        RequestCancel();
        return false;
    }
    work();
    return true;
}

void SoundDesignerModeController::SetSource(bool resultList, bool selection, const std::string& name)
{
    // The three fields change together, so a reader never combines a new pack name with the old
    // flags.
    const std::lock_guard<std::mutex> lock(stateMutex);
    useResultList = resultList;
    fromSelection = selection;
    packName = name;
}

std::string SoundDesignerModeController::GetPackName() const
{
    const std::lock_guard<std::mutex> lock(stateMutex);
    return packName;
}

bool SoundDesignerModeController::IsUsingResultList() const
{
    const std::lock_guard<std::mutex> lock(stateMutex);
    return useResultList;
}

bool SoundDesignerModeController::IsFromSelection() const
{
    const std::lock_guard<std::mutex> lock(stateMutex);
    return fromSelection;
}

std::vector<std::string> SoundDesignerModeController::GetPackNames()
{
    return RequireBrowser().GetPackNames(2, 2, QueryInstrument());
}

std::vector<PresetDataId> SoundDesignerModeController::GetSelectedPresets()
{
    bool resultList = false;
    bool selection = false;
    std::string pack;
    {
        // The source is copied and the lock released at once. SetMessage below takes the same
        // non-recursive mutex and would deadlock if it were still held.
        const std::lock_guard<std::mutex> lock(stateMutex);
        resultList = useResultList;
        selection = fromSelection;
        pack = packName;
    }
    if (!resultList && pack.empty())
    {
        SetMessage("Please select a pack", kError);
        return {};
    }
    IPresetBrowserController& browser = RequireBrowser();
    if (!resultList)
        return browser.GetFilteredPresets(2, pack, 2, "", QueryInstrument(), "", {}, false);

    // Only the paths are collected under the message thread's lock. The files are read after it is
    // released, so a long list does not block the window.
    std::vector<std::string> paths;
    bool unavailable = false;
    const bool read = WithMessageThreadState([&] {
        PresetBrowserModel* model = browser.GetModel();
        if (selection)
        {
            const IPresetBrowserView* view = browser.GetBrowserView();
            // A selection needs a view with a result list. In the full-list case a missing model
            // just gives an empty list and no error message.
            if (view == nullptr || !view->HasResultList() || model == nullptr)
                unavailable = true;
            else
                paths = model->GetPresetPaths(model->selectedIndexes);
            return;
        }
        if (model != nullptr)
        {
            for (const PresetListEntry& entry : model->results)
                paths.push_back(entry.filePath);
        }
    });
    if (!read)
        return {};
    if (unavailable)
    {
        SetMessage("Unable to get presets from the result list selection", kError);
        return {};
    }
    std::vector<PresetDataId> identities;
    for (const std::string& path : paths)
    {
        PresetDataId identity;
        // A file whose identity cannot be read is skipped, so the result can be shorter than the
        // list of paths.
        if (PresetData::ReadPresetId(path, identity,
                                     PresetData::kReadCheckFileSystem | PresetData::kReadApplyUpdates))
            identities.push_back(std::move(identity));
    }
    return identities;
}

std::vector<PresetDataId> SoundDesignerModeController::GetAllPresets()
{
    SetMessage("Getting all presets... ", kWarning);
    IPresetBrowserController& browser = RequireBrowser();
    std::vector<PresetDataId> all;
    for (const std::string& pack : GetPackNames())
    {
        std::vector<PresetDataId> presets = browser.GetFilteredPresets(2, pack, 0, "", QueryInstrument(), "", {}, false);
        all.insert(all.end(), std::make_move_iterator(presets.begin()), std::make_move_iterator(presets.end()));
    }
    return all;
}

//--- Saving ------------------------------------------------------------------

bool SoundDesignerModeController::SavePreset(const PresetData& preset)
{
    std::string savedPath;
    return SavePreset(preset, savedPath);
}

bool SoundDesignerModeController::SavePreset(const PresetData& preset, std::string& savedPath)
{
    if (presetManager == nullptr)
        return false;
    // Stays false when the lock is not obtained, and savedPath is then left untouched. A save that
    // ran and failed still assigns the path it returned.
    bool saved = false;
    WithMessageThreadState([&] {
        const PresetSaveResult result = presetManager->SavePresetFileAndUpdatePresetList(preset, 0, true, true);
        saved = result.success;
        savedPath = result.path;
    });
    return saved;
}

bool SoundDesignerModeController::RemovePresetFromBrowser(const std::string& filePath)
{
    IPresetBrowserController& browser = RequireBrowser();
    PresetBrowserModel* model = browser.GetModel();
    // The key has to be looked up while the model still lists the preset. Without a model it is
    // empty and the path alone identifies the preset.
    const std::string key = model == nullptr ? std::string() : model->GetPresetKeyFromPath(filePath);
    return browser.DeletePreset(key, filePath);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
