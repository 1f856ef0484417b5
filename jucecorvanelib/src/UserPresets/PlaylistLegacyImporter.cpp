/*
 * Moves legacy playlist projects into the presets tree: each archive is unpacked, its concert file
 * parsed, a free name chosen, the copies planned and then carried out. A failure reported by one
 * of these steps skips that project and the loop goes on with the next. The functions share no
 * state; the parsed playlists are handed from step to step, and planning rewrites their preset
 * paths to the new copies. Marker rename, backup and removal follow after the loop, in that order,
 * because the projects folder may go only once its archive exists.
 */
#include "jucecorvanelib/src/UserPresets/PlaylistLegacyImporter.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "ziptool/src/ZipTool.h"

#include <iomanip>
#include <sstream>

namespace Corvane::JuceCorvaneLib::UserPresets
{

namespace fs = std::filesystem;

namespace
{
constexpr const char* kCategory = "init";
constexpr const char* kProductInstrument = "Trellion 3";
// Upper bound of the name clash scan in MakeUniqueProjectName: types 0 to 104 are tried.
constexpr std::uint32_t kInstrumentTypeCount = 105;

// Wraps a path in double quotes for the log. The escape character is '&' instead of the default
// backslash, so backslashes stay single while a&b is written as "a&&b".
std::string Quoted(const std::string& path)
{
    std::ostringstream text;
    text << std::quoted(path, '"', '&');
    return text.str();
}

// UTF-8 with forward slashes, the form that fs::u8path reads back. Paths travel as such strings in
// the planned moves and in the presets.
std::string Text(const fs::path& path)
{
    return path.generic_u8string();
}

bool Exists(const fs::path& path)
{
    // The error_code overload does not throw; a path that cannot be queried counts as absent.
    std::error_code error;
    return fs::exists(path, error);
}

/** A preset's "path" as the concert file gives it: relative, no ".."
    component ("\" read as "/"). */
bool IsSafeLegacyPath(const std::string& path)
{
    // An embedded NUL is refused because system calls would end the path there, so the file opened
    // would differ from the path checked.
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    std::string generic = path;
    std::replace(generic.begin(), generic.end(), '\\', '/');
    const fs::path relative = fs::u8path(generic);
    // Appending an absolute path with operator/ replaces the left side, so such a path would drop
    // the playlist's folder altogether. A root name alone, as in "C:pad" on Windows, is refused
    // too.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return false;
    // Whole components are compared: "Pads/..warm" passes, while "Pads/../Warm" is refused even
    // though it would normalise to a path inside the folder.
    for (const fs::path& part : relative)
        if (part == "..")
            return false;
    return true;
}

/** The source stays inside the old playlist's folder once links resolve. */
bool ResolvesInside(const fs::path& source, const fs::path& folder)
{
    std::error_code error;
    // weakly_canonical resolves links in the part that exists and accepts a missing tail. Both
    // sides are resolved, so a link above the playlist's folder does not make a file within it
    // look foreign.
    const fs::path resolvedSource = fs::weakly_canonical(source, error);
    if (error)
        return false;
    const fs::path resolvedFolder = fs::weakly_canonical(folder, error);
    return !error && PlaylistLegacyImporter::IsStrictlyInside(resolvedSource, resolvedFolder);
}
} // namespace

// Compares component by component, not by string prefix. With the root "/r/projects/",
// "/r/projects/Gig" gives the relative path "Gig" and passes, "/r/projects" gives "." and
// "/r/projects2" gives "../projects2", which both fail. Links are not followed here;
// ResolvesInside resolves them before it calls this.
bool PlaylistLegacyImporter::IsStrictlyInside(const fs::path& path, const fs::path& root)
{
    const fs::path normalPath = path.lexically_normal();
    fs::path normalRoot = root.lexically_normal();
    // A trailing separator leaves an empty last component, which would disturb the comparison;
    // "/r/projects/" becomes "/r/projects".
    if (normalRoot.filename().empty())
        normalRoot = normalRoot.parent_path();
    if (root.empty() || !normalPath.is_absolute())
        return false;
    const fs::path relative = normalPath.lexically_relative(normalRoot);
    // An empty result means that no relative path exists, for instance with a relative root or
    // another drive.
    if (relative.empty() || relative == ".")
        return false;
    return *relative.begin() != "..";
}

//--- The automatic import ---------------------------------------------------------------

bool PlaylistLegacyImporter::ImportLegacyORK(LegacyProjectMap& out)
{
    return ImportLegacyORK(out, Resources::GetInstance().GetResourcesFolder(), GetPresetsFolder());
}

bool PlaylistLegacyImporter::ImportLegacyORK(LegacyProjectMap& out, const std::string& resourcesFolder,
                                             const std::string& presetsRoot)
{
    const fs::path resources = fs::u8path(resourcesFolder);
    const fs::path projects = resources / kProjectsFolder;
    // Without the marker there is nothing to do, which counts as success. This is also the state
    // after an earlier run renamed the marker.
    if (resourcesFolder.empty() || !Exists(projects / kMarkerFile))
        return true;
    // The playlists' copies go below the presets root, never below the
    // host's working folder.
    if (presetsRoot.empty() || !fs::u8path(presetsRoot).is_absolute())
    {
        CLOG_LOCATED(kCategory, CLog::kError, "[ImportLegacyORK] No presets folder: the projects are not imported");
        return false;
    }

    std::vector<std::string> names;
    // With no project found, the marker and the folder stay as they are.
    if (!GetAvailableProjectsORK(Text(projects), names))
        return false;

    // Taken by value, since MakeUniqueProjectName changes the name further down.
    for (std::string name : names)
    {
        if (name == kDemoProject)
            continue;
        const fs::path archive = projects / fs::u8path(name + kProjectExtension);
        if (!Exists(archive))
        {
            CLOG_LOCATED(kCategory, CLog::kError, "[ImportLegacyORK] Can't load project ", name,
                         ". File not found: ", Text(archive));
            continue;
        }
        const fs::path unpacked = projects / fs::u8path(name);
        // For a project "Gig" this is projects/Gig/Gig.zplst/Playlist. It is built from the old
        // name, so it has to be fixed before the name is made unique.
        const fs::path playlistFolder = unpacked / fs::u8path(name + kProjectExtension) / "Playlist";
        // Zero means accepted. The name becomes a folder below the presets root, so it is checked
        // before anything is deleted or unpacked for it.
        if (ValidateItemName(name) != 0)
        {
            CLOG_LOCATED(kCategory, CLog::kWarning, "[ImportLegacyORK] Project name refused, skipped: ", name);
            continue;
        }
        // Removes what an interrupted or failed run left behind, so that old files do not mix with
        // the fresh unpacking.
        ClearPath(unpacked, {projects});
        if (!UnzipAndRenameProject(name, archive, Text(unpacked)))
            continue;
        const fs::path concert = playlistFolder / kConcertFile;
        if (!Exists(concert))
        {
            CLOG_LOCATED(kCategory, CLog::kError, "[ImportLegacyORK] Can't find ", kConcertFile,
                         " For project: ", Text(archive));
            continue;
        }
        std::vector<LegacyPlaylist> playlists;
        if (!ParseFromFile(playlists, Text(concert)))
            continue;
        // Done only once the concert file was read. From here on, name is the new playlist's name
        // and no longer matches the folders on disk.
        MakeUniqueProjectName(name, presetsRoot);
        LegacyImportTarget target;
        target.name = name;
        // Copying starts only if planning found at least one preset. If either step fails, the
        // project stays out of the result and its unpacked folder is left in place.
        if (UpdatePathPresetToMove(Text(playlistFolder), playlists, target, presetsRoot) &&
            CopyPlaylists(target.moves))
        {
            ClearPath(unpacked, {projects});
            // By now the planned presets hold the paths of their new copies, so the entry does not
            // depend on the unpacked folder removed above.
            out[name] = std::move(playlists);
        }
    }

    // Once a project was imported, its copies make its name taken: importing
    // it again at the next start would give a second playlist.
    if (!out.empty())
    {
        // Comes before the backup, so a backup that fails cannot lead to a second import. A failed
        // rename is only logged, as the projects are imported already.
        std::error_code error;
        fs::rename(projects / kMarkerFile, projects / kDoneMarkerFile, error);
        if (error)
            CLOG_LOCATED(kCategory, CLog::kError, "[ImportLegacyORK] Couldn't rename ", Text(projects / kMarkerFile),
                         " : ", error.message());
    }
    // Without an archive the projects folder is kept; the result then depends only on whether
    // something was imported.
    if (!BackupFolder(Text(resources / kBackupArchive), Text(projects)))
        return !out.empty();
    // ClearPath stands first so that the removal is attempted even when projects were imported;
    // with the operands swapped it would be skipped.
    return ClearPath(projects, {resources}) || !out.empty();
}

bool PlaylistLegacyImporter::GetAvailableProjectsORK(const std::string& folder, std::vector<std::string>& names)
{
    try
    {
        const fs::path path = fs::u8path(folder);
        if (!fs::exists(path))
            CLOG_LOCATED(kCategory, CLog::kError,
                         " [ImportLegacyORK::GetAvailableProjectsORK] Project folder does not exist.", folder);
        else
            for (const fs::directory_entry& entry : fs::directory_iterator(path))
            {
                // Files and folders are both accepted, and the extension must match in case. Only
                // the last dot counts: "My.Gig.zplst" has 12 characters, and dropping the 6 of the
                // extension leaves "My.Gig".
                const std::string fileName = entry.path().filename().u8string();
                const std::size_t dot = fileName.rfind('.');
                if (dot != std::string::npos && fileName.compare(dot, std::string::npos, kProjectExtension) == 0)
                    names.push_back(fileName.substr(0, fileName.size() - 6));
            }
    }
    catch (const fs::filesystem_error& error)
    {
        // Falls through to the check below, so names collected before the error are still used.
        CLOG_LOCATED(kCategory, CLog::kError,
                     " [ImportLegacyORK::GetAvailableProjectsORK] Failed to find/create project directory: ",
                     error.what());
    }
    // Names are appended and the vector is not cleared, so entries the caller passed in count as
    // well.
    if (names.empty())
    {
        CLOG_LOCATED(kCategory, CLog::kError, " [ImportLegacyORK::GetAvailableProjectsORK] No project detected ",
                     folder);
        return false;
    }
    return true;
}

// Gives the concert folder a predictable name, whatever it was called inside the archive: an entry
// "Old.orconcert" of project "Gig" becomes "Gig.zplst". Finding no such entry is no failure here;
// the caller notices it when the concert file is missing.
bool PlaylistLegacyImporter::UnzipAndRenameProject(const std::string& project, const fs::path& archive,
                                                   const std::string& destination)
{
    try
    {
        zip::Unzip(Text(archive), destination);
    }
    catch (const std::exception& e)
    {
        CLOG_LOCATED(kCategory, CLog::kError, " [ImportLegacyORK::UnzipAndRenameProject] Failed to unzip ",
                     Text(archive), " ERROR CODE : ", e.what());
        return false;
    }
    const fs::path folder = fs::u8path(destination);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        const std::string extension = entry.path().extension().u8string();
        const std::string fileName = entry.path().filename().u8string();
        if ((extension != kProjectExtension && extension != ".orconcert") || fileName == project)
            continue;
        const fs::path target = folder / fs::u8path(project + kProjectExtension);
        CLOG_LOCATED(kCategory, CLog::kNotice, " [ImportLegacyORK::UnzipAndRenameProject] Renaming ",
                     Text(entry.path()), " To ", Quoted(Text(target)));
        std::error_code error;
        // An entry that already has the right name is left alone; error then keeps its default
        // value, which means success.
        if (entry.path() != target)
            fs::rename(entry.path(), target, error);
        if (error)
        {
            CLOG_LOCATED(kCategory, CLog::kNotice,
                         " [ImportLegacyORK::UnzipAndRenameProject] Cannot rename imported project folder from ",
                         Text(entry.path()), " to ", Text(target), error.message());
            return false;
        }
    }
    return true;
}

//--- Parsing and planning --------------------------------------------------------------

bool PlaylistLegacyImporter::ParseFromFile(std::vector<LegacyPlaylist>& out, const std::string& file)
{
    // A previous result is dropped first, so the emptiness test at the end speaks of this file
    // only.
    out.clear();
    CLOG_LOCATED(kCategory, CLog::kInfo, " [ImportLegacyORK::ParseFromFile] Opening playlist XML file : ", file);
    try
    {
        if (!Exists(fs::u8path(file)))
        {
            CLOG_LOCATED(kCategory, CLog::kInfo, " [ImportLegacyORK::ParseFromFile] File not found : ", file);
            return false;
        }
        XmlDocument document;
        const XmlNode* root = GetXmlRootNode(file, document);
        if (root == nullptr)
        {
            CLOG_LOCATED(kCategory, CLog::kError, " [ImportLegacyORK::ParseFromFile] Error on opening playlist XML file : ",
                         file);
            return false;
        }
        std::int32_t playlistIdx = 0;
        for (const XmlNode* node = FindXmlChild(root, "playlist"); node != nullptr; node = NextXmlSibling(node))
        {
            LegacyPlaylist playlist;
            // Both idx values are zero-based positions in the file; the preset count starts again
            // for each playlist.
            playlist.idx = playlistIdx++;
            playlist.name = GetRequiredXmlAttribute(node, "name");
            if (const XmlAttribute* notes = node->first_attribute("notes"))
                playlist.notes = notes->value();
            std::int32_t presetIdx = 0;
            for (const XmlNode* element = FindXmlChild(node, "preset"); element != nullptr;
                 element = NextXmlSibling(element))
            {
                LegacyPlaylistPreset preset;
                preset.idx = presetIdx++;
                preset.path = GetRequiredXmlAttribute(element, "path");
                if (const XmlAttribute* name = element->first_attribute("name"))
                    preset.name = name->value();
                else
                    preset.name = preset.path.substr(preset.path.rfind('/') + 1);
                // Becomes a folder of its own for each copy, which keeps presets of the same name
                // in one playlist apart.
                preset.uuid = MakeRandomHexId("%%%%-%%%%-%%%%-%%%%");
                playlist.presets.push_back(std::move(preset));
            }
            out.push_back(std::move(playlist));
        }
    }
    catch (const std::exception& e)
    {
        const std::string what = e.what();
        CLOG_LOCATED(kCategory, CLog::kError, "[ImportLegacyORK::ParseFromFile][XML] Error on parse playlist file ",
                     file, what.empty() ? "" : " : ", what);
        // Playlists read before the exception are still in out, so callers must go by the result
        // and not by the content.
        return false;
    }
    if (out.empty())
    {
        CLOG_LOCATED(kCategory, CLog::kError,
                     "[ImportLegacyORK::ParseFromFile] Failed to parse playlist file, outInfo is empty", file);
        return false;
    }
    return true;
}

bool PlaylistLegacyImporter::PresetPathExists(const std::string& presetsRoot, const std::string& relative)
{
    return Exists(fs::u8path(presetsRoot) / fs::u8path(relative));
}

// Repeats the scan over the instrument types until a whole pass finds no clash, because a suffix
// that is free for one type may be taken for another already passed. If "Live" and "Live (1)" both
// exist for one type, n runs to 2 and the name becomes "Live (2)".
void PlaylistLegacyImporter::MakeUniqueProjectName(std::string& name, const std::string& presetsRoot)
{
    int n = 0;
    for (bool changed = true; changed;)
    {
        changed = false;
        for (std::uint32_t type = 0; type < kInstrumentTypeCount; ++type)
        {
            const std::string instrument = GetInstrumentFullName(type, true);
            // An empty instrument name gives "Playlists/" directly below the root, without a
            // leading slash that would make the path absolute.
            const std::string prefix = (instrument.empty() ? "" : instrument + "/") + "Playlists/";
            if (!PresetPathExists(presetsRoot, prefix + name))
                continue;
            std::string candidate;
            do
                candidate = name + " (" + std::to_string(++n) + ")";
            while (PresetPathExists(presetsRoot, prefix + candidate));
            name = candidate;
            changed = true;
        }
    }
}

// Touches no file apart from reading the sources; CopyPlaylists does the writing. Playlists and
// presets are skipped one by one, and target.moves is set only when something was planned. A
// skipped preset stays in its playlist with its old path.
bool PlaylistLegacyImporter::UpdatePathPresetToMove(const std::string& playlistFolder,
                                                    std::vector<LegacyPlaylist>& playlists,
                                                    LegacyImportTarget& target, const std::string& presetsRoot)
{
    std::vector<PresetToMove> planned;
    const fs::path oldFolder = fs::u8path(playlistFolder);
    const fs::path newFolder = fs::u8path(presetsRoot) / kProductInstrument / "Playlists" / fs::u8path(target.name);
    for (LegacyPlaylist& playlist : playlists)
    {
        if (ValidateItemName(playlist.name) != 0)
        {
            CLOG_LOCATED(kCategory, CLog::kWarning,
                         "[ImportLegacyORK::UpdatePathPresetToMove] Playlist name refused, its presets are skipped: ",
                         playlist.name);
            continue;
        }
        for (LegacyPlaylistPreset& preset : playlist.presets)
        {
            std::string relative = preset.path;
            std::replace(relative.begin(), relative.end(), '\\', '/');
            const fs::path source = oldFolder / fs::u8path(playlist.name) / fs::u8path(relative);
            // The order matters: the two textual checks run first, and only a path that passes
            // them is looked up on disk by ResolvesInside.
            if (!IsSafeLegacyPath(preset.path) || ValidateItemName(preset.name) != 0 ||
                !ResolvesInside(source, oldFolder / fs::u8path(playlist.name)))
            {
                CLOG_LOCATED(kCategory, CLog::kWarning, "[ImportLegacyORK::UpdatePathPresetToMove] Preset refused in ",
                             playlist.name, ": path ", preset.path, ", name ", preset.name);
                continue;
            }
            // The record itself is not used; reading it shows whether the source is a readable
            // preset.
            PresetData record;
            if (!PresetData::ReadPresetFile(Text(source), record,
                                            PresetData::kReadCheckFileSystem | PresetData::kReadApplyUpdates))
            {
                CLOG_LOCATED(kCategory, CLog::kWarning, "[ImportLegacyORK::UpdatePathPresetToMove] Preset ",
                             Text(source), " could not be read");
                continue;
            }
            const fs::path folder = newFolder / fs::u8path(playlist.name) / preset.uuid;
            const std::string targetPath = Text(folder / fs::u8path(preset.name));
            planned.push_back({Text(source), Text(folder), targetPath});
            // Must come after the source path was built from the old value, which is lost here.
            preset.path = targetPath;
        }
    }
    if (planned.empty())
    {
        CLOG_LOCATED(kCategory, CLog::kWarning,
                     "[ImportLegacyORK::UpdatePathPresetToMove] No preset to move from playlists ");
        return false;
    }
    target.moves = std::move(planned);
    return true;
}

// Stops at the first failure and leaves the copies made so far in place; the caller then does not
// list the project.
bool PlaylistLegacyImporter::CopyPlaylists(const std::vector<PresetToMove>& moves)
{
    for (const PresetToMove& move : moves)
    {
        std::error_code error;
        const fs::path folder = fs::u8path(move.targetFolder);
        // The comma expression tests error instead of the return value, because create_directories
        // also returns false when the folder already exists.
        if (!fs::exists(folder, error) && (fs::create_directories(folder, error), error))
        {
            CLOG_LOCATED(kCategory, CLog::kError, "[ImportLegacyORK::CopyPlaylists] Couldn't create directory : ",
                         move.targetFolder, " ", error.value());
            return false;
        }
        fs::copy_file(fs::u8path(move.source), fs::u8path(move.targetPath), fs::copy_options::overwrite_existing,
                      error);
        if (error)
        {
            CLOG_LOCATED(kCategory, CLog::kError, "[ImportLegacyORK::CopyPlaylists] Couldn't copy file : \n",
                         move.source, " to \n", move.targetPath, " ", error.value());
            return false;
        }
    }
    // A second pass after all copies, so success means that every target is present at the end.
    for (const PresetToMove& move : moves)
        if (!Exists(fs::u8path(move.targetPath)))
        {
            CLOG_LOCATED(kCategory, CLog::kError, "[ImportLegacyORK::CopyPlaylists] File doesn't exist : \n",
                         move.targetPath);
            return false;
        }
    return true;
}

//--- Backup and removal ------------------------------------------------------------------

bool PlaylistLegacyImporter::BackupFolder(const std::string& archive, const std::string& folder)
{
    try
    {
        zip::ZipFolder(folder, archive, kProjectsFolder, true);
    }
    catch (const std::exception& e)
    {
        CLOG_LOCATED(kCategory, CLog::kError, "[ImportLegacyORK::BackupFolder] ", e.what());
    }
    std::error_code error;
    // The caller deletes the projects folder on the strength of this result, hence the look at the
    // disk.
    if (!fs::is_regular_file(fs::u8path(archive), error))
    {
        CLOG_LOCATED(kCategory, CLog::kError, "[ImportLegacyORK::BackupFolder] Couldn't archive : \n", archive);
        return false;
    }
    return true;
}

// The only place here that deletes folders. The missing-folder case is answered before the roots
// are checked, as nothing would be removed.
bool PlaylistLegacyImporter::ClearPath(const fs::path& folder, const std::vector<fs::path>& allowedRoots)
{
    const std::string text = Text(folder);
    if (!Exists(folder))
    {
        CLOG_LOCATED(kCategory, CLog::kNotice, "[ImportLegacyORK::ClearPath] The directory doesn't exist : ",
                     Quoted(text));
        return true;
    }
    // One matching root is enough. An empty list refuses everything, and so does a folder equal to
    // its root.
    if (std::none_of(allowedRoots.begin(), allowedRoots.end(),
                     [&](const fs::path& root) { return IsStrictlyInside(folder, root); }))
    {
        CLOG_LOCATED(kCategory, CLog::kError, "[ImportLegacyORK::ClearPath] Refused to delete a folder outside ",
                     "the import folders : ", Quoted(text));
        return false;
    }
    try
    {
        // remove_all deletes a symbolic link itself and does not follow it to its target.
        fs::remove_all(folder);
    }
    catch (const fs::filesystem_error& error)
    {
        CLOG_LOCATED(kCategory, CLog::kError,
                     "[ImportLegacyORK::ClearPath] Failed to delete old playlist directory : ", text, ": ",
                     error.what());
        return false;
    }
    catch (...)
    {
        CLOG_LOCATED(kCategory, CLog::kError,
                     "[ImportLegacyORK::ClearPath] Failed to delete old playlist directory (Unknown Error) : ",
                     Quoted(text));
        return false;
    }
    if (Exists(folder))
    {
        CLOG_LOCATED(kCategory, CLog::kError, "[ImportLegacyORK::ClearPath] Failed to delete old playlist directory : ",
                     Quoted(text));
        return false;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib::UserPresets
