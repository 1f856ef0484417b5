/*
 * Exports preset lists, comments, artists and spell issues as text files, and reads the comments
 * file back into the presets. The three preset exports fetch the selected presets, stop when there
 * is no source, open a file in the folder from ReadExportFolder and add an equal share of progress
 * for each preset written. ImportComments reverses ExportComments: each line holds a path relative
 * to the presets folder, a separator and the comment. Messages, progress and taskState are shared
 * with the controller's other tasks, and a cancel request arrives through taskState.
 */
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
constexpr const char* kExportFolderKey = "SoundDesign_export_folder_path";
constexpr const char* kOpenError = "Error when trying to open file";
constexpr char kSeparator = ';';

/** Comments go into one field: the separator becomes a full stop. */
std::string CommentField(const std::string& comment)
{
    // Otherwise a comment such as "Soft; wide" would spread over two fields; it is written as
    // "Soft. wide".
    return stlutils::ReplaceAll(comment, ";", ".");
}

/** The presets-folder-relative path the comments import reads back. */
std::string RelativePresetPath(const PresetDataId& identity)
{
    const std::string root = GetInstrumentFullName(identity.instrumentType, true);
    // Forward slashes keep the exported path independent of the platform's separator.
    return stlutils::ReplaceAll(identity.GetPresetFilePath(root, identity.factory), "\\", "/");
}

/** Binary mode: lines end with "\n" and bytes are written as stored. */
bool OpenOutput(std::ofstream& out, const std::string& path)
{
    out.open(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    return out.is_open();
}

/** The preset file of a comments line, or "" when the relative path is
    absolute or leaves the presets folder (links resolved). */
std::string ResolveInsidePresets(const std::string& presetsRoot, const std::string& relative)
{
    namespace fs = std::filesystem;
    const fs::path rel = fs::u8path(relative);
    // has_root_name also catches a Windows drive-relative path such as "C:x", which is_absolute
    // does not. An embedded NUL would end the name early in calls that take C strings.
    if (relative.empty() || rel.is_absolute() || rel.has_root_name() || relative.find('\0') != std::string::npos)
        return {};
    std::error_code error;
    // The root is resolved as well, since a root reached through a link would not be a prefix of
    // the resolved joined path. weakly_canonical accepts a path whose tail does not exist.
    fs::path root = fs::weakly_canonical(fs::u8path(presetsRoot), error);
    if (error)
        return {};
    const fs::path joined = fs::weakly_canonical(root / rel.lexically_normal(), error);
    if (error)
        return {};
    const fs::path inside = joined.lexically_relative(root);
    // A path outside the root comes out with ".." in front, and the root itself as ".". With the
    // root "/p", "A/../../x" joins to "/x", gives "../x" and is refused.
    if (inside.empty() || *inside.begin() == ".." || *inside.begin() == ".")
        return {};
    return presetsRoot + "/" + relative;
}
} // namespace

bool SoundDesignerModeController::HasSource() const
{
    // Without one the preset list said "Please select a pack": no file then.
    return IsUsingResultList() || !GetPackName().empty();
}

// Looks the folder up in the plug-in's slot state, takes the default when none is stored, and
// keeps the answer in exportFolder for calls that cannot reach the message thread.
std::string SoundDesignerModeController::ReadExportFolder()
{
    std::string folder;
    bool stored = false;
    // The plug-in's state belongs to the message thread.
    const bool read = WithMessageThreadState([&] {
        stored = presetManager != nullptr && presetManager->GetSlotStringValue(kExportFolderKey, folder, 0);
    });
    // Taken after the message-thread call, so the mutex is not held while waiting for that thread.
    const std::lock_guard<std::mutex> lock(exportFolderMutex);
    if (!read)
        return exportFolder; // the task is being cancelled: the last folder read
    if (!stored)
        folder = defaultExportFolder();
    exportFolder = folder;
    return folder;
}

void SoundDesignerModeController::SetExportFolder(const std::string& folder)
{
    if (presetManager != nullptr)
        presetManager->SetSlotStringValue(kExportFolderKey, folder, false, 0);
    // Shows the folder as read back, not the argument: without a preset manager nothing is stored
    // and the default appears.
    SetMessage("New path : " + ReadExportFolder(), kSuccess);
    ShowMessage();
}

void SoundDesignerModeController::ExportPresetsToCsv()
{
    const std::string pack = GetPackName();
    SetMessage("Exporting " + pack + " to CSV", kSuccess);
    // Fetched before the source test because this call sets the message that remains when
    // HasSource is false.
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    if (!HasSource())
        return;
    // Four presets give 0.25 each; the test avoids dividing by zero for an empty list.
    const double step = presets.empty() ? 0.0 : 1.0 / static_cast<double>(presets.size());
    std::ofstream out;
    if (!OpenOutput(out, ReadExportFolder() + "/" + pack + ".csv"))
    {
        SetMessage(kOpenError, kError);
        return;
    }
    out << "Preset";
    // The empty last heading makes the line end with a separator.
    for (const char* heading : {"Designer", "Bank", "Instrument", "Type", "Subtype", "Artist", "Comment", ""})
        out << kSeparator << heading;
    out << '\n';

    IPresetBrowserController& browser = RequireBrowser();
    for (const PresetDataId& identity : presets)
    {
        const std::string path = browser.GetPresetPath(identity, true);
        PresetData preset;
        // The file is read only to leave out presets that cannot be loaded; the row itself is
        // built from identity.
        if (path.empty() || !PresetData::ReadPresetFile(path, preset, PresetData::kReadApplyUpdates))
            continue;
        // A cancel is noticed between presets. Rows written so far stay in the file, which the
        // stream closes on leaving the scope.
        if (taskState.load() == kCancelRequested)
        {
            progress.store(1.0);
            SetMessage("Export cancelled", kWarning);
            return;
        }
        const std::string instrument =
            identity.instrumentType < kInstrumentTypeCount ? GetInstrumentTypeEntry(identity.instrumentType).baseName
                                                           : std::string();
        out << identity.name << kSeparator << identity.soundDesigner << kSeparator << identity.pack << kSeparator
            << instrument << kSeparator << identity.GetType() << kSeparator << identity.GetSubtype() << kSeparator
            << identity.artist << kSeparator << CommentField(identity.comment) << '\n';
        AddProgress(step);
    }
    out.close();
    SetMessage("Successfully exported to CSV", kSuccess);
}

void SoundDesignerModeController::ExportComments()
{
    SetMessage("Exporting comments to text", kSuccess);
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    if (!HasSource())
        return;
    const double step = presets.empty() ? 0.0 : 1.0 / static_cast<double>(presets.size());
    std::ofstream out;
    if (!OpenOutput(out, ReadExportFolder() + "/" + GetPackName() + "_COMMENTS.csv"))
    {
        SetMessage(kOpenError, kError);
        return;
    }
    for (const PresetDataId& identity : presets)
    {
        // ImportComments splits this layout again. There is no heading line, because the import
        // would take it for a preset.
        out << RelativePresetPath(identity) << kSeparator << CommentField(identity.comment) << '\n';
        AddProgress(step);
    }
    out.close();
    progress.store(1.0);
    SetMessage("Successfully exported comments to text", kSuccess);
}

void SoundDesignerModeController::ExportArtists()
{
    SetMessage("Exporting artists to csv", kSuccess);
    progress.store(0.0);
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    if (!HasSource())
        return;
    const double step = presets.empty() ? 0.0 : 1.0 / static_cast<double>(presets.size());
    try
    {
        std::ofstream out;
        // A stream that goes bad while writing now throws, and the handler below reports it.
        out.exceptions(std::ios::badbit);
        if (OpenOutput(out, ReadExportFolder() + "/" + GetPackName() + "_ARTISTS.csv"))
        {
            for (const PresetDataId& identity : presets)
            {
                out << identity.name << kSeparator << identity.artist << '\n';
                AddProgress(step);
            }
        }
    }
    catch (const std::exception&)
    {
        CLOG("preset", CLog::kError, "Could not generate artist file for pack");
        SetMessage(kOpenError, kError);
    }
    // Reached after an exception too, so progress ends at 1.0 either way.
    progress.store(1.0);
}

void SoundDesignerModeController::ExportSpellIssues()
{
    SetMessage("Exporting spell issues to text", kSuccess);
    std::ofstream out;
    if (!OpenOutput(out, ReadExportFolder() + "/preset_spell_issues.txt"))
    {
        SetMessage(kOpenError, kError);
        return;
    }
    {
        // SaveFixedPreset updates warnings under the same mutex, so it cannot change the list
        // during this loop. The block releases the lock before the file is closed.
        const std::lock_guard<std::mutex> lock(taskMutex);
        for (const PresetIssue& issue : warnings.GetIssues(44))
            out << issue.message << '\n';
    }
    out.close();
    progress.store(1.0);
    SetMessage("Successfully exported spell issues to text", kSuccess);
}

// Each line is finished before the next is read, so an error stops the run with the presets of
// earlier lines already rewritten.
void SoundDesignerModeController::ImportComments()
{
    SetMessage("Importing comments into presets", kImport);
    const std::string source = importFilePath;
    std::error_code error;
    // With the error_code overload a failed lookup counts as not found instead of throwing.
    if (source.empty() || !std::filesystem::exists(std::filesystem::u8path(source), error))
    {
        SetMessage(kOpenError, kError);
        return;
    }
    std::ifstream in(std::filesystem::u8path(source), std::ios::binary);
    if (!in.is_open())
    {
        SetMessage(kOpenError, kError);
        return;
    }
    std::string line;
    while (true)
    {
        // A file with no lines succeeds without touching a preset.
        if (!std::getline(in, line))
        {
            SetMessage("Successfully import comments into presets", kSuccess);
            return;
        }
        if (taskState.load() == kCancelRequested)
            return;
        // Binary mode keeps the "\r" of "\r\n" line ends; left in place it would join the comment
        // and hide a closing quote.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The first separator of either kind splits the line: "A/B;Soft, warm" gives the path
        // "A/B" and the comment "Soft, warm". A line with neither, even a blank one, ends the
        // import.
        const std::size_t separator = line.find_first_of(",;");
        if (separator == std::string::npos)
        {
            SetMessage("Bad formatted: " + line, kError);
            return;
        }
        const std::string relative = line.substr(0, separator);
        std::string comment = line.substr(separator + 1);
        // The size test leaves a lone quote alone, as it would count as both the opening and the
        // closing one. Two quotes with nothing between them give an empty comment.
        if (comment.size() > 1 && comment.front() == '"' && comment.back() == '"')
            comment = comment.substr(1, comment.size() - 2);

        const std::string path = ResolveInsidePresets(presetsRoot, relative);
        if (path.empty())
        {
            CLOG("preset", CLog::kError, "Refused preset path outside the presets folder: ", relative);
            SetMessage("Cannot load preset " + line, kError);
            return;
        }
        PresetData preset;
        if (!PresetData::ReadPresetFile(path, preset, PresetData::kReadApplyUpdates))
        {
            SetMessage("Cannot load preset " + line, kError);
            return;
        }
        // Only this field is replaced; everything else goes back as the read delivered it.
        preset.id.comment = comment;
        if (!PresetData::WritePresetFile(path, preset))
        {
            SetMessage("Cannot write comment for " + line, kError);
            return;
        }
    }
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
