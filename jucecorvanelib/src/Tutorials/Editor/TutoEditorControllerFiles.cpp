// The tutorial editor's files: saving the open tutorial, creating,
// duplicating and deleting tutorials, backups and their restoring, exports
// to a folder and a zip archive, and a step's preloaded preset.
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorController.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Tutorials/Editor/GetTimeStamp.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"

#include "basictools/log/CLog.h"
#include "basictools/xml/XmlFiles.h"
#include "ziptool/src/ZipWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace fs = std::filesystem;

namespace
{
// CreateTuto writes this unless it duplicates the open tutorial: a root holding a single empty
// screen.
constexpr const char* kTemplate =
    "<rootnode>\n\t<screen cond=\"next\" title=\"Empty Title\">\n\t</screen>\n</rootnode>";

// An empty path counts as absent, and so does a path whose lookup fails, because the error_code
// overload returns false there instead of throwing.
bool Exists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

// Folders are joined with "/" and asked for their parent, and a trailing slash would spoil the
// second: the parent of "/a/tutorials/" is "/a/tutorials", while that of "/a/tutorials" is "/a". A
// lone "/" is kept.
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

/** A name the author typed must stay a file name in the tutorials folder. */
bool IsPlainFileName(const std::string& name)
{
    // Both kinds of separator are refused, so "../x" and "a\b" fail. A zero byte would end the
    // path early in the system call, before the extension that is added later.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the stream is tested flushes the buffer, so a disk that fills up on the last
    // write is reported as false too.
    out.close();
    return static_cast<bool>(out);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/** Copies the file, then deletes it; an existing target is an error. */
void MoveFileSafely(const fs::path& from, const fs::path& to)
{
    // With the option none an existing target throws, so the remove below is not reached and the
    // source survives. Copying also works between two file systems, where a plain rename fails.
    fs::copy_file(from, to, fs::copy_options::none);
    fs::remove(from);
}
} // namespace

std::string TutoEditorController::Stamp() const
{
    // A clock that has been set supplies the time, so the stamp in backup and export names can be
    // controlled from outside.
    if (mClock)
        return GetTimeStamp(mClock());
    return GetTimeStamp();
}

// Gives back the path itself when it is free, otherwise the first free numbered name: with x and
// x_2 present the result is x_3. It only looks, and the caller creates the folder.
std::string TutoEditorController::FreeFolderName(const std::string& path)
{
    if (!Exists(path))
        return path;
    for (int n = 2;; ++n)
    {
        const std::string candidate = path + "_" + std::to_string(n);
        if (!Exists(candidate))
            return candidate;
    }
}

// Writes the open document to its file. The refusals come before the document is touched, so a
// refused save changes nothing in it. The reason of the latest failure stays in mLastSaveError
// until a save succeeds.
bool TutoEditorController::SaveTuto()
{
    const auto fail = [this](std::string reason) {
        mLastSaveError = std::move(reason);
        CLOG("gui", CLog::kError, "[SaveTuto] ", mLastSaveError);
        return false;
    };
    if (AreEditsPaused())
        return fail(mPauseReason);
    if (mTutoPath.empty())
        return fail("No tutorial is open.");
    // A file that went (a parser run, another program) is not written anew
    // behind the author's back: the edits stay here and the failure is told.
    std::error_code error;
    if (!fs::is_regular_file(mTutoPath, error))
        return fail("The file " + mTutoPath + " is no longer in the tutorials folder: the edits are not saved.");
    // Zones missing a parent are anchored and the overlay's zones stored first, then each step
    // puts its names into the document, and only then does the document go to disk.
    AnchorZones();
    for (const auto& step : mSteps)
        step->WriteComponentsAndListeners(*mDocument);
    if (!SaveXmlFile(mTutoPath, mDocument.get()))
        return fail("Could not write " + mTutoPath);
    mLastSaveError.clear();
    return true;
}

// A reason pauses the editing and an empty string resumes it. SaveTuto, CreateTuto, DeleteTuto and
// clicks on components are refused in between.
void TutoEditorController::PauseEdits(const std::string& reason)
{
    const bool wasPaused = AreEditsPaused();
    mPauseReason = reason;
    // A second pause only replaces the reason. Going on here would store None as the mode to
    // return to, and the author's selection mode would be lost.
    if (AreEditsPaused() == wasPaused)
        return;
    if (!wasPaused)
    {
        mModeBeforePause = mSelectionMode;
        mSelectionMode = SelectionMode::None;
    }
    else
        mSelectionMode = mModeBeforePause;
    ApplySelectionMode();
}

void TutoEditorController::WriteZoneElements(StepController& step)
{
    step.WriteZones(*mDocument);
}

// Moves the files of the tutorials folder into a new folder beside it and returns that path with a
// trailing slash. An empty result tells the caller that there is no backup to restore.
std::string TutoEditorController::BackupTutorials()
{
    if (mTutoAction == nullptr)
        return {};
    const std::string folder = WithoutTrailingSlash(mTutoAction->GetFolder());
    std::error_code error;
    if (folder.empty())
        return {};
    if (!fs::exists(folder, error))
    {
        // The folder is made so that it exists for whatever writes tutorials next; being new, it
        // has nothing to back up.
        fs::create_directories(folder, error);
        return {};
    }
    if (!fs::is_directory(folder, error))
        return {};
    // One .xml file is enough to make a backup, and then the other files of the folder move along
    // with it.
    bool hasTutorial = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".xml")
            hasTutorial = true;
    if (!hasTutorial)
        return {};
    // For the folder "/data/tutorials" and a stamp S this gives "/data/tutorials_backup_S/", or
    // "/data/tutorials_backup_S_2/" when the first is taken.
    const std::string backup =
        FreeFolderName(fs::path(folder).parent_path().string() + "/tutorials_backup_" + Stamp()) + "/";
    try
    {
        fs::create_directories(backup);
        // The paths are gathered before anything moves, because whether a running directory
        // iterator notices removed files is unspecified. Subfolders are left where they are.
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (!entry.is_directory())
                files.push_back(entry.path());
        for (const fs::path& file : files)
            MoveFileSafely(file, fs::path(backup) / file.filename());
    }
    catch (const std::exception& e)
    {
        // What was not moved stays where it was; what was moved is in the backup.
        CLOG("gui", CLog::kError, "[BackupTutorials] ", e.what());
        return {};
    }
    return backup;
}

// Moves the files of a backup back into the tutorials folder. The result is true only when none
// had to stay behind, and a file already in the folder wins over the one in the backup.
bool TutoEditorController::RestoreBackup(const std::string& backupFolder)
{
    if (mTutoAction == nullptr || backupFolder.empty())
        return false;
    const fs::path folder(WithoutTrailingSlash(mTutoAction->GetFolder()));
    bool all = true;
    try
    {
        fs::create_directories(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(backupFolder))
        {
            if (entry.is_directory())
                continue;
            const fs::path target = folder / entry.path().filename();
            if (fs::exists(target))
            {
                CLOG("gui", CLog::kWarning, "[RestoreBackup] Kept in the backup, a newer file exists: ", target.string());
                all = false;
                continue;
            }
            MoveFileSafely(entry.path(), target);
        }
        std::error_code error;
        // fs::remove deletes a folder only when it is empty, so a backup that still holds
        // something stays on disk, and the error is ignored.
        if (all)
            fs::remove(WithoutTrailingSlash(backupFolder), error);
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "[RestoreBackup] ", e.what());
        return false;
    }
    return all;
}

// With all false the open tutorial's file is copied and the path of the copy returned. With all
// true a stamped folder with tutorials and presets is built, a zip is put beside it, and the
// folder's path is returned. A failure gives an empty string.
std::string TutoEditorController::ExportTutorials(const std::string& destination, bool all)
{
    // The copies below are made from the files on disk, so the pending edits are written there
    // first.
    SaveTuto();
    if (mTutoAction == nullptr)
        return {};
    const std::string target = WithoutTrailingSlash(destination);
    try
    {
        if (!all)
        {
            const std::vector<std::string> names = mTutoAction->GetTutoNames();
            // The id may lie outside the list, which gives an empty name; the file's own name then
            // takes over, "Intro" for "/t/Intro.xml".
            std::string name = mCurrentTutoId < names.size() ? names[mCurrentTutoId] : std::string();
            if (!IsPlainFileName(name))
                name = fs::path(mTutoPath).stem().string();
            const std::string file = target + "/" + name + ".xml";
            fs::copy_file(mTutoPath, file, fs::copy_options::overwrite_existing);
            return file;
        }
        const std::string folder = FreeFolderName(target + "/export_tutorials_" + Stamp());
        // This makes the export folder and its subfolder in one go, so "presets" exists even when
        // there are no presets to copy.
        fs::create_directories(folder + "/presets");
        for (const Tutorial& tutorial : mTutoAction->GetTutorials())
        {
            // A name read from a file stays a file name inside the export.
            const std::string name =
                IsPlainFileName(tutorial.name) ? tutorial.name : fs::path(tutorial.path).stem().string();
            fs::copy_file(tutorial.path, folder + "/" + name + ".xml", fs::copy_options::overwrite_existing);
        }
        std::error_code error;
        if (fs::is_directory(mTutoPresetFolder, error))
            for (const fs::directory_entry& entry : fs::directory_iterator(mTutoPresetFolder))
                fs::copy(entry.path(), fs::path(folder) / "presets" / entry.path().filename(),
                         fs::copy_options::recursive);
        // The archive lies next to the folder and not in it, so the walk below does not meet the
        // zip being written.
        zip::ZipWriter archive(folder + ".zip");
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        // Directory order is unspecified; sorting gives the same files the same entry order each
        // time.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files)
        {
            std::ifstream in(file, std::ios::binary);
            // Entry names are relative with forward slashes on each platform, for example
            // "presets/Intro_Step1".
            archive.AddEntry(fs::relative(file, folder).generic_string(), in);
        }
        archive.Commit();
        return folder;
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "[ExportTutorials] ", e.what());
        return {};
    }
}

// Writes a new tutorial file and opens it. An existing file of that name is never overwritten: the
// result is false and the open tutorial stays open.
bool TutoEditorController::CreateTuto(const std::string& name, bool duplicate)
{
    if (mTutoAction == nullptr || AreEditsPaused())
        return false;
    if (!IsPlainFileName(name))
    {
        CLOG("gui", CLog::kError, "[CreateTuto] Not a tutorial name: ", name);
        return false;
    }
    const std::string folder = WithoutTrailingSlash(mTutoAction->GetFolder());
    std::error_code error;
    if (folder.empty())
        return false;
    // create_directories also returns false when there was nothing to create, so the existence
    // test has to come first.
    if (!fs::exists(folder, error) && !fs::create_directories(folder, error))
    {
        CLOG("gui", CLog::kError, "[CreateTuto] Cannot create ", folder, ": ", error.message());
        return false;
    }
    const std::string path = folder + "/" + name + ".xml";
    if (Exists(path))
        return false;
    std::string text = kTemplate;
    if (duplicate && mTutoOpen)
    {
        // The duplicate is read from the file, so the edits in memory are saved to it beforehand.
        SaveTuto();
        text = ReadFileText(mTutoPath);
    }
    if (!WriteText(path, text))
    {
        CLOG("gui", CLog::kError, "[CreateTuto] Cannot write ", path);
        return false;
    }
    // Loading the new file replaces the open tutorial, whose edits are therefore written out now.
    SaveTuto();
    if (mBuilder != nullptr)
        mTutoAction->ReloadTutorials(mBuilder->GetContext());
    LoadTutoFromPath(path);
    return true;
}

// Deletes the open tutorial's file and brings the controller back to the state with no tutorial
// open.
void TutoEditorController::DeleteTuto()
{
    if (AreEditsPaused())
        return;
    std::error_code error;
    if (!mTutoPath.empty())
        fs::remove(mTutoPath, error);
    // The highlights go off while the list still tells which components carry them.
    for (DeclarativeUI::SmartComponent* component : mHighlighted)
        SetHighlight(component, false);
    mSteps.clear();
    mHighlighted.clear();
    mSlots.clear();
    // mCurrentStep points at an element of mSteps, which is already cleared, so it must be null
    // before ShowCurrentZones and Notify run.
    mCurrentStep = nullptr;
    mTutoPath.clear();
    mCurrentTutoId = 0;
    // An empty document takes the old one's place instead of null, because other methods
    // dereference mDocument without a test.
    mDocument = std::make_unique<XmlDocument>();
    mRoot = nullptr;
    mTutoOpen = false;
    ShowCurrentZones();
    Notify();
}

// Stores the current preset as a file named after the tutorial and the step, and enters it in the
// step. The step is changed last, so after a failure it still names its former preset.
bool TutoEditorController::SavePreloadedPreset()
{
    if (mCurrentStep == nullptr || mPresetManager == nullptr || AreEditsPaused() || mTutoPresetFolder.empty())
        return false;
    std::string written;
    if (!mPresetManager->WriteCurrentPresetToTempFile(written))
    {
        CLOG("gui", CLog::kError, "[SavePreloadedPreset] The current preset could not be written");
        return false;
    }
    const auto position = std::find_if(mSteps.begin(), mSteps.end(),
                                       [this](const auto& s) { return s.get() == mCurrentStep; });
    // The step number counts from 1: the third step of Intro.xml gives "Intro_Step3".
    const std::string name =
        fs::path(mTutoPath).stem().string() + "_Step" + std::to_string(position - mSteps.begin() + 1);
    const fs::path target = fs::path(mTutoPresetFolder) / name;
    // The partial file lies in the target's own folder, so the rename stays within one file system
    // and replaces the old preset in a single step.
    const fs::path partial = fs::path(mTutoPresetFolder) / (name + ".part");
    std::error_code error;
    try
    {
        fs::create_directories(mTutoPresetFolder);
        // The old preset is replaced only by a complete new one.
        fs::copy_file(written, partial, fs::copy_options::overwrite_existing);
        fs::rename(partial, target);
    }
    catch (const std::exception& e)
    {
        fs::remove(partial, error);
        fs::remove(written, error);
        CLOG("gui", CLog::kError, "[SavePreloadedPreset] ", e.what());
        return false;
    }
    fs::remove(written, error);
    mCurrentStep->SetPreloadedPreset(mTutoPresetSubPath + "/" + name, *mDocument);
    return true;
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
