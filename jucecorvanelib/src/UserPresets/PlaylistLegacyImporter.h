#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::UserPresets
{

/** One "preset" element of a legacy concert file. */
struct LegacyPlaylistPreset
{
    std::int32_t idx = 0;
    /** Relative to the old playlist's folder; after planning, the new copy. */
    std::string path;
    std::string name;
    std::string uuid;
};

/** One "playlist" element: it becomes a song. */
struct LegacyPlaylist
{
    std::int32_t idx = 0;
    std::string name;
    std::string notes;
    std::vector<LegacyPlaylistPreset> presets;
};

/** One planned file copy. */
struct PresetToMove
{
    std::string source;
    std::string targetFolder;
    std::string targetPath;
};

/** The new playlist of one project and its planned copies. */
struct LegacyImportTarget
{
    std::string name;
    std::vector<PresetToMove> moves;
};

/** New playlist name → its songs, ascending by name. */
using LegacyProjectMap = std::map<std::string, std::vector<LegacyPlaylist>>;

/** Turns legacy playlist projects (folders "<project>.zplst" holding
    "Playlist/plugin.concert.xml" and one folder per old playlist) into
    playlists of this product. Stateless: every folder it works on is an
    argument (the presets root is the preset database's data root).

    Legacy input is not trusted: a preset "path" must be relative, without
    "..", and stay inside its old playlist's folder, and old playlist and
    preset names must be valid item names; anything else is skipped with a
    warning. ClearPath removes only folders strictly inside the roots its
    caller allows. Messages go to the category "init". */
class PlaylistLegacyImporter
{
public:
    PlaylistLegacyImporter() = delete;

    static constexpr const char* kProjectExtension = ".zplst";
    static constexpr const char* kProjectsFolder = "projects";
    static constexpr const char* kMarkerFile = "project_info.xml";
    static constexpr const char* kDoneMarkerFile = "project_info.xml.done";
    static constexpr const char* kBackupArchive = "ProjectsBackup.zip";
    static constexpr const char* kConcertFile = "plugin.concert.xml";
    static constexpr const char* kDemoProject = "Demo Playlist";

    /** The projects of "<resources>/projects" while its marker exists, each
        imported once under a unique name; the folder is then backed up into
        "<resources>/ProjectsBackup.zip" and removed. True when there was
        nothing to do, when the folder went, or when a project was imported
        (the marker is then renamed "project_info.xml.done", so a failed
        backup never imports them again). */
    static bool ImportLegacyORK(LegacyProjectMap& out, const std::string& resourcesFolder,
                                const std::string& presetsRoot);
    /** With the product's resources and presets folders. */
    static bool ImportLegacyORK(LegacyProjectMap& out);

    /** Appends the names of the folder's ".zplst" entries without their
        extension; true when names is not empty. */
    static bool GetAvailableProjectsORK(const std::string& folder, std::vector<std::string>& names);
    /** Unpacks (checked entries only) and renames the concert folder to
        "<project>.zplst". */
    static bool UnzipAndRenameProject(const std::string& project, const std::filesystem::path& archive,
                                      const std::string& destination);
    /** Reads a concert file; true when at least one playlist was read. */
    static bool ParseFromFile(std::vector<LegacyPlaylist>& out, const std::string& file);
    static bool PresetPathExists(const std::string& presetsRoot, const std::string& relative);
    /** Appends " (n)" while a playlist folder of the name exists for any
        instrument type (type 0: "<root>/Playlists"). Also used for
        imported playlists. */
    static void MakeUniqueProjectName(std::string& name, const std::string& presetsRoot);
    /** Plans one copy per readable, acceptable preset into
        "<root>/Trellion 3/Playlists/<target>/<old playlist>/<uuid>/<name>"
        and points the preset at it; true when one was planned. */
    static bool UpdatePathPresetToMove(const std::string& playlistFolder, std::vector<LegacyPlaylist>& playlists,
                                       LegacyImportTarget& target, const std::string& presetsRoot);
    /** Copies every move; true when every target exists afterwards. */
    static bool CopyPlaylists(const std::vector<PresetToMove>& moves);
    /** The folder zipped under "projects/"; true when the archive exists. */
    static bool BackupFolder(const std::string& archive, const std::string& folder);
    /** Removes the folder with its content when it lies strictly inside one
        of the allowed roots; true when it is gone afterwards. */
    static bool ClearPath(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& allowedRoots);

    /** Whether the path lies strictly inside the root (lexically, after
        normalising). */
    static bool IsStrictlyInside(const std::filesystem::path& path, const std::filesystem::path& root);
};

} // namespace Corvane::JuceCorvaneLib::UserPresets
