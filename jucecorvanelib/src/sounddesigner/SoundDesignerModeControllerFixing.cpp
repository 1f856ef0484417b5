// The fixes of validation issues: the repair of one preset copy by issue
// code, saving it in place of the old file, and the timed run over a list.
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerRunners.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignLog.h"

#include <cctype>
#include <filesystem>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
namespace fs = std::filesystem;

// A plain range test, independent of the locale: an accented capital in UTF-8 begins with a byte
// outside A to Z and does not count.
bool IsUpperAsciiLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The cast is needed because toupper is undefined for negative values other than EOF, and bytes of
// UTF-8 text are negative where char is signed.
char Upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

/** Capitals for every word the capitalisation rules do not exempt (after a
    leading "("); the words joined by single spaces when one was changed. */
std::string TitleCase(const std::string& text)
{
    // The calls to front() below rely on SplitWords giving no empty words.
    std::vector<std::string> words = SplitWords(text);
    bool touched = false;
    for (std::string& word : words)
    {
        if (IsExemptWord(word))
            continue;
        touched = true;
        if (word.front() == '(')
        {
            if (word.size() > 1)
                word[1] = Upper(word[1]);
        }
        else
            word.front() = Upper(word.front());
    }
    // Joining would change the spacing, so text made up of exempt words alone is returned as it
    // came.
    return touched ? stlutils::join(" ", words) : text;
}

/** Every word the rules do not exempt begins with a capital A to Z. */
bool IsTitleCased(const std::string& text)
{
    for (const std::string& word : SplitWords(text))
    {
        if (!IsExemptWord(word) && !IsUpperAsciiLetter(word.front()))
            return false;
    }
    return true;
}

// The target is "<root>/<instrument>/<Factory|User>/<pack>/<name>": renames
// replace its components, never a matching text elsewhere in the path.
void RenameTarget(PresetIssue& issue, const std::string& name)
{
    // With the name "New", "R/I/User/P/Old" becomes "R/I/User/P/New".
    issue.targetPath = (fs::path(issue.targetPath).parent_path() / name).generic_string();
}

void MoveTargetToPack(PresetIssue& issue, const std::string& pack)
{
    const fs::path target(issue.targetPath);
    // Two parent steps drop the name and the old pack and leave the Factory or User folder; the
    // file name is put back unchanged.
    issue.targetPath = (target.parent_path().parent_path() / pack / target.filename()).generic_string();
}

void MoveTargetToFactory(PresetIssue& issue)
{
    const fs::path target(issue.targetPath);
    const fs::path group = target.parent_path().parent_path();
    // "R/I/User/P/N" becomes "R/I/Factory/P/N"; a target in any other group folder stays where it
    // is.
    if (group.filename() == "User")
        issue.targetPath =
            (group.parent_path() / "Factory" / target.parent_path().filename() / target.filename()).generic_string();
}

bool SamePath(const std::string& a, const std::string& b)
{
    // Compares normalised text without touching the disk: "a/./b" equals "a/b", but links are not
    // followed.
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

// Changes the preset, whatever the name suggests: the first invalid variation found is recomputed,
// and the search ends with that result. Part 0 is tested for every type, parts 1 and 2 just for
// player types.
bool HasVariationToRecompute(PresetData& preset)
{
    const int parts = IsPresetPlayerType(preset.id.instrumentType) ? 2 : 0;
    for (int part = 0; part <= parts; ++part)
    {
        // A part with no child entry or with instrument 0 has no variation to test.
        if (part > 0 && (preset.children.size() < static_cast<std::size_t>(part) ||
                         preset.id.GetPartInstrument(part) == 0))
            continue;
        if (!preset.IsVariationValid(part))
            return preset.RecomputeVariation(part);
    }
    return false;
}
} // namespace

// Repairs the issue's own preset copy by issue code and keeps targetPath in step when name, pack
// or factory flag changes. It writes no preset file itself: StepFixRun calls SaveFixedPreset only
// after a true result. False means the problem remains or could not be handled.
bool SoundDesignerModeController::ApplyFix(PresetIssue& issue)
{
    PresetData& preset = issue.preset;
    PresetDataId& id = preset.id;
    // Both are components of the target path, so neither may be empty.
    if (id.name.empty() || id.pack.empty())
        return false;

    switch (issue.code)
    {
    case 0:
    {
        if (id.comment.empty())
            return false;
        // Upper leaves digits and "." alone, so the test below decides whether the start is now
        // acceptable: a capital, a digit, or ".IN" for instrument type 26. "warm" becomes "Warm"
        // and passes; "(warm" does not.
        id.comment.front() = Upper(id.comment.front());
        const char first = id.comment.front();
        return IsUpperAsciiLetter(first) || std::isdigit(static_cast<unsigned char>(first)) ||
               (id.instrumentType == 26 && id.comment.rfind(".IN", 0) == 0);
    }
    case 1:
        // Trailing blanks go first, or the full stop would follow them: "Warm pad  " ends as "Warm
        // pad.".
        while (!id.comment.empty() && std::isspace(static_cast<unsigned char>(id.comment.back())))
            id.comment.pop_back();
        id.comment += ".";
        return true;
    case 2:
    case 3:
    case 4:
    {
        static const std::pair<const char*, const char*> replacements[] = {{"( ", "("}, {" )", ")"}, {"_", " "}};
        // The table order follows the codes 2 to 4: code 3 takes entry 1 and turns " )" into ")".
        const auto& [from, to] = replacements[issue.code - 2];
        id.name = stlutils::ReplaceAll(id.name, from, to);
        RenameTarget(issue, id.name);
        return id.name.find(from) == std::string::npos;
    }
    case 5:
        id.name = TitleCase(id.name);
        RenameTarget(issue, id.name);
        return IsTitleCased(id.name);
    case 6:
        // Trimmed after the replacement, because underscores at either end turn into spaces:
        // "_My_Pack_" becomes "My Pack".
        id.pack = std::string(stlutils::Trim(stlutils::ReplaceAll(id.pack, "_", " ")));
        MoveTargetToPack(issue, id.pack);
        return id.pack.find('_') == std::string::npos;
    case 7:
        HasVariationToRecompute(preset);
        return true;
    case 8:
        // Flag and folder change together, or a preset marked as factory would keep a target under
        // "User".
        if (!id.factory)
        {
            id.factory = true;
            MoveTargetToFactory(issue);
        }
        return true;
    case 9:
        id.liked = false;
        return true;
    case 10:
        id.RemoveUnauthorisedCharacteristics(references.For(id.instrumentType).characteristics);
        return true;
    case 11:
        id.SetTypeFromSubtype(references.For(id.instrumentType).types);
        return true;
    case 12:
    {
        // The macros are repaired in the manager's current preset, so the copy is applied first
        // and the values are read back afterwards. Only the two value maps are taken; the copy
        // keeps its identity and children.
        if (presetManager == nullptr || !presetManager->ApplyPresetData(preset) || !presetManager->FixCurrentMacros())
            return false;
        PresetData current;
        presetManager->GetCurrentPresetData(current);
        preset.floatValues = current.floatValues;
        preset.stringValues = current.stringValues;
        return true;
    }
    case 13:
        preset.RemoveMacrosParameters(0);
        return true;
    case 14:
        if (id.instrumentType == kPresetPlayerInstrumentType)
        {
            for (int part = 1; part <= 2; ++part)
            {
                const auto onOff = preset.floatValues.find("Part" + std::to_string(part) + "_OnOff");
                // A value at or below 0.5 is raised to 1; a preset without the entry is left as it
                // is.
                if (onOff != preset.floatValues.end() && onOff->second <= 0.5f)
                    onOff->second = 1.0f;
            }
        }
        return true;
    case 15:
        preset.RemoveReservedStateParameters();
        return true;
    case 16:
        preset.RemoveParameters(
            {"HardwareMappingChanged", "_Slot1_HardwareMappingChanged", "_Slot2_HardwareMappingChanged"}, {});
        return true;
    case 18:
        id.pack = TitleCase(id.pack);
        MoveTargetToPack(issue, id.pack);
        return IsTitleCased(id.pack);
    // Codes without a case change nothing but return true, so the preset is saved again as it
    // stands.
    default:
        return true;
    }
}

// Saves the repaired copy, removes the file it replaces when the target has moved, and brings the
// issue lists and the browser in line. With report it also posts the outcome and signals the end
// of the task; StepFixRun passes false because FinishFixRun does that once for the run.
bool SoundDesignerModeController::SaveFixedPreset(PresetIssue& issue, bool report)
{
    IPresetBrowserController& browser = RequireBrowser();
    const bool moved = !SamePath(issue.targetPath, issue.filePath);
    std::error_code error;
    bool saved = false;
    // A moved preset must not replace another one at its new path. An unchanged path skips this
    // test, since the preset's own file is expected there.
    if (moved && fs::exists(issue.targetPath, error))
        CLOG(kSoundDesignLog, CLog::kError, "Fix not saved: another preset is at ", issue.targetPath);
    else
        saved = SavePreset(issue.preset);

    // The old file goes only once the new one is written.
    if (saved && moved && fs::exists(issue.filePath, error))
    {
        RemovePresetFromBrowser(issue.filePath);
        const fs::path folder = fs::path(issue.filePath).parent_path();
        // Moving the last preset out of a pack leaves an empty folder, which goes too; a folder
        // with other content stays.
        if (fs::is_directory(folder, error) && fs::is_empty(folder, error))
            fs::remove(folder, error);
    }
    if (saved)
    {
        {
            const std::lock_guard<std::mutex> lock(taskMutex);
            // Called while filePath still names the old file, so the lists receive both the old
            // and the new path. filePath catches up only afterwards.
            warnings.UpdateIssues(issue);
            errors.UpdateIssues(issue);
        }
        issue.filePath = issue.targetPath;
    }

    browser.RemoveUnusedDatabaseEntries(true);
    browser.UpdateSmartFilledControllers(false);
    browser.RefreshPresetList(false, false);

    if (report)
    {
        if (saved)
            SetMessage("Fixed " + issue.preset.id.name, kSuccess);
        else
            SetMessage("Error when trying to fix " + issue.preset.id.name, kError);
        ShowMessage();
        NotifyTaskDone();
    }
    return saved;
}

// Handles the first issue at once and leaves the rest to the run's timer. With one issue, the
// first step repairs it and the next finds nothing left and finishes the run. An empty list
// finishes immediately with a count of 0.
bool SoundDesignerModeController::FixPresets(const std::vector<PresetIssue>& issues)
{
    const int state = taskState.load();
    if (state == kRunning || state == kCancelRequested || fixRun)
    {
        Refuse();
        return false;
    }
    finishedRun.reset();
    fixRun = std::make_unique<FixRun>(*this, issues);
    SetMessage("Fixing...", kSuccess);
    progress.store(0.0);
    endNotified = false;
    taskState.store(kRunning);
    ShowMessage();
    if (issues.empty())
    {
        FinishFixRun();
        return true;
    }
    StepFixRun();
    // A cancel seen in the first step has already finished the run and left fixRun null.
    if (fixRun)
        fixRun->Start();
    return true;
}

// Takes one issue per call, so a cancel takes effect between issues and not in the middle of a
// save.
void SoundDesignerModeController::StepFixRun()
{
    if (!fixRun)
        return;
    FixRun& run = *fixRun;
    if (taskState.load() == kCancelRequested || run.next >= run.issues.size())
    {
        FinishFixRun();
        return;
    }

    // Advanced before the work, so an issue that throws is not tried again.
    PresetIssue& issue = run.issues[run.next++];
    // Copied because SaveFixedPreset overwrites filePath, while the loop below finds the later
    // issues by the old path.
    const std::string oldPath = issue.filePath;
    bool fixed = false;
    try
    {
        fixed = ApplyFix(issue) && SaveFixedPreset(issue, false);
    }
    catch (const std::exception& e)
    {
        CLOG(kSoundDesignLog, CLog::kError, "Fix failed: ", e.what());
    }
    if (!fixed)
        run.failed = true;
    else
    {
        // The run's later issues of that preset follow it, as the lists' do.
        for (std::size_t i = run.next; i < run.issues.size(); ++i)
        {
            PresetIssue& later = run.issues[i];
            if (later.code == issue.code || later.filePath != oldPath)
                continue;
            // With its old copy a later issue would save over this repair. After code 4 has
            // renamed "A_b" to "A b", a later code 1 thus works on "A b" at the new path.
            later.preset = issue.preset;
            later.filePath = issue.targetPath;
            later.targetPath = issue.targetPath;
        }
    }
    AddProgress(1.0 / static_cast<double>(run.issues.size()));
}

void SoundDesignerModeController::FinishFixRun()
{
    // Needs a run in fixRun. These values are read first because taskState is overwritten below
    // and the move empties fixRun. A null fixRun makes a late StepFixRun return at once and lets
    // FixPresets accept a new run.
    const bool cancelled = taskState.load() == kCancelRequested;
    const std::size_t count = fixRun->issues.size();
    const bool failed = fixRun->failed;
    // Kept until the next run: this may be the run's own timer callback.
    fixRun->Stop();
    finishedRun = std::move(fixRun);

    progress.store(1.0);
    // A cancel takes precedence over failures in the message, and one failed issue is enough for
    // the warning.
    if (cancelled)
        SetMessage("Fixing cancelled", kWarning);
    else if (!failed)
        SetMessage("Fixed " + std::to_string(count) + " Presets", kSuccess);
    else
        SetMessage("Some Fixes failed", kWarning);
    NotifyTaskDone();
    endNotified = true;
    // Set after the notification and endNotified, so code that sees kFinished finds both already
    // done.
    taskState.store(kFinished);
    ShowMessage();
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
