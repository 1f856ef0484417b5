#pragma once

#include "jucecorvanelib/src/PresetBrowser/IBrowserPlaylistController.h"
#include "jucecorvanelib/src/UserPresets/IPlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistArchiveWorker.h"
#include "jucecorvanelib/src/UserPresets/PlaylistLegacyImporter.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The playlist controller the preset browser creates and owns: loads
    entries through the browser, counts presets from a base song, adds preset
    files, and answers the browser's playlist questions (the browser's
    playlist mode is a current playlist). Message thread. */
class PlaylistController : public IPlaylistController, public IBrowserPlaylistController
{
public:
    PlaylistController(PresetBrowserModel& model, IPresetManager* presetManager,
                       IPresetBrowserController& browserController, bool keepsPresetCopies);
    /** Waits for a running import. */
    ~PlaylistController() override;

    /** Also records the usage event "Playlist"/"Set". */
    bool SetCurrentPlaylist(const std::string& name) override;
    /** Also refills the browser's "My Playlists" category. */
    void RefreshPlaylists() override;
    void RefreshHardwareBrowser() override;
    bool LoadEntry(std::int32_t index, bool selectOnly) override;

    /** The n-th preset counted from the base song, song rows not counted. */
    bool LoadPresetByNumber(std::int32_t number);
    void LoadHighlightedPreset();

    /** Each file at the end of the last song (a new song when there is none). */
    void AddPresetFilesToPlaylist(const std::vector<std::string>& paths, const std::string& playlist) override;
    void AddPresetFileToSong(const std::string& path, const std::string& playlist, const std::string& song);
    void AddPresetFilesAtPositions(const std::vector<std::pair<std::string, std::int32_t>>& files,
                                   const std::string& playlist, const std::string& song);
    /** The entries and their copies; the copied rows stay. */
    void RemovePresetEntries(const std::string& playlist, const std::vector<PlaylistPresetInfo>& presets);

    // --- The browser's view of the playlists (PlaylistControllerBrowsing.cpp) --

    void LoadPlaylists() override { ReadPlaylists(); }
    void ReadAgainAfterLock() override { IPlaylistController::ReadAgainAfterLock(); }
    std::size_t GetPlaylistCount() const override { return playlists.size(); }
    std::string GetPlaylistName(std::size_t index) const override;
    void OpenPlaylist(const std::string& name, std::int32_t index) override;
    std::size_t GetEntryCount() const override { return entries.size(); }
    std::size_t GetSongCount() const override { return songs.size(); }
    void SetCurrentSong(std::int32_t song) override { baseSongIndex = song; }
    bool SelectEntryInCurrentSong(std::int32_t index) override { return LoadPresetByNumber(index); }
    void SetHighlightIndex(std::int32_t index) override { HighlightIndex(index, false); }
    bool IsPlaylistMode() const override { return !currentPlaylist.empty(); }
    std::int32_t GetCurrentEntryIndex() const override { return currentIndex; }
    bool IsSongRow(std::int32_t index) const override { return IsRow(index) && !IsPresetRow(index); }
    void LoadNextPreset() override { IPlaylistController::LoadNextPreset(); }
    void LoadPreviousPreset() override { IPlaylistController::LoadPreviousPreset(); }
    void SetCurrentEntry(std::int32_t index) override;
    std::int32_t GetHighlightIndex() const override { return highlightIndex; }
    void HighlightNextPreset() override { IPlaylistController::HighlightNextPreset(); }
    void HighlightPreviousPreset() override { IPlaylistController::HighlightPreviousPreset(); }
    void EnsureHighlightOnPreset() override { IPlaylistController::EnsureHighlightOnPreset(); }
    void HighlightNextSong() override { IPlaylistController::HighlightNextSong(); }
    void HighlightPreviousSong() override { IPlaylistController::HighlightPreviousSong(); }
    void MoveToSong(bool next) override { LoadNeighbourSong(next); }
    void LoadHighlightedEntry() override { LoadHighlightedPreset(); }
    std::string GetHighlightedPresetLabel(bool withNumber) const override
    {
        return IPlaylistController::GetHighlightedPresetLabel(withNumber);
    }
    std::string GetHighlightedSongName() const override { return IPlaylistController::GetHighlightedSongName(); }
    std::pair<std::string, std::string> GetCurrentSongAndPresetName() const override
    {
        return IPlaylistController::GetCurrentSongAndPresetName();
    }
    PresetDataId GetEntryIdentity(std::int32_t index) const override;
    std::string GetEntryPath(std::int32_t index) const override;
    std::string GetArchiveExtension() const override { return IPlaylistController::GetArchiveExtension(); }
    void LeavePlaylistMode() override { SetCurrentPlaylist(""); }
    void OpenPlaylistByName(const std::string& name) override { SetCurrentPlaylist(name); }

    // --- Archives, copy and paste (PlaylistControllerExport.cpp) -------------

    /** Zips the playlist's folder with its copies into the archive, every
        entry below "<folderName>/"; false (logged) when no archive was made. */
    virtual bool Export(const std::string& playlist, const std::string& archivePath, const std::string& folderName);
    /** Export's checks and the folder to zip, for a writer on another
        thread; nullopt (logged as Export logs) when a name is refused. */
    std::optional<PlaylistArchiveJob> PrepareExport(const std::string& playlist, const std::string& archivePath,
                                                    const std::string& folderName) const;
    /** Writes the job's archive; any thread. False (logged) when no archive was made. */
    static bool WriteArchive(const PlaylistArchiveJob& job);
    /** The preset rows of the current playlist among the rows. */
    void CopySelection(const std::set<std::int32_t>& rows);
    /** Inserts the copied entries after the target row (-2: after the last)
        of the playlist (""; the current one), each with a new uuid and its
        own copy in the folder of the song it goes into. False, with nothing
        left behind, when nothing could be pasted. */
    virtual bool PasteCopiedElements(std::int32_t target, const std::string& playlist);
    /** Deletes the rows of playlists (of every instrument) whose folder is gone. */
    void RemoveOrphanPlaylists();

    // --- Import (PlaylistControllerImport.cpp) --------------------------------

    /** Imports a playlist archive, waiting for the task (on the message
        thread while running the message loop); false when it failed or
        while another import runs. */
    bool Import(const std::filesystem::path& archive) override;
    /** The import's body (worker thread, own database connection); never
        throws. */
    bool ImportInNewThread(const std::filesystem::path& archive);
    /** Indexes the preset files below the instrument folder. */
    bool ProcessPresetsFromImport();
    /** Turns a legacy project folder into a new playlist. */
    bool ImportLegacy(const std::string& projectName, const std::string& projectFolder);
    /** One playlist file per entry, written without its rows. */
    void SaveLegacyPlaylists(const UserPresets::LegacyProjectMap& projects);

    /** The song LoadPresetByNumber counts from; -1 until set. */
    std::int32_t baseSongIndex = -1;

protected:
    /** Blocks until no import runs. A subclass whose overrides a running
        import may call calls it first in its own destructor. */
    void WaitForImport();

private:
    std::filesystem::path DataRoot() const;
    std::filesystem::path PlaylistsFolder() const;
    /** The folders an import may remove folders inside. */
    std::vector<std::filesystem::path> ImportRoots() const;
    bool ImportSteps(const std::filesystem::path& archive, const std::filesystem::path& temporary,
                     std::filesystem::path& destination);
    /** Opens the new playlist and saves it with its rows, so it is listed. */
    void RegisterImportedPlaylist(const std::string& name);
    void RemoveCopies(const std::vector<std::pair<std::string, std::int64_t>>& copies);

    std::mutex importMutex;
    std::condition_variable importEnded;
    bool importRunning = false;
};

} // namespace Corvane::JuceCorvaneLib
