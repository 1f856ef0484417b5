#pragma once

#include "jucecorvanelib/src/Json/PlaylistRecords.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/SqlValue.h"

#include "basictools/thread/PublishedCopy.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPlaylistHardware;
class IPlaylistsMenu;
class IPresetBrowserController;
class IPresetManager;
class PlaylistFile;
class PresetBrowserModel;

/** The user's playlists of the running instrument: the list of playlists,
    the songs of one current playlist and their flattened rows (a song row,
    then the rows of its presets, song after song), the loaded row
    (currentIndex) and the highlighted one (highlightIndex). Every change goes
    through one PlaylistFile (file, folders and database rows in step); the
    rows are then re-read from the database and the views told.

    Message thread only, no lock, except GetPublishedSelection: after every
    change of the playlist or its current row the controller publishes the
    selection, which any thread may read (a host saving its state from a
    worker). The only deferred work is the menu message posted to the same
    thread, which does nothing once the controller is gone.

    Files: IPlaylistController.cpp (reading, the entry list, the current
    playlist), IPlaylistControllerNavigation.cpp (stepping, highlight,
    labels), IPlaylistControllerEditing.cpp (playlists and songs),
    IPlaylistControllerEntries.cpp (preset entries and the shared open/save
    steps). */
class IPlaylistController
{
public:
    /** A view of the rows (the playlist editor, the live panel). */
    class IView
    {
    public:
        virtual ~IView() = default;
        /** The rows were rebuilt. */
        virtual void OnEntriesChanged() = 0;
        virtual void OnCurrentEntryChanged(std::int32_t index) = 0;
        /** Bring that row into view. */
        virtual void OnShowEntry(std::int32_t index) = 0;
        virtual void OnHighlightChanged(std::int32_t index) = 0;
    };

    /** Presets dragged from the browser: the record and its file path. */
    using BrowserPresetList = std::vector<std::pair<PresetData, std::string>>;

    /** Instrument: the product's (full name and type number from the tables). */
    IPlaylistController(PresetBrowserModel& model, IPresetManager* presetManager,
                        IPresetBrowserController& browserController, bool keepsPresetCopies);
    virtual ~IPlaylistController();

    IPlaylistController(const IPlaylistController&) = delete;
    IPlaylistController& operator=(const IPlaylistController&) = delete;

    // --- Terms and layout (IPlaylistController.cpp) --------------------------

    virtual std::string GetPlaylistTerm(bool plural) const;
    virtual std::string GetSongTerm(bool plural) const;
    std::string GetPresetTerm(bool plural) const;
    virtual std::string GetArchiveExtension() const;
    virtual bool UsesFixedLayout() const { return false; }
    virtual std::optional<std::int32_t> GetFixedSongCount() const { return std::nullopt; }
    virtual std::optional<std::int32_t> GetFixedPresetCount() const { return std::nullopt; }

    // --- Reading (IPlaylistController.cpp) -----------------------------------

    /** The songs of a playlist with their presets; false for an empty name or
        a failed statement (the songs read so far stay). */
    virtual bool ReadSongs(const std::string& playlist, std::vector<PlaylistSongInfo>& songs);
    virtual bool ReadSongPresets(std::vector<PlaylistPresetInfo>& presets, const std::string& playlist,
                                 std::int32_t songKey);
    /** Runs a preset query of ReadSongPresets' columns. */
    virtual std::vector<PlaylistPresetInfo> QueryPresetInfos(const std::string& sql,
                                                             const std::vector<SqlValue>& values);
    /** "<n> Songs - Last updated on dd/mm/YYYY - HH:MM" (local time); "" with
        no current playlist; the count and term only without a readable time. */
    virtual std::string GetCurrentPlaylistInfo();

    void ReadPlaylists();
    /** Once the database reads again: when a read met another connection's
        lock since the last call, the playlists and the open playlist's rows
        are read again and the menu and views told. */
    void ReadAgainAfterLock();
    /** Copy of the summary; out of range: logged, empty name and idx -1. */
    PlaylistSummary GetPlaylist(std::int32_t index) const;
    bool PlaylistExists(const std::string& name) const;
    /** The presets (songs) of the rows, in ascending row order; indexes
        outside the rows are skipped. */
    std::vector<PlaylistPresetInfo> GetSelectedPresets(const std::set<std::int32_t>& rows) const;
    std::vector<PlaylistSongInfo> GetSelectedSongs(const std::set<std::int32_t>& rows) const;
    /** The song of the nearest song row at or above the row; a default song
        when none. */
    PlaylistSongInfo GetSongOfEntry(std::int32_t row) const;
    /** "Song <n>" for the first n from 1 that the playlist (the current one
        by default) does not hold. */
    std::string NextFreeSongName() const { return NextFreeSongName(currentPlaylist); }
    std::string NextFreeSongName(const std::string& playlist) const;
    void BuildEntries(const std::string& playlist, std::vector<PlaylistSongInfo>& songList,
                      std::vector<PlaylistEntry>& entryList);
    /** Nothing while busy; else rebuilds, tells the views and selects the
        entry of uuidToSelect again. */
    void RebuildEntries();

    // --- Views, menu, current playlist (IPlaylistController.cpp) -------------

    /** Appends the view unless it is listed. */
    void AddView(IView* view);
    /** Erases every occurrence. */
    void RemoveView(IView* view);
    /** The playlists menu registers itself (null when it goes). */
    void SetPlaylistsMenu(IPlaylistsMenu* menu) { playlistsMenu = menu; }
    /** The connected hardware controller; null for none. */
    void SetHardware(IPlaylistHardware* connected) { hardware = connected; }

    /** Switches the current playlist (an empty name: none) and posts the menu
        message; false when the menu already shows it, or when nothing could
        be posted. */
    virtual bool SetCurrentPlaylist(const std::string& name);
    /** Re-reads the playlists and posts the menu rebuild. */
    virtual void RefreshPlaylists();
    /** A row of the playlists menu was clicked (after the menu's own handling). */
    virtual void OnMenuClicked() {}
    /** Marks the playlist changed now; rebuilds the rows when it is current. */
    virtual void OnPlaylistSaved(const std::string& name);
    void RefreshCurrentPlaylist();

    /** The open playlist and its current row now. */
    PlaylistSelection GetSelection() const;
    /** Any thread: the selection as last published. */
    PlaylistSelection GetPublishedSelection() const { return *publishedSelection.Read(); }

    // --- Navigation and labels (IPlaylistControllerNavigation.cpp) -----------

    /** Loads the row's preset, or with selectOnly only marks it current;
        -1 clears the current row. False for a bad index, while a load runs,
        or when the browser refused the file. */
    virtual bool LoadEntry(std::int32_t index, bool selectOnly) = 0;
    virtual void RefreshHardwareBrowser() {}
    bool SelectEntryByUuid(const std::string& uuid);
    void LoadNextPreset();
    void LoadPreviousPreset();
    bool LoadPresetOfSong(std::int32_t songIdx, std::int32_t position, bool selectOnly);
    void LoadNeighbourSong(bool forward);
    void HighlightIndex(std::int32_t index, bool skipSongRow);
    /** -1: the current row. */
    void NotifyIndex(std::int32_t index);
    void HighlightNextPreset();
    void HighlightPreviousPreset();
    void HighlightNextSong();
    void HighlightPreviousSong();
    void EnsureHighlightOnPreset();
    std::pair<std::string, std::string> GetCurrentSongAndPresetName() const;
    std::string GetHighlightedSongName() const;
    std::string GetPresetEntryLabel(const PlaylistPresetInfo& preset, bool withNumber) const;
    std::string GetHighlightedPresetLabel(bool withNumber) const;

    // --- Editing (IPlaylistControllerEditing.cpp) ------------------------------

    /** Checks a new playlist name; with autoNumber a taken name becomes
        "<name> (n)". */
    bool ValidateNewPlaylistName(std::string& name, std::string& error, bool autoNumber) const;
    bool ValidateNewSongName(const std::string& playlist, std::string& song, std::string& error,
                             bool autoNumber) const;
    /** The new playlist does not become current. */
    virtual bool CreatePlaylist(std::string& name, std::string& error, bool autoNumber,
                                const BrowserPresetList& presets);
    virtual bool DuplicatePlaylist(const std::string& source, const std::string& newName, std::string& error);
    virtual bool RenamePlaylist(const std::string& oldName, const std::string& newName, std::string& error);
    virtual bool DeletePlaylist(const std::string& name);
    /** target -1: first. */
    virtual void MovePlaylist(std::int32_t idx, std::int32_t target);
    virtual bool AddSong(const std::string& playlist, const std::string& song, std::string& error, bool autoNumber);
    virtual bool RenameSong(const std::string& playlist, const std::string& oldName, const std::string& newName,
                            std::string& error);
    virtual void RemoveSongs(const std::string& playlist, const std::vector<std::string>& names);
    virtual void MoveSongs(const std::string& playlist, std::vector<PlaylistSongInfo>& songList,
                           const std::vector<PlaylistSongInfo>& toMove, std::int32_t target);
    virtual void ReservedHookA(const std::string& /*playlist*/) {}
    virtual void ReservedHookB() {}

    // --- Preset entries (IPlaylistControllerEntries.cpp) -----------------------

    virtual bool RenamePresetEntry(const std::string& playlist, const std::string& currentLabel,
                                   const std::string& uuid, const std::string& newName, std::string& error);
    virtual void MovePresets(const std::string& playlist, std::vector<PlaylistEntry>& rows,
                             const std::vector<PlaylistPresetInfo>& toMove, std::int32_t target);
    /** target -2: nothing. */
    void MoveLastEntries(const std::string& playlist, std::int32_t count, std::int32_t target);
    /** target -1 appends; other targets add nothing. */
    virtual void InsertBrowserPresets(const BrowserPresetList& presets, const std::string& playlist,
                                      std::int32_t target);
    /** Rows of the current playlist: their entries and copies go, and the
        copied rows of them. The caller refreshes. */
    virtual void RemoveEntries(const std::set<std::int32_t>& rows);

    // --- State -------------------------------------------------------------------

    PresetBrowserModel* model;
    IPresetManager* presetManager;
    IPresetBrowserController* browserController;
    IPlaylistsMenu* playlistsMenu = nullptr;
    std::vector<IView*> views;
    std::vector<PlaylistSummary> playlists;
    std::vector<PlaylistSongInfo> songs;
    std::vector<PlaylistEntry> entries;
    std::vector<PlaylistEntry> copiedEntries;
    std::string copiedFromPlaylist;
    std::int32_t currentIndex = -1;
    std::int32_t highlightIndex = -1;
    std::string uuidToSelect;
    std::string instrumentKeyText;
    std::string instrumentName;
    bool menuSynchronised = false;
    std::string currentPlaylist;
    bool keepsPresetCopies;
    bool busy = false;
    /** A read met another connection's lock: what it read is incomplete. */
    bool readMetLock = false;
    IPlaylistHardware* hardware = nullptr;

protected:
    static constexpr const char* kNotSavedError = "The playlist could not be saved.";

    bool IsRow(std::int32_t index) const;
    bool IsPresetRow(std::int32_t index) const;
    /** The row of the song whose idx is given; -1 when none. */
    std::int32_t FindSongRow(std::int32_t songIdx) const;
    /** Posts work to the message thread that runs only while this
        controller lives; false when nothing was posted. */
    bool Post(std::function<void()> work);
    void PostMenuRebuild(bool refreshed);
    /** The playlist as a file object; null (logged) when it cannot be opened. */
    std::unique_ptr<PlaylistFile> OpenPlaylistFile(const std::string& playlist);
    /** Synchronises the rows, then writes the file; false (logged) when
        either failed, file and rows as they were. */
    bool SyncAndSave(PlaylistFile& file);
    /** Writes the file; false (logged) when it failed. */
    bool SaveFile(PlaylistFile& file);
    /** Runs an edit of the playlists' files and rows now, or keeps it with
        the library's other edits until another program lets go of the
        database (the user is told once with what); a kept edit does nothing
        once this controller is gone. late: it runs after the call returned.
        True when it ran now. */
    bool RunEdit(const std::string& what, std::function<void(bool late)> edit);
    bool CreatePlaylistNow(const std::string& name, const BrowserPresetList& presets);
    /** "" when renamed, else the refusal. */
    std::string RenamePlaylistNow(const std::string& oldName, const std::string& newName);
    bool DeletePlaylistNow(const std::string& name);
    /** Removes the presets' entries from every song of the file and deletes
        their copies. */
    static void RemoveEntriesFromFile(PlaylistFile& file, const std::vector<PlaylistPresetInfo>& presets);
    /** Removes the presets' entries from the playlist, kept under another
        program's lock until it lets go. */
    void RemovePresetsFromPlaylist(const std::string& playlist, const std::vector<PlaylistPresetInfo>& presets);
    /** Runs an operation; an exception (a file-system failure) is logged
        and gives the failure value. */
    template <typename Result, typename Work>
    static Result Guarded(const char* operation, Result failure, Work&& work)
    {
        try
        {
            return work();
        }
        catch (const std::exception& e)
        {
            LogFailure(operation, e.what());
            return failure;
        }
    }
    static void LogFailure(const char* operation, const std::string& what);
    /** After a change of the playlist, its rows or the current row: the
        selection as other threads read it. */
    void PublishSelection();
    /** Publishes when the scope ends, at whatever exit. */
    class ScopedPublish
    {
    public:
        explicit ScopedPublish(IPlaylistController& controller) : mController(controller) {}
        ~ScopedPublish() { mController.PublishSelection(); }
        ScopedPublish(const ScopedPublish&) = delete;
        ScopedPublish& operator=(const ScopedPublish&) = delete;

    private:
        IPlaylistController& mController;
    };

private:
    void TellViewsHighlight();
    PublishedCopy<PlaylistSelection> publishedSelection;
    std::shared_ptr<bool> lifetimeToken = std::make_shared<bool>(true);
};

/** Reorders by two stable partitions: the moved elements after position
    target go to the front of that range, those up to and including it to
    its back, so they meet just after target (target -1: first). The caller
    checks -1 <= target < size. */
template <typename T, typename IsMoved>
void MoveElements(std::vector<T>& list, std::int32_t target, IsMoved isMoved)
{
    const auto boundary = list.begin() + (target + 1);
    std::stable_partition(boundary, list.end(), isMoved);
    if (target >= 0)
        std::stable_partition(list.begin(), boundary, [&](const T& element) { return !isMoved(element); });
}

} // namespace Corvane::JuceCorvaneLib
