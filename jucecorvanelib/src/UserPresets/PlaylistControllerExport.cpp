// The playlist controller's archive export, copy and paste of entries, and
// the clean-up of playlists whose folder is gone.

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include "jucecorvanelib/src/Json/PlaylistFile.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"
#include "ziptool/src/ZipTool.h"

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

namespace
{
// Zips a playlist folder into an archive, duplicates copied entries into a playlist, and deletes
// playlist rows whose folder no longer exists. Export runs in two halves: PrepareExport checks the
// names and builds a job of plain text, and the static WriteArchive needs only that job, so it can
// run on another thread. Pasting uses the rows CopySelection stored earlier; it copies the preset
// files first, records them through the browser controller, saves the playlist file last, and
// undoes the copies when a step fails.
constexpr const char* kCategory = "playlists";
} // namespace

fs::path PlaylistController::DataRoot() const
{
    return model->GetDataRoot();
}

fs::path PlaylistController::PlaylistsFolder() const
{
    return DataRoot() / fs::u8path(instrumentName) / PlaylistFile::kPlaylistsFolderName;
}

namespace
{
bool ExportFailed(const std::string& archivePath, const std::string& reason)
{
    CLOG("playlists", CLog::kError, "[PlaylistFile::Export] Couldn't zip : ", archivePath,
         reason.empty() ? "" : " : ", reason);
    return false;
}
} // namespace

std::optional<PlaylistArchiveJob> PlaylistController::PrepareExport(const std::string& playlist,
                                                                    const std::string& archivePath,
                                                                    const std::string& folderName) const
{
    // The folder name becomes the top folder of whoever unpacks the archive.
    if (ValidateItemName(folderName) != 0)
    {
        ExportFailed(archivePath, "invalid folder name " + folderName);
        return std::nullopt;
    }
    if (ValidateItemName(playlist) != 0)
    {
        ExportFailed(archivePath, "invalid playlist name " + playlist);
        return std::nullopt;
    }
    return PlaylistArchiveJob{(PlaylistsFolder() / fs::u8path(playlist)).generic_u8string(), archivePath, folderName};
}

bool PlaylistController::WriteArchive(const PlaylistArchiveJob& job)
{
    try
    {
        zip::ZipFolder(job.source, job.archive, job.folderName);
    }
    catch (const std::exception& e)
    {
        return ExportFailed(job.archive, e.what());
    }
    std::error_code error;
    // ZipFolder returning without an exception is not taken as success: the archive must exist as
    // a regular file. The error_code overload keeps this check from throwing.
    if (job.archive.empty() || !fs::is_regular_file(fs::u8path(job.archive), error))
        return ExportFailed(job.archive, "");
    return true;
}

bool PlaylistController::Export(const std::string& playlist, const std::string& archivePath,
                                const std::string& folderName)
{
    const std::optional<PlaylistArchiveJob> job = PrepareExport(playlist, archivePath, folderName);
    return job.has_value() && WriteArchive(*job);
}

// The rows are stored by value, so they survive a switch to another playlist, but the preset files
// are read only when pasting. The set yields rows in ascending order, which keeps the playlist's
// order; a selection of song rows alone leaves nothing to paste.
void PlaylistController::CopySelection(const std::set<std::int32_t>& rows)
{
    copiedFromPlaylist = currentPlaylist;
    copiedEntries.clear();
    for (const std::int32_t row : rows)
        if (IsPresetRow(row))
            copiedEntries.push_back(entries[static_cast<std::size_t>(row)]);
}

// Undoes a paste. A key of 0 skips the browser controller's delete, but the folder goes either
// way. The file's whole parent folder is removed, so pass only paths whose uuid folder holds
// nothing else.
void PlaylistController::RemoveCopies(const std::vector<std::pair<std::string, std::int64_t>>& copies)
{
    for (const auto& [path, key] : copies)
    {
        if (key != 0)
            browserController->DeletePreset(std::to_string(key), path);
        std::error_code error;
        fs::remove_all(fs::u8path(path).parent_path(), error);
    }
}

bool PlaylistController::PasteCopiedElements(std::int32_t target, const std::string& playlist)
{
    if (copiedEntries.empty())
        return false;
    std::string name = playlist;
    std::vector<PlaylistSongInfo> songList;
    std::vector<PlaylistEntry> rows;
    if (!playlist.empty())
        BuildEntries(playlist, songList, rows);
    else if (currentPlaylist.empty())
        return false;
    else
    {
        name = currentPlaylist;
        rows = entries;
    }

    // Where the rows go, and so which song's folder takes the copies, is
    // known before anything is copied.
    const std::size_t position =
        target == -2 ? rows.size() : static_cast<std::size_t>(std::max<std::int32_t>(target, 0)) + 1;
    // Target 0 gives position 1, right after the first row, and -1 is treated like 0. With 4 rows,
    // target 3 gives 4, the end, while target 4 gives 5 and is refused.
    if (position > rows.size())
        return false;
    std::string songName;
    // Walks back from the row before the insert position to the nearest song. For song A, preset,
    // song B, preset, target 1 starts at row 1 and finds A; target 2 starts at row 2 and finds B.
    for (std::size_t row = position; row-- > 0 && songName.empty();)
        if (rows[row].isSong)
            songName = rows[row].song.name;
    if (songName.empty() || ValidateItemName(songName) != 0 || ValidateItemName(name) != 0)
        return false;

    // Works on a duplicate, so the stored rows stay unchanged and can be pasted again.
    std::vector<PlaylistEntry> pasted = copiedEntries;
    std::vector<std::pair<std::string, std::int64_t>> copies;
    for (PlaylistEntry& row : pasted)
    {
        // A fresh uuid folder for each row lets the same preset be pasted repeatedly;
        // copy_options::none makes an existing destination an error instead of overwriting it.
        const std::string uuid = MakeRandomHexId(PlaylistFile::kUuidPattern);
        const fs::path destination =
            PlaylistsFolder() / fs::u8path(name) / fs::u8path(songName) / uuid / fs::u8path(row.preset.presetName);
        const std::string destinationText = destination.generic_u8string();
        try
        {
            if (ValidateItemName(row.preset.presetName) != 0)
                throw std::runtime_error("invalid preset name");
            fs::create_directories(destination.parent_path());
            fs::copy_file(fs::u8path(row.preset.filePath), destination, fs::copy_options::none);
        }
        catch (const std::exception& e)
        {
            std::string source = row.preset.filePath;
            std::replace(source.begin(), source.end(), '\\', '/');
            CLOG(kCategory, CLog::kError, "[PlaylistController::PasteCopiedElements] Failed to copy file : ", source,
                 " to ", destinationText, " : ", e.what());
            std::error_code error;
            // The failing row is not in copies yet, so its folder is removed here and the earlier
            // ones by RemoveCopies.
            fs::remove_all(destination.parent_path(), error);
            RemoveCopies(copies);
            return false;
        }
        row.preset.uuid = uuid;
        row.preset.filePath = destinationText;
        row.preset.songName = songName;
        PresetDataId identity;
        PresetData::ReadPresetId(destinationText, identity, 3);
        copies.emplace_back(destinationText, browserController->AddOrUpdatePreset(identity, destinationText, 0, true));
    }

    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(position), pasted.begin(), pasted.end());
    const bool saved = Guarded("PasteCopiedElements", false, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(name);
        return file != nullptr && file->SetOrder(rows) && SyncAndSave(*file);
    });
    // Without a saved playlist nothing would refer to the new files, so they are removed again.
    if (!saved)
        RemoveCopies(copies);
    return saved;
}

void PlaylistController::RemoveOrphanPlaylists()
{
    struct Row
    {
        std::string key, name, instrumentKey;
    };
    std::vector<Row> rows;
    // The rows are gathered first and deleted after the query has ended, so the table does not
    // change while it is being read.
    model->GetDatabase().execute(
        "SELECT key_id, name, instrument_key FROM Playlists_V2",
        [](void* data, int count, char** texts, char**) {
            if (count >= 3)
                static_cast<std::vector<Row>*>(data)->push_back(
                    {texts[0] ? texts[0] : "", texts[1] ? texts[1] : "", texts[2] ? texts[2] : ""});
            return 0;
        },
        &rows);
    for (const Row& row : rows)
    {
        const std::optional<long long> key = ReadIntegerText(std::string_view(row.instrumentKey), 0, UINT32_MAX);
        if (!key)
            continue;
        const auto type = static_cast<std::uint32_t>(*key);
        const std::string instrument = GetInstrumentFullName(type, true);
        // Without an instrument name the folder cannot be worked out, so the row is left alone
        // rather than counted as an orphan.
        if (instrument.empty() || row.key.empty())
            continue;
        // A name that cannot be a folder name has no folder.
        bool exists = false;
        if (ValidateItemName(row.name) == 0)
        {
            std::error_code error;
            exists = fs::exists(DataRoot() / fs::u8path(instrument) / PlaylistFile::kPlaylistsFolderName /
                                    fs::u8path(row.name),
                                error) &&
                     !error;
        }
        if (!exists)
            model->DeletePlaylist(row.key);
    }
}

} // namespace Corvane::JuceCorvaneLib
