#pragma once

#include "jucecorvanelib/src/Preset/ISpellChecker.h"
#include "jucecorvanelib/src/Preset/PresetChecks.h"
#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "jucecorvanelib/src/Preset/PresetIssue.h"
#include "jucecorvanelib/src/sounddesigner/ObserverSoundDesigner.h"
#include "jucecorvanelib/src/sounddesigner/PresetSampleCheck.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IPresetBrowserController;
class IPresetManager;
class PresetData;
struct PresetListEntry;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{
class ParameterDescriptions;
}

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

/** The controller behind the sound-designer window, shared by its toolbar,
    tabs and bottom bar: which presets the tools act on (a pack, the preset
    browser's result list or its selection), one task at a time with its
    progress, cancel request and status message, the validation's error and
    warning lists, and the fixes that consume them.

    Threads: everything runs on the message thread except a task body
    started on the worker ("SoundDesignerTask"). The task state and progress
    are atomic; the message, its kind and the source are behind a small lock;
    the issue lists change only under taskMutex. Steps of a worker task that
    need the message thread's state take the message-manager lock, which
    gives up when the controller goes away (the task then counts as
    cancelled), so the destructor never waits on a worker that waits on it.

    Files: SoundDesignerModeController.cpp (construction, task runner,
    messages, sources, saving), SoundDesignerModeControllerValidation.cpp
    (LoadPack, ValidatePack), SoundDesignerModeControllerFixing.cpp
    (ApplyFix, SaveFixedPreset, FixPresets). */
class SoundDesignerModeController
{
public:
    enum TaskState : int
    {
        kIdle = 0,
        kCancelRequested = 1,
        kRunning = 2,
        kFinished = 3
    };
    enum MessageKind : int
    {
        kError = 0,
        kSuccess = 1,
        kWarning = 2,
        kImport = 3,
        kHelp = 4
    };

    static constexpr const char* kFullResultList = "Full Result List";
    static constexpr const char* kFromSelection = "From Selection";
    static constexpr const char* kBusyMessage = "A task is running. Wait or cancel it";
    /** The pause between two fixes of a run, in which the window repaints
        and its cancel button can be pressed. */
    static constexpr int kFixIntervalMs = 100;

    /** What the controller works with besides the preset manager; unset
        members get the product's own. */
    struct Options
    {
        /** The presets root; unset: GetPresetsFolder(). */
        std::optional<std::string> presetsRoot;
        std::optional<PresetCheckReferences> references;
        /** Called once at construction; may give null (no spelling checks). */
        std::function<std::unique_ptr<ISpellChecker>()> makeSpellChecker;
        /** Where exports go while no folder is set; unset: the Desktop. */
        std::function<std::string()> defaultExportFolder;
        /** Parameter display names and values; unset: every parameter
            unknown (its name, its value with six decimals). */
        std::shared_ptr<ParameterDescriptions> descriptions;
        /** The factory and user sample folders of an instrument (its full
            name with version), each ending "/"; unset: the installed
            samples folder and the user's "sample/" folder. */
        std::function<SampleFolders(const std::string& fullName)> sampleFolders;
    };

    /** instrumentKey 60 stands for every instrument. */
    SoundDesignerModeController(IPresetManager* presetManager, int instrumentKey, Options options = {});
    /** Asks a running task to stop and waits for it. Message thread. */
    virtual ~SoundDesignerModeController();

    SoundDesignerModeController(const SoundDesignerModeController&) = delete;
    SoundDesignerModeController& operator=(const SoundDesignerModeController&) = delete;

    //--- Tasks (SoundDesignerModeController.cpp)
    /** Starts the task on the worker or runs it now; false when nothing
        started (another task runs or has not been acknowledged). */
    bool RunTask(const std::function<void()>& task, bool onWorker);
    /** The bar's cancel button: a running task is asked to stop. */
    void RequestCancel();
    /** Asks a running task to stop and returns once its worker has ended
        (the state is then 3 until acknowledged). Message thread. */
    void StopTask();
    /** The bar's tick after a task ended: the observers hear of it once and
        the runner is idle again. */
    void AcknowledgeFinishedTask();
    int GetTaskState() const { return taskState.load(); }
    double GetProgress() const { return progress.load(); }
    void SetProgress(double value) { progress.store(value); }
    void AddProgress(double step);

    //--- Status message (any thread)
    void SetMessage(const std::string& text, int kind);
    std::string GetMessage() const;
    int GetMessageKind() const;
    std::pair<std::string, int> GetMessageAndKind() const;
    /** Pushes the message to the bottom bar; from another thread it is
        posted to the message thread. */
    void ShowMessage();

    //--- Observers and the bar (message thread)
    void AddObserver(ObserverSoundDesigner* observer) { observers.push_back(observer); }
    void SetInfoBar(ISoundDesignerInfoBar* bar) { infoBar = bar; }
    void NotifyPackLoaded();
    void NotifyTaskDone();

    //--- Sources and presets (SoundDesignerModeController.cpp)
    /** Byte-sorted names of the packs of the instrument, factory and user. */
    std::vector<std::string> GetPackNames();
    /** The identities of the current source's presets. */
    std::vector<PresetDataId> GetSelectedPresets();
    /** The factory presets of every pack. */
    std::vector<PresetDataId> GetAllPresets();
    /** Writes a preset back and refreshes the preset list, under the
        message-manager lock; a lock not obtained counts as a cancel. */
    bool SavePreset(const PresetData& preset);
    /** The same, giving the path the preset was written to. */
    bool SavePreset(const PresetData& preset, std::string& savedPath);
    /** Deletes the preset (database rows and file) through the browser. */
    bool RemovePresetFromBrowser(const std::string& filePath);
    std::string GetPackName() const;
    bool IsUsingResultList() const;
    bool IsFromSelection() const;

    //--- Pack loading and validation (SoundDesignerModeControllerValidation.cpp)
    /** Selects the source by name and reports; false when it has no preset. */
    bool LoadPack(const std::string& name);
    /** The validation task body: every preset of the source into errors and
        warnings. */
    void ValidatePack();

    //--- Fixing (SoundDesignerModeControllerFixing.cpp, message thread)
    /** Repairs the issue's preset copy by its code; true when the fix
        succeeded or the code has none. */
    bool ApplyFix(PresetIssue& issue);
    /** Saves the repaired preset in place of the old file, then brings the
        lists and the browser up to date; true when it was saved. */
    bool SaveFixedPreset(PresetIssue& issue, bool report);
    /** Starts fixing a copy of the issues, one per tick of its own timer
        (the first at once); false when another task runs. The end message
        carries the result. */
    bool FixPresets(const std::vector<PresetIssue>& issues);
    /** One tick of the fixing run (its timer calls it). */
    void StepFixRun();
    bool IsFixRunActive() const { return fixRun != nullptr; }

    //--- Text exports and comments import (SoundDesignerModeControllerExport.cpp)
    /** Stores the folder in the plug-in's state and reports it. Message thread. */
    void SetExportFolder(const std::string& folder);
    /** exportFolder from the plug-in's state, else the default folder.
        Any thread: the tab and a running export both refresh it. */
    std::string ReadExportFolder();
    void ExportPresetsToCsv();
    void ExportComments();
    void ExportArtists();
    void ExportSpellIssues();
    void ImportComments();

    //--- Bank imports (SoundDesignerModeControllerBankImport.cpp)
    /** The one preset of the archive at importFilePath becomes the
        instrument's Default preset. */
    void ImportAsDefaultBank();
    /** Every preset of the archive becomes a factory preset of the bank
        importBankName, its samples checked on the way. */
    void ImportAsFactoryBank();

    //--- Comparison table (SoundDesignerModeControllerComparison.cpp)
    /** The result list's selected presets side by side (diff: only the rows
        in which they differ) as one CSV file. */
    void ExportPresetComparison(const std::string& outputPath, bool diff);
    const ParameterDescriptions& GetDescriptions() const { return *descriptions; }
    //--- Bulk edits and filters (SoundDesignerModeControllerUtilities.cpp)
    /** What the variation conversion knows of the product's own instrument
        type: its category and its variation entry, when it has one. */
    struct ProductVariations
    {
        std::int32_t category = 0;
        bool hasEntry = false;
        std::string parameterName;
        std::vector<std::string> names;
        bool shownInBrowser = false;
    };
    /** Reads the instrument tables unless replaced. */
    std::function<ProductVariations()> variationLookup;
    ProductVariations GetProductVariations() const;

    /** Adds or removes a prefix or suffix on every preset's name. */
    void ChangeAffix(bool prefix, bool add, const std::string& affix);
    /** Single presets become multi-part presets holding them in part 1. */
    void ConvertToMulti();
    /** Resets one macro (0..3) or all four of every preset. Message thread. */
    void ResetMacros(std::optional<unsigned> macroIndex = std::nullopt);
    /** The per-preset step of ResetMacros, on the running plug-in. */
    void ResetPresetMacros(PresetData& preset, std::optional<unsigned> macroIndex);
    void RenameMacros(std::optional<unsigned> macroIndex = std::nullopt);
    void ReformatMacros();
    /** Copies the "FXBus" parameters of the preset named base into the others. */
    void DuplicateFx(const std::string& baseName);
    /** Files every preset as that variation of the product's own instrument. */
    void ConvertToVariation(const std::string& variation);
    /** "AAA -> Aaa": capitals inside words become lower case. */
    void FormatPresetNames();
    void SetInstrumentId(unsigned instrumentType);
    /** Sets sameInstrument and sameInstrumentIsMulti. Message thread. */
    void CheckSameInstrument();
    /** Every factory preset of that designer ("ALL": every one) into the
        browser's result list. */
    void FilterPresetsByDesigner(const std::string& designer);
    /** The presets whose parameter compares with the value by the code
        (0 ==, 1 <=, 2 >=, 3 <, 4 >, 5 !=) into the result list and a CSV
        file in the export folder. */
    void FilterPresetsByParameter(const std::string& parameterName, int comparison, float value);
    /** Sets a float (or, for a text, a text) parameter on every preset;
        add inserts a missing float. */
    void SetParameterOnPresets(const std::string& parameterName, const std::string& valueText, bool add);

    IPresetManager* GetPresetManager() const { return presetManager; }
    const std::string& GetPresetsRoot() const { return presetsRoot; }
    ISpellChecker* GetSpellChecker() const { return spellChecker.get(); }
    const PresetCheckReferences& GetReferences() const { return references; }

    IPresetManager* const presetManager;
    const int instrumentKey;
    std::vector<ObserverSoundDesigner*> observers;
    ISoundDesignerInfoBar* infoBar = nullptr;
    /** Written by the check on the message thread, read by a filter on the worker. */
    std::atomic<bool> sameInstrument{false};
    std::atomic<bool> sameInstrumentIsMulti{false};
    /** Guarded by taskMutex. */
    PresetIssueList errors;
    PresetIssueList warnings;
    std::mutex taskMutex;
    std::string importFilePath;
    std::string importBankName;
    /** Written by ReadExportFolder under its own lock. */
    std::string exportFolder;
    int currentTab = 0;
    /** The newest preset class version the released instrument reads. */
    int releasedClassVersion = 9;

private:
    class TaskThread;
    class FixRun;

    /** The browser, or std::runtime_error "The preset Browser Controller
        hasn't been created yet". */
    IPresetBrowserController& RequireBrowser() const;
    /** The instrument a query asks for: 105 (any) for the key 60. */
    int QueryInstrument() const;
    /** Runs the work where the message thread's state may be read: at once
        on it, else under the message-manager lock; false (and a cancel
        request) when the lock was not obtained. */
    bool WithMessageThreadState(const std::function<void()>& work);
    void SetSource(bool useResultList, bool fromSelection, const std::string& packName);
    void Refuse();
    void FinishFixRun();
    /** The listed file of an identity and its record read with updates;
        false when it has no file or cannot be read. */
    bool ReadListedPreset(const PresetDataId& identity, PresetData& record, std::string& path);
    /** Saves the record, then removes the old file and row when its path
        changed; false (old file kept) when the save failed. */
    bool ResavePreset(const PresetData& record, const std::string& oldPath);
    /** Fills the browser's result list with the matches and reports. */
    void ShowMatches(const std::vector<PresetListEntry>& matches);
    /** The identity, key and path as a result row; false without a key. */
    bool MakeResultRow(const PresetDataId& identity, const std::string& path, PresetListEntry& row);

    std::string presetsRoot;
    PresetCheckReferences references;
    std::unique_ptr<ISpellChecker> spellChecker;
    std::function<std::string()> defaultExportFolder;
    std::shared_ptr<ParameterDescriptions> descriptions;
    std::function<SampleFolders(const std::string& fullName)> sampleFolders;
    std::mutex exportFolderMutex; // guards exportFolder
    /** A pack or the result list is chosen. */
    bool HasSource() const;
    /** Reads the archive at importFilePath into the database; false after
        its error message. */
    bool ReadImportArchive(const std::string& startMessage, std::vector<PresetData>& presets);
    /** Writes a Default or factory preset and registers it; false when not written. */
    bool WriteAndRegister(const PresetData& preset, const std::string& path);

    mutable std::mutex stateMutex; // guards the fields below
    std::string message;
    int messageKind = kSuccess;
    std::string packName;
    bool useResultList = false;
    bool fromSelection = false;

    std::atomic<int> taskState{kIdle};
    std::atomic<double> progress{0.0};
    /** The observers already heard of the end in state 3. */
    bool endNotified = false;
    std::unique_ptr<TaskThread> worker;
    std::unique_ptr<FixRun> fixRun;
    std::unique_ptr<FixRun> finishedRun;
    /** Posted messages check it; it expires with the controller. */
    std::shared_ptr<bool> lifetimeToken = std::make_shared<bool>(true);
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
